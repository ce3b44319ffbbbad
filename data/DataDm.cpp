/*
 * Holds the program's single database connection and the shared query QryPub, with helpers the
 * windows call for SQL, single values, serial numbers, combo lists, role limits and grid dialogs.
 * OpenSql, ExecSql, DeleteById and FillCombo reuse QryPub or the caller's query, so each closes it
 * and sets new SQL before running. OpenSql, ExecSql and DeleteById catch TDbError and show the
 * connection message themselves. The value readers build a fresh query on adoCnn for each call and
 * let TDbError reach the caller. Grid selection, printing and export pass straight to the grid
 * helpers.
 */
#include "data/DataDm.h"

#include "storage/Clock.h"
#include "storage/ConfigIni.h"
#include "storage/DbError.h"
#include "widgets/Desktop.h"
#include "widgets/DBGrid.h"
#include "widgets/GridExport.h"
#include "widgets/ShowMsg.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>

TdmData *dmData = nullptr;

namespace {
const QString kConnectionError = QStringLiteral("数据连接出错，请检查。。。");
}

TdmData::TdmData(QObject *parent)
    : QObject(parent), QryPub(new TRecordSet(&adoCnn, this))
{
}

TdmData::~TdmData()
{
    // The shared query is freed before the connection it runs on is closed.
    delete QryPub;
    QryPub = nullptr;
    adoCnn.Close();
}

bool TdmData::Connect(const TConnSpec &target, QString *error)
{
    // QryPub is closed before the connection switches to another database.
    QryPub->Close();
    adoCnn.SetSpec(target);
    return adoCnn.Open(error);
}

bool TdmData::OpenDatabase(TIniFile &config, const QString &exeDir)
{
    QString base = exeDir;
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    // Repeats until a database opens or the operator cancels the file dialog, which returns false.
    for (;;) {
        QString dir = config.ReadString(QStringLiteral("config"), QStringLiteral("ds")).trimmed();
        // A blank "ds" setting means the directory of the executable.
        if (dir.isEmpty())
            dir = base;
        // The directory and the file name run together: a directory without its trailing
        // separator names another file, which then fails to open.
        QString error;
        if (Connect(TConnSpec::SqliteFile(dir + QLatin1String(kDatabaseFileName)), &error))
            return true;
        ShowMsg(QStringLiteral("无法打开数据库：%1\n请选择数据库文件 Employees.mdb 所在的目录。").arg(error), 2);
        const QString chosen = Desktop().GetOpenFileName(
            nullptr, QStringLiteral("打开数据库（请选择 Employees.mdb 所在目录中的文件）"), base,
            QStringLiteral("数据库文件 (*.mdb);;所有文件 (*)"));
        if (chosen.isEmpty())
            return false;
        // Only the chosen file's directory is kept, with a trailing '/' added, because the loop
        // appends the database file name to it.
        QString chosenDir = QFileInfo(chosen).absolutePath();
        if (!chosenDir.endsWith(QLatin1Char('/')))
            chosenDir += QLatin1Char('/');
        // Written before the retry, so the next start uses the chosen directory even if this open
        // fails again.
        config.WriteString(QStringLiteral("config"), QStringLiteral("ds"), chosenDir);
    }
}

bool TdmData::OpenSql(const QString &sql, TRecordSet *query)
{
    if (!query)
        return false;
    try {
        query->Close();
        // An empty statement reopens the query with its previous SQL, which is how the lists
        // refresh.
        if (!sql.trimmed().isEmpty())
            query->SetSQL(sql);
        query->Open();
        return true;
    } catch (const TDbError &) {
        // The query is left closed after a failure, so callers can test Active().
        query->Close();
        ShowMsg(kConnectionError, 3);
        return false;
    }
}

bool TdmData::ExecSql(const QString &sql)
{
    try {
        QryPub->Close();
        QryPub->SetSQL(sql);
        QryPub->ExecSQL();
        return true;
    } catch (const TDbError &) {
        ShowMsg(kConnectionError, 3);
        return false;
    }
}

bool TdmData::DeleteById(const QString &table, const QVariant &id)
{
    try {
        // Commit is reached only when ExecSQL did not throw.
        TTransaction trans(adoCnn);
        QryPub->Close();
        QryPub->SetSQL(QStringLiteral("Delete From ") + table + QStringLiteral(" Where F_ID = :ID"));
        QryPub->SetParam(QStringLiteral("ID"), id);
        QryPub->ExecSQL();
        trans.Commit();
        return true;
    } catch (const TDbError &) {
        ShowMsg(QStringLiteral("删除失败，请检测数据库连接！"), 3);
        return false;
    }
}

// Null when the statement returns no rows; callers turn that into their own empty value.
QVariant TdmData::firstValue(const QString &sql)
{
    TRecordSet query(&adoCnn);
    query.SetSQL(sql);
    query.Open();
    if (query.IsEmpty())
        return {};
    return query.FieldValue(0);
}

QString TdmData::GetFieldStr(const QString &sql)
{
    const QVariant v = firstValue(sql);
    if (v.isNull())
        return {};
    // A date-time at midnight is shown as a date only, for example "2020-01-05" rather than
    // "2020-01-05 00:00:00".
    if (v.typeId() == QMetaType::QDateTime) {
        const QDateTime dt = v.toDateTime();
        return dt.time() == QTime(0, 0) ? dt.toString(QStringLiteral("yyyy-MM-dd"))
                                        : dt.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    }
    return v.toString();
}

double TdmData::GetFieldFloat(const QString &sql)
{
    const QVariant v = firstValue(sql);
    return v.isNull() ? 0.0 : v.toDouble();
}

int TdmData::GetFieldInt(const QString &sql)
{
    const QVariant v = firstValue(sql);
    // A null or missing value gives 0, and larger numbers are cut down to int.
    return v.isNull() ? 0 : int(v.toLongLong());
}

QString TdmData::nextSerial(const QString &largest, const QString &emptyPrefix, int digits)
{
    QString prefix;
    QString serial;
    // The prefix is everything before the last `digits` characters. For example, "HT0099" with 4
    // digits gives prefix "HT" and serial "0099"; with no largest code the serial starts at
    // "0000".
    if (!largest.isEmpty()) {
        prefix = largest.left(qMax<qsizetype>(0, largest.size() - digits));
        serial = largest.right(digits);
    } else {
        prefix = emptyPrefix;
        serial = QString(digits, QLatin1Char('0'));
    }
    // "1" + serial + 1, first character dropped: n digits with leading zeros, 99…9 wraps.
    bool ok = false;
    const qulonglong value = (QLatin1Char('1') + serial).toULongLong(&ok);
    // A non-numeric serial throws. So does an empty one, which "1" alone would otherwise let
    // through.
    if (!ok || serial.isEmpty())
        throw TDbError(QStringLiteral("“%1”不是有效的编号").arg(largest));
    const QString next = QString::number(value + 1);
    // For example, "10099"+1 is "10100", and dropping its first character gives "0100", so the
    // result is "HT0100". "9999" wraps to "0000".
    return prefix + next.mid(1).right(digits);
}

QString TdmData::NextCode(const QString &sql, int digits)
{
    return nextSerial(GetFieldStr(sql), QString(), digits);
}

QString TdmData::NextDatedCode(const QString &sql, const QString &prefix, int digits)
{
    // The dated prefix, such as prefix+yyMMdd+'-', is used only when the statement returns no
    // code; otherwise the prefix comes from the largest code.
    return nextSerial(GetFieldStr(sql), prefix + HrmToday().toString(QStringLiteral("yyMMdd")) + QLatin1Char('-'),
                      digits);
}

void TdmData::FillCombo(const QString &sql, QComboBox *combo)
{
    QryPub->Close();
    QryPub->SetSQL(sql);
    QryPub->Open();
    // The current text is saved before clear() so an editable combo keeps what was typed.
    const QString text = combo->currentText();
    const bool editable = combo->isEditable();
    combo->clear();
    QStringList items;
    for (int r = 0; r < QryPub->RecordCount(); ++r)
        items << QryPub->Value(r, 0).toString();
    combo->addItems(items);
    // A non-editable combo instead shows its first item, as Qt selects it when items are added to
    // an empty list.
    if (editable)
        combo->setEditText(text);
}

bool TdmData::HasLimit(const QString &code)
{
    // True when the current role has a PartLimit row for the code with an F_ID above 0; a missing
    // row reads as 0.
    return GetFieldInt(QStringLiteral("Select F_ID from PartLimit Where (F_PartCode = ") + QuotedStr(CurrentRoleCode)
                       + QStringLiteral(")And(F_LmtCode = ") + QuotedStr(code) + QStringLiteral(") "))
        > 0;
}

void TdmData::ChooseGridColumns(TDBGrid *grid)
{
    ChooseGridColumnsDialog(grid);
}

void TdmData::ChooseGridEhColumns(TDBGridEh *grid)
{
    ChooseGridColumnsDialog(grid);
}

void TdmData::PrintGrid(TDBGrid *grid, TRecordSet *query, const QString &heading)
{
    PrintGridList(grid, query, heading);
}

void TdmData::PrintGridEh(TDBGridEh *grid, TRecordSet *query, const QString &heading, TListFit fit)
{
    PrintGridList(grid, query, heading, fit);
}

void TdmData::ExportToExcel(TDBGridEh *grid, const QString &name, bool show)
{
    ExportGridToExcel(grid, name, show);
}
