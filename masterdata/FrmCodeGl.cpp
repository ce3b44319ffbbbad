/*
 * Edits the code tables one at a time. The tab bar picks the table, OpenCodeTable loads its rows
 * into the one-column TCodeGrid, and reopen re-runs that statement while keeping the current row.
 * beginEditing opens the window's transaction once and switches to edit mode. New rows, and the
 * names the grid writes, go into that transaction until 保存 commits it; 取消, Esc or the destructor
 * rolls it back. Deleting checks twice that no record uses the name: once before asking the user
 * and once inside DeleteCode.
 */
#include "masterdata/FrmCodeGl.h"

#include "masterdata/CodeGrid.h"

#include "data/DataDm.h"
#include "rules/CodeRules.h"
#include "storage/DbError.h"
#include "widgets/ShowMsg.h"
#include "widgets/DBGrid.h"
#include "widgets/EnterMovesOn.h"
#include "widgets/ListToolBar.h"
#include "storage/RecordSet.h"

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace {
// There is one entry per page, with number n at index n - 1. Each entry holds the caption, the
// code table, the table and column whose records store a code's name, and the page group; for
// example, number 3 is 职务, stored in employee.f_zw, in group 1.
const TFrmCodeGl::TCodeTable kTables[18] = {
    {"部门", "bm", "employee", "f_bm", 0},
    {"学历", "education", "employee", "f_educate", 1},
    {"职务", "zw", "employee", "f_zw", 1},
    {"外语种类", "foreigns", "employee", "f_Foreign", 1},
    {"技术职称", "grade", "employee", "f_Grade", 1},
    {"户口性质", "context", "employee", "f_context", 2},
    {"政治面貌", "ZzMm", "employee", "f_ZzMm", 2},
    {"民族", "Folk", "employee", "f_Folk", 2},
    {"本人身份", "Degree", "employee", "f_DeGree", 2},
    {"奖惩类型", "aWardLx", "awardRec", "f_awardLx", 3},
    {"奖惩主题", "topic", "awardRec", "f_topic", 3},
    {"事假类型", "sjlx", "Holiday", "f_topic", 4},
    {"培训类型", "pxtype", "pxRec", "f_type", 5},
    {"培训成绩", "pxgrade", "pxRec", "f_achieve", 5},
    {"考核类型", "khtype", "khRec", "f_type", 6},
    {"考核成绩", "khgrade", "khRec", "f_grade", 6},
    {"学历类别", "xltype", "employee", "f_xltype", 1},
    {"人事编制", "rsbz", "employee", "f_rsbz", 1},
};
} // namespace

const TFrmCodeGl::TCodeTable &TFrmCodeGl::Table(int number)
{
    // Out-of-range numbers clamp to the nearest end: 0 gives the first entry (部门) and 25 gives the
    // last (人事编制).
    return kTables[qBound(1, number, 18) - 1];
}

TFrmCodeGl::TFrmCodeGl(QWidget *parent)
    : QDialog(parent), QryTable(new TRecordSet(&dmData->adoCnn, this))
{
    setObjectName(QStringLiteral("FrmCodeGl"));
    setWindowTitle(QStringLiteral("基本信息资料"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/16/codes.png")));
    resize(640, 460);

    QToolBar *bar = NewListToolBar(this);
    const TEditCommands commands = AddEditCommands(bar);
    tbNew = commands.tbNew;
    tbEdit = commands.tbEdit;
    tbDel = commands.tbDel;
    tbSave = commands.tbSave;
    tbCancel = commands.tbCancel;
    tbPrint = AddListCommand(bar, "tbPrint", QStringLiteral("打印"), QStringLiteral("print"));
    tbRefresh = AddListCommand(bar, "tbRefresh", QStringLiteral("刷新"), QStringLiteral("refresh"));
    tbExit = AddListCommand(bar, "tbExit", QStringLiteral("退出"), QStringLiteral("exit"));

    PageControl1 = new QTabBar(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setExpanding(false);
    PageControl1->setAccessibleName(QStringLiteral("代码表"));
    // Every table gets a tab, and tab index i is number i + 1. ShowGroupOf later hides the tabs
    // outside the group.
    for (const TCodeTable &t : kTables)
        PageControl1->addTab(QString::fromUtf8(t.caption));

    DBGrid1 = new TCodeGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->SetDataSet(QryTable);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    DBGrid1->setContextMenuPolicy(Qt::ActionsContextMenu);
    N1 = new QAction(QIcon(QStringLiteral(":/icons/16/columns.png")), QStringLiteral("显示列表选择"), DBGrid1);
    N1->setObjectName(QStringLiteral("N1"));
    DBGrid1->addAction(N1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(bar);
    layout->addWidget(PageControl1);
    layout->addWidget(DBGrid1, 1);

    connect(tbNew, &QAction::triggered, this, &TFrmCodeGl::tbNewClick);
    connect(tbEdit, &QAction::triggered, this, &TFrmCodeGl::tbEditClick);
    connect(tbDel, &QAction::triggered, this, &TFrmCodeGl::tbDelClick);
    connect(tbSave, &QAction::triggered, this, &TFrmCodeGl::tbSaveClick);
    connect(tbCancel, &QAction::triggered, this, &TFrmCodeGl::tbCancelClick);
    connect(tbPrint, &QAction::triggered, this, &TFrmCodeGl::tbPrintClick);
    connect(tbRefresh, &QAction::triggered, this, &TFrmCodeGl::tbRefreshClick);
    connect(tbExit, &QAction::triggered, this, &QDialog::close);
    connect(N1, &QAction::triggered, this, [this] { dmData->ChooseGridColumns(DBGrid1); });
    // Picking a tab loads its table. ShowGroupOf blocks this signal, so the load in OpenCodeTables
    // happens only once.
    connect(PageControl1, &QTabBar::currentChanged, this, [this](int index) { OpenCodeTable(index + 1); });
    // A double-click starts editing only in browse mode, the only mode in which tbEdit is enabled.
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] {
        if (tbEdit->isEnabled())
            tbEditClick();
    });
    TEnterMovesOn::Install(this, TEnterMovesOn::Full);
    SetBrowseMode(true);
}

TFrmCodeGl::~TFrmCodeGl()
{
    // Leaving while editing drops the edits.
    if (m_inTransaction)
        dmData->adoCnn.RollbackTrans();
}

void TFrmCodeGl::ShowGroupOf(int number)
{
    const int group = Table(number).group;
    const QSignalBlocker block(PageControl1);
    // Tab 0 (部门) is never shown, not even for group 0. For example, number 3 (group 1) leaves
    // visible the tabs of numbers 2, 3, 4, 5, 17 and 18.
    for (int i = 0; i < 18; ++i)
        PageControl1->setTabVisible(i, i > 0 && kTables[i].group == group);
    PageControl1->setCurrentIndex(number - 1);
}

int TFrmCodeGl::OpenCodeTables(int number)
{
    // The lower bound is 2, so number 1 (部门) is never opened here; for example, 1 opens 学历 and 30
    // opens 人事编制.
    number = qBound(2, number, 18);
    ShowGroupOf(number);
    OpenCodeTable(number);
    return exec();
}

void TFrmCodeGl::OpenCodeTable(int number)
{
    // The clamped number is remembered, and TCodeGrid reads it through CurrentNumber to know which
    // table a rename goes to.
    m_number = qBound(1, number, 18);
    // This becomes the statement that reopen re-runs, because OpenSql with an empty statement
    // re-opens the previous one.
    dmData->OpenSql(QStringLiteral("Select * From ") + QLatin1String(Table(m_number).table) + QStringLiteral(" order by F_ID"),
                    QryTable);
    TGridColumn name;
    name.FieldName = QStringLiteral("F_Name");
    name.Title = QString::fromUtf8(Table(m_number).caption);
    name.Width = 300;
    name.TitleAlignment = Qt::AlignCenter;
    // Only F_Name is shown, and it is also the only column TCodeGrid lets the user edit.
    DBGrid1->SetColumns({name});
    DBGrid1->setAccessibleName(name.Title);
}

// Browse mode enables the commands and the tabs, and disables 保存, 取消 and in-place editing. Edit
// mode swaps them, so the table cannot change while the transaction is open.
void TFrmCodeGl::SetBrowseMode(bool on)
{
    for (QAction *a : {tbNew, tbEdit, tbDel, tbExit, tbRefresh, tbPrint})
        a->setEnabled(on);
    PageControl1->setEnabled(on);
    tbSave->setEnabled(!on);
    tbCancel->setEnabled(!on);
    DBGrid1->editable = !on;
    DBGrid1->setEditTriggers(on ? QAbstractItemView::NoEditTriggers
                                : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                      | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
}

bool TFrmCodeGl::Editing() const
{
    // Edit mode is read from the state of 保存, which only SetBrowseMode sets.
    return tbSave->isEnabled();
}

void TFrmCodeGl::beginEditing()
{
    // The transaction opens once per edit session. If BeginTrans throws, the flag stays false and
    // the window stays in browse mode.
    if (!m_inTransaction) {
        dmData->adoCnn.BeginTrans();
        m_inTransaction = true;
    }
    SetBrowseMode(false);
}

void TFrmCodeGl::reopen(int keepId)
{
    // Re-runs the table's last statement. A keepId of 0 or less leaves the cursor where the reload
    // put it.
    dmData->OpenSql(QString(), QryTable);
    if (keepId > 0)
        QryTable->Locate(QStringLiteral("F_ID"), keepId);
}

void TFrmCodeGl::tbNewClick()
{
    try {
        beginEditing();
        TRecordSet insert(&dmData->adoCnn);
        // The new row starts with an empty name inside the window's transaction, so 取消 removes it
        // again.
        insert.SetSQL(QStringLiteral("insert into %1 (F_Name) values ('')").arg(QLatin1String(Table(m_number).table)));
        insert.ExecSQL();
        // The largest F_ID is taken as the new row's id so that the row can be selected after the
        // reload.
        const int id = dmData->GetFieldInt(QStringLiteral("select max(F_ID) from ") + QLatin1String(Table(m_number).table));
        reopen(id);
    } catch (const TDbError &) {
        // Rolls back whatever this session wrote and returns to browse mode before reporting the
        // error.
        tbCancelClick();
        ShowMsg(QStringLiteral("数据连接出错，请检查。。。"), 3);
        return;
    }
    // The user types the name straight into the new row.
    DBGrid1->setFocus();
    const QModelIndex cell = DBGrid1->model()->index(QryTable->RecNo(), 0);
    DBGrid1->setCurrentIndex(cell);
    DBGrid1->edit(cell);
}

void TFrmCodeGl::tbEditClick()
{
    if (!QryTable->Active() || QryTable->IsEmpty()) {
        ShowMsg(QStringLiteral("此表为空，没有记录需要修改！"), 3);
        return;
    }
    try {
        // Editing existing rows needs no statement here, because TCodeGrid writes each name as it
        // is entered.
        beginEditing();
    } catch (const TDbError &) {
        ShowMsg(QStringLiteral("数据连接出错，请检查。。。"), 3);
        return;
    }
    DBGrid1->setFocus();
}

bool TFrmCodeGl::tbSaveClick()
{
    // Leaving the cell being edited posts it.
    DBGrid1->setCurrentIndex(QModelIndex());
    // Read before the commit so that the reload below returns to the same row.
    const int keep = QryTable->FieldValue(QStringLiteral("F_ID")).toInt();
    try {
        // The flag is cleared before committing, so after a failed commit neither 取消 nor the
        // destructor rolls back again.
        if (m_inTransaction) {
            m_inTransaction = false;
            dmData->adoCnn.CommitTrans();
        }
    } catch (const TDbError &) {
        ShowMsg(QStringLiteral("保存失败，请检测数据库连接！"), 3);
        // Even on failure the window returns to browse mode and shows the table as the database
        // now holds it.
        SetBrowseMode(true);
        reopen(keep);
        return false;
    }
    SetBrowseMode(true);
    reopen(keep);
    return true;
}

void TFrmCodeGl::tbCancelClick()
{
    // Leaving the cell posts any pending edit here too, so the rollback below discards it along
    // with the rest of the session.
    DBGrid1->setCurrentIndex(QModelIndex());
    if (m_inTransaction) {
        m_inTransaction = false;
        dmData->adoCnn.RollbackTrans();
    }
    SetBrowseMode(true);
    // No row is sought after the rollback; the cursor stays where the reload leaves it.
    reopen(0);
}

void TFrmCodeGl::tbDelClick()
{
    if (!QryTable->Active() || QryTable->IsEmpty()) {
        ShowMsg(QStringLiteral("此表是空表，不需要删除！"), 0);
        return;
    }
    const QString name = QryTable->AsString(QStringLiteral("F_Name"));
    const TCodeTable &t = Table(m_number);
    const TCodeUse use{QLatin1String(t.table), QLatin1String(t.usedIn), QLatin1String(t.usedColumn)};
    try {
        // Counts the records whose using column holds this name; for example, on 学历 it counts the
        // employee rows whose f_educate equals the name.
        const int n = dmData->GetFieldInt(QStringLiteral("Select count(*) From %1 where %2 = ").arg(use.usedIn, use.usedColumn)
                                          + QuotedStr(name) + QStringLiteral(" "));
        if (n > 0) {
            ShowMsg(QStringLiteral("此类型已经被使用，不能删除当前类型！"), 0);
            return;
        }
        // Kind 1 asks a question, and only answer 1 goes on to delete.
        if (ShowMsg(QStringLiteral("真的要删除") + name + QStringLiteral("吗？"), 1) != 1)
            return;
        // Checked again where it is deleted: a record may have taken the name meanwhile.
        const TCodeDeleteResult done = DeleteCode(dmData->adoCnn, use, QryTable->FieldValue(QStringLiteral("F_ID")).toInt());
        // A record that DeleteCode finds using the name is reported in the same way as the check
        // above.
        if (done.used > 0) {
            ShowMsg(QStringLiteral("此类型已经被使用，不能删除当前类型！"), 0);
            return;
        }
    } catch (const TDbError &) {
        ShowMsg(QStringLiteral("删除失败，请检测数据库连接！"), 3);
        return;
    }
    reopen(0);
}

void TFrmCodeGl::tbPrintClick()
{
    // The heading is the column title, which is the table's caption.
    dmData->PrintGrid(DBGrid1, QryTable, DBGrid1->Column(0).Title);
}

void TFrmCodeGl::tbRefreshClick()
{
    // Reloads and returns to the current row by its F_ID.
    reopen(QryTable->FieldValue(QStringLiteral("F_ID")).toInt());
}

void TFrmCodeGl::reject()
{
    // Esc: 取消 while editing, otherwise 退出.
    if (tbCancel->isEnabled())
        tbCancelClick();
    else
        QDialog::reject();
}
