/*
 * A modal form that enters a new labour contract or changes a stored one, chosen by the mode
 * EditRecord receives. In Change mode EditRecord reads all contracts into QryTable and moves to
 * the one named by CompactCode. Each later scroll fills the fields through QryTableAfterScroll and
 * ShowRecord, which also records the loaded row in m_guard. 保存 gathers the fields into
 * TContractValues and passes them with that guard to SaveContract inside RunGuardedSave, which
 * reports whether the row was saved or must be reloaded. After a save the list window FrmCompactGl
 * is refreshed; Add mode then clears for the next contract, and Change mode closes with the code.
 */
#include "contracts/FrmCompactEdit.h"

#include "contracts/FrmCompactGl.h"
#include "data/DataDm.h"
#include "rules/ContractRules.h"
#include "storage/Clock.h"
#include "storage/DbError.h"
#include "storage/Money.h"
#include "storage/RecordSet.h"
#include "storage/SqlDialect.h"
#include "widgets/Caption.h"
#include "widgets/DateCheckEdit.h"
#include "widgets/EnterMovesOn.h"
#include "data/GuardedSave.h"
#include "widgets/ShowMsg.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Stored dates are compared as yyyy-MM-dd text, which sorts like the dates themselves; anything
// before this value reads as no date.
const QString kFirstRealDate = QStringLiteral("1901-08-14");
// Written for an unticked date. Being below kFirstRealDate, it loads back as unticked.
const QString kEmptyDate = QStringLiteral("1900-08-14");
const int kTextSize = 50;   // the text columns of a contract

// The hourglass for the time of a save.
struct TBusyCursor
{
    // The destructor restores the cursor even when the save throws, since the object is released
    // as the exception leaves the lambda.
    TBusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TBusyCursor() { QApplication::restoreOverrideCursor(); }
};

void clearDate(TDateCheckEdit *picker)
{
    // Today is set before unticking, so ticking the picker later starts from today.
    picker->SetDate(HrmToday());
    picker->SetChecked(false);
}

// Stored dates that sort before 1901-08-14 are no date: the picker shows today, unchecked.
void loadDate(TDateCheckEdit *picker, const QVariant &stored)
{
    const QString text = DateText(stored);
    // An empty text covers null and unreadable values. For example, 1900-08-14 sorts before
    // 1901-08-14 and is shown as today, unticked.
    if (text.isEmpty() || text < kFirstRealDate) {
        clearDate(picker);
        return;
    }
    picker->SetDate(QDate::fromString(text, Qt::ISODate));
    picker->SetChecked(true);
}

QString dateParam(const TDateCheckEdit *picker)
{
    // Unticked pickers save kEmptyDate, so a blank date stays blank through a save and a load.
    return picker->Checked() ? picker->Date().toString(QStringLiteral("yyyy-MM-dd")) : kEmptyDate;
}

TMoney moneyOf(const QLineEdit *edit)
{
    // Empty or unparsable text counts as a default TMoney, the value the cleared pay fields show.
    return TMoney::Parse(edit->text().trimmed()).value_or(TMoney());
}

} // namespace

TFrmCompactEdit::TFrmCompactEdit(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmCompactEdit"));
    setWindowTitle(QStringLiteral("员工合同管理"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/16/contracts.png")));
    // A fixed-size dialog with a close button but no minimize or maximize buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    QryTable = new TRecordSet(&dmData->adoCnn, this);
    QryTable->setObjectName(QStringLiteral("QryTable"));

    // Created in tab order: the number first, then the page's fields, the navigator, the buttons.
    edtCode = new QLineEdit(this);
    edtCode->setObjectName(QStringLiteral("edtCode"));
    edtCode->setMaxLength(kTextSize);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet1"));
    PageControl1->addTab(page, QStringLiteral("基本资料"));
    PageControl1->tabBar()->setFocusPolicy(Qt::NoFocus);   // one page: Enter goes from the number to the fields
    auto *grid = new QGridLayout(page);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(8);
    grid->setColumnMinimumWidth(1, 190);
    grid->setColumnMinimumWidth(4, 190);
    grid->setColumnMinimumWidth(2, 16);

    // Each drop-down lists the values of its query but stays editable; NoInsert keeps typed text
    // out of the list.
    auto combo = [page](const char *name, const QString &listSql) {
        auto *c = new QComboBox(page);
        c->setObjectName(QLatin1String(name));
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
        c->setMaxVisibleItems(20);
        c->lineEdit()->setMaxLength(kTextSize);
        try {
            dmData->FillCombo(listSql, c);
        } catch (const TDbError &) {
            // An empty list: any text can still be typed.
        }
        // Cleared after filling, so no first entry is preselected.
        c->setEditText(QString());
        return c;
    };
    auto date = [page](const char *name) {
        auto *d = new TDateCheckEdit(page);
        d->setObjectName(QLatin1String(name));
        clearDate(d);
        return d;
    };
    auto money = [page](const char *name) {
        auto *e = new QLineEdit(page);
        e->setObjectName(QLatin1String(name));
        // Allows up to 13 digits before the point and 2 after, e.g. 12345.67 or 12., while 1.234
        // cannot be typed. An empty text is also accepted and reads as the default amount.
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,13}(\\.\\d{0,2})?")), e));
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        e->setText(QStringLiteral("0.00"));
        // Leaving the field rewrites the text in TMoney's form, the same form as the starting
        // 0.00.
        connect(e, &QLineEdit::editingFinished, e, [e] { e->setText(moneyOf(e).ToString()); });
        return e;
    };
    auto number = [page](const char *name, const QString &unit) {
        auto *s = new QSpinBox(page);
        s->setObjectName(QLatin1String(name));
        // 0 to 9999 of the unit in the suffix, years or months.
        s->setRange(0, 9999);
        s->setSuffix(QLatin1Char(' ') + unit);
        s->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return s;
    };
    int at = 0;
    // Places fields two per row: slot at gives row at/2 and label column 0 or 3, with the input
    // right of its label. For example, at 5 gives row 2, label column 3 and input column 4. A wide
    // field spans columns 1 to 4 and takes two slots, so it must start on an even slot; the memo
    // does, at slot 12.
    auto place = [&](const QString &caption, QWidget *input, bool wide = false) {
        auto *label = new QLabel(caption, page);
        label->setAlignment(Qt::AlignRight | (wide ? Qt::AlignTop : Qt::AlignVCenter));
        SetCaption(label, input);
        const int row = at / 2, col = (at % 2) * 3;
        grid->addWidget(label, row, col);
        if (wide) {
            label->setContentsMargins(0, 4, 0, 0);
            grid->addWidget(input, row, 1, 1, 4);
            at += 2;
        } else {
            grid->addWidget(input, row, col + 1);
            ++at;
        }
    };

    // The list leaves out departments whose F_Parent is '000'.
    cbbDeptment = combo("cbbDeptment", QStringLiteral("select f_name from DepartMent Where F_Parent <> '000'"));
    place(QStringLiteral("部  门："), cbbDeptment);
    cbbDsr = combo("cbbDsr", QStringLiteral("select Distinct f_name from employee"));
    place(QStringLiteral("当事人："), cbbDsr);
    cbbCompacttype = combo("cbbCompacttype", QStringLiteral("select Distinct f_CompactType from Compact"));
    place(QStringLiteral("合同类型："), cbbCompacttype);
    cbbFzr = combo("cbbFzr", QStringLiteral("select Distinct f_name from employee"));
    place(QStringLiteral("负责人："), cbbFzr);
    dtpBegDate = date("dtpBegDate");
    place(QStringLiteral("起始日期："), dtpBegDate);
    dtpEndDate = date("dtpEndDate");
    place(QStringLiteral("截止日期："), dtpEndDate);
    ceNomalPay = money("ceNomalPay");
    place(QStringLiteral("合同工资："), ceNomalPay);
    ceTryOutPay = money("ceTryOutPay");
    place(QStringLiteral("试用工资："), ceTryOutPay);
    cbbFlag = new QComboBox(page);
    cbbFlag->setObjectName(QStringLiteral("cbbFlag"));
    // The list index is what F_Flag stores through v.flag, so the order 有效, 解除, 等待 must stay. The
    // query window excludes flag 1 unless its 包含作废 is ticked.
    cbbFlag->addItems({QStringLiteral("有效"), QStringLiteral("解除"), QStringLiteral("等待")});
    // -1 leaves the status unset, and it is saved as -1.
    cbbFlag->setCurrentIndex(-1);
    place(QStringLiteral("状态："), cbbFlag);
    rceNomalDate = number("rceNomalDate", QStringLiteral("年"));
    place(QStringLiteral("有限期限："), rceNomalDate);
    rceTryOutDate = number("rceTryOutDate", QStringLiteral("月"));
    place(QStringLiteral("试用期限："), rceTryOutDate);
    dtpDate = date("dtpDate");
    dtpDate->SetDate(HrmToday());
    place(QStringLiteral("登记日期："), dtpDate);
    mem2 = new QPlainTextEdit(page);
    mem2->setObjectName(QStringLiteral("mem2"));
    // Tab leaves the memo instead of inserting a tab.
    mem2->setTabChangesFocus(true);
    mem2->setFixedHeight(90);
    place(QStringLiteral("备注："), mem2, true);

    // The record navigator; EditRecord shows it only in Change mode.
    dbnLl = new QWidget(this);
    dbnLl->setObjectName(QStringLiteral("dbnLl"));
    auto *navRow = new QHBoxLayout(dbnLl);
    navRow->setContentsMargins(0, 0, 0, 0);
    navRow->setSpacing(1);
    auto navButton = [this, navRow](const char *name, const QString &icon, const QString &tip) {
        auto *b = new QToolButton(dbnLl);
        b->setObjectName(QLatin1String(name));
        b->setIcon(QIcon(QStringLiteral(":/icons/16/%1.png").arg(icon)));
        b->setToolTip(tip);
        b->setAccessibleName(tip);
        b->setFocusPolicy(Qt::TabFocus);
        navRow->addWidget(b);
        return b;
    };
    btnFirst = navButton("btnFirst", QStringLiteral("first"), QStringLiteral("第一条"));
    btnPrior = navButton("btnPrior", QStringLiteral("prior"), QStringLiteral("上一条"));
    btnNext = navButton("btnNext", QStringLiteral("next"), QStringLiteral("下一条"));
    btnLast = navButton("btnLast", QStringLiteral("last"), QStringLiteral("最后一条"));
    // The buttons move QryTable directly, and the AfterScroll it emits refills the navigator and,
    // while running in Change mode, the fields.
    connect(btnFirst, &QToolButton::clicked, QryTable, &TRecordSet::First);
    connect(btnPrior, &QToolButton::clicked, QryTable, &TRecordSet::Prior);
    connect(btnNext, &QToolButton::clicked, QryTable, &TRecordSet::Next);
    connect(btnLast, &QToolButton::clicked, QryTable, &TRecordSet::Last);

    auto button = [this](const char *name, const QString &caption, const QString &icon) {
        auto *b = new QPushButton(QIcon(QStringLiteral(":/icons/16/%1.png").arg(icon)), caption, this);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    btnClear = button("btnClear", QStringLiteral("重填"), QStringLiteral("refresh"));
    btnAdd = button("btnAdd", QStringLiteral("保存"), QStringLiteral("save"));
    btnExit = button("btnExit", QStringLiteral("关闭"), QStringLiteral("close"));
    btnAdd->setDefault(true);
    connect(btnClear, &QPushButton::clicked, this, &TFrmCompactEdit::btnClearClick);
    connect(btnAdd, &QPushButton::clicked, this, &TFrmCompactEdit::btnAddClick);
    // Closing rejects, so EditRecord returns an empty code.
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);

    auto *codeLabel = new QLabel(QStringLiteral("合同编号："), this);
    SetCaption(codeLabel, edtCode);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(dbnLl);
    bottom->addSpacing(12);
    bottom->addWidget(codeLabel);
    bottom->addWidget(edtCode, 1);
    bottom->addSpacing(12);
    bottom->addWidget(btnClear);
    bottom->addWidget(btnAdd);
    bottom->addWidget(btnExit);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1);
    layout->addLayout(bottom);
    // The dialog takes the size of its contents and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // AfterScroll updates the navigator and may load the row, while AfterOpen only updates the
    // navigator.
    connect(QryTable, &TRecordSet::AfterScroll, this, &TFrmCompactEdit::QryTableAfterScroll);
    connect(QryTable, &TRecordSet::AfterOpen, this, &TFrmCompactEdit::updateNavigator);
    // textEdited fires only on typing and activated only on picking an entry, so setting the
    // department from code does not refill the parties.
    connect(cbbDeptment->lineEdit(), &QLineEdit::textEdited, this, &TFrmCompactEdit::cbbDeptmentChange);
    connect(cbbDeptment, &QComboBox::activated, this, &TFrmCompactEdit::cbbDeptmentChange);
    TEnterMovesOn::Install(this, TEnterMovesOn::Full);
    // With nothing open yet, all four buttons start disabled.
    updateNavigator();
}

TFrmCompactEdit::~TFrmCompactEdit() = default;

QString TFrmCompactEdit::EditRecord(TCompactMode mode)
{
    m_mode = mode;
    // The base title is kept once, so repeated calls do not stack suffixes.
    if (m_caption.isEmpty())
        m_caption = windowTitle();
    if (mode == TCompactMode::Change) {
        const QString wanted = CompactCode;
        setWindowTitle(m_caption + QStringLiteral(" - 记录修改"));
        if (dmData->OpenSql(QStringLiteral("select * from Compact order by F_CompactCode"), QryTable)) {
            // The row is found by comparing trimmed codes across the whole table; -1 means no
            // contract has that code.
            const int row = [&] {
                for (int r = 0; r < QryTable->RecordCount(); ++r)
                    if (QryTable->Value(r, QStringLiteral("F_CompactCode")).toString().trimmed() == wanted.trimmed())
                        return r;
                return -1;
            }();
            // Set before moving, so the scroll loads the found row. When the row is already
            // current or was not found, no scroll follows, so the current row is loaded directly.
            m_running = true;
            if (row >= 0 && row != QryTable->RecNo())
                QryTable->SetRecNo(row);
            else
                QryTableAfterScroll();
        }
        // Keeps the requested code even when it was not found, where QryTableAfterScroll would
        // have stored the shown row's code.
        CompactCode = wanted.trimmed();
        dbnLl->setVisible(true);
    } else {
        setWindowTitle(m_caption + QStringLiteral(" - 记录添加"));
        dbnLl->setVisible(false);
    }
    m_running = true;
    // In Add mode btnAddClick never accepts, so Add calls return an empty text. In Change mode the
    // result is the code after a successful save.
    const bool ok = exec() == QDialog::Accepted;
    m_running = false;
    return ok ? edtCode->text().trimmed() : QString();
}

void TFrmCompactEdit::QryTableAfterScroll()
{
    updateNavigator();
    // The loads while the rows open do not replace the contract the caller chose.
    if (!m_running || m_mode != TCompactMode::Change || !QryTable->Active() || QryTable->IsEmpty())
        return;
    // Each row shown also becomes CompactCode, so the code follows the navigator.
    ShowRecord(true);
    CompactCode = QryTable->FieldValue(QStringLiteral("F_CompactCode")).toString().trimmed();
}

void TFrmCompactEdit::updateNavigator()
{
    // RecNo counts from 0. With 3 rows, row 0 enables only next and last, row 2 only first and
    // prior, and row 1 all four.
    const bool open = QryTable->Active() && !QryTable->IsEmpty();
    const int row = open ? QryTable->RecNo() : -1;
    const int last = open ? QryTable->RecordCount() - 1 : -1;
    btnFirst->setEnabled(open && row > 0);
    btnPrior->setEnabled(open && row > 0);
    btnNext->setEnabled(open && row < last);
    btnLast->setEnabled(open && row < last);
}

void TFrmCompactEdit::ShowRecord(bool load)
{
    const QSignalBlocker block(cbbDeptment);   // setting the department does not refill the parties
    // The guard is reset first, so a cleared form carries no loaded row into a later save.
    m_guard = TRowGuard();
    // load false, or no current row, clears every field to its empty state, as after a save or 重填
    // in Add mode.
    if (!load || !QryTable->Active() || QryTable->IsEmpty()) {
        for (QComboBox *c : {cbbDeptment, cbbDsr, cbbCompacttype, cbbFzr})
            c->setEditText(QString());
        edtCode->clear();
        cbbFlag->setCurrentIndex(-1);
        mem2->clear();
        clearDate(dtpBegDate);
        clearDate(dtpEndDate);
        ceNomalPay->setText(TMoney().ToString());
        ceTryOutPay->setText(TMoney().ToString());
        rceNomalDate->setValue(0);
        rceTryOutDate->setValue(0);
        dtpDate->SetDate(HrmToday());
        return;
    }
    // The snapshot of the loaded row that the guarded save later checks against.
    m_guard.loaded = LoadedRow(*QryTable);
    auto text = [this](const char *field) { return QryTable->AsString(QLatin1String(field)); };
    cbbDeptment->setEditText(text("F_Dept"));
    edtCode->setText(text("F_CompactCode"));
    cbbDsr->setEditText(text("F_Dsr"));
    cbbCompacttype->setEditText(text("F_CompactType"));
    cbbFzr->setEditText(text("F_Fzr"));
    mem2->setPlainText(text("F_Mem"));
    loadDate(dtpBegDate, QryTable->FieldValue(QStringLiteral("F_BegDate")));
    loadDate(dtpEndDate, QryTable->FieldValue(QStringLiteral("F_EndDate")));
    loadDate(dtpDate, QryTable->FieldValue(QStringLiteral("F_Date")));
    ceNomalPay->setText(TMoney::FromVariant(QryTable->FieldValue(QStringLiteral("F_NomalPay"))).ToString());
    ceTryOutPay->setText(TMoney::FromVariant(QryTable->FieldValue(QStringLiteral("F_tryOutPay"))).ToString());
    rceNomalDate->setValue(QryTable->FieldValue(QStringLiteral("F_EffectDate")).toInt());
    rceTryOutDate->setValue(QryTable->FieldValue(QStringLiteral("F_TryOutDate")).toInt());
    const QVariant flag = QryTable->FieldValue(QStringLiteral("F_Flag"));
    // A null flag or one outside the three entries shows no status.
    const int index = flag.isNull() ? -1 : flag.toInt();
    cbbFlag->setCurrentIndex(index >= 0 && index < cbbFlag->count() ? index : -1);
}

void TFrmCompactEdit::cbbDeptmentChange()
{
    try {
        // Refills the parties with the staff whose f_bm equals the department text, quoted by
        // QuotedStr.
        dmData->FillCombo(QStringLiteral("select f_name from employee where f_bm = ") + QuotedStr(cbbDeptment->currentText())
                              + QStringLiteral(" "),
                          cbbDsr);
    } catch (const TDbError &) {
        ShowMsg(QStringLiteral("数据连接出错，请检查。。。"), 3);
    }
}

void TFrmCompactEdit::btnClearClick()
{
    // In Change mode this reloads the current row and drops unsaved edits; in Add mode it clears
    // the form.
    ShowRecord(m_mode == TCompactMode::Change);
}

void TFrmCompactEdit::focusCode()
{
    edtCode->setFocus(Qt::OtherFocusReason);
    // Once more after a message box has given the form back its activation.
    QTimer::singleShot(0, edtCode, [this] { edtCode->setFocus(Qt::OtherFocusReason); });
}

void TFrmCompactEdit::btnAddClick()
{
    // F_ID of the shown row in Change mode. It stays 0 in Add mode, which also drops the
    // loaded-row guard below.
    qint64 id = 0;
    if (m_mode == TCompactMode::Change) {
        if (!QryTable->Active() || QryTable->IsEmpty()) {
            ShowMsg(QStringLiteral("当前记录为空，不能修改！"), 0);
            return;
        }
        id = QryTable->FieldValue(QStringLiteral("F_ID")).toLongLong();
    }
    const QString code = edtCode->text().trimmed();
    // A blank or all-space code stops the save before any database work.
    if (code.isEmpty()) {
        ShowMsg(QStringLiteral("合同编号不能为空，请输入！"), 0);
        focusCode();
        return;
    }
    TContractValues v;
    v.code = code;
    // Department and type go as typed, while party and person in charge are trimmed.
    v.dept = cbbDeptment->currentText();
    v.type = cbbCompacttype->currentText();
    v.party = cbbDsr->currentText().trimmed();
    v.inCharge = cbbFzr->currentText().trimmed();
    v.date = dateParam(dtpDate);
    v.begDate = dateParam(dtpBegDate);
    v.endDate = dateParam(dtpEndDate);
    v.effectYears = rceNomalDate->value();
    v.tryOutMonths = rceTryOutDate->value();
    v.nomalPay = moneyOf(ceNomalPay);
    v.tryOutPay = moneyOf(ceTryOutPay);
    v.flag = cbbFlag->currentIndex();
    v.mem = mem2->toPlainText();
    TContractSave saved;
    // Only a change to a stored row is guarded; an add saves with an empty guard.
    TRowGuard guard = id != 0 ? m_guard : TRowGuard();
    try {
        const TGuardedSave how = RunGuardedSave(guard, [&] {
            TBusyCursor busy;
            saved = SaveContract(dmData->adoCnn, v, id, guard);
        }, ColumnCaptions({{"F_CompactCode", edtCode}, {"F_Dept", cbbDeptment}, {"F_CompactType", cbbCompacttype},
                           {"F_Dsr", cbbDsr}, {"F_Fzr", cbbFzr}, {"F_BegDate", dtpBegDate}, {"F_EndDate", dtpEndDate},
                           {"F_Date", dtpDate}, {"F_EffectDate", rceNomalDate}, {"F_TryOutDate", rceTryOutDate},
                           {"F_NomalPay", ceNomalPay}, {"F_tryOutPay", ceTryOutPay}, {"F_Flag", cbbFlag}, {"F_Mem", mem2}}));
        // Reload shows the row as stored now and leaves the dialog open. Any result but Saved ends
        // here, without the messages below.
        if (how == TGuardedSave::Reload)
            reloadContract(id);
        if (how != TGuardedSave::Saved)
            return;
    } catch (const TDbError &) {
        ShowMsg(QStringLiteral("保存失败，请检测数据库连接！"), 3);
        return;
    }
    // A duplicate code is reported after the save call, and focus goes back to the code field.
    if (saved.duplicate) {
        ShowMsg(QStringLiteral("合同编号重复，请重新输入！"), 0);
        focusCode();
        return;
    }
    // The list window, when open, is refreshed with the saved code.
    if (FrmCompactGl)
        FrmCompactGl->RefreshRows(code);
    // Add mode stays open with a cleared form for the next contract. Change mode closes with the
    // saved code in CompactCode.
    if (m_mode == TCompactMode::Add) {
        ShowRecord(false);
        focusCode();
    } else {
        CompactCode = code;
        accept();
    }
}

// Reads the contracts again and shows the one the clerk was changing as it is stored now.
void TFrmCompactEdit::reloadContract(qint64 id)
{
    // If the open fails, the form is left as it was.
    if (!dmData->OpenSql(QStringLiteral("select * from Compact order by F_CompactCode"), QryTable))
        return;
    // The row is found again by F_ID, the key btnAddClick read from the row.
    if (QryTable->Locate(QStringLiteral("F_ID"), id))
        ShowRecord(true);
    // The list window is refreshed with the code of whatever row is current after the locate.
    if (FrmCompactGl)
        FrmCompactGl->RefreshRows(QryTable->AsString(QStringLiteral("F_CompactCode")).trimmed());
}

void TFrmCompactEdit::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        // The line edits inside drop-downs and number boxes hand their focus to their box; kept
        // out of the tab chain, Enter moves on to the next field.
        for (QLineEdit *inner : findChildren<QLineEdit *>()) {
            // Each inner edit gets click focus only, and its box has its own policy set back, so
            // the box itself stays in the tab chain.
            QWidget *box = inner->focusProxy();
            if (!box || !(qobject_cast<QComboBox *>(box) || qobject_cast<QAbstractSpinBox *>(box)))
                continue;
            const Qt::FocusPolicy policy = box->focusPolicy();
            inner->setFocusPolicy(Qt::ClickFocus);
            box->setFocusPolicy(policy);
        }
    }
    // Every show centers the dialog on the primary screen's available area and then puts focus on
    // the code.
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    focusCode();
}
