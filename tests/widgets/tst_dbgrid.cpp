// The data grids over a record set: columns, display rules, row colours, title sorting, the
// current row in both directions and column widths.
#include "TestDb.h"

#include "data/DataDm.h"
#include "widgets/DBGrid.h"
#include "storage/RecordSet.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

// init builds a new database with four employees and an open record set before each test, so
// sorting, filtering and closing in one test do not reach the next.
class TestDBGrid : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void defaultColumns();
    void displayRules_data();
    void displayRules();
    void rulesAndColoursInTheGrid();
    void currentRowBothWays();
    void titleClicksSort();
    void cellsAreNotEdited();
    void widthsAndVisibility();
    void frozenColumnsStayInView();

private:
    std::unique_ptr<TTestDb> m_db;
    // Declared after m_db, so it is destroyed first. The record set runs on m_db's connection, and
    // cleanup resets it first for the same reason.
    std::unique_ptr<TRecordSet> m_rs;
    // Builds columns whose titles drop the first two characters ("F_Code" gives "Code"), each 80
    // wide. widthsAndVisibility and the frozen-view width 80 + 80 + 1 rely on that width.
    static QList<TGridColumn> columns(const QStringList &fields);
    // Returns a point in the header viewport's coordinates. sectionViewportPosition already
    // subtracts any horizontal scroll.
    static QPoint titleCentre(TDBGrid &grid, int column);
};

void TestDBGrid::init()
{
    m_db = std::make_unique<TTestDb>();
    QVERIFY2(m_db->Ok(), qPrintable(m_db->Error()));
    // F_Flag is true for 002 and 004, and 004 has a NULL F_GL. The end dates cover the sentinel
    // 1900-08-14, the day after it, an older date and a real one. These cases feed displayRules
    // and the grid tests.
    const char *rows[] = {
        "('001', '张三', false, 9, '1900-08-14', true, false)",
        "('002', '李四', true, 10, '2023-05-01', false, true)",
        "('003', 'Zoe', false, 2, '1900-01-01', true, true)",
        "('004', 'adam', true, NULL, '1900-08-15', false, false)",
    };
    for (const char *row : rows)
        QVERIFY(m_db->Exec(QStringLiteral("insert into Employee (F_Code, F_Name, F_Flag, F_GL, F_EndDate, "
                                          "F_MarryIF, F_IfChild) values ")
                           + QString::fromUtf8(row)));
    m_rs = std::make_unique<TRecordSet>(&m_db->Dm().adoCnn);
    // Ordered by code, so with no sort or filter the row index is the code less one: row 3 is
    // "004".
    m_rs->SetSQL(QStringLiteral("select * from Employee order by F_Code"));
    m_rs->Open();
}

void TestDBGrid::cleanup()
{
    m_rs.reset();
    m_db.reset();
}

QList<TGridColumn> TestDBGrid::columns(const QStringList &fields)
{
    QList<TGridColumn> list;
    for (const QString &f : fields) {
        TGridColumn c;
        c.FieldName = f;
        c.Title = f.mid(2);
        c.Width = 80;
        list << c;
    }
    return list;
}

QPoint TestDBGrid::titleCentre(TDBGrid &grid, int column)
{
    QHeaderView *h = grid.horizontalHeader();
    return QPoint(h->sectionViewportPosition(column) + h->sectionSize(column) / 2, h->height() / 2);
}

void TestDBGrid::defaultColumns()
{
    TDBGridEh grid;
    grid.SetDataSet(m_rs.get());
    // With no columns of its own the grid makes one per field, titled with the field name and
    // visible.
    QVERIFY(grid.DefaultColumns());
    QCOMPARE(grid.ColumnCount(), m_rs->FieldCount());
    for (int c = 0; c < grid.ColumnCount(); ++c) {
        QCOMPARE(grid.Column(c).FieldName, m_rs->FieldName(c));
        QCOMPARE(grid.Column(c).Title, m_rs->FieldName(c));
        QVERIFY(grid.Column(c).Visible);
    }
    QCOMPARE(grid.model()->rowCount(), 4);
    // Numbers to the right, texts to the left, unless a column says otherwise.
    QVERIFY(grid.EffectiveAlignment(grid.ColumnIndex(QStringLiteral("F_GL"))) & Qt::AlignRight);
    QVERIFY(grid.EffectiveAlignment(grid.ColumnIndex(QStringLiteral("F_Name"))) & Qt::AlignLeft);

    // The default columns follow the statement.
    m_rs->SetSQL(QStringLiteral("select F_Name, F_Code from Employee"));
    m_rs->Open();
    QCOMPARE(grid.ColumnCount(), 2);
    QCOMPARE(grid.Column(0).FieldName.toLower(), QStringLiteral("f_name"));
    m_rs->Close();
    // Closing empties the model but keeps the columns.
    QCOMPARE(grid.model()->rowCount(), 0);

    // Columns of its own stay whatever the statement.
    grid.SetColumns(columns({"F_Code", "F_Nothing"}));
    QVERIFY(!grid.DefaultColumns());
    m_rs->Open();
    QCOMPARE(grid.ColumnCount(), 2);
    QCOMPARE(grid.CellText(1, 0), QStringLiteral("002"));
    QCOMPARE(grid.CellText(1, 1), QString());   // a field the rows lack shows empty
    QCOMPARE(grid.ColumnIndex(QStringLiteral("f_code")), 0);
    QCOMPARE(grid.ColumnIndex(QStringLiteral("F_Name")), -1);
    // An empty list hands the columns back to the defaults, rebuilt from the open statement's two
    // fields.
    grid.SetColumns({});   // back to the defaults
    QVERIFY(grid.DefaultColumns());
    QCOMPARE(grid.ColumnCount(), 2);
}

void TestDBGrid::displayRules_data()
{
    QTest::addColumn<QString>("rule");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("text");
    // All dates but the last are at midnight. DateByValue blanks only the exact sentinel and null,
    // and shows the time only when it is not midnight. DateByText also blanks the older date and
    // the sentinel stored as text.
    const QVariant sentinel = QDateTime(QDate(1900, 8, 14), QTime(0, 0));
    const QVariant nextDay = QDateTime(QDate(1900, 8, 15), QTime(0, 0));
    const QVariant older = QDateTime(QDate(1900, 1, 1), QTime(0, 0));
    const QVariant withTime = QDateTime(QDate(2024, 5, 1), QTime(8, 30));
    QTest::newRow("by value: sentinel empty") << "value" << sentinel << "";
    QTest::newRow("by value: next day shown") << "value" << nextDay << "1900-08-15";
    QTest::newRow("by value: older date shown") << "value" << older << "1900-01-01";
    QTest::newRow("by value: null empty") << "value" << QVariant() << "";
    QTest::newRow("by value: time of day shown") << "value" << withTime << "2024-05-01 08:30:00";
    QTest::newRow("by text: sentinel empty") << "text" << sentinel << "";
    QTest::newRow("by text: older date empty") << "text" << older << "";
    QTest::newRow("by text: next day shown") << "text" << nextDay << "1900-08-15";
    QTest::newRow("by text: stored as text") << "text" << QVariant(QStringLiteral("1900-08-14")) << "";
    QTest::newRow("words: true") << "words" << QVariant(true) << "已婚";
    QTest::newRow("words: false") << "words" << QVariant(false) << "未婚";
    QTest::newRow("words: null") << "words" << QVariant() << "";
}

void TestDBGrid::displayRules()
{
    QFETCH(QString, rule);
    QFETCH(QVariant, value);
    QFETCH(QString, text);
    if (rule == QLatin1String("value"))
        QCOMPARE(DisplayRules::DateByValue(value), text);
    else if (rule == QLatin1String("text"))
        QCOMPARE(DisplayRules::DateByText(value), text);
    else
        QCOMPARE(DisplayRules::BoolWords(QStringLiteral("已婚"), QStringLiteral("未婚"))(value), text);
}

void TestDBGrid::rulesAndColoursInTheGrid()
{
    TDBGridEh grid;
    grid.SetDataSet(m_rs.get());
    // The column indexes used below: 0 code, 1 end date, 2 married, 3 child, 4 flag, 5 GL.
    grid.SetColumns(columns({"F_Code", "F_EndDate", "F_MarryIF", "F_IfChild", "F_Flag", "F_GL"}));
    // Before rules: the plain texts of the values.
    QCOMPARE(grid.CellText(0, 1), QStringLiteral("1900-08-14"));
    // Without a rule a boolean shows a default word, and 004's NULL F_GL (row 3, column 5) shows
    // empty.
    QCOMPARE(grid.CellText(0, 4), QStringLiteral("否"));
    QCOMPARE(grid.CellText(3, 5), QString());
    // Rules are matched by field name without regard to case.
    grid.SetDisplayRule(QStringLiteral("f_enddate"), DisplayRules::DateByValue);
    grid.SetDisplayRule(QStringLiteral("F_MarryIF"), DisplayRules::BoolWords(QStringLiteral("已婚"), QStringLiteral("未婚")));
    grid.SetDisplayRule(QStringLiteral("F_IfChild"), DisplayRules::BoolWords(QStringLiteral("有"), QStringLiteral("无")));
    const QStringList expected[] = {
        {"001", "", "已婚", "无"},
        {"002", "2023-05-01", "未婚", "有"},
        {"003", "1900-01-01", "已婚", "有"},
        {"004", "1900-08-15", "未婚", "无"},
    };
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            QCOMPARE(grid.CellText(r, c), expected[r].at(c));
    // The model's display data carries the ruled text too, not only CellText.
    QCOMPARE(grid.model()->index(1, 1).data().toString(), QStringLiteral("2023-05-01"));

    // Departed employees in red on their own background.
    grid.SetRowColorRule([this](int row, QColor &text, QColor &background) {
        if (m_rs->Value(row, QStringLiteral("F_Flag")).toBool()) {
            text = QColor(255, 0, 0);
            background = QColor(53, 181, 155);
        }
    });
    const QModelIndex departed = grid.model()->index(1, 0);
    const QModelIndex staying = grid.model()->index(0, 0);
    QCOMPARE(departed.data(Qt::ForegroundRole).value<QColor>(), QColor(255, 0, 0));
    QCOMPARE(departed.data(Qt::BackgroundRole).value<QColor>(), QColor(53, 181, 155));
    QVERIFY(!staying.data(Qt::ForegroundRole).isValid());
    QVERIFY(!staying.data(Qt::BackgroundRole).isValid());
    // The colours follow the record, not the position, when the rows are sorted.
    m_rs->SetSort(QStringLiteral("F_Flag DESC"));
    QCOMPARE(grid.CellText(0, 0), QStringLiteral("002"));
    QCOMPARE(grid.model()->index(0, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(255, 0, 0));
}

void TestDBGrid::currentRowBothWays()
{
    TDBGridEh grid;
    grid.resize(600, 300);
    grid.SetDataSet(m_rs.get());
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    // Opening the rows leaves the first record current, and the grid shows it.
    QCOMPARE(grid.currentIndex().row(), 0);

    m_rs->SetRecNo(2);
    QCOMPARE(grid.currentIndex().row(), 2);
    m_rs->Last();
    QCOMPARE(grid.currentIndex().row(), 3);

    // Moving the grid moves the record set to the same row; the column the grid picks is its own.
    grid.setCurrentIndex(grid.model()->index(1, 2));
    QCOMPARE(m_rs->RecNo(), 1);
    grid.setFocus();
    QTest::keyClick(&grid, Qt::Key_Down);
    QCOMPARE(m_rs->RecNo(), 2);
    QCOMPARE(m_rs->FieldValue(QStringLiteral("F_Code")).toString(), QStringLiteral("003"));
    const int column = grid.currentIndex().column();
    QCOMPARE(column, 2);   // the grid keeps its column while the record set moves
    m_rs->First();
    QCOMPARE(grid.currentIndex(), grid.model()->index(0, column));

    // Filter and sort: the grid shows the visible rows, the record stays current.
    QVERIFY(m_rs->Locate(QStringLiteral("F_Code"), QStringLiteral("003")));
    m_rs->SetFilter(TRecordSet::FieldEquals(QStringLiteral("F_Flag"), false));
    m_rs->SetFiltered(true);
    QCOMPARE(grid.model()->rowCount(), 2);
    QCOMPARE(grid.currentIndex().row(), 1);
    QCOMPARE(grid.CellText(grid.currentIndex().row(), grid.ColumnIndex(QStringLiteral("F_Code"))), QStringLiteral("003"));
    m_rs->SetSort(QStringLiteral("F_Code DESC"));
    QCOMPARE(grid.currentIndex().row(), 0);
    m_rs->SetFiltered(false);
    QCOMPARE(grid.model()->rowCount(), 4);
    QCOMPARE(grid.CellText(grid.currentIndex().row(), grid.ColumnIndex(QStringLiteral("F_Code"))), QStringLiteral("003"));

    // A click on a row makes it current in the record set.
    const QRect cell = grid.visualRect(grid.model()->index(3, 1));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(m_rs->RecNo(), 3);
    QCOMPARE(m_rs->FieldValue(QStringLiteral("F_Code")).toString(), QStringLiteral("001"));

    // Closing leaves no current cell; reopening makes the first record current again.
    m_rs->Close();
    QCOMPARE(grid.model()->rowCount(), 0);
    QVERIFY(!grid.currentIndex().isValid());
    m_rs->Open();
    QCOMPARE(grid.currentIndex().row(), 0);
}

void TestDBGrid::titleClicksSort()
{
    TDBGridEh grid;
    grid.resize(800, 300);
    grid.SetDataSet(m_rs.get());
    // F_PhotoPath is the memo column that the loop below expects to be unsortable.
    grid.SetColumns(columns({"F_Code", "F_Name", "F_PhotoPath", "F_GL"}));
    grid.SetSortableTitles(true);
    // The name is matched without regard to case, so this disables column 3, F_GL.
    grid.SetColumnSortable(QStringLiteral("f_gl"), false);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    QSignalSpy clicked(&grid, &TDBGridEh::TitleClicked);
    QWidget *titles = grid.horizontalHeader()->viewport();

    QTest::mouseClick(titles, Qt::LeftButton, {}, titleCentre(grid, 1));
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(clicked.last().at(0).toInt(), 1);
    QCOMPARE(grid.SortMarker(1), TSortMarker::Ascending);
    // The sort is written into the record set as "field direction", and the grid's rows follow it.
    QCOMPARE(m_rs->Sort(), QStringLiteral("F_Name ASC"));
    QCOMPARE(grid.CellText(0, 1), QStringLiteral("Zoe"));
    QTest::mouseClick(titles, Qt::LeftButton, {}, titleCentre(grid, 1));
    QCOMPARE(grid.SortMarker(1), TSortMarker::Descending);
    QCOMPARE(grid.CellText(0, 1), QStringLiteral("李四"));
    // ClickTitle is the same as a mouse click on the title, and the direction alternates on each
    // click.
    grid.ClickTitle(1);   // descending goes back to ascending
    QCOMPARE(grid.SortMarker(1), TSortMarker::Ascending);
    // This leaves column 1 descending, which the next block checks is kept.
    grid.ClickTitle(1);

    // Another column sorts alone; the marker of the first stays as it was.
    grid.ClickTitle(0);
    QCOMPARE(grid.SortMarker(0), TSortMarker::Ascending);
    QCOMPARE(grid.SortMarker(1), TSortMarker::Descending);
    QCOMPARE(m_rs->Sort(), QStringLiteral("F_Code ASC"));

    // A memo column and a column made unsortable change neither marker nor order.
    for (int column : {2, 3}) {
        const int before = clicked.count();
        QTest::mouseClick(titles, Qt::LeftButton, {}, titleCentre(grid, column));
        QCOMPARE(clicked.count(), before + 1);
        QVERIFY(!grid.ColumnSortable(column));
        QCOMPARE(grid.SortMarker(column), TSortMarker::None);
        QCOMPARE(m_rs->Sort(), QStringLiteral("F_Code ASC"));
    }
    grid.SetColumnSortable(QStringLiteral("F_GL"), true);
    grid.ClickTitle(3);
    QCOMPARE(m_rs->Sort(), QStringLiteral("F_GL ASC"));

    // Titles not sortable, or rows not open: nothing happens.
    grid.SetSortableTitles(false);
    grid.ClickTitle(0);
    QCOMPARE(m_rs->Sort(), QStringLiteral("F_GL ASC"));
    grid.SetSortableTitles(true);
    m_rs->Close();
    // On a closed record set the click does nothing. Column 0 keeps the Ascending marker it got
    // earlier instead of switching to Descending.
    grid.ClickTitle(0);
    QCOMPARE(grid.SortMarker(0), TSortMarker::Ascending);
    QCOMPARE(m_rs->Sort(), QStringLiteral("F_GL ASC"));

    // The plain grid's titles do not sort.
    TDBGrid plain;
    m_rs->Open();
    // Shares m_rs, so a sort from a click here would show up in m_rs->Sort().
    plain.SetDataSet(m_rs.get());
    plain.show();
    QVERIFY(QTest::qWaitForWindowExposed(&plain));
    QTest::mouseClick(plain.horizontalHeader()->viewport(), Qt::LeftButton, {}, titleCentre(plain, 1));
    QCOMPARE(m_rs->Sort(), QStringLiteral("F_GL ASC"));
}

void TestDBGrid::cellsAreNotEdited()
{
    TDBGridEh eh;
    QList<TGridColumn> cols = columns({"F_Code", "F_Name"});
    cols[1].ReadOnly = true;
    eh.SetColumns(cols);
    eh.SetDataSet(m_rs.get());
    TDBGrid plain;
    plain.SetDataSet(m_rs.get());
    // Both grids are cast to their common base so they fit one list; each must refuse edits
    // whatever the ReadOnly flag says.
    for (QTableView *view : {static_cast<QTableView *>(&eh), static_cast<QTableView *>(&plain)}) {
        for (int c = 0; c < 2; ++c) {
            const QModelIndex index = view->model()->index(0, c);
            QVERIFY(!(view->model()->flags(index) & Qt::ItemIsEditable));
            QVERIFY(!view->model()->setData(index, QStringLiteral("x"), Qt::EditRole));
        }
    }
    // The record set still holds the original value after the refused setData calls.
    QCOMPARE(m_rs->Value(0, QStringLiteral("F_Code")).toString(), QStringLiteral("001"));
    QVERIFY(eh.Column(1).ReadOnly);
}

void TestDBGrid::widthsAndVisibility()
{
    TDBGridEh grid;
    grid.SetColumns(columns({"F_Code", "F_Name", "F_GL"}));
    grid.SetDataSet(m_rs.get());
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    QCOMPARE(grid.columnWidth(1), 80);

    // The user widens a column: the column keeps the width.
    grid.horizontalHeader()->resizeSection(1, 150);
    QCOMPARE(grid.Column(1).Width, 150);
    grid.SetColumnVisible(1, false);
    QVERIFY(grid.isColumnHidden(1));
    QCOMPARE(grid.Column(1).Width, 150);   // hiding does not lose it
    // The grid has its own columns, so reopening rebuilds neither the widths nor the hidden state.
    m_rs->Open();                          // nor does opening the rows again
    QVERIFY(grid.isColumnHidden(1));
    QCOMPARE(grid.Column(1).Width, 150);
    grid.SetColumnVisible(1, true);
    QCOMPARE(grid.columnWidth(1), 150);

    // A column given a width and visibility shows them.
    TGridColumn c = grid.Column(2);
    c.Width = 33;
    c.Visible = false;
    grid.SetColumn(2, c);
    QVERIFY(grid.isColumnHidden(2));
    c.Visible = true;
    grid.SetColumn(2, c);
    QCOMPARE(grid.columnWidth(2), 33);
}

// The first columns stay at the left when the grid scrolls right; clicks on them act as on the
// grid itself (current row, title sort, double click); their widths and visibility follow.
void TestDBGrid::frozenColumnsStayInView()
{
    TDBGridEh grid;
    // Six 80-wide columns do not fit in 320, so the grid can scroll right.
    grid.resize(320, 200);
    grid.SetDataSet(m_rs.get());
    grid.SetColumns(columns({"F_Code", "F_Name", "F_GL", "F_EndDate", "F_MarryIF", "F_IfChild"}));
    grid.SetSortableTitles(true);
    grid.SetFrozenColumns(2);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    grid.horizontalScrollBar()->setValue(grid.horizontalScrollBar()->maximum());
    QVERIFY(grid.horizontalScrollBar()->value() > 0);
    QTableView *frozen = grid.FrozenView();
    QVERIFY(frozen && frozen->isVisible());
    // The frozen view sits over the grid just past the row header and frame.
    QCOMPARE(frozen->x(), grid.verticalHeader()->width() + grid.frameWidth());
    // Its width is the two frozen columns plus one pixel.
    QCOMPARE(frozen->width(), 80 + 80 + 1);
    // The frozen view has every column but shows only the first two.
    for (int c = 0; c < 6; ++c)
        QCOMPARE(frozen->isColumnHidden(c), c >= 2);

    // Row 2 of the frozen view becomes the current record, and the main grid does not scroll back.
    QTest::mouseClick(frozen->viewport(), Qt::LeftButton, {}, frozen->visualRect(frozen->model()->index(2, 1)).center());
    QCOMPARE(m_rs->RecNo(), 2);
    QCOMPARE(grid.horizontalScrollBar()->value(), grid.horizontalScrollBar()->maximum());
    // A double click on the frozen view must come out as the main grid's doubleClicked, once.
    QSignalSpy doubleClicked(&grid, &QAbstractItemView::doubleClicked);
    const QPoint cell = frozen->visualRect(frozen->model()->index(1, 0)).center();
    QTest::mouseClick(frozen->viewport(), Qt::LeftButton, {}, cell);
    QTest::mouseDClick(frozen->viewport(), Qt::LeftButton, {}, cell);
    QCOMPARE(doubleClicked.count(), 1);
    QHeaderView *titles = frozen->horizontalHeader();
    // 40 is the middle of the 80-wide title, so this clicks column 1's title in the frozen header.
    // It sorts the main grid as its own title would.
    QTest::mouseClick(titles->viewport(), Qt::LeftButton, {},
                      QPoint(titles->sectionViewportPosition(1) + 40, titles->height() / 2));
    QCOMPARE(grid.SortMarker(1), TSortMarker::Ascending);
    QCOMPARE(m_rs->Sort(), QStringLiteral("F_Name ASC"));

    // The width and hidden state set on the main grid flow to the frozen view, and its width
    // becomes 100 + 1.
    grid.setColumnWidth(0, 100);
    QCOMPARE(frozen->columnWidth(0), 100);
    grid.SetColumnVisible(1, false);
    QVERIFY(frozen->isColumnHidden(1));
    QCOMPARE(frozen->width(), 100 + 1);
}

QTEST_MAIN(TestDBGrid)
#include "tst_dbgrid.moc"
