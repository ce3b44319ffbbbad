#pragma once

#include "personnel/RecordForm.h"
#include "rules/RecordRules.h"

class QComboBox;
class QGridLayout;
class QLineEdit;
class QTabWidget;

// The forms of the daily personnel records (awards, leave, training, assessments, transfers):
// one row of a record table with a four-digit record number that the form proposes itself.
// A member names its table, builds its fields on the page "基本资料" and declares them in
// fields(); showing, the statements, the save, the numbering and the add/modify protocol are the
// same for all.
class TRecordFormDaily : public TRecordForm
{
    Q_OBJECT
public:
    // Add: the empty form with the department and person given (the list's current employee)
    // and the next free record number. Modify: QryTable holds a clone of the list's record rows
    // and edtCode the record number to show. Returns the saved record number when the form
    // closed after a save in modify mode, else empty text.
    QString EditRecord(TEditMode mode, const QString &department = QString(), const QString &person = QString());

    // Steps 1 to 3 of EditRecord without showing the form.
    void PrepareEdit(TEditMode mode, const QString &department = QString(), const QString &person = QString());

    bool btnAddClick() override;

    QTabWidget *PageControl1 = nullptr;
    QLineEdit *edtCode = nullptr;      // 记录编号, read-only

protected:
    TRecordFormDaily(const QString &caption, const QString &table, QWidget *parent);

    // How the row to update is found in modify mode: by its record number, or as the current
    // row of QryTable.
    enum class TUpdateRow { ByLookup, CurrentRow };
    void setUpdateRow(TUpdateRow how) { m_updateRow = how; }

    // The grid of the page "基本资料".
    QGridLayout *fieldGrid() const { return m_grid; }
    QWidget *firstPage() const { return m_page; }
    // Lays the page, the record number, the navigator and the buttons out; called by the member
    // once its fields are in the grid.
    void finishLayout();

    // The combos EditRecord fills in add mode, and the field that gets the focus after a save.
    virtual QComboBox *departmentCombo() const = 0;
    virtual QComboBox *personCombo() const = 0;
    virtual QWidget *firstField() const;
    // Loads the fields (not the record number) from QryTable's current row, or empties them.
    virtual void showFields(bool load);
    // Writes the record (in one transaction of its own) and gives the number it was saved
    // under; false when the member refused it and told the user why. Throws TDbError when the
    // write failed.
    virtual bool writeRecord(const TRecordSave &record, QString *savedCode);

    // The person list of a department combo's text: the employees of that department.
    void refillPersons(QComboBox *department, QComboBox *person);
    // "select f_name from employee": every employee's name.
    static QString employeeNames() { return QStringLiteral("select f_name from employee"); }

    void ShowRecord(bool load) override;
    void showEvent(QShowEvent *event) override;

private:
    QString nextCode() const;

    QString m_table;
    TRowGuard m_guard;          // the record as shown when the change began
    TUpdateRow m_updateRow = TUpdateRow::CurrentRow;
    QWidget *m_page = nullptr;
    QGridLayout *m_grid = nullptr;
};
