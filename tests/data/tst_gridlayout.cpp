// Stored grid layouts (cfg_grid) and the column chooser.
#include "ModalHelper.h"
#include "MsgScript.h"
#include "TestDb.h"

#include "data/DataDm.h"
#include "storage/DbError.h"
#include "widgets/FrmDispFieldXZ.h"
#include "widgets/DBGrid.h"
#include "storage/RecordSet.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

// Each test gets a fresh database holding one employee (001, 张三, F_GL 3) and a record set over all
// employees.
class TestGridLayout : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void saveAndLoadBack();
    void keyWithoutRows();
    void seededLayout();
    void storedAlignment_data();
    void storedAlignment();
    void failingStatementsReportedAndSaveGoesOn();
    void chooser_data();
    void chooser();
    void chooserWindow();

private:
    // cleanup resets the record set before the database whose connection it uses.
    std::unique_ptr<TTestDb> m_db;
    std::unique_ptr<TRecordSet> m_rs;
};

namespace {

// The default alignment, left and vertically centred, is also the alignment a loaded layout is
// expected to have.
TGridColumn column(const QString &field, const QString &title, int width, bool visible = true, bool readOnly = false,
                   Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter)
{
    TGridColumn c;
    c.FieldName = field;
    c.Title = title;
    c.Width = width;
    c.Visible = visible;
    c.ReadOnly = readOnly;
    c.Alignment = alignment;
    return c;
}

// Five designed columns. F_Name, F_Code and F_Bm are visible, F_GL and F_Mem hidden. F_Code, F_Bm
// and F_Mem are read-only. F_Code's title holds apostrophes, so saving has to carry quotes inside
// text. F_GL's right and F_Bm's centre alignment are not kept by a save. The list is static, so
// every call returns the same one.
const QList<TGridColumn> &designed()
{
    static const QList<TGridColumn> cols = {
        column("F_Name", "姓名", 70),
        column("F_Code", "O'Neil's 编号", 120, true, true),
        column("F_GL", "工龄", 44, false, false, Qt::AlignRight | Qt::AlignVCenter),
        column("F_Bm", "部门", 100, true, true, Qt::AlignHCenter | Qt::AlignVCenter),
        column("F_Mem", "备注", 200, false, true),
    };
    return cols;
}

} // namespace

void TestGridLayout::init()
{
    m_db = std::make_unique<TTestDb>();
    QVERIFY2(m_db->Ok(), qPrintable(m_db->Error()));
    // The single employee gives both cell-text checks a known row 0.
    QVERIFY(m_db->Exec("insert into Employee (F_Code, F_Name, F_GL) values ('001', '张三', 3)"));
    m_rs = std::make_unique<TRecordSet>(&m_db->Dm().adoCnn);
    m_rs->SetSQL(QStringLiteral("select * from Employee"));
    m_rs->Open();
}

void TestGridLayout::cleanup()
{
    m_rs.reset();
    m_db.reset();
}

void TestGridLayout::saveAndLoadBack()
{
    TMsgScript msgs;
    TDBGridEh source;
    source.SetDataSet(m_rs.get());
    source.SetColumns(designed());
    // A stale layout under the key is replaced, not added to.
    QVERIFY(m_db->Exec("insert into cfg_grid (F_Name, F_FieldName, F_Caption, F_Width, F_Visible, F_ReadOnly, "
                       "F_Order) values ('testgrid', 'F_Old', 'old', 10, true, false, 9)"));
    // Saves one row per column under the key. No message is expected when every statement
    // succeeds.
    m_db->Dm().SaveGridLayout(&source, QStringLiteral("testgrid"));
    QCOMPARE(msgs.Count(), 0);
    // Five rows: the stale F_Old row is gone.
    QCOMPARE(m_db->Scalar("select count(*) from cfg_grid where F_Name = 'testgrid'").toInt(), 5);
    // Real booleans, the order from 0, no alignment.
    QCOMPARE(m_db->Scalar("select count(*) from cfg_grid where F_Name = 'testgrid' and F_Visible = true").toInt(), 3);
    QCOMPARE(m_db->Scalar("select count(*) from cfg_grid where F_Name = 'testgrid' and F_ReadOnly = true").toInt(), 3);
    // F_Order counts from 0, so the fifth column, F_Mem, has order 4.
    QCOMPARE(m_db->Scalar("select F_FieldName from cfg_grid where F_Name = 'testgrid' and F_Order = 4").toString(),
             QStringLiteral("F_Mem"));
    QCOMPARE(m_db->Scalar("select count(*) from cfg_grid where F_Name = 'testgrid' and F_Alignment is null").toInt(), 5);
    // Other keys are left alone.
    QVERIFY(m_db->Scalar("select count(*) from cfg_grid where F_Name = 'empglyi'").toInt() > 0);

    // A fresh grid with no columns of its own takes the stored layout.
    TDBGridEh loaded;
    loaded.SetDataSet(m_rs.get());
    m_db->Dm().LoadGridLayout(&loaded, QStringLiteral("testgrid"));
    QCOMPARE(loaded.ColumnCount(), designed().size());
    for (int i = 0; i < designed().size(); ++i) {
        const TGridColumn &want = designed().at(i);
        const TGridColumn got = loaded.Column(i);
        QCOMPARE(got.FieldName, want.FieldName);
        QCOMPARE(got.Title, want.Title);
        QCOMPARE(got.Width, want.Width);
        QCOMPARE(got.Visible, want.Visible);
        QCOMPARE(got.ReadOnly, want.ReadOnly);
        // Titles come back centred no matter what TitleAlignment was designed.
        QCOMPARE(got.TitleAlignment, Qt::AlignHCenter | Qt::AlignVCenter);
        QCOMPARE(got.Alignment & Qt::AlignHorizontal_Mask, Qt::AlignLeft);   // alignment is not stored
        // Hidden columns are hidden in the view too. Widths are compared only for visible columns.
        QCOMPARE(loaded.isColumnHidden(i), !want.Visible);
        if (want.Visible)
            QCOMPARE(loaded.columnWidth(i), want.Width);
    }
    // Column 1 of the layout is F_Code, so its cell in row 0 shows the employee's code 001.
    QCOMPARE(loaded.CellText(0, 1), QStringLiteral("001"));

    // The chooser can show a hidden column of the layout again.
    OnNextModal([](QWidget *modal) {
        auto *chooser = qobject_cast<TFrmDispFieldXZ *>(modal);
        QVERIFY(chooser);
        // Column 2 is F_GL, stored hidden, so it starts unticked. Ticking it and clicking BitBtn1
        // shows it.
        QVERIFY(!chooser->Checked(2));
        chooser->SetChecked(2, true);
        chooser->BitBtn1->click();
    });
    m_db->Dm().ChooseGridEhColumns(&loaded);
    QVERIFY(ModalActionsDone());
    QVERIFY(loaded.Column(2).Visible);
    // F_GL comes back at its stored width of 44.
    QCOMPARE(loaded.columnWidth(2), 44);
}

void TestGridLayout::keyWithoutRows()
{
    // A grid with designed columns keeps them exactly.
    TDBGridEh designedGrid;
    designedGrid.SetDataSet(m_rs.get());
    designedGrid.SetColumns(designed());
    m_db->Dm().LoadGridLayout(&designedGrid, QStringLiteral("nosuchkey"));
    // An unknown key leaves the designed columns as they were, alignments included.
    QCOMPARE(designedGrid.ColumnCount(), designed().size());
    for (int i = 0; i < designed().size(); ++i) {
        QCOMPARE(designedGrid.Column(i).Title, designed().at(i).Title);
        QCOMPARE(designedGrid.Column(i).Alignment, designed().at(i).Alignment);
        QCOMPARE(designedGrid.Column(i).TitleAlignment, designed().at(i).TitleAlignment);
    }
    // A grid without columns shows every field of its rows under the field's name.
    TDBGridEh plain;
    plain.SetDataSet(m_rs.get());
    m_db->Dm().LoadGridLayout(&plain, QStringLiteral("nosuchkey"));
    QVERIFY(plain.DefaultColumns());
    // Default columns give one column per field of the query.
    QCOMPARE(plain.ColumnCount(), m_rs->FieldCount());
    QCOMPARE(plain.Column(0).Title, m_rs->FieldName(0));
    // The key is text placed in the statement: an apostrophe in it finds nothing, breaks nothing.
    m_db->Dm().LoadGridLayout(&plain, QStringLiteral("it's"));
    QVERIFY(plain.DefaultColumns());
}

void TestGridLayout::seededLayout()
{
    TDBGridEh grid;
    grid.SetDataSet(m_rs.get());
    m_db->Dm().LoadGridLayout(&grid, QStringLiteral("empglyi"));
    // The empglyi key already has rows in the test database, so the grid does not fall back to
    // default columns.
    QVERIFY(!grid.DefaultColumns());
    QCOMPARE(grid.Column(0).FieldName, QStringLiteral("F_Code"));
    QCOMPARE(grid.Column(0).Title, QStringLiteral("员工编号"));
    QCOMPARE(grid.Column(0).Width, 75);
    QVERIFY(grid.Column(0).ReadOnly);
    QCOMPARE(grid.Column(3).Title, QStringLiteral("性别"));
    QCOMPARE(grid.Column(3).Alignment & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);   // stored 1
    // Column 1 of this layout shows the employee's name.
    QCOMPARE(grid.CellText(0, 1), QStringLiteral("张三"));
}

void TestGridLayout::storedAlignment_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("field");
    // NULL and 0 give left, 1 centre and 2 right. Any other value falls back to the field's own
    // alignment: right for the numeric F_GL, left for the text F_Name.
    QTest::addColumn<int>("alignment");   // horizontal flag of the effective alignment
    QTest::newRow("null is left") << "NULL" << "F_GL" << int(Qt::AlignLeft);
    QTest::newRow("0 left") << "0" << "F_GL" << int(Qt::AlignLeft);
    QTest::newRow("1 centre") << "1" << "F_Name" << int(Qt::AlignHCenter);
    QTest::newRow("2 right") << "2" << "F_Name" << int(Qt::AlignRight);
    QTest::newRow("other: a number's own") << "7" << "F_GL" << int(Qt::AlignRight);
    QTest::newRow("other: a text's own") << "-1" << "F_Name" << int(Qt::AlignLeft);
}

void TestGridLayout::storedAlignment()
{
    QFETCH(QString, stored);
    QFETCH(QString, field);
    QFETCH(int, alignment);
    // Both values go straight into the statement. stored is SQL text, so NULL is a real null.
    QVERIFY(m_db->Exec(QStringLiteral("insert into cfg_grid (F_Name, F_FieldName, F_Caption, F_Width, F_Visible, "
                                      "F_ReadOnly, F_Alignment, F_Order) values ('k', '%1', 't', 50, true, false, %2, 0)")
                           .arg(field, stored)));
    TDBGridEh grid;
    grid.SetDataSet(m_rs.get());
    m_db->Dm().LoadGridLayout(&grid, QStringLiteral("k"));
    QCOMPARE(grid.ColumnCount(), 1);
    // The alignment is checked twice, as the grid reports it and as the model's TextAlignmentRole
    // gives it for row 0, so the view is shown to use the same value.
    QCOMPARE(int(grid.EffectiveAlignment(0) & Qt::AlignHorizontal_Mask), alignment);
    QCOMPARE(grid.model()->index(0, 0).data(Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask, alignment);
}

void TestGridLayout::failingStatementsReportedAndSaveGoesOn()
{
    TDBGridEh grid;
    grid.SetDataSet(m_rs.get());
    grid.SetColumns(designed());
    // Without cfg_grid, every statement the save runs fails.
    QVERIFY(m_db->Exec("drop table cfg_grid"));
    TMsgScript msgs;
    m_db->Dm().SaveGridLayout(&grid, QStringLiteral("testgrid"));
    // The delete and every insert fail, each with the connection message.
    QCOMPARE(msgs.Count(), 1 + designed().size());
    // Every message carries the same connection text, and each is of kind 3.
    for (const TMsgRequest &m : msgs.Shown()) {
        QCOMPARE(m.text, QStringLiteral("数据连接出错，请检查。。。"));
        QCOMPARE(m.kind, 3);
    }
    // Opening the layout raises its error to the window.
    QVERIFY_THROWS_EXCEPTION(TDbError, m_db->Dm().LoadGridLayout(&grid, QStringLiteral("testgrid")));
}

void TestGridLayout::chooser_data()
{
    QTest::addColumn<bool>("extended");
    // The action is either one tick character per column or the word cancel or esc.
    QTest::addColumn<QString>("action");   // ticks to set: one character per column, or "cancel", "esc"
    QTest::addColumn<QList<bool>>("visible");
    const QList<bool> unchanged = {true, true, false, true, false};
    // 01011 over F_Name to F_Mem hides F_Name and shows F_GL and F_Mem.
    QTest::newRow("OK applies the ticks") << true << "01011" << QList<bool>{false, true, false, true, true};
    QTest::newRow("OK, plain grid") << false << "10100" << QList<bool>{true, false, true, false, false};
    QTest::newRow("untick all hides all") << true << "00000" << QList<bool>{false, false, false, false, false};
    // The handler first flips every tick, so visibility staying unchanged proves the changes were
    // thrown away.
    QTest::newRow("Cancel after changing ticks") << true << "cancel" << unchanged;
    QTest::newRow("Esc is Cancel") << false << "esc" << unchanged;
}

void TestGridLayout::chooser()
{
    QFETCH(bool, extended);
    QFETCH(QString, action);
    QFETCH(QList<bool>, visible);
    // A TDBGridEh goes through ChooseGridEhColumns and a plain TDBGrid through ChooseGridColumns.
    // Both must open the same chooser.
    std::unique_ptr<TDBGrid> grid(extended ? new TDBGridEh : new TDBGrid);
    grid->SetDataSet(m_rs.get());
    grid->SetColumns(designed());

    // Counted before choosing, so the final check can show that nothing was stored.
    const int storedRows = m_db->Scalar("select count(*) from cfg_grid").toInt();
    QStringList shown;
    QList<bool> ticks;
    OnNextModal([&](QWidget *modal) {
        auto *chooser = qobject_cast<TFrmDispFieldXZ *>(modal);
        QVERIFY(chooser);
        // Records each entry's text and starting tick before anything is changed.
        for (int i = 0; i < chooser->CheckListBox1->count(); ++i) {
            shown << chooser->CheckListBox1->item(i)->text();
            ticks << chooser->Checked(i);
        }
        if (action == QLatin1String("cancel") || action == QLatin1String("esc")) {
            for (int i = 0; i < chooser->CheckListBox1->count(); ++i)
                chooser->SetChecked(i, !chooser->Checked(i));
            if (action == QLatin1String("esc"))
                QTest::keyClick(chooser, Qt::Key_Escape);
            else
                chooser->BitBtn2->click();
            // Cancel and Escape both leave ResultList empty.
            QVERIFY(chooser->ResultList.isEmpty());
            return;
        }
        for (int i = 0; i < action.size(); ++i) {
            // Tick the way a user does: a click on the entry's box (or Space on it).
            QListWidgetItem *item = chooser->CheckListBox1->item(i);
            // Space flips a tick, so only entries whose tick differs from the action are toggled.
            if (chooser->Checked(i) != (action.at(i) == QLatin1Char('1'))) {
                chooser->CheckListBox1->setCurrentItem(item);
                QTest::keyClick(chooser->CheckListBox1, Qt::Key_Space);
            }
        }
        chooser->BitBtn1->click();
        // After OK, ResultList holds one 0 or 1 per entry, in entry order, so joined it equals the
        // action string.
        QCOMPARE(chooser->ResultList.join(QString()), action);
    });
    if (extended)
        m_db->Dm().ChooseGridEhColumns(static_cast<TDBGridEh *>(grid.get()));
    else
        m_db->Dm().ChooseGridColumns(grid.get());
    QVERIFY(ModalActionsDone());

    // One entry per column in column order, ticked when shown.
    QStringList titles;
    for (const TGridColumn &c : designed())
        titles << c.Title;
    QCOMPARE(shown, titles);
    // The ticks start out as the designed Visible flags.
    QCOMPARE(ticks, (QList<bool>{true, true, false, true, false}));
    for (int i = 0; i < visible.size(); ++i) {
        QCOMPARE(grid->Column(i).Visible, visible.at(i));
        QCOMPARE(grid->isColumnHidden(i), !visible.at(i));
    }
    // Only the screen changes: nothing is stored.
    QCOMPARE(m_db->Scalar("select count(*) from cfg_grid").toInt(), storedRows);
}

void TestGridLayout::chooserWindow()
{
    // The chooser is built directly with two entries, without going through a grid.
    TFrmDispFieldXZ chooser;
    chooser.AddColumn(QStringLiteral("员工编号"), true);
    chooser.AddColumn(QStringLiteral("身份证号码"), false);
    chooser.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chooser));
    QCOMPARE(chooser.windowTitle(), QStringLiteral("字段列表"));
    QCOMPARE(chooser.size(), QSize(289, 322));
    // Equal minimum and maximum sizes fix the window at 289 by 322.
    QCOMPARE(chooser.minimumSize(), chooser.maximumSize());
    // The window has no title-bar buttons at all.
    QVERIFY(!(chooser.windowFlags() & (Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint
                                        | Qt::WindowMaximizeButtonHint | Qt::WindowContextHelpButtonHint)));
    QCOMPARE(chooser.BitBtn1->text(), QStringLiteral("确定"));
    QCOMPARE(chooser.BitBtn2->text(), QStringLiteral("取消"));
    QCOMPARE(chooser.CheckListBox1->objectName(), QStringLiteral("CheckListBox1"));

    // Nothing clipped: buttons at least as large as their Chinese text needs, everything inside.
    for (QPushButton *b : {chooser.BitBtn1, chooser.BitBtn2}) {
        QVERIFY(b->width() >= b->sizeHint().width());
        QVERIFY(b->height() >= b->sizeHint().height());
        QVERIFY(chooser.rect().contains(b->geometry()));
    }
    // The list fills the left side; the buttons and the picture are on its right, the
    // picture at the lower right.
    const QRect list = chooser.CheckListBox1->geometry();
    // 322 is the window height. The list must start within 20 px of the top-left corner and end
    // within 20 px of the bottom.
    QVERIFY(list.left() < 20 && list.top() < 20 && list.bottom() > 322 - 20);
    QVERIFY(chooser.BitBtn1->geometry().left() > list.right());
    QVERIFY(chooser.BitBtn1->geometry().top() < chooser.BitBtn2->geometry().top());
    const QRect picture = chooser.Image1->geometry();
    QVERIFY(!chooser.Image1->pixmap().isNull());
    QVERIFY(picture.left() > list.right());
    // The picture sits below the second button, in the lower right.
    QVERIFY(picture.top() > chooser.BitBtn2->geometry().bottom());
    QVERIFY(picture.bottom() > 322 - 30);
    QVERIFY(chooser.rect().contains(picture));
}

QTEST_MAIN(TestGridLayout)
#include "tst_gridlayout.moc"
