/*
 * Imports a list of employees from a .xlsx or .csv file into the database. LoadFile reads the
 * file, treats its first row as the header, and builds a mapping grid with one combo per file
 * column, preset by MapEmpImportColumns against the stored titles. Each change of file, mapping or
 * the create-missing box reruns CheckRows, which gets a plan from CheckEmployeeImport, fills the
 * preview and enables Import only when some row is good. ImportRows hands that plan to
 * ImportEmployees with a progress callback. m_imported totals the employees written while the
 * dialog is open and decides how Close ends it.
 */
#include "personnel/FrmEmpImport.h"

#include "data/DataDm.h"
#include "storage/DbError.h"
#include "widgets/Caption.h"
#include "widgets/Desktop.h"
#include "widgets/ShowMsg.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QSplitter>
#include <QStandardPaths>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Background for every preview cell of a row with problems.
const QColor kBadRow(255, 215, 215);

// Dates show as ISO text and bools as 是/否. Doubles keep up to 15 significant digits, so a phone
// number read as 13800138000 shows in full rather than in exponent form.
QString cellDisplay(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    case QMetaType::Double:
        return QString::number(v.toDouble(), 'g', 15);
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("是") : QStringLiteral("否");
    default:
        return v.toString();
    }
}

} // namespace

TFrmEmpImport::TFrmEmpImport(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmEmpImport"));
    setWindowTitle(QStringLiteral("导入员工名单"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/16/employees.png")));

    auto *fileLabel = new QLabel(QStringLiteral("文件："), this);
    edtFile = new QLineEdit(this);
    edtFile->setObjectName(QStringLiteral("edtFile"));
    edtFile->setReadOnly(true);
    SetCaption(fileLabel, edtFile);
    btnBrowse = new QPushButton(QIcon(QStringLiteral(":/icons/16/find.png")), QStringLiteral("选择文件…"), this);
    btnBrowse->setObjectName(QStringLiteral("btnBrowse"));
    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(fileLabel);
    fileRow->addWidget(edtFile, 1);
    fileRow->addWidget(btnBrowse);

    auto *columnsBox = new QGroupBox(QStringLiteral("列的对应"), this);
    grdColumns = new QTableWidget(0, 2, columnsBox);
    grdColumns->setObjectName(QStringLiteral("grdColumns"));
    grdColumns->setHorizontalHeaderLabels({QStringLiteral("文件中的列"), QStringLiteral("员工项目")});
    grdColumns->setAccessibleName(QStringLiteral("列的对应"));
    grdColumns->verticalHeader()->hide();
    grdColumns->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    grdColumns->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    grdColumns->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdColumns->setMinimumWidth(300);
    auto *columnsLayout = new QVBoxLayout(columnsBox);
    columnsLayout->addWidget(grdColumns);

    auto *previewBox = new QGroupBox(QStringLiteral("预览（有问题的行标为红色，不会导入）"), this);
    grdPreview = new QTableWidget(previewBox);
    grdPreview->setObjectName(QStringLiteral("grdPreview"));
    grdPreview->setAccessibleName(QStringLiteral("预览"));
    grdPreview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdPreview->verticalHeader()->hide();
    grdPreview->setWordWrap(false);
    auto *previewLayout = new QVBoxLayout(previewBox);
    previewLayout->addWidget(grdPreview);

    auto *split = new QSplitter(Qt::Horizontal, this);
    split->addWidget(columnsBox);
    split->addWidget(previewBox);
    split->setStretchFactor(0, 0);
    split->setStretchFactor(1, 1);
    split->setChildrenCollapsible(false);

    cbCreateMissing = new QCheckBox(QStringLiteral("建立文件中出现而尚不存在的部门和代码"), this);
    cbCreateMissing->setObjectName(QStringLiteral("cbCreateMissing"));
    lblSummary = new QLabel(QStringLiteral("请选择要导入的文件（.xlsx 或 .csv）。"), this);
    lblSummary->setObjectName(QStringLiteral("lblSummary"));
    lblSummary->setWordWrap(true);

    btnImport = new QPushButton(QIcon(QStringLiteral(":/icons/16/save.png")), QStringLiteral("导入"), this);
    btnImport->setObjectName(QStringLiteral("btnImport"));
    btnImport->setEnabled(false);
    btnClose = new QPushButton(QIcon(QStringLiteral(":/icons/16/close.png")), QStringLiteral("关闭"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    // With auto-default off, pressing Enter does not press whichever of these buttons last had
    // focus.
    for (QPushButton *b : {btnBrowse, btnImport, btnClose})
        b->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cbCreateMissing);
    buttons->addStretch();
    buttons->addWidget(btnImport);
    buttons->addWidget(btnClose);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fileRow);
    layout->addWidget(split, 1);
    layout->addWidget(lblSummary);
    layout->addLayout(buttons);
    resize(1000, 620);

    connect(btnBrowse, &QPushButton::clicked, this, [this] { btnBrowseClick(); });
    // The plan depends on whether missing departments and code values will be created, so toggling
    // the box rechecks every row.
    connect(cbCreateMissing, &QCheckBox::toggled, this, [this] { CheckRows(); });
    connect(btnImport, &QPushButton::clicked, this, [this] { ImportRows(); });
    // Closing accepts the dialog once at least one employee was imported here; ShowEmpImport
    // passes that on to its caller.
    connect(btnClose, &QPushButton::clicked, this, [this] { done(m_imported > 0 ? Accepted : Rejected); });
    setTabOrder(btnBrowse, grdColumns);
    setTabOrder(grdColumns, grdPreview);
    setTabOrder(grdPreview, cbCreateMissing);
    setTabOrder(cbCreateMissing, btnImport);
    setTabOrder(btnImport, btnClose);
}

void TFrmEmpImport::btnBrowseClick()
{
    // Opens in the folder of the file chosen last, else in Documents, and falls back to the home
    // folder when that is empty or does not exist.
    QString dir = edtFile->text().isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                                            : QFileInfo(edtFile->text()).absolutePath();
    if (dir.isEmpty() || !QDir(dir).exists())
        dir = QDir::homePath();
    const QString path = Desktop().GetOpenFileName(this, QStringLiteral("选择员工名单"), dir,
                                                   QStringLiteral("员工名单 (*.xlsx *.csv);;所有文件 (*)"));
    if (!path.isEmpty())
        LoadFile(path);
}

// When reading the file or the stored titles throws, the message is shown, the loaded rows are
// dropped and false is returned; the file box keeps its previous text.
bool TFrmEmpImport::LoadFile(const QString &path)
{
    QMap<QString, QString> titles;
    try {
        m_file = ReadTableFile(path);
        titles = StoredEmployeeTitles(dmData->adoCnn);
    } catch (const TDbError &e) {
        m_file = {};
        ShowMsg(e.Message(), 3);
        return false;
    }
    edtFile->setText(QDir::toNativeSeparators(path));
    // An empty file gives an empty header, so the mapping grid gets no rows and CheckRows keeps
    // Import disabled.
    const QVariantList header = m_file.rows.isEmpty() ? QVariantList() : m_file.rows.constFirst();
    const QList<int> guessed = MapEmpImportColumns(header, titles);
    const QList<TEmpImportField> &fields = EmpImportFields();
    // Clearing to zero rows first removes the previous file's rows and their combo widgets.
    grdColumns->setRowCount(0);
    grdColumns->setRowCount(int(header.size()));
    for (int c = 0; c < header.size(); ++c) {
        auto *item = new QTableWidgetItem(cellDisplay(header.at(c)));
        grdColumns->setItem(c, 0, item);
        auto *combo = new QComboBox(grdColumns);
        combo->setAccessibleName(QStringLiteral("“%1”对应的员工项目").arg(item->text()));
        // Item data -1 means the column is not imported; any other value is an index into
        // EmpImportFields. A column without a guess gets -1 through value(c, -1).
        combo->addItem(QStringLiteral("（不导入）"), -1);
        for (int f = 0; f < fields.size(); ++f)
            combo->addItem(fields.at(f).caption, f);
        combo->setCurrentIndex(combo->findData(guessed.value(c, -1)));
        // Connected only after the preset, so setting the guesses does not run CheckRows once per
        // column; it runs once below.
        connect(combo, &QComboBox::currentIndexChanged, this, [this] { CheckRows(); });
        grdColumns->setCellWidget(c, 1, combo);
    }
    grdColumns->resizeRowsToContents();
    CheckRows();
    return true;
}

// One entry per file column in column order, taken from each combo's item data; a row without a
// combo maps to -1.
QList<int> TFrmEmpImport::mapping() const
{
    QList<int> m;
    for (int r = 0; r < grdColumns->rowCount(); ++r) {
        const auto *combo = qobject_cast<QComboBox *>(grdColumns->cellWidget(r, 1));
        m.append(combo ? combo->currentData().toInt() : -1);
    }
    return m;
}

void TFrmEmpImport::CheckRows()
{
    // Without rows there is nothing to check: the plan is emptied and Import disabled, while the
    // preview keeps its old contents.
    if (m_file.rows.isEmpty()) {
        m_plan = {};
        btnImport->setEnabled(false);
        return;
    }
    try {
        m_plan = CheckEmployeeImport(dmData->adoCnn, m_file.rows, mapping(), cbCreateMissing->isChecked());
    } catch (const TDbError &e) {
        m_plan = {};
        ShowMsg(e.Message(), 3);
    }
    const QVariantList header = m_file.rows.constFirst();
    // The preview lists at most kPreviewRows rows of the plan; the summary still counts all of
    // them.
    const int shown = int(qMin<qsizetype>(m_plan.rows.size(), kPreviewRows));
    grdPreview->clear();
    // Two leading columns, the line number and the problems, come before the file's own columns.
    grdPreview->setColumnCount(int(header.size()) + 2);
    QStringList titles{QStringLiteral("行号"), QStringLiteral("问题")};
    for (const QVariant &h : header)
        titles << cellDisplay(h);
    grdPreview->setHorizontalHeaderLabels(titles);
    grdPreview->setRowCount(shown);
    for (int i = 0; i < shown; ++i) {
        const TEmpImportRow &row = m_plan.rows.at(i);
        const QVariantList &cells = m_file.rows.at(row.line - 1);
        QList<QTableWidgetItem *> items;
        items << new QTableWidgetItem(QString::number(row.line));
        items << new QTableWidgetItem(row.problems.join(QStringLiteral("；")));
        items.constLast()->setToolTip(row.problems.join(QLatin1Char('\n')));
        // Rows shorter than the header are padded with empty cells; cells beyond the header's
        // width are not shown.
        for (int c = 0; c < header.size(); ++c)
            items << new QTableWidgetItem(c < cells.size() ? cellDisplay(cells.at(c)) : QString());
        for (int c = 0; c < items.size(); ++c) {
            if (!row.Good())
                items.at(c)->setBackground(kBadRow);
            grdPreview->setItem(i, c, items.at(c));
        }
    }
    grdPreview->resizeColumnsToContents();
    // The problems column is capped at 320 pixels; the tooltip holds the full text with one
    // problem per line.
    grdPreview->setColumnWidth(1, qMin(grdPreview->columnWidth(1), 320));

    const int good = m_plan.GoodRows();
    QString summary = QStringLiteral("共 %1 行，可以导入 %2 行，有问题 %3 行。")
                          .arg(m_plan.rows.size()).arg(good).arg(m_plan.rows.size() - good);
    if (m_plan.rows.size() > shown)
        summary += QStringLiteral("预览只列出前 %1 行。").arg(shown);
    // New departments and code values are only announced when the box is checked, since only then
    // are they created.
    if (cbCreateMissing->isChecked() && !m_plan.newDepartments.isEmpty())
        summary += QStringLiteral("将建立部门：%1。").arg(m_plan.newDepartments.join(QStringLiteral("、")));
    int newValues = 0;
    for (const QStringList &v : m_plan.newCodeValues)
        newValues += int(v.size());
    if (cbCreateMissing->isChecked() && newValues > 0)
        summary += QStringLiteral("将在代码表中加入 %1 个新值。").arg(newValues);
    lblSummary->setText(summary);
    btnImport->setEnabled(good > 0);
}

int TFrmEmpImport::ImportRows()
{
    // The progress range is the number of good rows, the only ones ImportEmployees is expected to
    // write.
    const int total = m_plan.GoodRows();
    if (total == 0)
        return 0;
    QProgressDialog progress(QStringLiteral("正在导入员工……"), QStringLiteral("取消"), 0, total, this);
    progress.setWindowTitle(QStringLiteral("导入员工名单"));
    progress.setWindowModality(Qt::WindowModal);
    // Shown at once and never closed or reset by itself, so it stays up until closed below on
    // every path.
    progress.setMinimumDuration(0);
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    progress.setValue(0);
    TEmpImportResult result;
    try {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        result = ImportEmployees(dmData->adoCnn, m_plan, cbCreateMissing->isChecked(), [&](int done, int) {
            // Updates and processes events at every 50th row and at the last, e.g. with 120 rows
            // at 50, 100 and 120; processing events lets Cancel be clicked, and returning false
            // asks ImportEmployees to stop.
            if (done % 50 == 0 || done == total) {
                progress.setValue(done);
                QApplication::processEvents();
            }
            return !progress.wasCanceled();
        });
        QApplication::restoreOverrideCursor();
    } catch (const TDbError &e) {
        // The wait cursor is restored on both paths; the message states that nothing was written.
        QApplication::restoreOverrideCursor();
        progress.close();
        ShowMsg(QStringLiteral("导入失败，没有写入任何数据：\n%1").arg(e.Message()), 3);
        return 0;
    }
    progress.close();
    // A cancelled import leaves m_imported unchanged, so it does not count towards accepting the
    // dialog.
    if (result.cancelled) {
        ShowMsg(QStringLiteral("导入已取消，没有写入任何数据。"), 0);
        return 0;
    }
    m_imported += result.employees;
    ShowMsg(QStringLiteral("已导入 %1 名员工。").arg(result.employees), 0);
    CheckRows();   // the imported codes are in the database now
    return result.employees;
}

// Runs the dialog modally; true only when it was left with Close after at least one employee was
// imported.
bool ShowEmpImport(QWidget *parent)
{
    TFrmEmpImport form(parent);
    return form.exec() == QDialog::Accepted;
}
