#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class TCriteria;
class TDateCheckEdit;

// The shape every query dialog shares: caption "查询对话框", a large bold heading, a panel of
// captioned criteria, 确定 and 取消; Enter moves on and never presses a button. BuildQuery()
// shows it and hands back the select statement (empty text on cancel).
class TDlgCxBase : public QDialog
{
    Q_OBJECT
public:
    TDlgCxBase(const QString &heading, QWidget *parent = nullptr);

    // Shows the dialog; text receives the statement on OK, empty text otherwise.
    bool BuildQuery(QString &text);
    // The statement the criteria make now.
    virtual QString Statement() const = 0;

    QLabel *lblHeading = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnCancel = nullptr;

protected:
    // Adds a captioned input at the next place of the two-column panel.
    QLineEdit *addEdit(const char *name, const QString &caption);
    QComboBox *addCombo(const char *name, const QString &caption, const QString &listSql);
    TDateCheckEdit *addDate(const char *name, const QString &caption, const QString &format = QStringLiteral("yyyy-MM-dd"));
    QCheckBox *addCheck(const char *name, const QString &caption);
    void addWidget(QWidget *input, const QString &caption);

    // A date between '#' signs, as the statements write it.
    static QString hashDate(const QDate &date, const QString &format = QStringLiteral("yyyy-MM-dd"));
    // "(column = #yyyy-mm-dd#)" when the picker is checked, else nothing.
    static QString dayCondition(const TDateCheckEdit *picker, const QString &column);
    // "select * from <table> where … " (no where without conditions), ready for an ordering.
    static QString selectWhere(const QString &table, const TCriteria &criteria);
    // The list of the person combos.
    static QString employeeNames() { return QStringLiteral("select f_name from employee"); }

    void showEvent(QShowEvent *event) override;

private:
    QGridLayout *m_grid = nullptr;
    int m_count = 0;
};
