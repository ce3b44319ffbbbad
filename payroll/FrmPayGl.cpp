/*
 * Pay-sheet window over a record set of sheets (salaryM) and one of their lines (salaryD), linked
 * by F_Code, browsed with toolbar commands. setState switches between browsing, editing the sheet
 * header in Panel2, and editing one line in Panel3, which overlays the line grid. While editing,
 * only Save and Cancel are enabled. Saves go through RunGuardedSave with the row captured when the
 * edit began (m_sheetGuard, m_lineGuard); it can report Reload. After a save, the sets are
 * reopened with QryMain's signals blocked and the header is reloaded explicitly. Pay item names,
 * visibility and default prices come from GzXm, and an application-wide event filter maps keys to
 * the commands.
 */
#include "payroll/FrmPayGl.h"

#include "data/DataDm.h"
#include "payroll/CurrencyEdit.h"
#include "payroll/QrPayGl.h"
#include "storage/Clock.h"
#include "storage/Criteria.h"
#include "storage/DbError.h"
#include "storage/RecordSet.h"
#include "storage/SqlDialect.h"
#include "storage/Statement.h"
#include "data/GuardedSave.h"
#include "widgets/Caption.h"
#include "widgets/DBGrid.h"
#include "widgets/DateCheckEdit.h"
#include "widgets/ListToolBar.h"
#include "widgets/PreviewHandler.h"
#include "widgets/ShowMsg.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPrinter>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// Shown for any TDbError raised by a line or header save; guarded outcomes other than Saved show
// nothing here.
const QString kSaveFailed = QStringLiteral("保存失败，请检测数据库连接！");
// In the order they were written: a server engine keeps no stable order of its own, and a
// sheet or line must not move in the list when it is changed.
const QString kSheetsSql = QStringLiteral("select * from salaryM order by F_ID");
// QryDetail is tied to QryMain on F_Code by SetMasterSource in the constructor, and this query
// keeps only the lines of that code, oldest F_ID first, which is why saveLine can find a new line
// with Last().
const QString kLinesSql = QStringLiteral("select * from salaryD Where F_Code = :F_Code order by F_ID");

// What the header and a line write: the columns compared when another workstation may have
// changed the row meanwhile (the sheet's totals change with every line and are left out; the
// number names the sheet in the audit trail).
const QStringList kSheetColumns{QStringLiteral("F_Code"), QStringLiteral("F_Date"), QStringLiteral("F_Fzr"), QStringLiteral("F_BegDate"),
                                QStringLiteral("F_EndDate"), QStringLiteral("F_Mem")};
// The increment and deduction columns of a line, k from 0 to 4.
QString incColumn(int k) { return QStringLiteral("F_Inc%1").arg(k + 1); }
// Both helpers map k from 0 to 4 onto suffixes 1 to 5, e.g. incColumn(0) is F_Inc1 and
// decColumn(4) is F_Dec5; the grid, the loaders and the savers all reach the ten amount columns
// through them.
QString decColumn(int k) { return QStringLiteral("F_Dec%1").arg(k + 1); }

// The sixteen columns a line guard records: six fixed ones, then the ten amounts in the order
// F_Inc1, F_Dec1, F_Inc2 and so on.
QStringList lineColumns()
{
    QStringList columns{QStringLiteral("F_Bm"),   QStringLiteral("F_EmpCode"), QStringLiteral("F_JbGz"),
                        QStringLiteral("F_YfGz"), QStringLiteral("F_SfGz"),    QStringLiteral("F_Mem")};
    for (int k = 0; k < 5; ++k)
        columns << incColumn(k) << decColumn(k);
    return columns;
}
// Matched by index with boxNames in buildSheetPanel and kCashColumns in loadHeader.
const char *const kCashCaptions[kCashKinds] = {"百", "伍拾", "拾", "伍元", "元", "伍角", "角", "伍分", "分"};

// Without an input the label stands alone, as the period caption does; with one, SetCaption ties
// it to that input.
QLabel *caption(const QString &text, QWidget *input, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    if (input)
        SetCaption(label, input);
    return label;
}

// Reads the field of rs's current row through TMoney::FromVariant; used for sheet totals and line
// amounts alike.
TMoney moneyOf(TRecordSet *rs, const QString &field)
{
    return TMoney::FromVariant(rs->FieldValue(field));
}

// The load side of the empty-date rule: a stored date before 1901-08-14 is no date.
void loadDate(TDateCheckEdit *picker, const QVariant &stored)
{
    // The test compares text: the zero-padded yyyy-MM-dd form orders like the dates, so a stored
    // 1900-01-01 gives "1900-01-01" < "1901-08-14" and the picker shows today, unchecked.
    const QString text = DateText(stored);
    if (text.isEmpty() || text < QLatin1String("1901-08-14")) {
        picker->SetDate(HrmToday());
        picker->SetChecked(false);
    } else {
        picker->SetDate(QDate::fromString(text, QStringLiteral("yyyy-MM-dd")));
        picker->SetChecked(true);
    }
}

QDate pickedDate(const TDateCheckEdit *picker)
{
    // The save side of the rule: an unchecked picker yields a null QDate, whatever date it shows.
    return picker->Checked() ? picker->Date() : QDate();
}

} // namespace

TFrmPayGl::TFrmPayGl(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmPayGl"));
    setWindowTitle(QStringLiteral("工资管理"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/16/paysheet.png")));
    setAttribute(Qt::WA_DeleteOnClose);

    QryMain = new TRecordSet(&dmData->adoCnn, this);
    QryMain->setObjectName(QStringLiteral("QryMain"));
    QryDetail = new TRecordSet(&dmData->adoCnn, this);
    QryDetail->setObjectName(QStringLiteral("QryDetail"));
    // From here the lines in QryDetail follow QryMain's current F_Code, so moving through sheets
    // changes what DBGrid2 shows.
    QryDetail->SetMasterSource(QryMain, QStringLiteral("F_Code"), QStringLiteral("F_Code"));

    buildTools();
    buildSheetPanel();
    buildLinePanel();

    auto *linesArea = new QWidget(this);
    auto *stack = new QGridLayout(linesArea);
    stack->setContentsMargins(0, 0, 0, 0);
    // The grid and Panel3 share one cell; Panel3 sits at its top, over the grid, and is shown only
    // while a line is edited.
    stack->addWidget(DBGrid2, 0, 0);
    stack->addWidget(Panel3, 0, 0, Qt::AlignTop);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    layout->addWidget(Panel1);
    layout->addWidget(linesArea, 1);

    // Only while browsing: during an edit, a scroll of QryMain must not overwrite what has been
    // typed into the header.
    connect(QryMain, &TRecordSet::AfterScroll, this, [this] {
        if (m_state == TState::Browsing)
            loadHeader();
    });
    // Installed on the application, so the filter sees key events of every widget; eventFilter
    // keeps only those aimed at the focused widget inside this window.
    qApp->installEventFilter(this);
    Panel3->hide();
    // Runs before the first show, while QryMain is still closed, so hasSheet is false and all four
    // navigation commands start disabled.
    setState(TState::Browsing);
    resize(1000, 640);
}

TFrmPayGl::~TFrmPayGl()
{
    // Removed here so the application stops passing events to a window being destroyed.
    qApp->removeEventFilter(this);
    // The main window keeps the carried bar until the window is gone; a bar never carried goes
    // with the window.
}

void TFrmPayGl::buildTools()
{
    CoolBar1 = NewListToolBar(this);
    CoolBar1->setObjectName(QStringLiteral("CoolBar1"));
    CoolBar1->setWindowTitle(QStringLiteral("工资管理"));
    // ToolBar1 is the same bar under a second name.
    ToolBar1 = CoolBar1;
    auto add = [this](const char *name, const char *text, const char *icon, void (TFrmPayGl::*slot)()) {
        QAction *a = AddListCommand(CoolBar1, name, QString::fromUtf8(text), QLatin1String(icon));
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    tbNew = add("tbNew", "新增", "add", &TFrmPayGl::tbNewClick);
    tbEdit = add("tbEdit", "修改", "edit", &TFrmPayGl::tbEditClick);
    tbDel = add("tbDel", "删除", "delete", &TFrmPayGl::tbDelClick);
    CoolBar1->addSeparator();
    tbFirst = add("tbFirst", "首项", "first", &TFrmPayGl::tbFirstClick);
    tbPrior = add("tbPrior", "前项", "prior", &TFrmPayGl::tbPriorClick);
    tbNext = add("tbNext", "后项", "next", &TFrmPayGl::tbNextClick);
    tbLast = add("tbLast", "末项", "last", &TFrmPayGl::tbLastClick);
    CoolBar1->addSeparator();
    tbAdd = add("tbAdd", "增行", "add", &TFrmPayGl::tbAddClick);
    tbMod = add("tbMod", "改行", "edit", &TFrmPayGl::tbModClick);
    tbDelete = add("tbDelete", "删行", "delete", &TFrmPayGl::tbDeleteClick);
    CoolBar1->addSeparator();
    tbSave = AddListCommand(CoolBar1, "tbSave", QStringLiteral("保存"), QStringLiteral("save"));
    // Wired through a lambda because tbSaveClick returns bool, which the add helper's void member
    // pointer cannot take.
    connect(tbSave, &QAction::triggered, this, [this] { tbSaveClick(); });
    tbCancel = add("tbCancel", "取消", "cancel", &TFrmPayGl::tbCancelClick);
    CoolBar1->addSeparator();
    tbPrint = add("tbPrint", "打印", "print", &TFrmPayGl::tbPrintClick);
    tbRefresh = add("tbRefresh", "刷新", "refresh", &TFrmPayGl::tbRefreshClick);
    CoolBar1->addSeparator();
    tbExit = add("tbExit", "退出", "exit", &TFrmPayGl::tbExitClick);
    // Save and Cancel stay disabled until setState enters one of the edit states.
    tbSave->setEnabled(false);
    tbCancel->setEnabled(false);
    CoolBar1->hide();   // shown in the main window while this window is current
}

void TFrmPayGl::buildSheetPanel()
{
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel2 = new QGroupBox(Panel1);
    Panel2->setObjectName(QStringLiteral("Panel2"));

    edtCode = new QLineEdit(Panel2);
    edtCode->setObjectName(QStringLiteral("edtCode"));
    // The sheet number comes from NextPaySheetCode or from the stored row, never from typing.
    edtCode->setReadOnly(true);
    cbbFzr = new QComboBox(Panel2);
    cbbFzr->setObjectName(QStringLiteral("cbbFzr"));
    // Editable, so a name outside the employee list can still be entered.
    cbbFzr->setEditable(true);
    auto picker = [this](const char *name) {
        auto *p = new TDateCheckEdit(Panel2);
        p->setObjectName(QLatin1String(name));
        p->SetDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        p->setMinimumWidth(150);
        return p;
    };
    dtpBegDate = picker("dtpBegDate");
    dtpEndDate = picker("dtpEndDate");
    dtpDate = picker("dtpDate");
    auto total = [this](const char *name) {
        auto *e = new TCurrencyEdit(Panel2);
        e->setObjectName(QLatin1String(name));
        // The totals are stored on the sheet and only shown here; loadHeader fills them.
        e->setReadOnly(true);
        return e;
    };
    ceJbGzHj = total("ceJbGzHj");
    ceIncHj = total("ceIncHj");
    ceDecHj = total("ceDecHj");
    ceYfHj = total("ceYfHj");
    ceSfHj = total("ceSfHj");

    auto *g = new QGridLayout(Panel2);
    g->setContentsMargins(6, 4, 6, 4);
    g->setVerticalSpacing(4);
    g->addWidget(caption(QStringLiteral("流水编号："), edtCode, Panel2), 0, 0);
    g->addWidget(edtCode, 0, 1);
    g->addWidget(caption(QStringLiteral("负责人："), cbbFzr, Panel2), 0, 2);
    g->addWidget(cbbFzr, 0, 3);
    // This caption has no input of its own; the two pickers after it carry their own captions.
    g->addWidget(caption(QStringLiteral("有效日期："), nullptr, Panel2), 0, 4);
    auto *period = new QHBoxLayout;
    period->addWidget(caption(QStringLiteral("自"), dtpBegDate->Editor(), Panel2));
    period->addWidget(dtpBegDate);
    period->addWidget(caption(QStringLiteral("至"), dtpEndDate->Editor(), Panel2));
    period->addWidget(dtpEndDate);
    period->addStretch();
    g->addLayout(period, 0, 5, 1, 3);
    g->addWidget(caption(QStringLiteral("基本工资："), ceJbGzHj, Panel2), 1, 0);
    g->addWidget(ceJbGzHj, 1, 1);
    g->addWidget(caption(QStringLiteral("总增项："), ceIncHj, Panel2), 1, 2);
    g->addWidget(ceIncHj, 1, 3);
    g->addWidget(caption(QStringLiteral("总扣项："), ceDecHj, Panel2), 1, 4);
    g->addWidget(ceDecHj, 1, 5);
    g->addWidget(caption(QStringLiteral("发生日期："), dtpDate->Editor(), Panel2), 1, 6);
    g->addWidget(dtpDate, 1, 7);
    g->addWidget(caption(QStringLiteral("应发工资："), ceYfHj, Panel2), 2, 0);
    g->addWidget(ceYfHj, 2, 1);
    g->addWidget(caption(QStringLiteral("实发工资："), ceSfHj, Panel2), 2, 2);
    g->addWidget(ceSfHj, 2, 3);
    // Only the input columns stretch, so the captions keep their width.
    for (int c : {1, 3, 5, 7})
        g->setColumnStretch(c, 1);

    Mem = new QLineEdit(Panel1);
    Mem->setObjectName(QStringLiteral("Mem"));
    auto *memRow = new QHBoxLayout;
    memRow->addWidget(caption(QStringLiteral("备注："), Mem, Panel1));
    memRow->addWidget(Mem, 1);

    Panel4 = new QWidget(Panel1);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    auto *cash = new QHBoxLayout(Panel4);
    cash->setContentsMargins(0, 0, 0, 0);
    cash->addWidget(new QLabel(QStringLiteral("注："), Panel4));
    // Object names matched by index with kCashCaptions; the boxes are also kept under these names
    // as members.
    const char *const boxNames[kCashKinds] = {"ebai", "ewushi", "eshi", "ewuyuan", "eyuan", "ewujiao", "ejiao", "ewufen", "efen"};
    for (int i = 0; i < kCashKinds; ++i) {
        // Read-only counts, reset to 0 by clearHeader and filled from the sheet's cash columns by
        // loadHeader.
        auto *box = new QLineEdit(QStringLiteral("0"), Panel4);
        box->setObjectName(QLatin1String(boxNames[i]));
        box->setReadOnly(true);
        box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        box->setMinimumWidth(48);
        CashBoxes[i] = box;
        cash->addWidget(caption(QString::fromUtf8(kCashCaptions[i]), box, Panel4));
        cash->addWidget(box, 1);
    }
    ebai = CashBoxes[0], ewushi = CashBoxes[1], eshi = CashBoxes[2], ewuyuan = CashBoxes[3], eyuan = CashBoxes[4];
    ewujiao = CashBoxes[5], ejiao = CashBoxes[6], ewufen = CashBoxes[7], efen = CashBoxes[8];

    auto *v = new QVBoxLayout(Panel1);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(2);
    v->addWidget(Panel2);
    v->addLayout(memRow);
    v->addWidget(Panel4);
}

void TFrmPayGl::buildLinePanel()
{
    DBGrid2 = new TDBGrid(this);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    DBGrid2->setAccessibleName(QStringLiteral("工资明细"));
    QList<TGridColumn> columns;
    auto column = [&columns](const QString &field, const QString &title, int width) {
        TGridColumn c;
        c.FieldName = field;
        c.Title = title;
        c.Width = width;
        // Every column is read-only: lines change only through Panel3.
        c.ReadOnly = true;
        columns << c;
    };
    column(QStringLiteral("F_EmpCode"), QStringLiteral("员工姓名"), 90);
    column(QStringLiteral("F_JbGz"), QStringLiteral("基本工资"), 80);
    for (int k = 0; k < 5; ++k)
        column(incColumn(k), QString(), 72);
    for (int k = 0; k < 5; ++k)
        column(decColumn(k), QString(), 72);
    column(QStringLiteral("F_YfGz"), QStringLiteral("应发金额"), 84);
    column(QStringLiteral("F_SfGz"), QStringLiteral("实发金额"), 84);
    column(QStringLiteral("F_Mem"), QStringLiteral("备注"), 160);
    DBGrid2->SetColumns(columns);
    DBGrid2->SetDataSet(QryDetail);

    auto *frame = new QFrame(this);
    frame->setFrameShape(QFrame::Panel);
    frame->setFrameShadow(QFrame::Raised);
    Panel3 = frame;
    Panel3->setObjectName(QStringLiteral("Panel3"));
    // A filled background keeps the grid beneath from showing through the overlay.
    Panel3->setAutoFillBackground(true);
    cbbBm = new QComboBox(Panel3);
    cbbBm->setObjectName(QStringLiteral("cbbBm"));
    cbbBm->setEditable(true);
    cbbEmpCode = new QComboBox(Panel3);
    cbbEmpCode->setObjectName(QStringLiteral("cbbEmpCode"));
    cbbEmpCode->setEditable(true);
    ceJbGz = new TCurrencyEdit(Panel3);
    ceJbGz->setObjectName(QStringLiteral("ceJbGz"));

    auto *top = new QHBoxLayout;
    top->addWidget(caption(QStringLiteral("部门："), cbbBm, Panel3));
    top->addWidget(cbbBm, 2);
    top->addWidget(caption(QStringLiteral("姓名："), cbbEmpCode, Panel3));
    top->addWidget(cbbEmpCode, 2);
    top->addWidget(caption(QStringLiteral("基本工资："), ceJbGz, Panel3));
    top->addWidget(ceJbGz, 1);

    // Builds one row of five amount inputs whose labels stay empty until loadItems; the arrays
    // passed in receive the created widgets.
    auto group = [this](const QString &title, const char *prefix, std::array<TCurrencyEdit *, 5> &inputs,
                        std::array<QLabel *, 5> &labels) {
        auto *box = new QGroupBox(title, Panel3);
        auto *row = new QHBoxLayout(box);
        row->setContentsMargins(6, 2, 6, 4);
        for (int k = 0; k < 5; ++k) {
            inputs[k] = new TCurrencyEdit(box);
            inputs[k]->setObjectName(QStringLiteral("%1%2").arg(QLatin1String(prefix)).arg(k + 1));
            inputs[k]->setMinimumWidth(70);
            labels[k] = caption(QString(), inputs[k], box);
            row->addWidget(labels[k]);
            row->addWidget(inputs[k], 1);
        }
        row->addStretch();
        return box;
    };
    QGroupBox *incBox = group(QStringLiteral("补贴项："), "ceInc", ceInc, lblInc);
    QGroupBox *decBox = group(QStringLiteral("扣除项："), "ceDec", ceDec, lblDec);

    ceYf = new TCurrencyEdit(Panel3);
    ceYf->setObjectName(QStringLiteral("ceYf"));
    // The payable amount is only computed, by recomputeLine; the paid amount stays editable.
    ceYf->setReadOnly(true);
    ceSf = new TCurrencyEdit(Panel3);
    ceSf->setObjectName(QStringLiteral("ceSf"));
    Memo = new QLineEdit(Panel3);
    Memo->setObjectName(QStringLiteral("Memo"));
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(caption(QStringLiteral("应发工资："), ceYf, Panel3));
    bottom->addWidget(ceYf, 1);
    bottom->addWidget(caption(QStringLiteral("实发工资："), ceSf, Panel3));
    bottom->addWidget(ceSf, 1);
    bottom->addWidget(caption(QStringLiteral("备注："), Memo, Panel3));
    bottom->addWidget(Memo, 3);

    auto *v = new QVBoxLayout(Panel3);
    v->setContentsMargins(6, 6, 6, 6);
    v->addLayout(top);
    v->addWidget(incBox);
    v->addWidget(decBox);
    v->addLayout(bottom);

    // Any change of the base salary or of the ten amounts recomputes the line totals, including
    // changes made through SetValue.
    connect(ceJbGz, &TCurrencyEdit::ValueChanged, this, &TFrmPayGl::recomputeLine);
    for (int k = 0; k < 5; ++k) {
        connect(ceInc[k], &TCurrencyEdit::ValueChanged, this, &TFrmPayGl::recomputeLine);
        connect(ceDec[k], &TCurrencyEdit::ValueChanged, this, &TFrmPayGl::recomputeLine);
    }
    // Picking a department refills the employee list, and picking an employee fetches the base
    // salary; both handlers do nothing while m_loadingLine is set.
    connect(cbbBm, &QComboBox::currentTextChanged, this, &TFrmPayGl::cbbBmChange);
    connect(cbbEmpCode, &QComboBox::currentTextChanged, this, &TFrmPayGl::cbbEmpCodeChange);
}

void TFrmPayGl::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // FormShow runs on the first show only; a later show keeps the current position and any edit
    // in progress.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TFrmPayGl::FormShow()
{
    // Opens on the newest sheet, since the list is in F_ID order; with a failed open or no sheets,
    // loadHeader below clears the fields.
    if (dmData->OpenSql(kSheetsSql, QryMain) && !QryMain->IsEmpty())
        QryMain->Last();
    dmData->OpenSql(kLinesSql, QryDetail);
    loadHeader();
    loadItems();
    try {
        // With the combos' signals blocked, filling them neither refills the employee list nor
        // fetches a salary.
        const QSignalBlocker b1(cbbBm), b2(cbbEmpCode);
        dmData->FillCombo(QStringLiteral("select f_name from employee"), cbbFzr);
        // Only departments below the top level: rows whose parent is the root code 000 are left
        // out.
        dmData->FillCombo(QStringLiteral("select f_name from DepartMent where F_Parent <> '000' "), cbbBm);
        dmData->FillCombo(QStringLiteral("select f_name from employee"), cbbEmpCode);
        // The current sheet's responsible person, or empty when there are no sheets.
        cbbFzr->setEditText(QryMain->IsEmpty() ? QString() : QryMain->AsString(QStringLiteral("F_Fzr")));
        cbbBm->setEditText(QString());
        cbbEmpCode->setEditText(QString());
    } catch (const TDbError &e) {
        ShowMsg(e.Message(), 3);
    }
    updateNavigation();
}

void TFrmPayGl::loadItems()
{
    // Resets all ten items; only their numbers 1 to 10 are set before the read.
    m_items = {};
    for (int i = 0; i < 10; ++i)
        m_items[i].no = i + 1;
    TRecordSet items(&dmData->adoCnn);
    if (dmData->OpenSql(QStringLiteral("select f_id,f_Name,f_flag,f_price from GzXm order by f_id"), &items)) {
        // At most ten rows are used, in f_id order: rows 1 to 5 become increments and 6 to 10
        // deductions. With seven rows, items 8 to 10 keep their reset values.
        for (int r = 0; r < items.RecordCount() && r < 10; ++r) {
            m_items[r].name = items.Value(r, 1).toString();
            m_items[r].inUse = items.Value(r, 2).toBool();
            m_items[r].price = TMoney::FromVariant(items.Value(r, 3));
        }
    }
    // For each k, item k drives increment column k+1 and item k+5 drives deduction column k+1, in
    // Panel3 and in the grid alike.
    for (int k = 0; k < 5; ++k) {
        const TGzItem &inc = m_items[k];
        const TGzItem &dec = m_items[k + 5];
        lblInc[k]->setText(inc.name);
        lblDec[k]->setText(dec.name);
        lblInc[k]->setVisible(inc.inUse);
        ceInc[k]->setVisible(inc.inUse);
        lblDec[k]->setVisible(dec.inUse);
        ceDec[k]->setVisible(dec.inUse);
        ceInc[k]->setAccessibleName(inc.name);
        ceDec[k]->setAccessibleName(dec.name);
        for (const auto &[field, item] : {std::pair{incColumn(k), inc}, std::pair{decColumn(k), dec}}) {
            // The grid column is found by field name, so this does not depend on the column order.
            const int index = DBGrid2->ColumnIndex(field);
            TGridColumn c = DBGrid2->Column(index);
            c.Title = item.name;
            c.Visible = item.inUse;
            DBGrid2->SetColumn(index, c);
        }
    }
}

bool TFrmPayGl::hasSheet() const
{
    return QryMain->Active() && !QryMain->IsEmpty();
}

void TFrmPayGl::setState(TState state)
{
    m_state = state;
    const bool browsing = state == TState::Browsing;
    // Panel2 is enabled in both edit states.
    Panel2->setEnabled(!browsing);
    Panel3->setVisible(state == TState::EditingLine);
    // Raised so the overlay is drawn above DBGrid2, which shares its cell.
    if (state == TState::EditingLine)
        Panel3->raise();
    // While editing, every command except Save and Cancel is off; while browsing, updateNavigation
    // then narrows the four moves.
    for (QAction *a : {tbNew, tbEdit, tbDel, tbFirst, tbPrior, tbNext, tbLast, tbAdd, tbMod, tbDelete, tbPrint, tbRefresh, tbExit})
        a->setEnabled(browsing);
    tbSave->setEnabled(!browsing);
    tbCancel->setEnabled(!browsing);
    if (browsing)
        updateNavigation();
}

void TFrmPayGl::updateNavigation()
{
    if (m_state != TState::Browsing)
        return;
    const bool any = hasSheet();
    // RecNo counts from 0: with 3 sheets and RecNo 2, Next and Last are off while First and Prior
    // stay on.
    const bool atFirst = !any || QryMain->RecNo() <= 0;
    const bool atLast = !any || QryMain->RecNo() >= QryMain->RecordCount() - 1;
    tbFirst->setEnabled(!atFirst);
    tbPrior->setEnabled(!atFirst);
    tbNext->setEnabled(!atLast);
    tbLast->setEnabled(!atLast);
}

void TFrmPayGl::clearHeader()
{
    edtCode->clear();
    cbbFzr->setEditText(QString());
    Mem->clear();
    // An unchecked picker still shows today, as loadDate does for an empty date.
    for (TDateCheckEdit *p : {dtpBegDate, dtpEndDate, dtpDate}) {
        p->SetDate(HrmToday());
        p->SetChecked(false);
    }
    for (TCurrencyEdit *e : {ceJbGzHj, ceIncHj, ceDecHj, ceYfHj, ceSfHj})
        e->SetValue(TMoney());
    for (QLineEdit *box : CashBoxes)
        box->setText(QStringLiteral("0"));
}

void TFrmPayGl::loadHeader()
{
    // Without an open, non-empty sheet list the header is cleared, e.g. after the last sheet is
    // deleted.
    if (!hasSheet()) {
        clearHeader();
        return;
    }
    edtCode->setText(QryMain->AsString(QStringLiteral("F_Code")));
    cbbFzr->setEditText(QryMain->AsString(QStringLiteral("F_Fzr")));
    loadDate(dtpBegDate, QryMain->FieldValue(QStringLiteral("F_BegDate")));
    loadDate(dtpEndDate, QryMain->FieldValue(QStringLiteral("F_EndDate")));
    loadDate(dtpDate, QryMain->FieldValue(QStringLiteral("F_Date")));
    ceJbGzHj->SetValue(moneyOf(QryMain, QStringLiteral("F_JbGz")));
    ceIncHj->SetValue(moneyOf(QryMain, QStringLiteral("F_Inc")));
    ceDecHj->SetValue(moneyOf(QryMain, QStringLiteral("F_Dec")));
    ceYfHj->SetValue(moneyOf(QryMain, QStringLiteral("F_Yf")));
    ceSfHj->SetValue(moneyOf(QryMain, QStringLiteral("F_Sf")));
    Mem->setText(QryMain->AsString(QStringLiteral("F_Mem")));
    // kCashColumns[i] holds the count for cash kind i; a null field shows 0 through toLongLong.
    for (int i = 0; i < kCashKinds; ++i)
        CashBoxes[i]->setText(QString::number(QryMain->FieldValue(QLatin1String(kCashColumns[i])).toLongLong()));
    // Does nothing while editing, as updateNavigation returns early outside browsing.
    updateNavigation();
}

void TFrmPayGl::startLine()
{
    // m_loadingLine stops cbbBmChange and cbbEmpCodeChange while the combos are cleared.
    m_loadingLine = true;
    cbbBm->setEditText(QString());
    cbbEmpCode->setEditText(QString());
    Memo->clear();
    m_loadingLine = false;
    ceJbGz->SetValue(TMoney());
    for (int k = 0; k < 5; ++k) {
        // A new line starts with each item's default price; every SetValue here fires
        // recomputeLine.
        ceInc[k]->SetValue(m_items[k].price);
        ceDec[k]->SetValue(m_items[k + 5].price);
    }
    ceYf->SetValue(TMoney());
    ceSf->SetValue(TMoney());
}

void TFrmPayGl::loadLine()
{
    // With m_loadingLine set, the stored department and employee are shown without refilling the
    // employee list or fetching the current salary over the stored one.
    m_loadingLine = true;
    cbbEmpCode->setEditText(QryDetail->AsString(QStringLiteral("F_EmpCode")));
    cbbBm->setEditText(QryDetail->AsString(QStringLiteral("F_Bm")));
    cbbEmpCode->setEditText(QryDetail->AsString(QStringLiteral("F_EmpCode")));
    m_loadingLine = false;
    ceJbGz->SetValue(moneyOf(QryDetail, QStringLiteral("F_JbGz")));
    for (int k = 0; k < 5; ++k) {
        ceInc[k]->SetValue(moneyOf(QryDetail, incColumn(k)));
        ceDec[k]->SetValue(moneyOf(QryDetail, decColumn(k)));
    }
    // Read last, so the stored totals replace the ones recomputeLine produced while the amounts
    // were being set.
    ceYf->SetValue(moneyOf(QryDetail, QStringLiteral("F_YfGz")));
    ceSf->SetValue(moneyOf(QryDetail, QStringLiteral("F_SfGz")));
    Memo->setText(QryDetail->AsString(QStringLiteral("F_Mem")));
}

void TFrmPayGl::recomputeLine()
{
    TPayLine line;
    line.jbGz = ceJbGz->Value();
    for (int k = 0; k < 5; ++k) {
        line.inc[k] = ceInc[k]->Value();
        line.dec[k] = ceDec[k]->Value();
    }
    // Both fields take TPayLine::Payable of the base salary and the ten amounts.
    ceYf->SetValue(line.Payable());
    ceSf->SetValue(line.Payable());
}

void TFrmPayGl::cbbBmChange()
{
    if (m_loadingLine)
        return;
    try {
        // Blocked so that refilling the list does not fire cbbEmpCodeChange.
        const QSignalBlocker block(cbbEmpCode);
        // The employees of the department and of the departments under it (names beginning with
        // its name); what is typed matches literally.
        dmData->FillCombo(QStringLiteral("select f_name from employee")
                              + TCriteria().Prefix(QStringLiteral("F_bm"), cbbBm->currentText()).Where(),
                          cbbEmpCode);
    } catch (const TDbError &e) {
        ShowMsg(e.Message(), 3);
    }
}

void TFrmPayGl::cbbEmpCodeChange()
{
    if (m_loadingLine)
        return;
    try {
        // The typed name is bound as a parameter; the new salary fires ValueChanged and so
        // recomputeLine.
        ceJbGz->SetValue(TMoney::FromVariant(ScalarBound(dmData->adoCnn, QStringLiteral("select f_JbGz From Employee Where F_Name = :Name"),
                                                         {{QStringLiteral("Name"), cbbEmpCode->currentText()}})));
    } catch (const TDbError &e) {
        ShowMsg(e.Message(), 3);
    }
}

void TFrmPayGl::reopenMain(const QString &code)
{
    // Signals are blocked so reopening and locating do not fire AfterScroll, and callers reload
    // the header themselves. If the code is gone, the newest sheet becomes current.
    const QSignalBlocker block(QryMain);
    dmData->OpenSql(kSheetsSql, QryMain);
    if (!QryMain->Locate(QStringLiteral("F_Code"), code) && !QryMain->IsEmpty())
        QryMain->Last();
}

void TFrmPayGl::reopenDetail()
{
    // Re-runs the line query for the sheet now current in QryMain.
    dmData->OpenSql(kLinesSql, QryDetail);
}

// ---------------------------------------------------------------------------------------------
// Commands

void TFrmPayGl::tbNewClick()
{
    clearHeader();
    try {
        // A failed number leaves the window browsing, with the header already cleared.
        edtCode->setText(NextPaySheetCode(dmData->adoCnn, HrmToday()));
    } catch (const TDbError &e) {
        ShowMsg(e.Message(), 3);
        return;
    }
    setState(TState::EditingSheet);
    m_mode = TMode::Add;
    // Closing the line set empties the grid while the new sheet has no lines; tbCancelClick or a
    // successful saveHeader reopens it.
    QryDetail->Close();
    cbbFzr->setFocus();
}

void TFrmPayGl::tbEditClick()
{
    if (!hasSheet()) {
        ShowMsg(QStringLiteral("没有单据需要修改!"), 0);
        return;
    }
    setState(TState::EditingSheet);
    // Reloaded after setState so the fields hold the stored row, which the guard then records as
    // the basis of the comparison on save.
    loadHeader();
    m_sheetGuard = TRowGuard{LoadedRow(*QryMain, kSheetColumns)};
    m_mode = TMode::Change;
    cbbFzr->setFocus();
}

void TFrmPayGl::tbDelClick()
{
    if (!hasSheet())
        return;
    const QString code = QryMain->AsString(QStringLiteral("F_Code"));
    if (ShowMsg(QStringLiteral("确定要删除单据“%1”及其全部明细吗？").arg(code), 1) != 1)
        return;
    try {
        DeletePaySheet(dmData->adoCnn, code);
    } catch (const TDbError &) {
        ShowMsg(QStringLiteral("删除失败，请检测数据库连接！"), 3);
        return;
    }
    // Keeps the list position: deleting RecNo 4 of 5 sheets leaves 4 and selects RecNo 3; with
    // none left, loadHeader clears the header.
    const int row = QryMain->RecNo();
    {
        const QSignalBlocker block(QryMain);
        dmData->OpenSql(kSheetsSql, QryMain);
        QryMain->SetRecNo(qMin(row, QryMain->RecordCount() - 1));
    }
    reopenDetail();
    loadHeader();
}

void TFrmPayGl::tbFirstClick()
{
    QryMain->First();
    loadHeader();
}

void TFrmPayGl::tbPriorClick()
{
    // Bounds are checked here as well as by updateNavigation, so the cursor never moves before the
    // first sheet.
    if (!QryMain->Bof() && QryMain->RecNo() > 0)
        QryMain->Prior();
    loadHeader();
}

void TFrmPayGl::tbNextClick()
{
    if (QryMain->RecNo() < QryMain->RecordCount() - 1)
        QryMain->Next();
    loadHeader();
}

void TFrmPayGl::tbLastClick()
{
    QryMain->Last();
    loadHeader();
}

void TFrmPayGl::tbAddClick()
{
    if (!hasSheet()) {
        ShowMsg(QStringLiteral("请选择要更改的单据!"), 0);
        return;
    }
    // m_mode is left as it is; successful saves and Cancel set it back to Add, so the line is
    // saved as a new one.
    setState(TState::EditingLine);
    startLine();
    cbbBm->setFocus();
}

void TFrmPayGl::tbModClick()
{
    if (!hasSheet()) {
        ShowMsg(QStringLiteral("请选择要更改的单据!"), 0);
        return;
    }
    if (QryDetail->IsEmpty()) {
        ShowMsg(QStringLiteral("没有明细需要修改!"), 0);
        return;
    }
    setState(TState::EditingLine);
    m_mode = TMode::Change;
    loadLine();
    // Taken after loadLine from the row just shown, for RunGuardedSave to compare when saving.
    m_lineGuard = TRowGuard{LoadedRow(*QryDetail, lineColumns())};
    cbbBm->setFocus();
}

void TFrmPayGl::tbDeleteClick()
{
    if (!hasSheet() || QryDetail->IsEmpty())
        return;
    // The id, position and sheet code are read before the confirmation and the delete; the sets
    // are reopened afterwards.
    const int id = QryDetail->FieldValue(QStringLiteral("F_ID")).toInt();
    if (ShowMsg(QStringLiteral("确定要删除“%1”这一行吗？").arg(QryDetail->AsString(QStringLiteral("F_EmpCode"))), 1) != 1)
        return;
    const int row = QryDetail->RecNo();
    const QString code = QryMain->AsString(QStringLiteral("F_Code"));
    try {
        DeletePayLine(dmData->adoCnn, id);
    } catch (const TDbError &) {
        ShowMsg(QStringLiteral("删除失败，请检测数据库连接！"), 3);
        return;
    }
    // The sheet is reopened too because its totals change with every line; the line position is
    // kept, clamped to the new last row.
    reopenMain(code);
    reopenDetail();
    loadHeader();
    if (!QryDetail->IsEmpty())
        QryDetail->SetRecNo(qMin(row, QryDetail->RecordCount() - 1));
}

bool TFrmPayGl::tbSaveClick()
{
    if (m_state == TState::Browsing)
        return false;
    // Saves whichever part is being edited.
    const bool ok = m_state == TState::EditingLine ? saveLine() : saveHeader();
    if (ok)
        m_mode = TMode::Add;
    return ok;
}

QHash<QString, QString> TFrmPayGl::lineCaptions() const
{
    // The caption of each line column, taken from the widget that edits it, for RunGuardedSave.
    QHash<QString, QString> captions = ColumnCaptions({{"F_Bm", cbbBm}, {"F_EmpCode", cbbEmpCode}, {"F_JbGz", ceJbGz},
                                                       {"F_YfGz", ceYf}, {"F_SfGz", ceSf}, {"F_Mem", Memo}});
    // The increments and deductions are named after the pay items.
    for (int k = 0; k < 5; ++k) {
        AddColumnCaption(captions, incColumn(k), ceInc[k]);
        AddColumnCaption(captions, decColumn(k), ceDec[k]);
    }
    return captions;
}

bool TFrmPayGl::saveLine()
{
    TPayLine line;
    line.code = edtCode->text().trimmed();
    // A new line has no id; in Change mode the id of the current detail row names the line to
    // update.
    if (m_mode == TMode::Change)
        line.id = QryDetail->FieldValue(QStringLiteral("F_ID")).toInt();
    line.bm = cbbBm->currentText().trimmed();
    line.empCode = cbbEmpCode->currentText().trimmed();
    line.jbGz = ceJbGz->Value();
    for (int k = 0; k < 5; ++k) {
        line.inc[k] = ceInc[k]->Value();
        line.dec[k] = ceDec[k]->Value();
    }
    line.yf = ceYf->Value();
    line.sf = ceSf->Value();
    line.mem = Memo->text();
    // Only a change carries the guard; a new line keeps the default one.
    if (m_mode == TMode::Change)
        line.guard = m_lineGuard;
    int id = 0;
    try {
        // SavePayLine runs inside RunGuardedSave, which reports the outcome; id receives what
        // SavePayLine returns.
        const TGuardedSave how = RunGuardedSave(line.guard, [&] { id = SavePayLine(dmData->adoCnn, line); }, lineCaptions());
        if (how == TGuardedSave::Reload) {
            // The line as the other workstation left it, still open for the change.
            reopenMain(line.code);
            reopenDetail();
            loadHeader();
            if (QryDetail->Locate(QStringLiteral("F_ID"), line.id)) {
                loadLine();
                m_lineGuard = TRowGuard{LoadedRow(*QryDetail, lineColumns())};
            }
        }
        // Any outcome but Saved keeps the line editor open and returns false.
        if (how != TGuardedSave::Saved)
            return false;
    } catch (const TDbError &) {
        ShowMsg(kSaveFailed, 3);
        return false;
    }
    // Both sets are reopened so the sheet totals include the line; browsing is set before
    // loadHeader so navigation is updated.
    reopenMain(line.code);
    reopenDetail();
    setState(TState::Browsing);
    loadHeader();
    // A changed line is found again by its id; a new one is the last, as lines are in F_ID order.
    if (m_mode == TMode::Change)
        QryDetail->Locate(QStringLiteral("F_ID"), id);
    else
        QryDetail->Last();
    return true;
}

bool TFrmPayGl::saveHeader()
{
    TPaySheet sheet;
    if (m_mode == TMode::Change)
        sheet.id = QryMain->FieldValue(QStringLiteral("F_ID")).toInt();
    sheet.code = edtCode->text().trimmed();
    sheet.fzr = cbbFzr->currentText().trimmed();
    sheet.date = pickedDate(dtpDate);
    sheet.begDate = pickedDate(dtpBegDate);
    sheet.endDate = pickedDate(dtpEndDate);
    sheet.mem = Mem->text();
    if (m_mode == TMode::Change)
        sheet.guard = m_sheetGuard;
    QString code;
    try {
        // SavePaySheet returns the code the sheet was saved under; it becomes the shown number and
        // the position after reopening.
        const TGuardedSave how = RunGuardedSave(sheet.guard, [&] { code = SavePaySheet(dmData->adoCnn, sheet, HrmToday()); },
                                                ColumnCaptions({{"F_Date", dtpDate}, {"F_Fzr", cbbFzr}, {"F_BegDate", dtpBegDate},
                                                                {"F_EndDate", dtpEndDate}, {"F_Mem", Mem}}));
        if (how == TGuardedSave::Reload) {
            // The sheet as the other workstation left it, still open for the change.
            reopenMain(sheet.code);
            loadHeader();
            // A fresh guard, so a second save compares against the row just reloaded.
            m_sheetGuard = TRowGuard{LoadedRow(*QryMain, kSheetColumns)};
        }
        if (how != TGuardedSave::Saved)
            return false;
    } catch (const TDbError &) {
        ShowMsg(kSaveFailed, 3);
        return false;
    }
    edtCode->setText(code);
    reopenMain(code);
    setState(TState::Browsing);
    // Reopened because tbNewClick closed the line set; for a new sheet it finds no lines.
    reopenDetail();
    loadHeader();
    return true;
}

void TFrmPayGl::tbCancelClick()
{
    // Read before setState switches to browsing.
    const bool line = m_state == TState::EditingLine;
    setState(TState::Browsing);
    // A cancelled line edit touched no header field, so only a header edit reloads the header,
    // which also drops a new sheet that was never saved.
    if (!line)
        loadHeader();
    m_mode = TMode::Add;
    // In this window only tbNewClick closes the line set.
    if (!QryDetail->Active())
        reopenDetail();
}

void TFrmPayGl::tbPrintClick()
{
    // The report is built on both record sets and shown in a print preview.
    TQrPayGl report(QryMain, QryDetail);
    QPrinter printer(QPrinter::HighResolution);
    report.PreparePrinter(printer);
    ShowPreview(report, printer);
}

void TFrmPayGl::tbRefreshClick()
{
    {
        const QSignalBlocker block(QryMain);
        dmData->OpenSql(kSheetsSql, QryMain);
        // Unlike FormShow, a refresh goes to the first sheet.
        QryMain->First();
    }
    reopenDetail();
    loadHeader();
}

void TFrmPayGl::tbExitClick()
{
    // Inside an MDI area the sub-window is closed rather than only this widget.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        sub->close();
    else
        close();
}

// ---------------------------------------------------------------------------------------------
// Keys: the window sees them before its controls.

bool TFrmPayGl::eventFilter(QObject *watched, QEvent *event)
{
    // Only key presses and shortcut overrides are handled; other events pass on.
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return QWidget::eventFilter(watched, event);
    auto *focus = qobject_cast<QWidget *>(watched);
    // Only events of the focused widget, and only when it is this window or inside it, so a key is
    // handled once and not again as it propagates to parent widgets.
    if (!focus || focus != QApplication::focusWidget() || !(focus == this || isAncestorOf(focus)))
        return QWidget::eventFilter(watched, event);
    // A modal dialog that does not contain this window keeps its keys.
    if (QApplication::activeModalWidget() && !QApplication::activeModalWidget()->isAncestorOf(this))
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if (event->type() == QEvent::ShortcutOverride) {
        // Keys of the window's commands are not shortcuts of anything else while it has the focus.
        const QKeyCombination k = key->keyCombination();
        // Accepting the override claims the key for the focused widget, so no shortcut takes it
        // and the KeyPress that follows reaches handleKey.
        if (k == QKeyCombination(Qt::CTRL, Qt::Key_A) || k == QKeyCombination(Qt::CTRL, Qt::Key_E)
            || k == QKeyCombination(Qt::CTRL, Qt::Key_S) || k.key() == Qt::Key_Escape || k.key() == Qt::Key_Delete) {
            event->accept();
            return true;
        }
        return false;
    }
    return handleKey(key);
}

bool TFrmPayGl::handleKey(QKeyEvent *key)
{
    // A disabled command returns false, so the key goes on to the focused widget.
    auto run = [](QAction *a) {
        if (!a->isEnabled())
            return false;
        a->trigger();
        return true;
    };
    const QKeyCombination k = key->keyCombination();
    if (k == QKeyCombination(Qt::CTRL, Qt::Key_A))
        return run(tbAdd);
    if (k == QKeyCombination(Qt::CTRL, Qt::Key_E))
        return run(tbMod);
    if (k == QKeyCombination(Qt::CTRL, Qt::Key_S))
        return run(tbSave);
    // Escape cancels an edit; while browsing, Cancel is off and Exit is on, so the window closes.
    if (k.key() == Qt::Key_Escape && k.keyboardModifiers() == Qt::NoModifier)
        return run(tbCancel) || run(tbExit);
    // Delete targets the whole sheet through tbDel, not the current line.
    if (k.key() == Qt::Key_Delete && k.keyboardModifiers() == Qt::NoModifier)
        return run(tbDel);
    // Return or Enter with no modifier but the keypad one.
    if ((k.key() == Qt::Key_Return || k.key() == Qt::Key_Enter) && !(k.keyboardModifiers() & ~Qt::KeypadModifier)) {
        QWidget *focus = QApplication::focusWidget();
        if (focus == DBGrid2) {
            const QModelIndex current = DBGrid2->currentIndex();
            if (current.isValid()) {
                // Steps to the next visible grid column, wrapping: with 15 columns and column 14
                // current it goes to 0, and with columns 2 and 3 hidden, column 1 goes to 4.
                // Arriving back at the start column ends the loop when no other column is visible.
                int next = current.column();
                const int columns = DBGrid2->model()->columnCount();
                do
                    next = (next + 1) % columns;
                while (DBGrid2->isColumnHidden(next) && next != current.column());
                DBGrid2->setCurrentIndex(current.sibling(current.row(), next));
            }
            return true;
        }
        // Outside the grid, Enter moves focus on as Tab does.
        focusNextChild();
        return true;
    }
    return false;
}
