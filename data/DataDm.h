#pragma once

#include "storage/Session.h"

#include "storage/Connection.h"
#include "storage/RecordSet.h"
#include "widgets/ListFit.h"

#include <QObject>
#include <QString>

class QComboBox;
class TDBGrid;
class TDBGridEh;
class TIniFile;

// The data module: the one connection of the program, the shared scratch query and the
// helpers through which every window runs its statements.
class TdmData : public QObject
{
    Q_OBJECT
public:
    explicit TdmData(QObject *parent = nullptr);
    ~TdmData() override;

    TConnection adoCnn;
    TRecordSet *QryPub = nullptr;

    // The start-up open: the database named by "ds" in the configuration, retried with the
    // directory the user picks until it opens or the user cancels (false).
    bool OpenDatabase(TIniFile &config, const QString &exeDir);
    // One attempt on a given database; the reason of a failure in *error.
    bool Connect(const TConnSpec &target, QString *error = nullptr);

    // Opens the statement in the query (an empty statement re-opens the previous one).
    // Failure: "数据连接出错，请检查。。。" (error) and false.
    bool OpenSql(const QString &sql, TRecordSet *query);
    // Runs a statement without rows in QryPub, inside whatever transaction is running.
    bool ExecSql(const QString &sql);
    // Deletes one row by its F_ID in a transaction of its own.
    bool DeleteById(const QString &table, const QVariant &id);

    // The next serial after the largest code the statement returns: prefix kept, n digits,
    // all nines wrap to all zeros. Throws TDbError.
    QString NextCode(const QString &sql, int digits);
    // The same, but an empty table gives prefix + today as yymmdd + "-" + the first serial.
    QString NextDatedCode(const QString &sql, const QString &prefix, int digits);

    // First column of the first row; empty text or 0 when there is no row. Throw TDbError.
    QString GetFieldStr(const QString &sql);
    double GetFieldFloat(const QString &sql);
    int GetFieldInt(const QString &sql);

    // The combo box's items become the first column of every row; its edit text stays.
    void FillCombo(const QString &sql, QComboBox *combo);

    // The current role holds the permission.
    bool HasLimit(const QString &code);

    // Stored column layouts of the extended grids (table cfg_grid).
    void LoadGridLayout(TDBGridEh *grid, const QString &key);
    void SaveGridLayout(TDBGridEh *grid, const QString &key);
    // The column chooser: the user ticks the columns to show.
    void ChooseGridColumns(TDBGrid *grid);
    void ChooseGridEhColumns(TDBGridEh *grid);

    // The list report of a grid's visible columns under a heading, in the print preview.
    void PrintGrid(TDBGrid *grid, TRecordSet *query, const QString &heading);
    void PrintGridEh(TDBGridEh *grid, TRecordSet *query, const QString &heading, TListFit fit = TListFit::AsIs);
    // The grid's rows into a spreadsheet workbook named after the list.
    void ExportToExcel(TDBGridEh *grid, const QString &name, bool show);

private:
    QVariant firstValue(const QString &sql);
    QString nextSerial(const QString &largest, const QString &emptyPrefix, int digits);
};

// The data module of the running program.
extern TdmData *dmData;

