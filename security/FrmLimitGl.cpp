/*
 * Edits either an operator (OperList) or a role (PartList, together with the role's limits in
 * PartLimit) in one dialog. EditOperator and EditRole choose the mode and show only that mode's
 * tabs. When modify is set they load the stored row, then run the dialog modally. Saving goes
 * through BitBtn1Click to saveOperator or saveRole: they check the code with checkCode, check the
 * other fields, then write through SaveOperator or SaveRole. saved() then closes the dialog after
 * an edit, or empties the page for the next new entry, and emits Saved either way. The mode, the
 * edited code and the decoded stored password are kept as members between loading and saving.
 */
#include "security/FrmLimitGl.h"

#include "data/DataDm.h"
#include "rules/OperatorRules.h"
#include "security/Password.h"
#include "storage/DbError.h"
#include "storage/RecordSet.h"
#include "widgets/Caption.h"
#include "widgets/EnterMovesOn.h"
#include "widgets/PinnedWindow.h"
#include "widgets/ShowMsg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
// The declared sizes of the columns the editor writes.
constexpr int kCodeSize = 50;
constexpr int kNameSize = 50;
// Memo length is checked against this in the saves, because the plain text edits do not cap their
// input.
constexpr int kMemSize = 255;
// The limit list is laid out as four columns of 150 pixels; the list's fixed width is 4 × 150 plus
// both frames plus 4.
constexpr int kLimitColumns = 4;
constexpr int kLimitColumnWidth = 150;

// Shown when the write itself throws; the dialog stays open with the entries kept.
const QString kSaveFailed = QStringLiteral("保存失败，请检测数据库连接！");
}

TFrmLimitGl::TFrmLimitGl(QWidget *parent)
    : QDialog(parent), QryTable(new TRecordSet(&dmData->adoCnn, this))
{
    setObjectName(QStringLiteral("FrmLimitGl"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/16/permissions.png")));

    // The edit's maxLength stops typing at the column's declared size, so codes and names need no
    // length check when saving.
    auto edit = [this](const char *name, int maxLength) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setMaxLength(maxLength);
        e->setMinimumWidth(260);
        return e;
    };
    // With tabChangesFocus, Tab moves to the next field instead of inserting a tab character into
    // the description.
    auto memo = [this](const char *name) {
        auto *m = new QPlainTextEdit(this);
        m->setObjectName(QLatin1String(name));
        m->setTabChangesFocus(true);
        m->setFixedHeight(90);
        return m;
    };
    auto row = [this](QFormLayout *form, const QString &caption, QWidget *input) {
        auto *label = new QLabel(caption, this);
        SetCaption(label, input);
        form->addRow(label, input);
    };

    edtCode = edit("edtCode", kCodeSize);
    edtName = edit("edtName", kNameSize);
    edtPassWord = edit("edtPassWord", 50);
    edtPassWord->setEchoMode(QLineEdit::Password);
    cbbPart = new QComboBox(this);
    cbbPart->setObjectName(QStringLiteral("cbbPart"));
    // The role combo is editable but does not add typed text as an item; saveOperator finds the
    // role code by looking up this text as a role name.
    cbbPart->setEditable(true);
    cbbPart->setInsertPolicy(QComboBox::NoInsert);
    Mem1 = memo("Mem1");
    tsOper = new QWidget(this);
    tsOper->setObjectName(QStringLiteral("tsOper"));
    auto *operForm = new QFormLayout(tsOper);
    operForm->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row(operForm, QStringLiteral("用户编号："), edtCode);
    row(operForm, QStringLiteral("用户名称："), edtName);
    row(operForm, QStringLiteral("初始密码："), edtPassWord);
    row(operForm, QStringLiteral("角色类型："), cbbPart);
    row(operForm, QStringLiteral("详细描述："), Mem1);

    edtPartCode = edit("edtPartCode", kCodeSize);
    edtPartName = edit("edtPartName", kNameSize);
    Mem2 = memo("Mem2");
    tsPart = new QWidget(this);
    tsPart->setObjectName(QStringLiteral("tsPart"));
    auto *partForm = new QFormLayout(tsPart);
    partForm->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row(partForm, QStringLiteral("角色编号："), edtPartCode);
    row(partForm, QStringLiteral("角色名称："), edtPartName);
    row(partForm, QStringLiteral("详细描述："), Mem2);

    clbPartLimit = new QListWidget(this);
    clbPartLimit->setObjectName(QStringLiteral("clbPartLimit"));
    clbPartLimit->setAccessibleName(QStringLiteral("权限设置"));
    // The list flows top to bottom and wraps, with scroll bars off and a fixed width;
    // layoutLimitColumns sets the height, so the items break into exactly four columns.
    clbPartLimit->setFlow(QListView::TopToBottom);
    clbPartLimit->setWrapping(true);
    clbPartLimit->setUniformItemSizes(true);
    clbPartLimit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    clbPartLimit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    clbPartLimit->setFixedWidth(kLimitColumns * kLimitColumnWidth + 2 * clbPartLimit->frameWidth() + 4);
    Button1 = new QPushButton(QStringLiteral("全选"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new QPushButton(QStringLiteral("清除"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    tsLimits = new QWidget(this);
    tsLimits->setObjectName(QStringLiteral("tsLimits"));
    auto *limitsLayout = new QVBoxLayout(tsLimits);
    limitsLayout->addWidget(clbPartLimit);
    auto *limitButtons = new QHBoxLayout;
    limitButtons->addStretch();
    limitButtons->addWidget(Button1);
    limitButtons->addWidget(Button2);
    limitsLayout->addLayout(limitButtons);
    limitsLayout->addStretch();

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->addTab(tsOper, QStringLiteral("操作员"));
    PageControl1->addTab(tsPart, QStringLiteral("角色"));
    PageControl1->addTab(tsLimits, QStringLiteral("权限设置"));

    // One check box serves both modes: EditOperator and EditRole relabel it, and it is stored as
    // the row's flag.
    CheckBox1 = new QCheckBox(QStringLiteral("用户禁用"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    BitBtn1 = new QPushButton(QIcon(QStringLiteral(":/icons/16/save.png")), QStringLiteral("保存"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new QPushButton(QIcon(QStringLiteral(":/icons/16/exit.png")), QStringLiteral("退出"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    for (QPushButton *b : {Button1, Button2, BitBtn1, BitBtn2})
        b->setAutoDefault(false);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(CheckBox1);
    bottom->addStretch();
    bottom->addWidget(BitBtn1);
    bottom->addWidget(BitBtn2);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1);
    layout->addLayout(bottom);

    connect(BitBtn1, &QPushButton::clicked, this, &TFrmLimitGl::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    connect(Button1, &QPushButton::clicked, this, &TFrmLimitGl::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TFrmLimitGl::Button2Click);
    TEnterMovesOn::Install(this, TEnterMovesOn::Full);
    TPinnedWindow::Pin(this);
}

// Centres the window on the primary screen's free area each time it is shown.
void TFrmLimitGl::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

// Disabling the edit keeps a stored row's key from changing; the stylesheet keeps the locked code
// readable.
void TFrmLimitGl::lockCode(QLineEdit *edit)
{
    edit->setEnabled(false);
    edit->setStyleSheet(QStringLiteral("QLineEdit { background: rgb(170, 230, 247); color: black; }"));
}

// Clears only the text shown in the role combo; the list of roles in the combo is kept.
void TFrmLimitGl::emptyOperatorPage()
{
    for (QLineEdit *e : {edtCode, edtName, edtPassWord})
        e->clear();
    cbbPart->setEditText(QString());
    Mem1->clear();
    CheckBox1->setChecked(false);
}

// Unticks every limit but keeps the list of limits, so a new role starts with no permissions.
void TFrmLimitGl::emptyRolePage()
{
    edtPartCode->clear();
    edtPartName->clear();
    Mem2->clear();
    CheckBox1->setChecked(false);
    tickAll(false);
}

// Shows only the operator tab. m_code keeps the original code so checkCode can find the edited
// row's ID. After a new operator is saved, saved() keeps the window open for the next entry, so
// exec ends only through exit and the call returns an empty string; callers learn of these saves
// through Saved.
QString TFrmLimitGl::EditOperator(const QString &code, bool modify)
{
    PageControl1->setTabVisible(0, true);
    PageControl1->setTabVisible(1, false);
    PageControl1->setTabVisible(2, false);
    PageControl1->setCurrentWidget(tsOper);
    setWindowTitle(QStringLiteral("用户权限"));
    CheckBox1->setText(QStringLiteral("用户禁用"));
    m_roleMode = false;
    m_modify = modify;
    m_code = code;
    emptyOperatorPage();
    try {
        if (modify) {
            QryTable->Close();
            QryTable->SetSQL(QStringLiteral("Select O.*,P.F_Name As P_Name from OperList As O Left Join PartList As P On "
                                            "O.F_PartCode = P.F_Code  Where O.F_Code = :Code"));
            QryTable->SetParam(QStringLiteral("Code"), code);
            QryTable->Open();
            edtCode->setText(QryTable->AsString(QStringLiteral("F_Code")));
            edtName->setText(QryTable->AsString(QStringLiteral("F_Name")));
            // The decoded password is shown and kept, so saveOperator can tell whether the clerk
            // changed it.
            m_storedPassword = DecodePassword(QryTable->AsString(QStringLiteral("F_PassWord")));
            edtPassWord->setText(m_storedPassword);
            cbbPart->setEditText(QryTable->AsString(QStringLiteral("P_Name")));
            Mem1->setPlainText(QryTable->AsString(QStringLiteral("F_Mem")));
            CheckBox1->setChecked(QryTable->FieldValue(QStringLiteral("F_Flag")).toBool());
            lockCode(edtCode);
        }
        // Only enabled roles are offered; the role already shown stays.
        dmData->FillCombo(QStringLiteral("Select F_Name From PartList Where F_Flag = false Order By F_Code"), cbbPart);
    } catch (const TDbError &e) {
        ShowMsg(e.Message(), 3);
    }
    (modify ? edtName : edtCode)->setFocus();
    return exec() == QDialog::Accepted ? code.trimmed() : QString();
}

// Shows the role and limits tabs. Every call reloads the full Limits table into the list: each
// item shows the limit's name and carries its code as item data, and that code is what gets saved.
// The code is locked before loading, so it stays locked even if a lookup fails.
QString TFrmLimitGl::EditRole(const QString &code, bool modify)
{
    PageControl1->setTabVisible(0, false);
    PageControl1->setTabVisible(1, true);
    PageControl1->setTabVisible(2, true);
    PageControl1->setCurrentWidget(tsPart);
    setWindowTitle(QStringLiteral("角色权限"));
    CheckBox1->setText(QStringLiteral("角色禁用"));
    m_roleMode = true;
    m_modify = modify;
    m_code = code;
    if (modify)
        lockCode(edtPartCode);
    try {
        clbPartLimit->clear();
        QryTable->Close();
        QryTable->SetSQL(QStringLiteral("Select * from Limits Order by F_Code"));
        QryTable->Open();
        for (int r = 0; r < QryTable->RecordCount(); ++r) {
            auto *item = new QListWidgetItem(QryTable->Value(r, QStringLiteral("F_Name")).toString(), clbPartLimit);
            item->setData(Qt::UserRole, QryTable->Value(r, QStringLiteral("F_Code")).toString());
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
            item->setCheckState(Qt::Unchecked);
        }
        // Rows are laid out before the stored limits are ticked; emptyRolePage then unticks
        // everything, so only this role's limits end up ticked.
        layoutLimitColumns();
        emptyRolePage();
        if (modify) {
            QryTable->Close();
            QryTable->SetSQL(QStringLiteral("Select * from PartList Where F_Code = :Code"));
            QryTable->SetParam(QStringLiteral("Code"), code);
            QryTable->Open();
            edtPartCode->setText(QryTable->AsString(QStringLiteral("F_Code")));
            edtPartName->setText(QryTable->AsString(QStringLiteral("F_Name")));
            Mem2->setPlainText(QryTable->AsString(QStringLiteral("F_Mem")));
            CheckBox1->setChecked(QryTable->FieldValue(QStringLiteral("F_Flag")).toBool());
            QryTable->Close();
            QryTable->SetSQL(QStringLiteral("Select P.F_LmtCode,L.F_Name from PartLimit As P Left Join Limits As L on "
                                            "P.F_LmtCode = L.F_Code Where P.F_PartCode = :Code"));
            QryTable->SetParam(QStringLiteral("Code"), code);
            QryTable->Open();
            QStringList held;
            for (int r = 0; r < QryTable->RecordCount(); ++r)
                held << QryTable->Value(r, QStringLiteral("F_Name")).toString();
            // Held limits are matched to the items by the displayed name, not by code.
            for (int i = 0; i < clbPartLimit->count(); ++i)
                if (held.contains(clbPartLimit->item(i)->text()))
                    clbPartLimit->item(i)->setCheckState(Qt::Checked);
        }
    } catch (const TDbError &e) {
        ShowMsg(e.Message(), 3);
    }
    (modify ? edtPartName : edtPartCode)->setFocus();
    return exec() == QDialog::Accepted ? code.trimmed() : QString();
}

// Rows are count / 4 rounded up, at least 1: for example, 10 limits give (10 + 3) / 4 = 3 rows.
// Each row is the font height plus 8 pixels, and the height is fixed to rows × row height plus
// frames.
void TFrmLimitGl::layoutLimitColumns()
{
    // Four columns, filled from top to bottom.
    const int rows = qMax(1, (clbPartLimit->count() + kLimitColumns - 1) / kLimitColumns);
    const int height = clbPartLimit->fontMetrics().height() + 8;
    clbPartLimit->setGridSize(QSize(kLimitColumnWidth, height));
    clbPartLimit->setFixedHeight(rows * height + 2 * clbPartLimit->frameWidth() + 4);
}

void TFrmLimitGl::tickAll(bool on)
{
    for (int i = 0; i < clbPartLimit->count(); ++i)
        clbPartLimit->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

void TFrmLimitGl::Button1Click()
{
    tickAll(true);
}

void TFrmLimitGl::Button2Click()
{
    tickAll(false);
}

// The return value only reports whether the save went through; the clicked connection ignores it.
bool TFrmLimitGl::BitBtn1Click()
{
    try {
        return m_roleMode ? saveRole() : saveOperator();
    } catch (const TDbError &e) {
        // A lookup before the save failed.
        ShowMsg(e.Message(), 3);
        return false;
    }
}

// editedId receives the ID stored under the original code (0 when adding). The typed code counts
// as taken when a lookup result above zero belongs to another row. Example: editing ID 7 and
// typing its own code gives 7 == 7, which is allowed; typing a code held by ID 9 is rejected.
bool TFrmLimitGl::checkCode(const QString &table, QLineEdit *edit, const QString &emptyMessage,
                            const QString &takenMessage, int *editedId)
{
    *editedId = 0;
    if (m_modify)
        *editedId = dmData->GetFieldInt(QStringLiteral("Select F_ID from %1 Where F_Code = ").arg(table) + QuotedStr(m_code)
                                        + QStringLiteral(" "));
    const QString code = edit->text().trimmed();
    if (code.isEmpty()) {
        ShowMsg(emptyMessage, 0);
        edit->setFocus();
        return false;
    }
    const int n = dmData->GetFieldInt(QStringLiteral("Select F_ID from %1 Where F_Code = ").arg(table) + QuotedStr(code)
                                      + QStringLiteral(" "));
    if (n > 0 && (!m_modify || n != *editedId)) {
        ShowMsg(takenMessage, 0);
        edit->setFocus();
        return false;
    }
    return true;
}

// After an edit, m_modify is cleared and the dialog accepts. After adding, the page is emptied and
// focused for the next entry. Saved is emitted in both cases.
void TFrmLimitGl::saved()
{
    if (m_modify) {
        m_modify = false;
        accept();
    } else if (m_roleMode) {
        emptyRolePage();
        edtPartCode->setFocus();
    } else {
        emptyOperatorPage();
        edtCode->setFocus();
    }
    emit Saved();
}

// The order of checks is code, then description length; unlike a role, an operator may have an
// empty name.
bool TFrmLimitGl::saveOperator()
{
    int editedId = 0;
    if (!checkCode(QStringLiteral("OperList"), edtCode, QStringLiteral("操作员编号不能为空！"), QStringLiteral("操作员编号重复!"),
                   &editedId))
        return false;
    const QString code = edtCode->text().trimmed();
    const QString mem = Mem1->toPlainText().trimmed();
    if (mem.size() > kMemSize) {
        ShowMsg(QStringLiteral("详细描述最多%1个字！").arg(kMemSize), 0);
        Mem1->setFocus();
        return false;
    }
    TOperatorRow row;
    row.code = code;
    row.name = edtName->text().trimmed();
    row.scrambledPassword = EncodePassword(edtPassWord->text());
    // The role is found by its shown name, which is why saveRole keeps role names unique.
    row.partCode = dmData->GetFieldStr(QStringLiteral("select f_code from PartList Where F_Name = ")
                                       + QuotedStr(cbbPart->currentText()) + QStringLiteral(" "));
    row.mem = mem;
    row.flag = CheckBox1->isChecked();
    // When editing, the password counts as changed only if it differs from the decoded stored one;
    // when adding, only if one was typed.
    row.passwordChanged = m_modify ? edtPassWord->text() != m_storedPassword : !edtPassWord->text().isEmpty();
    try {
        SaveOperator(dmData->adoCnn, row, editedId);
    } catch (const TDbError &) {
        ShowMsg(kSaveFailed, 3);
        return false;
    }
    saved();
    return true;
}

bool TFrmLimitGl::saveRole()
{
    int editedId = 0;
    if (!checkCode(QStringLiteral("PartList"), edtPartCode, QStringLiteral("角色编号不能为空！"), QStringLiteral("角色编号重复!"),
                   &editedId))
        return false;
    const QString code = edtPartCode->text().trimmed();
    // Operators find their role by its name: two roles of one name could not be told apart.
    const QString name = edtPartName->text().trimmed();
    if (name.isEmpty()) {
        ShowMsg(QStringLiteral("角色名称不能为空！"), 0);
        edtPartName->setFocus();
        return false;
    }
    // editedId is passed along (0 for a new role), so RoleWithName is asked about roles other than
    // the one being edited.
    if (RoleWithName(dmData->adoCnn, name, editedId) > 0) {
        ShowMsg(QStringLiteral("角色名称“%1”已被其他角色使用，请换一个名称！").arg(name), 0);
        edtPartName->setFocus();
        return false;
    }
    const QString mem = Mem2->toPlainText().trimmed();
    if (mem.size() > kMemSize) {
        ShowMsg(QStringLiteral("详细描述最多%1个字！").arg(kMemSize), 0);
        Mem2->setFocus();
        return false;
    }
    TRoleRow row;
    row.code = code;
    row.name = name;
    row.mem = mem;
    row.flag = CheckBox1->isChecked();
    // Only ticked items are collected, by the limit code held in their item data.
    for (int i = 0; i < clbPartLimit->count(); ++i)
        if (clbPartLimit->item(i)->checkState() == Qt::Checked)
            row.limitCodes << clbPartLimit->item(i)->data(Qt::UserRole).toString();
    try {
        SaveRole(dmData->adoCnn, row, editedId);
    } catch (const TDbError &) {
        ShowMsg(kSaveFailed, 3);
        return false;
    }
    saved();
    return true;
}
