/*
 * Lists the labour contracts and runs the commands on them. The constructor builds the tool bar,
 * the grid bound to QryTable, two menus and the window keys; the first show opens the list query,
 * and later reads reuse whatever SQL QryTable holds, whether the list query or the last search.
 * New and change both run a TFrmCompactEdit on the stack. Delete, refresh and search read the rows
 * again through dmData->OpenSql; RefreshRows also reselects a contract. The global FrmCompactGl
 * points at the open window while it lives, so the edit form can reach it.
 */
#include "contracts/FrmCompactGl.h"

#include "contracts/DlgCompCx.h"
#include "contracts/FrmCompactEdit.h"
#include "data/DataDm.h"
#include "rules/ContractRules.h"
#include "storage/DbError.h"
#include "storage/RecordSet.h"
#include "widgets/DBGrid.h"
#include "widgets/StatusPanels.h"
#include "widgets/EnterMovesOn.h"
#include "widgets/FrmPrintTitle.h"
#include "widgets/ListToolBar.h"
#include "widgets/ShowMsg.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QShortcut>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

// Set by the constructor and cleared by the destructor only while it still names that window.
TFrmCompactGl *FrmCompactGl = nullptr;

namespace {

// The first statement QryTable runs; an empty statement passed to OpenSql later reruns it or the
// last search.
const QString kListSql = QStringLiteral("select * from Compact order by f_dept");

// The grid's designed columns, used whenever the saved "comprec" layout cannot be loaded.
const TDesignedColumn kColumns[] = {
    {"F_CompactCode", "合同编号", 100, Qt::AlignLeft},   {"F_Dsr", "当事人", 70, Qt::AlignLeft},
    {"F_Fzr", "负责人", 70, Qt::AlignLeft},              {"F_Dept", "部门", 100, Qt::AlignLeft},
    {"F_CompactType", "合同类型", 100, Qt::AlignLeft},   {"F_BegDate", "开始日期", 90, Qt::AlignHCenter},
    {"F_EndDate", "终止日期", 90, Qt::AlignHCenter},     {"F_EffectDate", "有效期限(年)", 95, Qt::AlignHCenter},
    {"F_TryOutDate", "试用期限(月)", 95, Qt::AlignHCenter}, {"F_NomalPay", "正常工资", 80, Qt::AlignRight},
    {"F_tryOutPay", "试用工资", 80, Qt::AlignRight},     {"F_Flag", "状态", 45, Qt::AlignHCenter},
    {"F_Date", "编辑日期", 90, Qt::AlignHCenter},        {"F_Mem", "备注", 150, Qt::AlignLeft},
};

} // namespace

TFrmCompactGl::TFrmCompactGl(QWidget *parent)
    : QWidget(parent)
{
    FrmCompactGl = this;
    setObjectName(QStringLiteral("FrmCompactGl"));
    setWindowTitle(QStringLiteral("合同管理"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/16/contracts.png")));
    // Closing frees the window, and its destructor then clears FrmCompactGl.
    setAttribute(Qt::WA_DeleteOnClose);

    // The window owns this query, and every list command reads or moves it.
    QryTable = new TRecordSet(&dmData->adoCnn, this);
    QryTable->setObjectName(QStringLiteral("QryTable"));

    CoolBar1 = NewListToolBar(this);
    CoolBar1->setObjectName(QStringLiteral("CoolBar1"));
    CoolBar1->setWindowTitle(QStringLiteral("合同管理"));
    CoolBar1->setMovable(false);
    CoolBar1->setFloatable(false);
    CoolBar1->setMinimumHeight(37);
    tbNew = AddListCommand(CoolBar1, "tbNew", QStringLiteral("新增"), QStringLiteral("add"));
    tbEdit = AddListCommand(CoolBar1, "tbEdit", QStringLiteral("修改"), QStringLiteral("edit"));
    tbDel = AddListCommand(CoolBar1, "tbDel", QStringLiteral("删除"), QStringLiteral("delete"));
    CoolBar1->addSeparator();
    tbQuery = AddListCommand(CoolBar1, "tbQuery", QStringLiteral("查询"), QStringLiteral("query"));
    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    N3 = PopupMenu2->addAction(QIcon(QStringLiteral(":/icons/16/print.png")), QStringLiteral("打印员工档案"));
    N3->setObjectName(QStringLiteral("N3"));
    N4 = PopupMenu2->addAction(QIcon(QStringLiteral(":/icons/16/print.png")), QStringLiteral("更改表头打印"));
    N4->setObjectName(QStringLiteral("N4"));
    tbPrint = new QToolButton(CoolBar1);
    tbPrint->setObjectName(QStringLiteral("tbPrint"));
    tbPrint->setText(QStringLiteral("打印"));
    tbPrint->setToolTip(QStringLiteral("打印"));
    tbPrint->setAccessibleName(QStringLiteral("打印"));
    tbPrint->setIcon(QIcon(QStringLiteral(":/icons/32/print.png")));
    tbPrint->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    tbPrint->setAutoRaise(true);
    tbPrint->setMenu(PopupMenu2);
    tbPrint->setPopupMode(QToolButton::InstantPopup);
    CoolBar1->addWidget(tbPrint);
    tbRefresh = AddListCommand(CoolBar1, "tbRefresh", QStringLiteral("刷新"), QStringLiteral("refresh"));
    CoolBar1->addSeparator();
    tbExit = AddListCommand(CoolBar1, "tbExit", QStringLiteral("退出"), QStringLiteral("exit"));

    DBGridEh1 = new TDBGridEh(this);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setAccessibleName(QStringLiteral("合同列表"));
    DBGridEh1->setContextMenuPolicy(Qt::CustomContextMenu);
    DBGridEh1->SetColumns(DesignedColumns(kColumns));
    DBGridEh1->SetDisplayRule(QStringLiteral("F_Date"), DisplayRules::DateByText);
    DBGridEh1->SetDataSet(QryTable);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    N1 = PopupMenu1->addAction(QStringLiteral("选择显示的列"));
    N1->setObjectName(QStringLiteral("N1"));
    N2 = PopupMenu1->addAction(QStringLiteral("保存网格设置"));
    N2->setObjectName(QStringLiteral("N2"));
    connect(DBGridEh1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenu1->popup(DBGridEh1->viewport()->mapToGlobal(at)); });

    StatusBar = NewPanelStatusBar(this, QStringLiteral("StatusBar"), StatusPanels, {120, 160, 0, 120}, 2, 2);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(CoolBar1);
    layout->addWidget(DBGridEh1, 1);
    layout->addWidget(StatusBar);

    connect(tbNew, &QAction::triggered, this, &TFrmCompactGl::tbNewClick);
    connect(tbEdit, &QAction::triggered, this, &TFrmCompactGl::tbEditClick);
    connect(tbDel, &QAction::triggered, this, &TFrmCompactGl::tbDelClick);
    connect(tbQuery, &QAction::triggered, this, &TFrmCompactGl::tbQueryClick);
    connect(tbRefresh, &QAction::triggered, this, &TFrmCompactGl::tbRefreshClick);
    // Exit only closes; with WA_DeleteOnClose that also frees the window.
    connect(tbExit, &QAction::triggered, this, &QWidget::close);
    connect(N1, &QAction::triggered, this, &TFrmCompactGl::N1Click);
    connect(N2, &QAction::triggered, this, &TFrmCompactGl::N2Click);
    connect(N3, &QAction::triggered, this, &TFrmCompactGl::N3Click);
    connect(N4, &QAction::triggered, this, &TFrmCompactGl::N4Click);
    // A double click goes through the same enabled check as the Ctrl+E shortcut.
    connect(DBGridEh1, &QAbstractItemView::doubleClicked, this, [this] {
        if (tbEdit->isEnabled())
            tbEditClick();
    });

    // The window sees these keys before its controls, wherever its focus is.
    addKey(QKeySequence(Qt::CTRL | Qt::Key_A), tbNew);
    addKey(QKeySequence(Qt::CTRL | Qt::Key_E), tbEdit);
    addKey(QKeySequence(Qt::CTRL | Qt::Key_R), tbRefresh);
    addKey(QKeySequence(Qt::Key_Escape), tbExit);
    addKey(QKeySequence(Qt::CTRL | Qt::Key_Escape), tbExit);
    addKey(QKeySequence(Qt::Key_Delete), tbDel);
    addKey(QKeySequence(Qt::CTRL | Qt::Key_Delete), tbDel);
    TEnterMovesOn::Install(this, TEnterMovesOn::Full);
}

TFrmCompactGl::~TFrmCompactGl()
{
    if (FrmCompactGl == this)
        FrmCompactGl = nullptr;
}

QToolBar *TFrmCompactGl::CarriedToolBar() const
{
    return CoolBar1;
}

// The shortcut is owned by the window, so it lives and dies with it.
void TFrmCompactGl::addKey(const QKeySequence &key, QAction *action)
{
    auto *shortcut = new QShortcut(key, this);
    // Active while the focus is anywhere inside this window, so the keys of another child window
    // do not collide.
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    connect(shortcut, &QShortcut::activated, action, [action] {
        if (action->isEnabled())
            action->trigger();
    });
    // Only the first key given for an action is shown in its tool tip: once a key is appended the
    // tip no longer equals the text. For example, tbExit becomes "退出 (Esc)" and Ctrl+Esc adds
    // nothing.
    if (action->toolTip() == action->text())
        action->setToolTip(action->text() + QStringLiteral(" (") + key.toString(QKeySequence::NativeText)
                           + QLatin1Char(')'));
}

void TFrmCompactGl::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Later shows, such as after restoring the window, keep the rows and grid layout already
    // loaded.
    if (m_shown)
        return;
    m_shown = true;
    FormShow();
    // A child window of the main window opens maximized.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        sub->showMaximized();
}

void TFrmCompactGl::FormShow()
{
    // Closing first makes OpenSql replace any earlier statement with the list query.
    QryTable->Close();
    dmData->OpenSql(kListSql, QryTable);
    // Panel 2 holds the count; tbQueryClick rewrites it, while delete and refresh leave it as it
    // stands.
    StatusPanels[2]->setText(QStringLiteral("记录条数：") + QString::number(QryTable->RecordCount()));
    try {
        // A failure to read the saved layout is swallowed, so the grid keeps kColumns.
        dmData->LoadGridLayout(DBGridEh1, QStringLiteral("comprec"));
    } catch (const TDbError &) {
        // The designed columns stay.
    }
}

void TFrmCompactGl::RefreshRows(const QString &code)
{
    // A closed query, for example after a failed open, is left alone rather than reopened.
    if (!QryTable->Active())
        return;
    try {
        // On a read error the query is closed, so later calls to this method return at once until
        // the list is opened again.
        QryTable->Requery();
    } catch (const TDbError &) {
        QryTable->Close();
        ShowMsg(QStringLiteral("数据连接出错，请检查。。。"), 3);
        return;
    }
    // Without a number, the row position is whatever Requery leaves.
    const QString wanted = code.trimmed();
    if (wanted.isEmpty())
        return;
    // A linear search by trimmed number; when no row matches, the position stays where Requery put
    // it.
    for (int r = 0; r < QryTable->RecordCount(); ++r)
        if (QryTable->Value(r, QStringLiteral("F_CompactCode")).toString().trimmed() == wanted) {
            QryTable->SetRecNo(r);
            break;
        }
}

void TFrmCompactGl::tbNewClick()
{
    // The form lives only for this command; EditRecord runs it modally and the destructor frees it
    // on return.
    TFrmCompactEdit form(this);
    form.EditRecord(TCompactMode::Add);
}

void TFrmCompactGl::tbEditClick()
{
    if (!QryTable->Active() || QryTable->IsEmpty()) {
        ShowMsg(QStringLiteral("当前记录为空，不能修改！"), 0);
        return;
    }
    TFrmCompactEdit form(this);
    // The form starts at the contract under the grid cursor.
    form.CompactCode = QryTable->FieldValue(QStringLiteral("F_compactCode")).toString();
    form.EditRecord(TCompactMode::Change);
}

void TFrmCompactGl::tbDelClick()
{
    if (!QryTable->Active() || QryTable->IsEmpty()) {
        ShowMsg(QStringLiteral("当前合同记录为空，没有记录需要删除"), 2);
        return;
    }
    const QString code = QryTable->FieldValue(QStringLiteral("F_compactcode")).toString();
    // Nothing is deleted unless ShowMsg returns 1 for this question.
    if (ShowMsg(QStringLiteral("真的要删除当前合同编号为:") + code + QStringLiteral(" 的合同吗？"), 1) != 1)
        return;
    try {
        DeleteContract(dmData->adoCnn, QryTable->FieldValue(QStringLiteral("F_ID")).toLongLong());
    } catch (const TDbError &) {
        ShowMsg(QStringLiteral("删除失败，请检测数据库连接！"), 3);
        return;
    }
    // An empty statement reruns QryTable's current SQL, so after a search only the searched rows
    // come back.
    dmData->OpenSql(QString(), QryTable);
}

void TFrmCompactGl::tbQueryClick()
{
    for (;;) {
        QString statement;
        {
            TDlgCompCx dialog(this);
            // The dialog is scoped so it is freed before the statement runs; it leaves the
            // statement empty when nothing is to be searched.
            dialog.BuildQuery(statement);
        }
        if (statement.trimmed().isEmpty())
            return;
        dmData->OpenSql(statement, QryTable);
        StatusPanels[2]->setText(QStringLiteral("记录数/") + QString::number(QryTable->RecordCount()));
        // A search that returns rows ends the loop. An empty result is left in the grid unless the
        // operator asks to search again.
        if (!QryTable->IsEmpty())
            return;
        if (ShowMsg(QStringLiteral("此记录不存在，需要查找其他记录吗？"), 1) != 1)
            return;
    }
}

void TFrmCompactGl::tbRefreshClick()
{
    // Reads the current statement again, the list query or the last search.
    dmData->OpenSql(QString(), QryTable);
}

void TFrmCompactGl::N1Click()
{
    dmData->ChooseGridEhColumns(DBGridEh1);
}

void TFrmCompactGl::N2Click()
{
    // The layout is saved under the same "comprec" name that FormShow loads.
    if (ShowMsg(QStringLiteral("真的要保存当前网格设置吗？"), 1) == 1)
        dmData->SaveGridLayout(DBGridEh1, QStringLiteral("comprec"));
}

void TFrmCompactGl::print(const QString &heading)
{
    try {
        // Connection errors are reported here so the print commands only check for rows.
        dmData->PrintGridEh(DBGridEh1, QryTable, heading);
    } catch (const TDbError &) {
        ShowMsg(QStringLiteral("数据连接出错，请检查。。。"), 3);
    }
}

void TFrmCompactGl::N3Click()
{
    if (!QryTable->Active() || QryTable->IsEmpty()) {
        ShowMsg(QStringLiteral("请查询选择当前打印的记录!"), 0);
        return;
    }
    print(QStringLiteral("合同报表"));
}

void TFrmCompactGl::N4Click()
{
    if (!QryTable->Active() || QryTable->IsEmpty()) {
        ShowMsg(QStringLiteral("请查询选择当前打印的记录!"), 0);
        return;
    }
    QString heading;
    {
        TFrmPrintTitle dialog(this);
        // The dialog is freed before printing starts.
        heading = AskPrintHeading(&dialog, QString());
    }
    // A returned "-1" prints under the default heading "员工合同列表"; any other text, even empty, is
    // used as it is.
    print(heading == QLatin1String("-1") ? QStringLiteral("员工合同列表") : heading);
}
