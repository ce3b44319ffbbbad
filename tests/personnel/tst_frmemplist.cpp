// The employee list window on the demonstration data: views, tree choices, record pages,
// search, the departed filter, sorting, queries and deleting an employee.
#include "ModalHelper.h"
#include "MsgScript.h"
#include "TestDb.h"

#include "storage/ConfigIni.h"
#include "data/DataDm.h"
#include "widgets/PreviewHandler.h"
#include "widgets/QrCYBB.h"
#include "widgets/ReportEngine.h"
#include "masterdata/TreeFram.h"
#include "personnel/DlgEmpCx.h"
#include "personnel/DlgKhCx.h"
#include "personnel/FrmEmpEdit.h"
#include "personnel/FrmEmpList.h"
#include "widgets/FrmPrintTitle.h"
#include "widgets/DBGrid.h"
#include "storage/RecordSet.h"

#include <QCheckBox>
#include <QDir>
#include <QTemporaryDir>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSplitter>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

// A Qt Test fixture: each private slot runs as one test, with init before it and cleanup after it,
// so every test starts from a fresh demonstration database and a newly shown window.
class TestFrmEmpList : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void startsEmptyWithTree();
    void viewModes_data();
    void viewModes();
    void treeChoices();
    void recordPagesFollowTheEmployee();
    void recordPaneAfterRecordView_data();
    void recordPaneAfterRecordView();
    void recordPaneHeightIsKept();
    void statusBarSaysWhatIsListed();
    void addProposesTheDepartment();
    void search();
    void departedFilterAndQuery();
    void sorting();
    void deleteEmployeeWithRecords();
    void deleteFailureKeepsEverything();
    void deleteRecordOnAPage();
    void emptyListMessages();
    void printAndExportEachView_data();
    void printAndExportEachView();

private:
    void chooseNode(const QString &code);
    QStringList column(TRecordSet *rs, const QString &field) const;
    TTestDb *m_db = nullptr;
    TFrmEmpList *m_list = nullptr;
};

void TestFrmEmpList::init()
{
    m_db = new TTestDb(true);
    // A failing QVERIFY returns from init, so the window is never built on a database that did not
    // open.
    QVERIFY2(m_db->Ok(), qPrintable(m_db->Error()));
    m_list = new TFrmEmpList;
    // A fixed size gives the splitter and grids the same geometry in every test; the record pane
    // height checks measure in pixels and depend on it.
    m_list->resize(1100, 700);
    m_list->show();
    // Visibility checks such as isVisible and isTabVisible only mean something once the window is
    // really shown.
    QVERIFY(QTest::qWaitForWindowExposed(m_list));
}

void TestFrmEmpList::cleanup()
{
    // The window is deleted before the database, in reverse order of creation.
    delete m_list;
    m_list = nullptr;
    delete m_db;
    m_db = nullptr;
}

// Selecting a node alone does not load employees; the double-click handler is called directly to
// load QryEmp. A failing QVERIFY here returns only from this helper, but the test is still marked
// failed.
void TestFrmEmpList::chooseNode(const QString &code)
{
    QVERIFY(m_list->ftTree->SelectCode(code));
    m_list->ftTreetvTreeDblClick();
}

// Collects one field from rows 0 to RecordCount()-1 as strings, in the query's current order; an
// empty query gives an empty list.
QStringList TestFrmEmpList::column(TRecordSet *rs, const QString &field) const
{
    QStringList values;
    for (int r = 0; r < rs->RecordCount(); ++r)
        values << rs->Value(r, field).toString();
    return values;
}

void TestFrmEmpList::startsEmptyWithTree()
{
    QCOMPARE(m_list->windowTitle(), QStringLiteral("员工档案"));
    // Neither query is opened until a tree node is double-clicked.
    QVERIFY(!m_list->QryEmp->Active());
    QVERIFY(!m_list->QryRec->Active());
    QCOMPARE(m_list->ViewMode(), 1);
    QCOMPARE(m_list->ftTree->RootNode()->text(0), QStringLiteral("000 部门分类"));
    // Eight top-level departments is a property of the demonstration data.
    QVERIFY(m_list->ftTree->RootNode()->childCount() == 8);
    // Stored layouts: titles in Chinese, the first employee column marked ascending.
    QCOMPARE(m_list->DBGridEh1->Column(0).Title, m_db->Scalar("select F_Caption from cfg_grid where F_Name = 'empglyi' and F_Order = 0").toString());
    QCOMPARE(m_list->DBGridEh1->SortMarker(0), TSortMarker::Ascending);
    // Collapsing is refused.
    m_list->ftTree->RootNode()->setExpanded(false);
    QVERIFY(m_list->ftTree->RootNode()->isExpanded());
}

void TestFrmEmpList::viewModes_data()
{
    // Modes 1 and 2 show the tree and employee pages; modes 3 to 7 show only records, on tab
    // mode-3, from the named table.
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("employees");
    QTest::addColumn<bool>("records");
    QTest::addColumn<int>("onlyTab");     // -1: all five
    QTest::addColumn<QString>("table");
    QTest::newRow("1") << 1 << true << true << -1 << "";
    QTest::newRow("2") << 2 << true << false << -1 << "";
    QTest::newRow("3 awards") << 3 << false << true << 0 << "AWardRec";
    QTest::newRow("4 leave") << 4 << false << true << 1 << "Holiday";
    QTest::newRow("5 training") << 5 << false << true << 2 << "PxRec";
    QTest::newRow("6 assessments") << 6 << false << true << 3 << "KhRec";
    QTest::newRow("7 transfers") << 7 << false << true << 4 << "DdRec";
}

void TestFrmEmpList::viewModes()
{
    QFETCH(int, mode);
    QFETCH(bool, employees);
    QFETCH(bool, records);
    QFETCH(int, onlyTab);
    QFETCH(QString, table);
    m_list->SetViewMode(mode);
    QCOMPARE(m_list->ftTree->isVisible(), employees);
    QCOMPARE(m_list->PageControl2->isVisible(), employees);
    QCOMPARE(m_list->PageControl1->isVisible(), records);
    for (int i = 0; i < 5; ++i)
        QCOMPARE(m_list->PageControl1->isTabVisible(i), onlyTab < 0 || i == onlyTab);
    // In record-only views QryRec is detached from the employee query and selects the whole table,
    // so its count must equal the table's full row count.
    if (!table.isEmpty()) {
        QCOMPARE(m_list->QryRec->SQL(), QStringLiteral("select * from %1 Order by F_Code").arg(table));
        QVERIFY(!m_list->QryRec->MasterSource());
        QCOMPARE(m_list->QryRec->RecordCount(), m_db->Scalar("select count(*) from " + table).toInt());
        QString heading;
        // CurrentListGrid returns the page of the visible tab and fills the heading used for
        // printing, which starts with the same word as the print headings.
        QCOMPARE(m_list->CurrentListGrid(&heading), m_list->PageControl1->widget(onlyTab));
        QVERIFY(heading.startsWith(QStringLiteral("员工")));
    }
}

void TestFrmEmpList::treeChoices()
{
    // The root: every employee; departed ones hidden by the filter.
    chooseNode(QStringLiteral("000"));
    // With the departed box unchecked, the root lists only employees whose F_Flag is false.
    QCOMPARE(m_list->QryEmp->RecordCount(), m_db->Scalar("select count(*) from Employee where F_Flag = false").toInt());
    // A department with sub-departments: its own and one level below.
    const QString parent = m_db->Scalar("select min(F_Parent) from DepartMent where F_Parent <> '000'").toString();
    const QString parentName = m_db->Scalar("select F_Name from DepartMent where F_Code = '" + parent + "'").toString();
    chooseNode(parent);
    // Employees are linked to departments by name (F_Bm), not code; only the parent and its direct
    // children count, so employees of deeper departments are not expected.
    const int expected = m_db->Scalar("select count(*) from Employee where F_Flag = false and (F_Bm = '" + parentName
                                      + "' or F_Bm in (select F_Name from DepartMent where F_Parent = '" + parent + "'))").toInt();
    QCOMPARE(m_list->QryEmp->RecordCount(), expected);
    QVERIFY(expected > 0);
    // A leaf: that department only.
    const QString leaf = parent + QStringLiteral("01");
    const QString leafName = m_db->Scalar("select F_Name from DepartMent where F_Code = '" + leaf + "'").toString();
    chooseNode(leaf);
    QVERIFY(m_list->QryEmp->RecordCount() > 0);
    for (const QString &bm : column(m_list->QryEmp, QStringLiteral("F_Bm")))
        QCOMPARE(bm, leafName);
    // Ordered by code.
    QStringList codes = column(m_list->QryEmp, QStringLiteral("F_Code"));
    QStringList sorted = codes;
    // QStringList::sort compares by code unit, so the query's F_Code order must match that.
    sorted.sort();
    QCOMPARE(codes, sorted);
}

void TestFrmEmpList::recordPagesFollowTheEmployee()
{
    chooseNode(QStringLiteral("000"));
    // Tab index 3 is the assessment page (KhRec); switching to it opens QryRec as a detail of the
    // current employee.
    m_list->PageControl1->setCurrentIndex(3);   // assessments: nearly everyone has one
    QVERIFY(m_list->QryRec->Active());
    int checked = 0;
    // Checks up to five employees spaced 37 rows apart: rows 0, 37, 74, 111 and 148, stopping
    // early if the list is shorter.
    for (int r = 0; r < m_list->QryEmp->RecordCount() && checked < 5; r += 37, ++checked) {
        m_list->QryEmp->SetRecNo(r);
        const QString name = m_list->QryEmp->Value(r, QStringLiteral("F_Name")).toString();
        // Records are tied to an employee by name in F_Dsr, so the detail count must equal that
        // table's rows for the name.
        QCOMPARE(m_list->QryRec->RecordCount(),
                 m_db->Scalar("select count(*) from KhRec where F_Dsr = '" + name + "'").toInt());
        for (const QString &dsr : column(m_list->QryRec, QStringLiteral("F_Dsr")))
            QCOMPARE(dsr, name);
    }
    // The grid's row follows too.
    m_list->DBGridEh1->setCurrentIndex(m_list->DBGridEh1->model()->index(2, 0));
    QCOMPARE(m_list->QryEmp->RecNo(), 2);
}

void TestFrmEmpList::recordPaneAfterRecordView_data()
{
    QTest::addColumn<int>("recordView");
    QTest::addColumn<int>("backTo");
    // The third row passes through view 2, which has no record pane, before returning to view 1.
    QTest::newRow("awards, back to 1") << 3 << 1;
    QTest::newRow("transfers, back to 1") << 7 << 1;
    QTest::newRow("assessments, back to 2 then 1") << 6 << 2;
}

// Back from a record-only view the pane lists the current employee's records, not everyone's,
// and follows the next employee chosen.
void TestFrmEmpList::recordPaneAfterRecordView()
{
    QFETCH(int, recordView);
    QFETCH(int, backTo);
    // Indexed by PageControl1 tab index, in the same order as views 3 to 7.
    const char *const tables[5] = {"AWardRec", "Holiday", "PxRec", "KhRec", "DdRec"};
    chooseNode(QStringLiteral("000"));
    m_list->SetViewMode(recordView);
    // Counted while QryRec is detached, i.e. every record in that table.
    const int everyone = m_list->QryRec->RecordCount();
    QVERIFY(everyone > 0);
    m_list->SetViewMode(backTo);
    if (backTo != 1)
        m_list->SetViewMode(1);
    // Returning to view 1 must reattach QryRec to QryEmp as its master.
    QCOMPARE(m_list->QryRec->MasterSource(), m_list->QryEmp);
    // The table is looked up from whichever tab is current after the switch, so the pane must show
    // that tab's records.
    const QString table = QLatin1String(tables[m_list->PageControl1->currentIndex()]);
    // Rows 0, 11 and 29 need at least thirty listed employees.
    for (int r : {0, 11, 29}) {
        m_list->QryEmp->SetRecNo(r);
        const QString name = m_list->QryEmp->FieldValue(QStringLiteral("F_Name")).toString();
        QCOMPARE(m_list->QryRec->RecordCount(),
                 m_db->Scalar("select count(*) from " + table + " where F_Dsr = '" + name + "'").toInt());
        for (const QString &dsr : column(m_list->QryRec, QStringLiteral("F_Dsr")))
            QCOMPARE(dsr, name);
    }
    // Fewer rows than the whole table shows the master link is really filtering.
    QVERIFY(m_list->QryRec->RecordCount() < everyone);
}

// About eight rows of records below the employees; a height the user drags is kept in the
// configuration file and comes back after the record-only views.
void TestFrmEmpList::recordPaneHeightIsKept()
{
    QSplitter *split = m_list->RightSplitter;
    // DBGridEh4 is one of the record grids; the pane must start between 8 and 12 of its rows high.
    const int rowHeight = m_list->DBGridEh4->verticalHeader()->defaultSectionSize();
    QVERIFY2(split->sizes().value(1) >= 8 * rowHeight, qPrintable(QString::number(split->sizes().value(1))));
    QVERIFY(split->sizes().value(1) <= 12 * rowHeight);

    // Drag the handle 60 pixels up.
    QSplitterHandle *handle = split->handle(1);
    const QPoint from(handle->width() / 2, handle->height() / 2);
    const QPoint to = from - QPoint(0, 60);
    // Events are sent synchronously with sendEvent, so the splitter has moved by the time each
    // call returns.
    auto send = [handle](QEvent::Type type, const QPoint &at, Qt::MouseButtons buttons) {
        QMouseEvent e(type, at, handle->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(handle, &e);
    };
    const int before = split->sizes().value(1);
    send(QEvent::MouseButtonPress, from, Qt::LeftButton);
    send(QEvent::MouseMove, to, Qt::LeftButton);
    // On release no button is held any more, hence NoButton.
    send(QEvent::MouseButtonRelease, to, Qt::NoButton);
    const int dragged = split->sizes().value(1);
    // Moving the handle up by 60 grows the lower pane by exactly 60, e.g. 200 becomes 260.
    QCOMPARE(dragged, before + 60);
    // The drag alone must store the new height, as decimal text, under key EmpListRecordPane of
    // the config section.
    QCOMPARE(ConfigIni->ReadString(QStringLiteral("config"), QStringLiteral("EmpListRecordPane")), QString::number(dragged));
    // View 4 shows only records; returning to view 1 must restore the stored height rather than
    // the default.
    m_list->SetViewMode(4);
    m_list->SetViewMode(1);
    QCOMPARE(split->sizes().value(1), dragged);
}

// The status bar: how many employees are listed, what limits the list, and what a click on a
// department would do; in the record-only views the records.
void TestFrmEmpList::statusBarSaysWhatIsListed()
{
    // Panel 0 holds the count, panel 1 what limits the list, panel 2 the hint for the clicked
    // node.
    QLabel **panels = m_list->StatusPanels;
    QCOMPARE(panels[0]->text(), QStringLiteral("记录数：0"));
    // The smallest department code that is nobody's parent is a leaf.
    const QString leaf = m_db->Scalar("select min(F_Code) from DepartMent where F_Code not in (select F_Parent from DepartMent)").toString();
    const QString leafName = m_db->Scalar("select F_Name from DepartMent where F_Code = '" + leaf + "'").toString();
    QTreeWidgetItem *node = m_list->ftTree->FindNode(leaf);
    QVERIFY(node);
    // A single click only sets the hint; the list is still empty until the double-click below.
    emit m_list->ftTree->tvTree->itemClicked(node, 0);
    QCOMPARE(panels[2]->text(), QStringLiteral("双击“%1”列出该部门的员工").arg(leafName));
    chooseNode(leaf);
    QCOMPARE(panels[0]->text(), QStringLiteral("记录数：%1").arg(m_list->QryEmp->RecordCount()));
    QCOMPARE(panels[1]->text(), QStringLiteral("部门：%1；不含离职").arg(leafName));

    struct
    {
        const char *typed;
        bool departed;
        const char *scope;
    } const steps[] = {{nullptr, true, "部门：%1；包含离职"}, {"王", true, "姓名包含“王”；包含离职"}, {"", false, "全部员工；不含离职"}};
    for (const auto &step : steps) {
        if (m_list->CheckBox1->isChecked() != step.departed)
            QTest::mouseClick(m_list->CheckBox1, Qt::LeftButton);
        if (step.typed) {
            m_list->Edit1->setText(QString::fromUtf8(step.typed));
            m_list->BitBtn1Click();
        }
        QCOMPARE(panels[0]->text(), QStringLiteral("记录数：%1").arg(m_list->QryEmp->RecordCount()));
        // replace leaves texts without %1 unchanged, where arg would warn about a missing
        // placeholder.
        QCOMPARE(panels[1]->text(), QString::fromUtf8(step.scope).replace(QStringLiteral("%1"), leafName));
    }
    // In a record-only view the count is the whole awards table.
    m_list->SetViewMode(3);
    QCOMPARE(panels[0]->text(), QStringLiteral("记录数：%1").arg(m_db->Scalar("select count(*) from AWardRec").toInt()));
    QCOMPARE(panels[1]->text(), QStringLiteral("全部奖惩记录"));
}

// 新增 on a department's list starts the new employee in that department; on all employees or
// a search in none.
void TestFrmEmpList::addProposesTheDepartment()
{
    const QString leaf = m_db->Scalar("select min(F_Code) from DepartMent where F_Code not in (select F_Parent from DepartMent)").toString();
    const QString leafName = m_db->Scalar("select F_Name from DepartMent where F_Code = '" + leaf + "'").toString();
    // The handler is registered before mAddClick because the edit form is modal and the call does
    // not return until it closes. Rejecting the form saves nothing. If no form appears, the "not
    // shown" text makes the comparison fail.
    auto proposed = [this] {
        QString dept = QStringLiteral("not shown");
        OnNextModal([&dept](QWidget *modal) {
            auto *form = qobject_cast<TFrmEmpEdit *>(modal);
            QVERIFY(form);
            dept = form->cbbDept->currentText();
            form->reject();
        });
        // The add, modify and delete actions act on the focused grid; here that is the employee
        // grid.
        m_list->DBGridEh1->setFocus();
        m_list->mAddClick();
        return dept;
    };
    chooseNode(leaf);
    QCOMPARE(proposed(), leafName);
    chooseNode(QStringLiteral("000"));
    // From the root no department is proposed, so the combo box is empty.
    QCOMPARE(proposed(), QString());
}

void TestFrmEmpList::search()
{
    // Collects message boxes; the final count of zero means neither search raised one.
    TMsgScript msgs;
    // The doubled quote stores a name containing an apostrophe. Searching for text with a quote
    // must still find exactly that employee.
    QVERIFY(m_db->Exec("update Employee set F_Name = 'O''Neil' where F_Code = (select min(F_Code) from Employee where F_Flag = false)"));
    m_list->Edit1->setText(QStringLiteral("O'Ne"));
    QTest::mouseClick(m_list->BitBtn1, Qt::LeftButton);
    QCOMPARE(column(m_list->QryEmp, QStringLiteral("F_Name")), QStringList{QStringLiteral("O'Neil")});
    // In the transfer view the search looks for the person of the records.
    m_list->SetViewMode(7);
    const QString person = m_db->Scalar("select min(F_Dsr) from DdRec").toString();
    m_list->Edit1->setText(person.left(1));
    QTest::mouseClick(m_list->BitBtn1, Qt::LeftButton);
    QVERIFY(m_list->QryRec->RecordCount() > 0);
    for (const QString &dsr : column(m_list->QryRec, QStringLiteral("F_Dsr")))
        QVERIFY(dsr.contains(person.left(1)));
    QCOMPARE(msgs.Count(), 0);
}

void TestFrmEmpList::departedFilterAndQuery()
{
    TMsgScript msgs;
    chooseNode(QStringLiteral("000"));
    const int current = m_list->QryEmp->RecordCount();
    QTest::mouseClick(m_list->CheckBox1, Qt::LeftButton);
    // Checking the box lists every employee, departed or not.
    QCOMPARE(m_list->QryEmp->RecordCount(), m_db->Scalar("select count(*) from Employee").toInt());
    // Departed rows in red on green-blue.
    const int row = m_list->QryEmp->RowOf(QStringLiteral("F_Flag"), true);
    QVERIFY(row >= 0);
    QCOMPARE(m_list->DBGridEh1->model()->index(row, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(255, 0, 0));
    QCOMPARE(m_list->DBGridEh1->model()->index(row, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(53, 181, 155));
    QTest::mouseClick(m_list->CheckBox1, Qt::LeftButton);
    QCOMPARE(m_list->QryEmp->RecordCount(), current);
    // Words, not yes and no: sex, marriage, children.
    const int sexCol = m_list->DBGridEh1->ColumnIndex(QStringLiteral("F_Sex"));
    QVERIFY(sexCol >= 0);
    const QString sex = m_list->DBGridEh1->CellText(0, sexCol);
    QVERIFY2(sex == QStringLiteral("男") || sex == QStringLiteral("女"), qPrintable(sex));
    // DBGridEh2 is the private information page, where the marriage field is shown as a word.
    const int marry = m_list->DBGridEh2->ColumnIndex(QStringLiteral("F_MarryIF"));
    QVERIFY(marry >= 0);
    const QString married = m_list->DBGridEh2->CellText(0, marry);
    QVERIFY2(married == QStringLiteral("已婚") || married == QStringLiteral("未婚"), qPrintable(married));

    // A query for departed employees finds rows the filter hides: the question, then Cancel.
    OnNextModal([](QWidget *m) {
        auto *d = qobject_cast<TDlgEmpCx *>(m);
        QVERIFY(d);
        d->CheckBox1->setChecked(true);
        QTest::mouseClick(d->btnOk, Qt::LeftButton);
    });
    msgs.AnswerOk();
    OnNextModal([](QWidget *m) { QTest::mouseClick(static_cast<TDlgEmpCx *>(m)->btnCancel, Qt::LeftButton); });
    m_list->QueryRecords();
    // Confirms that both queued handlers were used.
    QVERIFY(ModalActionsDone());
    QCOMPARE(msgs.Texts(), QStringList{QStringLiteral("此客户不存在，需要查找其他客户吗？")});
    // The cancelled second dialog leaves the query from the first in place.
    QVERIFY(m_list->QryEmp->SQL().endsWith(QStringLiteral("where F_flag = true Order by f_Code")));
    QCOMPARE(m_list->QryEmp->RecordCount(), 0);

    // View 6 appends its own ordering; view 7 has no query.
    m_list->SetViewMode(6);
    OnNextModal([](QWidget *m) {
        auto *d = qobject_cast<TDlgKhCx *>(m);
        d->cbbType->setEditText(QStringLiteral("年度考核"));
        QTest::mouseClick(d->btnOk, Qt::LeftButton);
    });
    m_list->QueryRecords();
    // The assessment query adds its own ordering after whatever condition the dialog built.
    QVERIFY(m_list->QryRec->SQL().endsWith(QStringLiteral(" order by f_department ASC,f_code ASC")));
    QVERIFY(m_list->QryRec->RecordCount() > 0);
    m_list->SetViewMode(7);
    const QString before = m_list->QryRec->SQL();
    // View 7 opens no dialog, so the record query's SQL stays as it was.
    m_list->QueryRecords();
    QCOMPARE(m_list->QryRec->SQL(), before);
}

void TestFrmEmpList::sorting()
{
    chooseNode(QStringLiteral("000"));
    TDBGridEh *grid = m_list->DBGridEh1;
    const int nameCol = grid->ColumnIndex(QStringLiteral("F_Name"));
    QVERIFY(nameCol >= 0);
    // The first title click sorts ascending, the second flips it to descending; the marker and the
    // query's Sort string must agree.
    grid->ClickTitle(nameCol);
    QCOMPARE(grid->SortMarker(nameCol), TSortMarker::Ascending);
    QCOMPARE(m_list->QryEmp->Sort(), QStringLiteral("F_Name ASC"));
    QStringList names = column(m_list->QryEmp, QStringLiteral("F_Name"));
    QStringList sorted = names;
    sorted.sort();
    QCOMPARE(names, sorted);
    grid->ClickTitle(nameCol);
    QCOMPARE(grid->SortMarker(nameCol), TSortMarker::Descending);
    QCOMPARE(m_list->QryEmp->Sort(), QStringLiteral("F_Name DESC"));
}

void TestFrmEmpList::deleteEmployeeWithRecords()
{
    TMsgScript msgs;
    // One employee with a record of every kind, and a shared training record.
    const QString name = m_db->Scalar("select min(F_Name) from Employee where F_Flag = false and F_Name in (select F_Dsr from KhRec)").toString();
    QVERIFY(!name.isEmpty());
    // The name as a quoted SQL literal, reused in every statement below.
    const QString q = "'" + name + "'";
    QVERIFY(m_db->Exec("insert into AWardRec (F_Code, F_Dsr) values ('9001', " + q + ")"));
    QVERIFY(m_db->Exec("insert into Holiday (F_Code, F_Dsr) values ('9001', " + q + ")"));
    QVERIFY(m_db->Exec("insert into PxRec (F_Code, F_Dsr) values ('9001', " + q + ")"));
    // A shared training record: participants joined by an ASCII comma and a full-width comma.
    // Deleting must remove the name with one separator, e.g. '甲,' + name + '，乙' becomes '甲，乙'.
    QVERIFY(m_db->Exec("insert into PxRec (F_Code, F_Dsr) values ('9002', '甲,' || " + q + " || '，乙')"));
    // A different person whose name ends with the deleted name; this record must survive.
    QVERIFY(m_db->Exec("insert into PxRec (F_Code, F_Dsr) values ('9003', '甲' || " + q + ")"));
    QVERIFY(m_db->Exec("insert into DdRec (F_Code, F_Dsr, F_DdDate) values ('9001', " + q + ", '2026-01-01')"));
    // Salary details link the person through F_EmpCode, not F_Dsr.
    QVERIFY(m_db->Exec("insert into SalaryD (F_Code, F_EmpCode) values ('X', " + q + ")"));
    QVERIFY(m_db->Exec("insert into Compact (F_CompactCode, F_Dsr) values ('X', " + q + ")"));
    QVERIFY(m_db->Exec("insert into AWardRec (F_Code, F_Dsr) values ('9002', '甲' || " + q + ")"));
    chooseNode(QStringLiteral("000"));
    QVERIFY(m_list->QryEmp->Locate(QStringLiteral("F_Name"), name));
    const int before = m_list->QryEmp->RecordCount();
    m_list->DBGridEh1->setFocus();
    msgs.AnswerOk();
    // With the employee grid focused, delete acts on the current employee and its records after
    // one question.
    m_list->mDelClick();
    QCOMPARE(msgs.Texts(), QStringList{QStringLiteral("真的要删除当前员工") + name + QStringLiteral("及其日常记录吗？")});
    QCOMPARE(m_list->QryEmp->RecordCount(), before - 1);
    QCOMPARE(m_db->Scalar("select count(*) from Employee where F_Name = " + q).toInt(), 0);
    for (const char *t : {"AWardRec", "Holiday", "KhRec", "DdRec", "Compact"})
        QCOMPARE(m_db->Scalar(QStringLiteral("select count(*) from %1 where F_Dsr = ").arg(QLatin1String(t)) + q).toInt(), 0);
    QCOMPARE(m_db->Scalar("select count(*) from SalaryD where F_EmpCode = " + q).toInt(), 0);
    // A training record whose only participant was this employee is deleted whole.
    QCOMPARE(m_db->Scalar("select count(*) from PxRec where F_Code = '9001'").toInt(), 0);
    // The other participants keep their record; names that only end the same way are other people.
    QCOMPARE(m_db->Scalar("select F_Dsr from PxRec where F_Code = '9002'").toString(), QStringLiteral("甲，乙"));
    QCOMPARE(m_db->Scalar("select count(*) from PxRec where F_Code = '9003'").toInt(), 1);
    QCOMPARE(m_db->Scalar("select count(*) from AWardRec where F_Code = '9002'").toInt(), 1);
}

void TestFrmEmpList::deleteFailureKeepsEverything()
{
    TMsgScript msgs;
    chooseNode(QStringLiteral("000"));
    // Reads the current employee, the first row after loading the root.
    const QString name = m_list->QryEmp->AsString(QStringLiteral("F_Name"));
    const int records = m_db->Scalar("select count(*) from KhRec").toInt();
    // The last table of the deletion is gone: everything before it must come back.
    QVERIFY(m_db->Exec("drop table Compact"));
    m_list->DBGridEh1->setFocus();
    msgs.AnswerOk();
    m_list->mDelClick();
    QCOMPARE(msgs.Last().text, QStringLiteral("操作失败，任务被取消！"));
    // The failure message must be shown as message kind 3.
    QCOMPARE(msgs.Last().kind, 3);
    QCOMPARE(m_db->Scalar("select count(*) from Employee where F_Name = '" + name + "'").toInt(), 1);
    QCOMPARE(m_db->Scalar("select count(*) from KhRec").toInt(), records);
    // No transaction may be left open after the failure.
    QVERIFY(!m_db->Dm().adoCnn.InTransaction());
    // Cancel to the question deletes nothing.
    msgs.AnswerCancel();
    m_list->mDelClick();
    QCOMPARE(m_db->Scalar("select count(*) from Employee where F_Name = '" + name + "'").toInt(), 1);
}

void TestFrmEmpList::deleteRecordOnAPage()
{
    TMsgScript msgs;
    m_list->SetViewMode(3);
    const int before = m_list->QryRec->RecordCount();
    QVERIFY(before > 1);
    // Record 1 is the second row, so more than one record is needed.
    m_list->QryRec->SetRecNo(1);
    const int id = m_list->QryRec->FieldValue(QStringLiteral("F_ID")).toInt();
    // With a record grid focused, delete removes the current record, not the employee.
    m_list->DBGridEh4->setFocus();
    msgs.AnswerOk();
    m_list->mDelClick();
    QCOMPARE(msgs.Count(), 1);
    QCOMPARE(m_list->QryRec->RecordCount(), before - 1);
    // The record is removed by its F_ID, the value read before deleting.
    QCOMPARE(m_db->Scalar(QStringLiteral("select count(*) from AWardRec where F_ID = %1").arg(id)).toInt(), 0);
    msgs.AnswerCancel();
    m_list->mDelClick();
    QCOMPARE(m_list->QryRec->RecordCount(), before - 1);
}

void TestFrmEmpList::emptyListMessages()
{
    TMsgScript msgs;
    // With nothing loaded, modify and print must each refuse with a message rather than act.
    m_list->DBGridEh1->setFocus();
    m_list->mModClick();
    m_list->PrintList(QString());
    m_list->SetViewMode(5);
    m_list->Edit1->setText(QStringLiteral("没有这个人"));
    // Searching view 5 for a name that is not there leaves the training grid empty.
    m_list->BitBtn1Click();
    m_list->DBGridEh6->setFocus();
    m_list->mModClick();
    // All three messages must appear, in this order.
    QCOMPARE(msgs.Texts(), (QStringList{QStringLiteral("当前员工记录为空，不能修改！"), QStringLiteral("请查询选择当前打印了记录!"),
                                        QStringLiteral("当前培训记录为空，不能修改！")}));
}

void TestFrmEmpList::printAndExportEachView_data()
{
    QTest::addColumn<int>("mode");
    // Selects the PageControl2 tab in views 1 and 2; unused in record views.
    QTest::addColumn<int>("page");         // employee page in views 1 and 2
    QTest::addColumn<QString>("heading");
    QTest::newRow("1 basic") << 1 << 0 << "员工基本资料列表";
    QTest::newRow("1 private") << 1 << 1 << "员工私人信息列表";
    QTest::newRow("2 remarks") << 2 << 2 << "员工备注信息列表";
    QTest::newRow("3") << 3 << 0 << "员工奖惩记录列表";
    QTest::newRow("4") << 4 << 0 << "员工事假记录列表";
    QTest::newRow("5") << 5 << 0 << "员工培训记录列表";
    QTest::newRow("6") << 6 << 0 << "员工考核记录列表";
    QTest::newRow("7") << 7 << 0 << "员工调动记录列表";
}

void TestFrmEmpList::printAndExportEachView()
{
    QFETCH(int, mode);
    QFETCH(int, page);
    QFETCH(QString, heading);
    TMsgScript msgs;
    m_list->SetViewMode(mode);
    // Record views are already filled by SetViewMode; employee views need a node chosen first.
    if (mode <= 2) {
        chooseNode(QStringLiteral("000"));
        m_list->PageControl2->setCurrentIndex(page);
    }
    QStringList printed;
    int rows = -1;
    // Replaces the preview with a capture of the report heading and its dataset's row count (-1
    // without a dataset). The previous handler is returned so it can be restored.
    auto previous = SetPreviewHandler([&](TReport &report, QPrinter &) {
        printed << QrCYBB().QRLabel1->Text;
        rows = report.DataSet() ? report.DataSet()->RecordCount() : -1;
    });
    // A list wider than the page asks first (OK with an empty box: the list's heading, fitted).
    const bool wide = TQrCYBB::TableRight(m_list->CurrentListGrid()->Columns()) > TQrCYBB::kBandWidth;
    if (wide) {
        for (int i = 0; i < 3; ++i)
            OnNextModal([](QWidget *modal) {
                auto *dialog = qobject_cast<TFrmPrintTitle *>(modal);
                QVERIFY(dialog && dialog->GroupFit->isVisible());
                dialog->Button1->click();
            });
    }
    // An empty and a blank title both print the default heading; a non-blank title replaces it.
    m_list->PrintList(QString());
    m_list->PrintList(QStringLiteral("  "));
    m_list->PrintList(QStringLiteral("本月名单"));
    // Restored before the comparisons, so a failing QCOMPARE cannot leave the capture in place.
    SetPreviewHandler(previous);
    QVERIFY(ModalActionsDone());
    QCOMPARE(printed, (QStringList{heading, heading, QStringLiteral("本月名单")}));
    // Rows come from the employee query in views 1 and 2, from the record query otherwise.
    QCOMPARE(rows, (mode <= 2 ? m_list->QryEmp : m_list->QryRec)->RecordCount());
    // Export: the save question, answered No, leaves no workbook.
    QTemporaryDir out;
    ConfigIni->WriteString(QStringLiteral("config"), QStringLiteral("ExportDir"), out.path());
    // Answering No to the save question must leave the directory without files.
    msgs.Answer(QMessageBox::No);
    m_list->ExportList();
    QCOMPARE(msgs.Last().title, QStringLiteral("问题"));
    QCOMPARE(msgs.Last().text, QStringLiteral("数据导出完成.确认保存吗？"));
    // Hidden files count too, so no partial file can escape the check.
    QCOMPARE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), QStringList{});
}

// QTEST_MAIN creates the application and runs every private slot; the moc include is needed
// because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestFrmEmpList)
#include "tst_frmemplist.moc"
