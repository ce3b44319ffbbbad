/*
 * Manages departments in a tree beside a detail form. The tree holds the root and two levels of
 * departments. Picking a node locates its row in QryTable, which holds every DepartMent row, and
 * AfterScroll fills the form from it. 新增 prepares a child of the selected node with the next code,
 * and 修改 snapshots the loaded row into m_guard. 保存 writes through SaveDepartment inside
 * RunGuardedSave, with m_editFlag telling an edit from an insert. Deletion goes through
 * DeleteDepartment. After each save or delete the window updates its tree node itself, reloads the
 * query and emits DepartmentsChanged.
 */
#include "masterdata/FrmDeptGl.h"

#include "data/DataDm.h"
#include "rules/DeptRules.h"
#include "storage/DbError.h"
#include "data/GuardedSave.h"
#include "widgets/ShowMsg.h"
#include "masterdata/TreeFram.h"
#include "widgets/BrowseEditState.h"
#include "widgets/Caption.h"
#include "widgets/EnterMovesOn.h"
#include "widgets/ListToolBar.h"
#include "storage/RecordSet.h"

#include <QAction>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// The caption of the tree's root, also shown as the parent of top-level departments.
const QString kRootCaption = QStringLiteral("部门分类");
}

TFrmDeptGl::TFrmDeptGl(QWidget *parent)
    : QDialog(parent), QryTable(new TRecordSet(&dmData->adoCnn, this))
{
    setObjectName(QStringLiteral("FrmDeptGl"));
    setWindowTitle(QStringLiteral("部门资料管理"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/16/department.png")));
    resize(760, 480);

    QToolBar *bar = NewListToolBar(this);
    AddEditCommands(bar, tbNew, tbEdit, tbDel, tbSave, tbCancel);
    tbQuery = AddListCommand(bar, "tbQuery", QStringLiteral("查询"), QStringLiteral("query"), QKeySequence(Qt::CTRL | Qt::Key_Q));
    tbPrint = AddListCommand(bar, "tbPrint", QStringLiteral("打印"), QStringLiteral("print"));
    tbExit = AddListCommand(bar, "tbExit", QStringLiteral("退出"), QStringLiteral("exit"));
    tbQuery->setVisible(false);
    tbPrint->setToolTip(QStringLiteral("部门资料不提供打印"));

    FramTree = new TFramTree(this);
    FramTree->setObjectName(QStringLiteral("FramTree"));
    FramTree->setMinimumWidth(220);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto edit = [this](const char *name, int maxLength) {
        auto *e = new QLineEdit(Panel1);
        e->setObjectName(QLatin1String(name));
        e->setMaxLength(maxLength);
        return e;
    };
    edtCode = edit("edtCode", 50);
    edtName = edit("edtName", 50);
    edtDutyer = edit("edtDutyer", 50);
    edtPhone = edit("edtPhone", 50);
    edtParent = edit("edtParent", 50);
    // The parent comes from the tree selection, never from typing, so the field is read-only, out
    // of the tab order and shaded.
    edtParent->setReadOnly(true);
    edtParent->setFocusPolicy(Qt::NoFocus);
    edtParent->setStyleSheet(QStringLiteral("QLineEdit { background: rgb(163,149,242); }"));
    edtAddress = edit("edtAddress", 255);
    // Blanks are not filtered while typing; 保存 refuses any code that contains one.
    edtCode->setValidator(nullptr);
    edtCode->setToolTip(QStringLiteral("编号中不能有空格"));
    Mem = new QPlainTextEdit(Panel1);
    Mem->setObjectName(QStringLiteral("Mem"));
    auto *form = new QFormLayout(Panel1);
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto row = [this, form](const QString &caption, QWidget *input) {
        auto *label = new QLabel(caption, Panel1);
        SetCaption(label, input);
        form->addRow(label, input);
    };
    row(QStringLiteral("上级部门："), edtParent);
    row(QStringLiteral("编号："), edtCode);
    row(QStringLiteral("名称："), edtName);
    row(QStringLiteral("负责人："), edtDutyer);
    row(QStringLiteral("联系电话："), edtPhone);
    row(QStringLiteral("联系地址："), edtAddress);
    row(QStringLiteral("备注："), Mem);

    auto *split = new QSplitter(Qt::Horizontal, this);
    split->addWidget(FramTree);
    split->addWidget(Panel1);
    split->setStretchFactor(1, 1);
    split->setChildrenCollapsible(false);

    auto *status = new QStatusBar(this);
    status->setSizeGripEnabled(false);
    // There are four panels, and the last one stretches. Panel 2 shows the record count after a
    // save.
    for (int i = 0; i < 4; ++i) {
        StatusPanels[i] = new QLabel(status);
        StatusPanels[i]->setMinimumWidth(120);
        status->addWidget(StatusPanels[i], i == 3 ? 1 : 0);
    }

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 0);
    layout->addWidget(bar);
    layout->addWidget(split, 1);
    layout->addWidget(status);

    connect(tbNew, &QAction::triggered, this, &TFrmDeptGl::tbNewClick);
    connect(tbEdit, &QAction::triggered, this, &TFrmDeptGl::tbEditClick);
    connect(tbDel, &QAction::triggered, this, &TFrmDeptGl::tbDelClick);
    connect(tbSave, &QAction::triggered, this, &TFrmDeptGl::tbSaveClick);
    connect(tbCancel, &QAction::triggered, this, &TFrmDeptGl::tbCancelClick);
    connect(tbExit, &QAction::triggered, this, &QDialog::close);
    connect(FramTree->tvTree, &QTreeWidget::currentItemChanged, this, &TFrmDeptGl::FramTreeChange);
    // Every collapse is refused, so the tree always stays fully expanded.
    connect(FramTree, &TFramTree::Collapsing, this, [](QTreeWidgetItem *, bool *allow) { *allow = false; });
    // Whenever the query moves onto a row, including through Locate or Last, the form shows that
    // row.
    connect(QryTable, &TRecordSet::AfterScroll, this, [this] {
        if (QryTable->Active() && !QryTable->IsEmpty())
            ShowDepartment(true);
    });
    TEnterMovesOn::Install(this, TEnterMovesOn::Full);
    // These are the bound inputs. m_fields fills and clears them, and supplies the columns the
    // guard snapshots and the captions a conflict question uses.
    m_fields.Text(edtCode, QStringLiteral("F_Code"), 0, true)
        .Text(edtName, QStringLiteral("F_Name"), 0, true)
        .Text(edtPhone, QStringLiteral("F_Phone"), 0, true)
        .Text(edtDutyer, QStringLiteral("F_Dutyer"), 0, true)
        .Text(edtAddress, QStringLiteral("F_Address"), 0, true)
        .Text(Mem, QStringLiteral("F_Mem"));
    m_state = new TBrowseEditState(this);
    // m_state switches between the command group on one side and 保存/取消 plus the inputs of Panel1
    // on the other, as the window enters and leaves edit mode.
    m_state->Commands({tbNew, tbEdit, tbDel, tbQuery, tbExit, tbPrint}).SaveCancel(tbSave, tbCancel).Inputs({Panel1});
    SetBrowseMode(true);
}

bool TFrmDeptGl::Editing() const
{
    return m_state->Editing();
}

void TFrmDeptGl::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // FormShow runs only on the first show; later shows keep the tree and the query as they are.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TFrmDeptGl::FormShow()
{
    m_editFlag = false;
    try {
        // A failed tree load is reported, but the rest of the setup still runs.
        FramTree->LoadTree(QStringLiteral("DepartMent"), kRootCaption);
    } catch (const TDbError &) {
        ShowMsg(QStringLiteral("数据连接出错，请检查。。。"), 3);
    }
    FramTree->FullExpand();
    dmData->OpenSql(QStringLiteral("select * from DepartMent Order By F_ID"), QryTable);
    // Selecting the root goes through FramTreeChange, which records the root's code and stops at
    // level 0.
    FramTree->tvTree->setCurrentItem(FramTree->RootNode());
}

void TFrmDeptGl::SetBrowseMode(bool on)
{
    m_state->SetEditing(!on);
}

void TFrmDeptGl::ShowDepartment(bool fill)
{
    // Passing false for fill, or having no row, empties the form, for example before a new
    // department is typed.
    if (!fill || !QryTable->Active() || QryTable->IsEmpty()) {
        edtParent->clear();
        m_fields.Clear();
        return;
    }
    const QString parent = QryTable->AsString(QStringLiteral("F_Parent")).trimmed();
    QString parentName = kRootCaption;
    // A top-level department's parent is the root, so its caption is shown without a query.
    if (parent != TFramTree::RootCode()) {
        try {
            parentName = dmData->GetFieldStr(QStringLiteral("Select F_Name From DepartMent Where F_Code = ")
                                             + QuotedStr(parent) + QStringLiteral(" "));
        } catch (const TDbError &) {
            ShowMsg(QStringLiteral("数据连接出错，请检查。。。"), 3);
            // The parent name stays empty when its lookup fails.
            parentName.clear();
        }
    }
    edtParent->setText(parentName);
    m_fields.Load(*QryTable);
}

void TFrmDeptGl::FramTreeChange()
{
    QTreeWidgetItem *node = FramTree->Selected();
    if (!node)
        return;
    m_nodeText = node->text(0);
    m_nodeCode = TFramTree::NodeCode(node);
    m_nodeName = TFramTree::NodeName(node);
    // The root has no row to show, so the form keeps what it showed before.
    if (TFramTree::NodeLevel(node) == 0)
        return;
    // A code with no row leaves the form unchanged.
    if (QryTable->Locate(QStringLiteral("F_Code"), m_nodeCode))
        ShowDepartment(true);
}

void TFrmDeptGl::tbNewClick()
{
    QTreeWidgetItem *node = FramTree->Selected();
    if (!node)
        return;
    // Levels are 0 for the root, 1 for a department and 2 for a sub-department; a child at level 2
    // would be a third level.
    if (TFramTree::NodeLevel(node) >= 2) {
        ShowMsg(QStringLiteral("对不起，本系统不支持三级部门！"), 3);
        return;
    }
    SetBrowseMode(false);
    ShowDepartment(false);
    // false makes 保存 insert rather than update.
    m_editFlag = false;
    const QString code = TFramTree::NodeCode(node);
    try {
        // Under the root the root caption is shown; otherwise the selected department's name is
        // looked up.
        edtParent->setText(TFramTree::NodeLevel(node) == 0
                               ? kRootCaption
                               : dmData->GetFieldStr(QStringLiteral("Select F_Name From DepartMent Where F_Code = ")
                                                     + QuotedStr(code) + QStringLiteral(" ")));
    } catch (const TDbError &) {
        ShowMsg(QStringLiteral("数据连接出错，请检查。。。"), 3);
    }
    try {
        // Takes the next of the two-digit serials among the selected node's children; for example,
        // a largest child code of 0107 gives 0108.
        edtCode->setText(dmData->NextCode(QStringLiteral("Select Max(F_Code) From DepartMent Where F_Parent = ")
                                              + QuotedStr(code) + QStringLiteral(" "),
                                          2));
    } catch (const TDbError &) {
        // A hand-made code that does not end in digits: the user types one.
        edtCode->clear();
    }
    edtName->setFocus();
}

void TFrmDeptGl::tbEditClick()
{
    if (!QryTable->Active() || QryTable->IsEmpty()) {
        ShowMsg(QStringLiteral("此表为空，没有记录需要修改！"), 3);
        return;
    }
    // The root is no department: nothing of it can be modified.
    if (TFramTree::NodeLevel(FramTree->Selected()) <= 0) {
        ShowMsg(QStringLiteral("请先在左边选择要修改的部门！"), 0);
        return;
    }
    SetBrowseMode(false);
    ShowDepartment(true);
    // Snapshots the bound columns as loaded. The save compares this snapshot with the stored row
    // to detect another workstation's change, and overwrite false makes it ask first.
    m_guard.loaded = LoadedRow(*QryTable, m_fields.Columns());
    m_guard.overwrite = false;
    m_editFlag = true;
    edtCode->setFocus();
}

bool TFrmDeptGl::tbSaveClick()
{
    QTreeWidgetItem *node = FramTree->Selected();
    if (!node)
        return false;
    // When adding, the selected node is the new department's parent.
    const QString parentCode = TFramTree::NodeCode(node);
    // Taken before saving, because the reloads below move the query.
    const QVariant editedId = m_editFlag ? QryTable->FieldValue(QStringLiteral("F_ID")) : QVariant();
    const QString code = edtCode->text().trimmed();
    if (code.isEmpty()) {
        ShowMsg(QStringLiteral("部门编号不能为空！"), 0);
        edtCode->setFocus();
        return false;
    }
    // "000" is the root's own code, and a blank would split the tree's node text.
    if (code == TFramTree::RootCode() || code.contains(QLatin1Char(' '))) {
        ShowMsg(code.contains(QLatin1Char(' ')) ? QStringLiteral("部门编号中不能有空格，请重新输入！")
                                                 : QStringLiteral("“000”是部门分类的编号，请重新输入！"),
                0);
        edtCode->setFocus();
        return false;
    }
    // The level is checked again: the tree may have moved to a sub-department meanwhile.
    if (!m_editFlag && TFramTree::NodeLevel(node) >= 2) {
        ShowMsg(QStringLiteral("对不起，本系统不支持三级部门！"), 3);
        return false;
    }
    TDepartment dept;
    dept.id = m_editFlag ? editedId.toInt() : 0;
    dept.code = code;
    dept.name = edtName->text().trimmed();
    dept.phone = edtPhone->text().trimmed();
    dept.dutyer = edtDutyer->text().trimmed();
    dept.address = edtAddress->text().trimmed();
    dept.mem = Mem->toPlainText();
    dept.parent = parentCode;
    // Only an edit carries the snapshot; an insert keeps dept's own guard.
    if (m_editFlag)
        dept.guard = m_guard;
    TDeptSaveResult saved;
    try {
        // The number is checked in the transaction that writes it; a changed code or name
        // takes the sub-departments, employees and records along.
        const TGuardedSave how = RunGuardedSave(dept.guard, [&] { saved = SaveDepartment(dmData->adoCnn, dept); },
                                                m_fields.Captions());
        if (how == TGuardedSave::Reload) {
            // The department as the other workstation left it; the change can begin again.
            dmData->OpenSql(QStringLiteral("select * from DepartMent Order By F_ID"), QryTable);
            QryTable->Locate(QStringLiteral("F_ID"), editedId);
            // The node text is rebuilt from the reloaded row, and the new snapshot makes the next
            // save compare against this version of the row.
            node->setText(0, QryTable->AsString(QStringLiteral("F_Code")).trimmed() + QLatin1Char(' ')
                                 + QryTable->AsString(QStringLiteral("F_Name")));
            ShowDepartment(true);
            m_guard.loaded = LoadedRow(*QryTable, m_fields.Columns());
            m_guard.overwrite = false;
        }
        // Reload and Kept both return without leaving edit mode, and nothing has been written.
        if (how != TGuardedSave::Saved)
            return false;
    } catch (const TDbError &) {
        ShowMsg(QStringLiteral("保存失败，请检测数据库连接！"), 3);
        return false;
    }
    // A duplicate number comes back as a result rather than an exception, and the window stays in
    // edit mode so another code can be typed.
    if (saved.duplicateCode) {
        ShowMsg(QStringLiteral("部门编号重复，请重新输入！"), 0);
        edtCode->setFocus();
        return false;
    }
    // The node text is the code, one blank, then the name; for example, code 0108 and name 财务部
    // give 0108 财务部.
    const QString text = edtCode->text() + QLatin1Char(' ') + edtName->text();
    if (m_editFlag) {
        node->setText(0, text);
        dmData->OpenSql(QStringLiteral("select * from DepartMent Order By F_ID"), QryTable);
        // The edited row is found again by its F_ID after the reload.
        QryTable->Locate(QStringLiteral("F_ID"), editedId);
    } else {
        new QTreeWidgetItem(node, {text});   // the tree owns it
        node->setExpanded(true);
        FramTree->FullExpand();
        dmData->OpenSql(QStringLiteral("select * from DepartMent Order By F_ID"), QryTable);
        // The new row is expected to be last in F_ID order, and moving there fills the form.
        QryTable->Last();
    }
    // Sent after every successful save, whether an edit or an insert.
    emit DepartmentsChanged();
    SetBrowseMode(true);
    ShowDepartment(true);
    m_editFlag = false;
    StatusPanels[2]->setText(QStringLiteral("记录数：") + QString::number(QryTable->RecordCount()));
    return true;
}

void TFrmDeptGl::tbDelClick()
{
    QTreeWidgetItem *node = FramTree->Selected();
    if (!node)
        return;
    // The root node is never deleted.
    if (TFramTree::NodeCode(node).trimmed() == TFramTree::RootCode()) {
        ShowMsg(QStringLiteral("部门分类不能被删除！"), 2);
        return;
    }
    // A node with children is refused before asking; DeleteDepartment checks the database again.
    if (node->childCount() > 0) {
        ShowMsg(QStringLiteral("此区域有下级区域不能被删除！"), 0);
        return;
    }
    // A node whose code has no row does nothing.
    if (!QryTable->Locate(QStringLiteral("F_Code"), TFramTree::NodeCode(node)))
        return;
    TMsgRequest question;
    question.kind = -1;
    question.title = QStringLiteral("系统提示");
    question.text = QStringLiteral("真的要删除部门") + QryTable->AsString(QStringLiteral("F_Name")) + QStringLiteral("吗？");
    question.icon = QMessageBox::Question;
    // Offers Ok and Cancel, with Esc meaning Cancel; only Ok deletes.
    question.buttons = QMessageBox::Ok | QMessageBox::Cancel;
    question.escapeButton = QMessageBox::Cancel;
    if (MessageBoxRequest(question) != QMessageBox::Ok)
        return;
    TDeptDeleteResult done;
    try {
        done = DeleteDepartment(dmData->adoCnn, QryTable->FieldValue(QStringLiteral("F_ID")).toInt());
    } catch (const TDbError &) {
        ShowMsg(QStringLiteral("删除失败，请检测数据库连接！"), 3);
        return;
    }
    // For example, 3 employees and 2 sub-departments are joined as 3名员工、2个下级部门 in the message.
    if (!done.deleted && (done.employees > 0 || done.children > 0)) {
        QStringList uses;
        if (done.employees > 0)
            uses << QStringLiteral("%1名员工").arg(done.employees);
        if (done.children > 0)
            uses << QStringLiteral("%1个下级部门").arg(done.children);
        ShowMsg(QStringLiteral("部门“%1”还有%2，不能删除！")
                    .arg(QryTable->AsString(QStringLiteral("F_Name")), uses.join(QStringLiteral("、"))),
                0);
        return;
    }
    // The query is reloaded before the tree item goes; deleting a QTreeWidgetItem also removes it
    // from the tree.
    dmData->OpenSql(QStringLiteral("select * from DepartMent Order By F_ID"), QryTable);
    delete node;
    // The form then shows whatever row the reloaded query stands on.
    ShowDepartment(true);
    emit DepartmentsChanged();
}

void TFrmDeptGl::tbCancelClick()
{
    // Nothing is written: the form is refilled from the current row, which drops the typed input.
    SetBrowseMode(true);
    ShowDepartment(true);
    m_editFlag = false;
}

void TFrmDeptGl::reject()
{
    // Esc: 取消 while editing, otherwise 退出.
    if (!m_state->Escape())
        QDialog::reject();
}
