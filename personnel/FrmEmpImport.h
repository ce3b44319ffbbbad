#pragma once

#include "rules/EmployeeImport.h"
#include "storage/TableFile.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// Reads a staff list (.xlsx or .csv), lets the user match its columns to the employee fields,
// shows the first rows with their problems, and imports the good rows.
class TFrmEmpImport : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmEmpImport(QWidget *parent = nullptr);

    // Reads a file (the browse button asks for one); false when it could not be read (told).
    bool LoadFile(const QString &path);
    // Checks the rows under the current column choices and fills the preview.
    void CheckRows();
    // Imports the good rows with a progress bar that can cancel; the number of employees written.
    int ImportRows();

    const TEmpImportPlan &Plan() const { return m_plan; }

    QLineEdit *edtFile = nullptr;
    QPushButton *btnBrowse = nullptr;
    QTableWidget *grdColumns = nullptr;   // file column -> employee field (a combo per row)
    QCheckBox *cbCreateMissing = nullptr;
    QTableWidget *grdPreview = nullptr;
    QLabel *lblSummary = nullptr;
    QPushButton *btnImport = nullptr;
    QPushButton *btnClose = nullptr;

    // Rows the preview shows.
    static constexpr int kPreviewRows = 200;

private:
    void btnBrowseClick();
    QList<int> mapping() const;

    TTableFile m_file;
    TEmpImportPlan m_plan;
    int m_imported = 0;
};

// Opens the import window modally; true when employees were imported.
bool ShowEmpImport(QWidget *parent);
