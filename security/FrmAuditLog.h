#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;
class TDateCheckEdit;
class TDBGridEh;
class TRecordSet;

// "操作日志": the audit trail, read only, filtered by operator, table and a range of days;
// printed and exported like every list. Only the system operator and roles holding the
// permission administration (103) may open it.
class TFrmAuditLog : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmAuditLog(QWidget *parent = nullptr);

    // The logged-in operator may read the trail.
    static bool MayOpen();
    // Opens the window modally, or says why it may not be opened.
    static void Execute(QWidget *parent);

    QComboBox *cbbOper = nullptr;
    QComboBox *cbbTable = nullptr;
    TDateCheckEdit *dtpBegDate = nullptr;
    TDateCheckEdit *dtpEndDate = nullptr;
    QPushButton *btnQuery = nullptr;
    QPushButton *btnPrint = nullptr;
    QPushButton *btnExport = nullptr;
    QPushButton *btnClose = nullptr;
    TDBGridEh *DBGridEh1 = nullptr;
    TRecordSet *QryTable = nullptr;
    QLabel *lblCount = nullptr;

public slots:
    void btnQueryClick();
    void btnPrintClick();
    void btnExportClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();
    void fillFilters();
    bool m_shown = false;
};
