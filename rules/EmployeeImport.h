#pragma once

#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

class TConnection;

// How a file's cell becomes the value of an employee column.
enum class TEmpFieldKind { Text, Date, Number, Money, Bool, Sex, Department, Code };

// One column of Employee that a staff list may fill.
struct TEmpImportField
{
    QString column;      // e.g. "F_Code"
    QString caption;     // the title the employee list shows, e.g. "员工编号"
    TEmpFieldKind kind = TEmpFieldKind::Text;
    QString codeTable;   // Code: the code table offering its values, e.g. "zw"
};

// Every importable column, in the order of the employee list's first page.
const QList<TEmpImportField> &EmpImportFields();
// The index into EmpImportFields() of a column title of a file (the list's titles, the edit
// form's captions without blanks and colons, or the column name itself); -1 for none.
int EmpImportFieldOf(const QString &title, const QMap<QString, QString> &extraTitles = {});
// The titles the database's stored list layouts give the employee columns (title -> column),
// so that a list exported under titles renamed by the user maps back.
QMap<QString, QString> StoredEmployeeTitles(TConnection &cnn);
// The field of every column of a header row (-1 where none matches; a field is taken once).
QList<int> MapEmpImportColumns(const QVariantList &header, const QMap<QString, QString> &extraTitles = {});

// One data row of the file, checked.
struct TEmpImportRow
{
    int line = 0;              // row number in the file (the header is row 1)
    QVariantList values;       // the value to store for every field of EmpImportFields(), in its order
    QStringList problems;      // empty: the row can be imported
    bool Good() const { return problems.isEmpty(); }
};

struct TEmpImportPlan
{
    QList<TEmpImportRow> rows;
    QStringList newDepartments;                 // named by rows but not in DepartMent
    QMap<QString, QStringList> newCodeValues;   // code table -> values rows use that it lacks
    int GoodRows() const;
};

// Checks the data rows (all rows after the first) under a column mapping (field index per
// file column, -1 to skip): name and code present, code unique in the file and not in the
// database, department known (unless createMissing), dates, numbers, amounts, yes/no values and
// identity numbers readable. Reads the database, writes nothing.
TEmpImportPlan CheckEmployeeImport(TConnection &cnn, const QList<QVariantList> &rows, const QList<int> &mapping,
                                   bool createMissing);

struct TEmpImportResult
{
    int employees = 0;     // rows written
    int departments = 0;   // departments created
    int codeValues = 0;    // code-table values created
    bool cancelled = false;
};

// Writes the plan's good rows into Employee, in one transaction, with an audit row for each;
// with createMissing first the departments (top level) and code-table values they use.
// `progress(done, total)` is asked after each row; false cancels and nothing is written.
// A code that another workstation has taken since the check fails the whole import.
TEmpImportResult ImportEmployees(TConnection &cnn, const TEmpImportPlan &plan, bool createMissing,
                                 const std::function<bool(int, int)> &progress = {});
