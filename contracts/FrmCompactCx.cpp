/*
 * Lists contracts whose end date lies in a chosen range, optionally narrowed by department and
 * party, with 解除 contracts left out unless 包含作废 is ticked. The grid can be stepped through, sorted
 * by title clicks, printed and exported. The constructor builds the toolbar, the criteria row and
 * the grid over QryTable. The first show fills the drop-downs, sets the range to the current month
 * and loads the saved grid layout. tbQueryClick runs Statement plus an ordering into QryTable and
 * shows the row count, and the navigation handlers move the current row and grey out the buttons
 * that would go past an end.
 */
#include "contracts/FrmCompactCx.h"

#include "data/DataDm.h"
#include "storage/Clock.h"
#include "storage/Criteria.h"
#include "storage/DbError.h"
#include "storage/RecordSet.h"
#include "widgets/Caption.h"
#include "widgets/DBGrid.h"
#include "widgets/StatusPanels.h"
#include "widgets/DateCheckEdit.h"
#include "widgets/EnterMovesOn.h"
#include "widgets/ListToolBar.h"
#include "widgets/ShowMsg.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QShortcut>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// The grid's starting columns as field, caption, width and alignment. FormShow then applies the
// layout saved under ystjmx, and N1Click writes a new layout there.
const TDesignedColumn kColumns[] = {
    {"F_CompactCode", "合同号", 100, Qt::AlignLeft},   {"F_Dsr", "当事人", 70, Qt::AlignLeft},
    {"F_Fzr", "负责人", 70, Qt::AlignLeft},            {"F_Dept", "部门", 100, Qt::AlignLeft},
    {"F_CompactType", "合同类型", 100, Qt::AlignLeft}, {"F_BegDate", "起始日期", 90, Qt::AlignHCenter},
    {"F_EndDate", "截止日期", 90, Qt::AlignHCenter},   {"F_EffectDate", "有效期限", 70, Qt::AlignHCenter},
    {"F_TryOutDate", "试用期限", 70, Qt::AlignHCenter}, {"F_NomalPay", "合同工资", 80, Qt::AlignRight},
    {"F_tryOutPay", "试用工资", 80, Qt::AlignRight},   {"F_Flag", "F_Flag", 50, Qt::AlignHCenter},
    {"F_Date", "编辑日期", 90, Qt::AlignHCenter},      {"F_Mem", "备注", 150, Qt::AlignLeft},
};

// The one title used for both printing and export, so the two match.
const QString kHeading = QStringLiteral("合同统计报表");

} // namespace

TFrmCompactCx::TFrmCompactCx(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmCompactCx"));
    setWindowTitle(QStringLiteral("合同查询"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/16/contractstats.png")));
    setAttribute(Qt::WA_DeleteOnClose);
    // QryTable is a child of the window and reads through the shared connection of dmData; every
    // query of the window lands in it.
    QryTable = new TRecordSet(&dmData->adoCnn, this);
    QryTable->setObjectName(QStringLiteral("QryTable"));

    ToolBar1 = NewListToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    tbQuery = AddListCommand(ToolBar1, "tbQuery", QStringLiteral("查询"), QStringLiteral("query"));
    ToolBar1->addSeparator();
    tbFirst = AddListCommand(ToolBar1, "tbFirst", QStringLiteral("首项"), QStringLiteral("first"));
    tbPrior = AddListCommand(ToolBar1, "tbPrior", QStringLiteral("前项"), QStringLiteral("prior"));
    tbNext = AddListCommand(ToolBar1, "tbNext", QStringLiteral("后项"), QStringLiteral("next"));
    tbLast = AddListCommand(ToolBar1, "tbLast", QStringLiteral("末项"), QStringLiteral("last"));
    ToolBar1->addSeparator();
    tbPrint = AddListCommand(ToolBar1, "tbPrint", QStringLiteral("打印"), QStringLiteral("print"));
    ToolButton2 = AddListCommand(ToolBar1, "ToolButton2", QStringLiteral("导出"), QStringLiteral("export"));
    ToolBar1->addSeparator();
    tbExit = AddListCommand(ToolBar1, "tbExit", QStringLiteral("退出"), QStringLiteral("exit"));
    // There are no rows until the first 查询, so navigation starts greyed out; tbQueryClick enables
    // it.
    for (QAction *a : {tbFirst, tbPrior, tbNext, tbLast})
        a->setEnabled(false);

    // The criteria in one row.
    auto *criteria = new QWidget(this);
    criteria->setObjectName(QStringLiteral("Panel1"));
    auto *row = new QHBoxLayout(criteria);
    row->setContentsMargins(6, 4, 6, 4);
    auto label = [criteria](const QString &caption, QWidget *input) {
        auto *l = new QLabel(caption, criteria);
        SetCaption(l, input);
        return l;
    };
    dtpFromDate = new TDateCheckEdit(criteria);
    dtpFromDate->setObjectName(QStringLiteral("dtpFromDate"));
    dtpToDate = new TDateCheckEdit(criteria);
    dtpToDate->setObjectName(QStringLiteral("dtpToDate"));
    // Both dates start unticked with today's date, and an unticked date puts no bound on the end
    // date. FormShow replaces these dates on the first show but keeps them unticked.
    for (TDateCheckEdit *d : {dtpFromDate, dtpToDate}) {
        d->SetDate(HrmToday());
        d->SetChecked(false);
        d->setFixedWidth(150);
    }
    auto combo = [criteria](const char *name) {
        auto *c = new QComboBox(criteria);
        c->setObjectName(QLatin1String(name));
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
        c->setMaxVisibleItems(20);
        c->setMinimumWidth(140);
        // Typed text is capped at 50 characters, as in the contract edit form.
        c->lineEdit()->setMaxLength(50);
        return c;
    };
    cbbEmpName = combo("cbbEmpName");
    cbbDept = combo("cbbDept");
    CheckBox1 = new QCheckBox(QStringLiteral("包含作废"), criteria);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    row->addWidget(label(QStringLiteral("合同到期日期： 自"), dtpFromDate));
    row->addWidget(dtpFromDate);
    row->addWidget(label(QStringLiteral("至"), dtpToDate));
    row->addWidget(dtpToDate);
    row->addSpacing(10);
    row->addWidget(label(QStringLiteral("当事人："), cbbEmpName));
    row->addWidget(cbbEmpName);
    row->addSpacing(10);
    row->addWidget(label(QStringLiteral("部门："), cbbDept));
    row->addWidget(cbbDept);
    row->addSpacing(10);
    row->addWidget(CheckBox1);
    row->addStretch();

    DBGridEh1 = new TDBGridEh(this);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setAccessibleName(QStringLiteral("到期合同"));
    DBGridEh1->setContextMenuPolicy(Qt::CustomContextMenu);
    DBGridEh1->SetSortableTitles(false);   // sorted by the window's own title clicks
    DBGridEh1->SetColumns(DesignedColumns(kColumns));
    DBGridEh1->SetDataSet(QryTable);
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    N25 = PopupMenu1->addAction(QStringLiteral("选择显示的列"));
    N25->setObjectName(QStringLiteral("N25"));
    N1 = PopupMenu1->addAction(QStringLiteral("保存当前设置"));
    N1->setObjectName(QStringLiteral("N1"));
    // The menu opens at the click position mapped from the grid's viewport, so the two layout
    // commands appear wherever the grid is right-clicked.
    connect(DBGridEh1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenu1->popup(DBGridEh1->viewport()->mapToGlobal(at)); });

    // Four panels. tbQueryClick writes the record count into panel 2, so that panel must stay.
    StatusBar = NewPanelStatusBar(this, QStringLiteral("StatusBar"), StatusPanels, {120, 160, 0, 120}, 2, 2);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ToolBar1);
    layout->addWidget(criteria);
    layout->addWidget(DBGridEh1, 1);
    layout->addWidget(StatusBar);

    // Picking a from date copies it into the to date, so code that sets both must set from first,
    // as FormShow and ShowRange do.
    connect(dtpFromDate, &TDateCheckEdit::Changed, this, [this] { dtpToDate->SetDate(dtpFromDate->Date()); });
    connect(tbQuery, &QAction::triggered, this, &TFrmCompactCx::tbQueryClick);
    connect(tbFirst, &QAction::triggered, this, &TFrmCompactCx::tbFirstClick);
    connect(tbPrior, &QAction::triggered, this, &TFrmCompactCx::tbPriorClick);
    connect(tbNext, &QAction::triggered, this, &TFrmCompactCx::tbNextClick);
    connect(tbLast, &QAction::triggered, this, &TFrmCompactCx::tbLastClick);
    connect(tbPrint, &QAction::triggered, this, &TFrmCompactCx::tbPrintClick);
    connect(ToolButton2, &QAction::triggered, this, &TFrmCompactCx::ToolButton2Click);
    connect(tbExit, &QAction::triggered, this, &QWidget::close);
    connect(N25, &QAction::triggered, this, &TFrmCompactCx::N25Click);
    connect(N1, &QAction::triggered, this, &TFrmCompactCx::N1Click);
    connect(DBGridEh1, &TDBGridEh::TitleClicked, this, &TFrmCompactCx::DBGridEh1TitleClick);

    // Ctrl+Q is passed always = true, so it runs a query even while its action is disabled. The
    // other keys fire only while their action is enabled, so Home or End do nothing before the
    // first query.
    addKey(QKeySequence(Qt::CTRL | Qt::Key_Q), tbQuery, true);
    addKey(QKeySequence(Qt::Key_Escape), tbExit);
    addKey(QKeySequence(Qt::Key_PageUp), tbPrior);
    addKey(QKeySequence(Qt::Key_PageDown), tbNext);
    addKey(QKeySequence(Qt::Key_End), tbLast);
    addKey(QKeySequence(Qt::Key_Home), tbFirst);
    addKey(QKeySequence(Qt::Key_F12), tbPrint);
    TEnterMovesOn::Install(this, TEnterMovesOn::FocusOnly);
}

// Each shortcut acts only while focus is inside this window, so several open windows do not take
// each other's keys. The tooltip gets the key appended, e.g. 查询 (Ctrl+Q).
void TFrmCompactCx::addKey(const QKeySequence &key, QAction *action, bool always)
{
    auto *shortcut = new QShortcut(key, this);
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    connect(shortcut, &QShortcut::activated, action, [action, always] {
        if (always || action->isEnabled())
            action->trigger();
    });
    action->setToolTip(action->text() + QStringLiteral(" (") + key.toString(QKeySequence::NativeText) + QLatin1Char(')'));
}

void TFrmCompactCx::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only the first show sets up the criteria; later show events keep what the user entered.
    if (m_shown)
        return;
    m_shown = true;
    FormShow();
    // Inside an MDI area the window opens maximized.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        sub->showMaximized();
}

void TFrmCompactCx::FormShow()
{
    const QDate today = HrmToday();
    // From is set first because it drags the to date along. On the 17th of a month, for example,
    // the range becomes the 1st to the 17th, with both dates still unticked.
    dtpFromDate->SetDate(QDate(today.year(), today.month(), 1));
    dtpToDate->SetDate(today);
    try {
        // The combos are filled before their text is cleared, so they offer the names but start
        // empty, which means no filter. A database error skips the rest of the block, including
        // the layout load, and only shows the message.
        dmData->FillCombo(QStringLiteral("select Distinct f_name from employee"), cbbEmpName);
        dmData->FillCombo(QStringLiteral("select f_name from DepartMent"), cbbDept);
        cbbEmpName->setEditText(QString());
        cbbDept->setEditText(QString());
        dmData->LoadGridLayout(DBGridEh1, QStringLiteral("ystjmx"));
    } catch (const TDbError &) {
        ShowMsg(QStringLiteral("数据连接出错，请检查。。。"), 3);
    }
}

QString TFrmCompactCx::Statement() const
{
    // An unticked date falls back to a far bound, so only a ticked side restricts. With from
    // unticked, end dates stored as the edit form's empty date 1900-08-14 also pass the lower
    // bound.
    const QDate from = dtpFromDate->Checked() ? dtpFromDate->Date() : QDate(1900, 8, 14);
    const QDate to = dtpToDate->Checked() ? dtpToDate->Date() : QDate(3000, 8, 14);
    TCriteria where;
    where.Raw(QStringLiteral("(f_enddate >= #%1# and f_enddate <= #%2#)")
                  .arg(from.toString(QStringLiteral("yyyy-MM-dd")), to.toString(QStringLiteral("yyyy-MM-dd"))));
    // Suffix matches of the texts as typed; a null column counts as empty text.
    if (!cbbDept->currentText().trimmed().isEmpty())
        where.Suffix(QStringLiteral("F_dept"), cbbDept->currentText(), TCriteria::NullAsEmpty);
    // As with the department, a blank or all-space party adds no condition.
    if (!cbbEmpName->currentText().trimmed().isEmpty())
        where.Suffix(QStringLiteral("F_dsr"), cbbEmpName->currentText(), TCriteria::NullAsEmpty);
    // F_Flag holds the index of the edit form's status list, where 1 is 解除. A null flag counts as
    // 0, so with 包含作废 unticked only rows with flag 1 drop out.
    if (!CheckBox1->isChecked())
        where.Raw(QStringLiteral("coalesce(F_Flag, 0) <> 1"));
    // Conditions are joined with and. The trailing space lets tbQueryClick append its order by
    // directly.
    return QStringLiteral("select * from Compact where ") + where.And() + QLatin1Char(' ');
}

// Navigation is enabled before the open, whatever the result. The count in panel 2 is what
// QryTable reports after the open.
void TFrmCompactCx::tbQueryClick()
{
    for (QAction *a : {tbFirst, tbPrior, tbNext, tbLast})
        a->setEnabled(true);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Rows come ordered by the registration date f_date; a later title click re-sorts them in
    // place.
    dmData->OpenSql(Statement() + QStringLiteral("order by f_date"), QryTable);
    StatusPanels[2]->setText(QStringLiteral("记录条数：") + QString::number(QryTable->RecordCount()));
    QApplication::restoreOverrideCursor();
}

// Both ends of the range are ticked. From is set first since it overwrites the to date, then to
// gets its own value, and the query runs at once.
void TFrmCompactCx::ShowRange(const QDate &from, const QDate &to)
{
    dtpFromDate->SetChecked(true);
    dtpFromDate->SetDate(from);   // moves the to date along
    dtpToDate->SetChecked(true);
    dtpToDate->SetDate(to);
    tbQueryClick();
}

void TFrmCompactCx::tbFirstClick()
{
    // The first row has nothing before it, so first and prior grey out and next and last come
    // back.
    QryTable->First();
    tbFirst->setEnabled(false);
    tbPrior->setEnabled(false);
    tbNext->setEnabled(true);
    tbLast->setEnabled(true);
}

void TFrmCompactCx::tbPriorClick()
{
    // RecNo counts from 0, and the check looks at the row before moving. On row 0 a click only
    // greys first and prior; a step onto row 0 leaves them enabled until the next click.
    if (QryTable->RecNo() <= 0) {
        tbFirst->setEnabled(false);
        tbPrior->setEnabled(false);
    } else {
        QryTable->Prior();
    }
    tbNext->setEnabled(true);
    tbLast->setEnabled(true);
}

void TFrmCompactCx::tbNextClick()
{
    // Mirrors tbPriorClick against the last row, RecordCount()-1. With 5 rows, a click on row 4
    // greys next and last, while a click on row 3 moves to row 4 and leaves them enabled.
    if (QryTable->RecNo() >= QryTable->RecordCount() - 1) {
        tbLast->setEnabled(false);
        tbNext->setEnabled(false);
    } else {
        QryTable->Next();
    }
    tbFirst->setEnabled(true);
    tbPrior->setEnabled(true);
}

void TFrmCompactCx::tbLastClick()
{
    QryTable->Last();
    tbFirst->setEnabled(true);
    tbPrior->setEnabled(true);
    tbLast->setEnabled(false);
    tbNext->setEnabled(false);
}

void TFrmCompactCx::DBGridEh1TitleClick(int column)
{
    // Ignored before the first query and for positions outside the grid's columns.
    if (!QryTable->Active() || column < 0 || column >= DBGridEh1->ColumnCount())
        return;
    // The first click sorts descending, the next ascending, and so on; other markers stay.
    const bool descending = DBGridEh1->SortMarker(column) != TSortMarker::Descending;
    // Sorting uses the column's field, not its caption, so a column moved through the saved layout
    // still sorts its own field.
    const QString field = DBGridEh1->Column(column).FieldName;
    try {
        QryTable->SetSort(field + (descending ? QStringLiteral(" DESC") : QStringLiteral(" ASC")));
    } catch (const TDbError &) {
        return;   // a column of a field the rows lack
    }
    // The marker changes only after SetSort has succeeded, so a column that cannot be sorted keeps
    // its old marker.
    DBGridEh1->SetSortMarker(column, descending ? TSortMarker::Descending : TSortMarker::Ascending);
}

void TFrmCompactCx::tbPrintClick()
{
    // Prints the grid as laid out, with the rows of QryTable under kHeading.
    dmData->PrintGridEh(DBGridEh1, QryTable, kHeading);
}

void TFrmCompactCx::ToolButton2Click()
{
    dmData->ExportToExcel(DBGridEh1, kHeading, true);
}

void TFrmCompactCx::N25Click()
{
    dmData->ChooseGridEhColumns(DBGridEh1);
}

void TFrmCompactCx::N1Click()
{
    // The layout is written under the same name FormShow loads, and only when the confirmation
    // returns 1.
    if (ShowMsg(QStringLiteral("真的要更改当前网格默认显示设置吗？"), 1) == 1)
        dmData->SaveGridLayout(DBGridEh1, QStringLiteral("ystjmx"));
}
