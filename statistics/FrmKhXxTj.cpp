/*
 * Shows assessment records picked by type and period in a read-only grid, beside a chart of the
 * same selection, and prints or exports one of three statistics reports over it. 查询 runs runQuery:
 * it opens QryTable with the criteria's SQL and parameters, stores those criteria in m_queried,
 * and keeps per-grade and per-department counts that updateChart draws. The analysis radio buttons
 * only redraw the chart from those stored counts. 打印 and 导出 go through MakeReport, which queries
 * again first when the controls no longer match m_queried. An application-wide event filter turns
 * keys pressed inside this window into toolbar commands.
 */
#include "statistics/FrmKhXxTj.h"

#include "data/DataDm.h"
#include "statistics/KhBmMaxTjQr.h"
#include "statistics/KhBmXxTjQr.h"
#include "statistics/KhTjChart.h"
#include "statistics/KhXxTjQr.h"
#include "storage/Clock.h"
#include "storage/DbError.h"
#include "storage/RecordSet.h"
#include "widgets/Caption.h"
#include "widgets/DBGrid.h"
#include "widgets/DateCheckEdit.h"
#include "widgets/Desktop.h"
#include "widgets/ListToolBar.h"
#include "widgets/StatusPanels.h"
#include "widgets/ReportTypes.h"
#include "widgets/ShowMsg.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QRadioButton>
#include <QSplitter>
#include <QStandardPaths>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// One key is used both to load the grid layout in FormShow and to save it in N1Click, so a saved
// layout returns the next time the window opens.
const QString kLayoutKey = QStringLiteral("khxxtj");
const QString kConnectionError = QStringLiteral("数据连接出错，请检查。。。");
const QString kNothingToPrint = QStringLiteral("请查询选择当前打印的记录!");

// The hourglass while the database works.
struct TWaitCursor
{
    // The destructor restores the cursor even when a TDbError unwinds out of the scope, so a
    // failed query never leaves the hourglass showing.
    TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
};

// These are the columns the grid shows before FormShow loads a saved layout; each width is parsed
// from its text, so "75" gives 75.
QList<TGridColumn> defaultColumns()
{
    const char *const columns[][3] = {{"F_Code", "流水号", "75"},     {"F_department", "部门", "100"},
                                      {"F_zw", "职务", "80"},         {"F_type", "考核类型", "80"},
                                      {"F_BegDate", "考核时间", "90"}, {"F_dsr", "考核人", "70"},
                                      {"F_fzr", "负责人", "70"},      {"F_grade", "等级", "70"},
                                      {"F_price", "最终得分", "70"},  {"F_Date", "登记日期", "90"},
                                      {"F_Mem", "备注", "150"}};
    QList<TGridColumn> list;
    for (const auto &c : columns) {
        TGridColumn col;
        col.FieldName = QString::fromUtf8(c[0]);
        col.Title = QString::fromUtf8(c[1]);
        col.Width = QByteArray(c[2]).toInt();
        col.ReadOnly = true;
        col.TitleAlignment = Qt::AlignHCenter | Qt::AlignVCenter;
        list << col;
    }
    return list;
}

// Counts in the order of the names; values the names lack follow in their own order.
TKhCounts inOrder(const QStringList &names, const TKhCounts &counts, bool keepOthers)
{
    // Each name gets its count, in the order of names. With names {A, B}, counts {(B,3),(C,1)} and
    // keepOthers, the result is (A, CountOf A), (B,3), (C,1); without keepOthers, C is dropped.
    TKhCounts ordered;
    for (const QString &name : names)
        ordered << qMakePair(name, CountOf(counts, name));
    if (keepOthers)
        for (const auto &entry : counts)
            if (!names.contains(entry.first))
                ordered << entry;
    return ordered;
}

} // namespace

// QryTable runs on dmData's connection and is parented to this window, so it is freed with it.
TFrmKhXxTj::TFrmKhXxTj(QWidget *parent)
    : QWidget(parent), QryTable(new TRecordSet(&dmData->adoCnn, this))
{
    setObjectName(QStringLiteral("FrmKhXxTj"));
    setWindowTitle(QStringLiteral("考核信息(统计)"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/16/assessstats.png")));
    QryTable->setObjectName(QStringLiteral("QryTable"));

    // Keys are the window's own (see eventFilter): the commands carry no shortcuts.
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
    tbExport = AddListCommand(ToolBar1, "tbExport", QStringLiteral("导出"), QStringLiteral("export"));
    tbExport->setToolTip(QStringLiteral("报表导出为 PDF，统计图导出为 PNG"));
    ToolBar1->addSeparator();
    tbExit = AddListCommand(ToolBar1, "tbExit", QStringLiteral("退出"), QStringLiteral("exit"));
    // These stay disabled until the first 查询, which enables them in runQuery.
    for (QAction *a : {tbFirst, tbPrior, tbNext, tbLast, tbPrint, tbExport})
        a->setEnabled(false);

    // Criteria.
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    auto *criteria = new QHBoxLayout(panel);
    criteria->setContentsMargins(8, 4, 8, 4);
    auto *lblType = new QLabel(QStringLiteral("考核类型："), panel);
    cbbtype = new QComboBox(panel);
    cbbtype->setObjectName(QStringLiteral("cbbtype"));
    cbbtype->setEditable(true);
    // The list stays as loaded. Because the box is editable, Criteria reads the typed text as the
    // type, whether or not it is in the list.
    cbbtype->setInsertPolicy(QComboBox::NoInsert);
    cbbtype->setMinimumWidth(140);
    SetCaption(lblType, cbbtype);
    auto *lblDate = new QLabel(QStringLiteral("考核时间："), panel);
    dtpFromDate = new TDateCheckEdit(panel);
    dtpFromDate->setObjectName(QStringLiteral("dtpFromDate"));
    dtpFromDate->SetDisplayFormat(QStringLiteral("yyyy-MM"));
    dtpFromDate->setFixedWidth(130);
    SetCaption(lblDate, dtpFromDate);
    RadioGroup1 = new QGroupBox(QStringLiteral("分析类型"), panel);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    auto *radios = new QHBoxLayout(RadioGroup1);
    radios->setContentsMargins(8, 2, 8, 2);
    rbGrade = new QRadioButton(QStringLiteral("级别"), RadioGroup1);
    rbDepartment = new QRadioButton(QStringLiteral("部门"), RadioGroup1);
    rbBest = new QRadioButton(QStringLiteral("部门最佳"), RadioGroup1);
    rbGrade->setObjectName(QStringLiteral("rbGrade"));
    rbDepartment->setObjectName(QStringLiteral("rbDepartment"));
    rbBest->setObjectName(QStringLiteral("rbBest"));
    // Grade is the default analysis, so AnalysisType starts at 0.
    rbGrade->setChecked(true);
    for (QRadioButton *rb : {rbGrade, rbDepartment, rbBest})
        radios->addWidget(rb);
    criteria->addWidget(lblType);
    criteria->addWidget(cbbtype);
    criteria->addSpacing(16);
    criteria->addWidget(lblDate);
    criteria->addWidget(dtpFromDate);
    criteria->addSpacing(16);
    criteria->addWidget(RadioGroup1);
    criteria->addStretch();

    // The records and the chart of the selection.
    DBGridEh1 = new TDBGridEh(this);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setAccessibleName(QStringLiteral("考核记录"));
    DBGridEh1->SetDataSet(QryTable);
    DBGridEh1->SetColumns(defaultColumns());
    DBGridEh1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The rules are keyed by field name, so they apply to whichever of these fields the grid
    // shows.
    for (const char *f : {"F_BegDate", "F_EndDate", "F_Date"})
        DBGridEh1->SetDisplayRule(QLatin1String(f), DisplayRules::DateByText);
    // A null score shows as an empty cell instead of 0.
    DBGridEh1->SetDisplayRule(QStringLiteral("F_price"), [](const QVariant &v) {
        return v.isNull() ? QString() : FormatNumber(v.toDouble(), QStringLiteral(",0.###"));
    });
    DBGridEh1->setContextMenuPolicy(Qt::CustomContextMenu);
    Chart1 = new TKhTjChart(this);
    Splitter1 = new QSplitter(Qt::Horizontal, this);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->addWidget(DBGridEh1);
    Splitter1->addWidget(Chart1);
    Splitter1->setStretchFactor(0, 3);
    Splitter1->setStretchFactor(1, 2);
    Splitter1->setChildrenCollapsible(false);

    QStatusBar *status = NewPanelStatusBar(this, QStringLiteral("StatusBar1"), StatusPanels, {160, 160, 160, 60}, 3, 2);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ToolBar1);
    layout->addWidget(panel);
    layout->addWidget(Splitter1, 1);
    layout->addWidget(status);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    N25 = PopupMenu1->addAction(QIcon(QStringLiteral(":/icons/16/columns.png")), QStringLiteral("选择显示的列"));
    N1 = PopupMenu1->addAction(QIcon(QStringLiteral(":/icons/16/save.png")), QStringLiteral("保存当前设置"));
    N25->setObjectName(QStringLiteral("N25"));
    N1->setObjectName(QStringLiteral("N1"));

    // eventFilter's Enter walks the focus chain, so this order is also the order Enter moves
    // through.
    setTabOrder(cbbtype, dtpFromDate);
    setTabOrder(dtpFromDate, rbGrade);
    setTabOrder(rbGrade, DBGridEh1);

    connect(tbQuery, &QAction::triggered, this, &TFrmKhXxTj::tbQueryClick);
    connect(tbFirst, &QAction::triggered, this, &TFrmKhXxTj::tbFirstClick);
    connect(tbPrior, &QAction::triggered, this, &TFrmKhXxTj::tbPriorClick);
    connect(tbNext, &QAction::triggered, this, &TFrmKhXxTj::tbNextClick);
    connect(tbLast, &QAction::triggered, this, &TFrmKhXxTj::tbLastClick);
    connect(tbPrint, &QAction::triggered, this, &TFrmKhXxTj::tbPrintClick);
    connect(tbExport, &QAction::triggered, this, &TFrmKhXxTj::tbExportClick);
    connect(tbExit, &QAction::triggered, this, [this] {
        // Inside the main window the sub-window closes, and frees this window with it.
        if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
            sub->close();
        else
            close();
    });
    // Both signals are needed: typing a type and picking one from the list must each switch the
    // date format.
    connect(cbbtype, &QComboBox::editTextChanged, this, &TFrmKhXxTj::cbbtypeChange);
    connect(cbbtype, &QComboBox::currentTextChanged, this, &TFrmKhXxTj::cbbtypeChange);
    for (QRadioButton *rb : {rbGrade, rbDepartment, rbBest})
        connect(rb, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                RadioGroup1Click();
        });
    connect(N25, &QAction::triggered, this, &TFrmKhXxTj::N25Click);
    connect(N1, &QAction::triggered, this, &TFrmKhXxTj::N1Click);
    connect(DBGridEh1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { PopupMenu1->exec(DBGridEh1->viewport()->mapToGlobal(pos)); });

    // The window sees keys before its controls.
    qApp->installEventFilter(this);
}

TFrmKhXxTj::~TFrmKhXxTj()
{
    qApp->removeEventFilter(this);
}

void TFrmKhXxTj::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The setup runs on the first show only, so a later show (after a restore, for example) keeps
    // the user's criteria.
    if (!m_shown) {
        m_shown = true;
        // A maximized child of the main window.
        if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
            QMetaObject::invokeMethod(sub, &QWidget::showMaximized, Qt::QueuedConnection);
        FormShow();
    }
}

void TFrmKhXxTj::FormShow()
{
    try {
        // A failed fill reports the error but still lets the date and the layout be set up. The
        // edit text is cleared so the type criterion starts empty.
        dmData->FillCombo(QStringLiteral("select f_name from khtype"), cbbtype);
        cbbtype->setEditText(QString());
    } catch (const TDbError &) {
        ShowMsg(kConnectionError, 3);
    }
    const QDate today = HrmToday();
    // The date starts at the first of this month and unchecked, so dateOn is false until the user
    // checks it.
    dtpFromDate->SetDate(QDate(today.year(), today.month(), 1));
    dtpFromDate->SetChecked(false);
    // Applies the format for the cleared type, which is the monthly "yyyy-MM".
    cbbtypeChange();
    try {
        // If the layout cannot be read, the columns from defaultColumns stay.
        dmData->LoadGridLayout(DBGridEh1, kLayoutKey);
    } catch (const TDbError &) {
        // The columns stay as built.
    }
}

TKhTjCriteria TFrmKhXxTj::Criteria() const
{
    // Year and month are read even when the date is unchecked; dateOn tells whether they take
    // part.
    TKhTjCriteria c;
    c.type = cbbtype->currentText();
    const QDate d = dtpFromDate->Date();
    c.year = d.year();
    c.month = d.month();
    c.dateOn = dtpFromDate->Checked();
    return c;
}

int TFrmKhXxTj::AnalysisType() const
{
    return rbDepartment->isChecked() ? 1 : rbBest->isChecked() ? 2 : 0;
}

void TFrmKhXxTj::cbbtypeChange()
{
    // Only the yearly type shows the year alone. The text is trimmed, so surrounding spaces still
    // match.
    const bool yearly = cbbtype->currentText().trimmed() == kYearlyType;
    dtpFromDate->SetDisplayFormat(yearly ? QStringLiteral("yyyy") : QStringLiteral("yyyy-MM"));
}

bool TFrmKhXxTj::runQuery()
{
    const TKhTjCriteria c = Criteria();
    // Enabled before the query, so the commands are on as soon as there is a result.
    for (QAction *a : {tbFirst, tbPrior, tbNext, tbLast, tbPrint, tbExport})
        a->setEnabled(true);
    TWaitCursor wait;
    // The table is closed before its SQL and parameters change; the parameters are bound by name
    // from c.Params().
    QryTable->Close();
    QryTable->SetSQL(QStringLiteral("select * from khrec Where ") + c.Condition()
                     + QStringLiteral(" order by f_department ASC,f_code ASC"));
    const TParams params = c.Params();
    for (auto it = params.constBegin(); it != params.constEnd(); ++it)
        QryTable->SetParam(it.key(), it.value());
    QryTable->Open();
    // The criteria are stored even when nothing is found, so ensureCurrentSelection compares
    // against what was last asked.
    m_queried = c;
    m_selectionTotal = QryTable->RecordCount();
    // An empty result closes the table, which leaves the grid empty and makes
    // ensureCurrentSelection refuse to print.
    if (m_selectionTotal > 0)
        StatusPanels[2]->setText(QStringLiteral("记录条数：") + QString::number(m_selectionTotal));
    else
        QryTable->Close();
    // The chart's figures, counted by the database over the same criteria.
    if (m_selectionTotal > 0) {
        // Grades keep only the listed grade names, so records with another grade reach the chart's
        // 其他 slice as total minus listed. Departments keep unlisted names as extra bars.
        TConnection &cnn = dmData->adoCnn;
        m_gradeCounts = inOrder(ReadNames(cnn, QStringLiteral("select F_Name from khgrade order by F_ID")),
                                CountKhRecBy(cnn, QStringLiteral("F_grade"), c), false);
        m_departmentCounts = inOrder(ReadNames(cnn, QStringLiteral("select F_Name from DepartMent order by F_ID")),
                                     CountKhRecBy(cnn, QStringLiteral("F_department"), c), true);
    } else {
        m_gradeCounts.clear();
        m_departmentCounts.clear();
    }
    // Redraws for the new counts or clears the chart; the return value tells
    // ensureCurrentSelection whether rows were found.
    updateChart();
    return m_selectionTotal > 0;
}

void TFrmKhXxTj::updateChart()
{
    // No database access happens here. Types 1 and 2 both draw the department counts, and an empty
    // selection clears the chart.
    if (m_selectionTotal <= 0)
        Chart1->Clear();
    else if (AnalysisType() == 0)
        Chart1->ShowGrades(m_gradeCounts, m_selectionTotal);
    else
        Chart1->ShowDepartments(m_departmentCounts);
}

void TFrmKhXxTj::tbQueryClick()
{
    try {
        runQuery();
    } catch (const TDbError &) {
        // Whichever step failed, the total is zeroed so updateChart clears the chart rather than
        // drawing older counts.
        QryTable->Close();
        m_selectionTotal = 0;
        updateChart();
        ShowMsg(kConnectionError, 3);
    }
}

void TFrmKhXxTj::RadioGroup1Click()
{
    updateChart();
}

void TFrmKhXxTj::tbFirstClick()
{
    // Moves to the first row and sets the buttons to match: no earlier row, later rows possible.
    if (QryTable->Active())
        QryTable->First();
    tbFirst->setEnabled(false);
    tbPrior->setEnabled(false);
    tbNext->setEnabled(true);
    tbLast->setEnabled(true);
}

void TFrmKhXxTj::tbPriorClick()
{
    // RecNo is compared with 0 here and with RecordCount() - 1 in tbNextClick, so it counts from
    // 0. The buttons grey out on the click that finds the table already at the first row.
    if (!QryTable->Active() || QryTable->RecNo() <= 0) {
        tbFirst->setEnabled(false);
        tbPrior->setEnabled(false);
    } else {
        QryTable->Prior();
    }
    tbNext->setEnabled(true);
    tbLast->setEnabled(true);
}

void TFrmKhXxTj::tbNextClick()
{
    // With 5 rows and RecNo 4, the click does not move and disables 后项 and 末项; from RecNo 3 it
    // moves to 4 and leaves them on.
    if (!QryTable->Active() || QryTable->RecNo() >= QryTable->RecordCount() - 1) {
        tbLast->setEnabled(false);
        tbNext->setEnabled(false);
    } else {
        QryTable->Next();
    }
    tbFirst->setEnabled(true);
    tbPrior->setEnabled(true);
}

void TFrmKhXxTj::tbLastClick()
{
    if (QryTable->Active())
        QryTable->Last();
    tbFirst->setEnabled(true);
    tbPrior->setEnabled(true);
    tbLast->setEnabled(false);
    tbNext->setEnabled(false);
}

bool TFrmKhXxTj::ensureCurrentSelection()
{
    // Both an inactive table and an open empty table count as nothing to print.
    if (!QryTable->Active() || QryTable->IsEmpty()) {
        ShowMsg(kNothingToPrint, 0);
        return false;
    }
    // A report counts over the criteria it prints: criteria changed since the last 查询 are
    // queried first, so that the grid, the chart and the report's shares agree.
    if (!Criteria().SameSelection(m_queried) && !runQuery()) {
        ShowMsg(kNothingToPrint, 0);
        return false;
    }
    return true;
}

std::unique_ptr<TQrKhTj> TFrmKhXxTj::MakeReport()
{
    if (!ensureCurrentSelection())
        return {};
    TConnection &cnn = dmData->adoCnn;
    std::unique_ptr<TQrKhTj> report;
    // Any value other than 0 or 1 gets the best-per-department report.
    switch (AnalysisType()) {
    case 0: report = std::make_unique<TQrKhXxTj>(cnn, this); break;
    case 1: report = std::make_unique<TQrKhBmXxTj>(cnn, this); break;
    default: report = std::make_unique<TQrKhBmMaxTj>(cnn, this); break;
    }
    report->SetPrintDate(HrmToday());   // the best-per-department report has no such label
    // After ensureCurrentSelection, m_queried holds the criteria of the rows shown. The row count
    // passed here is the total that the shares divide by.
    const TKhTjCriteria &c = m_queried;
    report->SetParams(c.type, QryTable->RecordCount(), quint16(c.year), quint16(c.month), c.dateOn);
    TWaitCursor wait;
    // The report's own queries run under the hourglass.
    report->BuildQueries();
    return report;
}

void TFrmKhXxTj::tbPrintClick()
{
    try {
        // The report is freed when the preview returns.
        if (std::unique_ptr<TQrKhTj> report = MakeReport())
            report->Preview();
    } catch (const TDbError &) {
        ShowMsg(kConnectionError, 3);
    }
}

void TFrmKhXxTj::tbExportClick()
{
    try {
        std::unique_ptr<TQrKhTj> report = MakeReport();
        if (!report)
            return;
        QString dir = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        // An empty or missing documents folder falls back to the home folder.
        if (dir.isEmpty() || !QDir(dir).exists())
            dir = QDir::homePath();
        const QString proposed = dir + QLatin1Char('/') + QStringLiteral("考核信息统计.pdf");
        QString file = Desktop().GetSaveFileName(this, QStringLiteral("导出统计报表"), proposed,
                                                 QStringLiteral("PDF 文件 (*.pdf)"));
        if (file.isEmpty())
            return;
        // The case is ignored, so "b.PDF" is kept, while "a.txt" becomes "a.txt.pdf".
        if (QFileInfo(file).suffix().compare(QLatin1String("pdf"), Qt::CaseInsensitive) != 0)
            file += QStringLiteral(".pdf");
        const QFileInfo info(file);
        // The picture sits beside the PDF with the same complete base name, so "d/a.txt.pdf" gives
        // "d/a.txt.png".
        const QString png = info.absolutePath() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".png");
        bool ok = false;
        {
            TWaitCursor wait;
            report->Layout();
            // Because of &&, the chart is not saved when the PDF fails, and either failure gives
            // the same message. The chart saved is the one on screen, which
            // ensureCurrentSelection's query has already redrawn.
            ok = report->ExportPdf(file) && Chart1->SavePng(png);
        }
        if (ok)
            ShowMsg(QStringLiteral("报表已导出到 %1，统计图已导出到 %2").arg(QDir::toNativeSeparators(file),
                                                                     QDir::toNativeSeparators(png)),
                    0);
        else
            ShowMsg(QStringLiteral("导出失败，请检查文件是否可写！"), 3);
    } catch (const TDbError &) {
        ShowMsg(kConnectionError, 3);
    }
}

void TFrmKhXxTj::N25Click()
{
    dmData->ChooseGridEhColumns(DBGridEh1);
}

void TFrmKhXxTj::N1Click()
{
    // The layout is saved only when ShowMsg returns 1 for the question.
    if (ShowMsg(QStringLiteral("真的要更改当前网格默认显示设置吗？"), 1) == 1)
        dmData->SaveGridLayout(DBGridEh1, kLayoutKey);
}

bool TFrmKhXxTj::eventFilter(QObject *watched, QEvent *event)
{
    // Only key presses and shortcut overrides are considered; every other event passes on
    // untouched.
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return false;
    auto *focus = qobject_cast<QWidget *>(watched);
    // The key must go to the focused widget inside this visible window, so keys meant for other
    // windows of the application pass by.
    if (!focus || focus != QApplication::focusWidget() || !isAncestorOf(focus) || !isVisible())
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    // The keypad flag is dropped, so keypad Enter, Home or PageUp count as unmodified keys.
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    QAction *command = nullptr;
    bool enterMovesOn = false;
    if (mods == Qt::ControlModifier && key->key() == Qt::Key_Q)
        command = tbQuery;
    else if (mods == Qt::NoModifier) {
        switch (key->key()) {
        case Qt::Key_Escape: command = tbExit; break;
        case Qt::Key_PageUp: command = tbPrior; break;
        case Qt::Key_PageDown: command = tbNext; break;
        case Qt::Key_End: command = tbLast; break;
        case Qt::Key_Home: command = tbFirst; break;
        case Qt::Key_F12: command = tbPrint; break;
        case Qt::Key_Return:
        case Qt::Key_Enter: enterMovesOn = true; break;
        default: break;
        }
    }
    if (!command && !enterMovesOn)
        return false;
    // A disabled command leaves the key to the control, so Home still works in a line edit before
    // any query. 查询 is exempt.
    if (command && !command->isEnabled() && command != tbQuery)
        return false;
    // Claimed before any shortcut or control can take the key; acted on when it is pressed.
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    if (command) {
        command->trigger();
        return true;
    }
    // Enter: the next control in tab order, as Tab finds it.
    for (QWidget *w = focus->nextInFocusChain(); w && w != focus; w = w->nextInFocusChain()) {
        if (isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy() && w->isVisible()
            && w->isEnabled() && !focus->isAncestorOf(w) && !w->isAncestorOf(focus)) {
            w->setFocus(Qt::TabFocusReason);
            break;
        }
    }
    return true;
}
