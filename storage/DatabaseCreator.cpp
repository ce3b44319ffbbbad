/*
 * Builds a new database from scripts and reference files bundled as Qt resources.
 * CreateDatabaseFile and CreateServerDatabase each open a private connection under a unique name.
 * On it they run CreateDatabaseObjects, which in one transaction runs the schema script, the seed
 * script, the three reference tables and, on PostgreSQL, the sequence reset; AddDemoData follows
 * when asked. The connection is removed before either function returns. RunSqlScript cuts the
 * scripts into statements, and the SQLite file is built under a temporary name that is renamed
 * only after success.
 */
#include "storage/DatabaseCreator.h"

#include "storage/Clock.h"
#include "storage/Connection.h"
#include "storage/DemoData.h"
#include "storage/Schema.h"
#include "storage/SqlDialect.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace {

// The engine is told from the Qt driver name, so a connection made with QPSQL takes the PostgreSQL
// paths.
bool isPostgres(const QSqlDatabase &db)
{
    return db.driverName() == QLatin1String("QPSQL");
}

// One reference file: numeric holds one flag per column; flagged cells are written as integers and
// the others as text.
struct TRefTable
{
    const char *resource;
    const char *table;
    QStringList columns;
    QList<bool> numeric;
};

// Loads one tab-separated reference file into its table.
bool loadReferenceTable(QSqlDatabase db, const TRefTable &t, QString *error)
{
    // A resource that is not built into the program counts as success with no rows. error must not
    // be null; CreateDatabaseObjects always supplies one.
    QFile f(QString::fromLatin1(t.resource));
    if (!f.exists())
        return true;
    if (!f.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("无法读取参考数据 ") + f.fileName();
        return false;
    }
    // Each non-empty line is one row. Cells beyond a line's tab-separated fields become empty
    // text, and a flagged cell that is not a number becomes 0, the result of toLongLong.
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const int cols = int(t.columns.size());
    const QString head = QStringLiteral("INSERT INTO %1 (%2) VALUES ")
                             .arg(QString::fromLatin1(t.table), t.columns.join(QStringLiteral(", ")));
    QSqlQuery q(db);
    // PostgreSQL gets literal multi-row inserts with the text cells passed through QuotedStr, 500
    // rows per statement. After a failed batch nothing more is sent, so lastError keeps the error
    // of the failing statement.
    if (isPostgres(db)) {
        // Many rows per statement: one round trip per few hundred rows.
        QStringList rows;
        auto flush = [&]() {
            if (rows.isEmpty())
                return true;
            const bool ok = q.exec(head + rows.join(QStringLiteral(", ")));
            rows.clear();
            return ok;
        };
        for (const QString &line : lines) {
            const QStringList v = line.split(QLatin1Char('\t'));
            QStringList cells;
            for (int c = 0; c < cols; ++c) {
                const QString value = c < v.size() ? v.at(c) : QString();
                cells << (t.numeric.value(c) ? QString::number(value.toLongLong()) : QuotedStr(value));
            }
            rows << QLatin1Char('(') + cells.join(QStringLiteral(", ")) + QLatin1Char(')');
            if (rows.size() >= 500 && !flush())
                break;
        }
        // The last, partial batch is sent only when no earlier batch failed.
        if (!q.lastError().isValid())
            flush();
    } else {
        QStringList marks;
        for (int c = 0; c < cols; ++c)
            marks << QStringLiteral("?");
        // SQLite reuses one prepared statement with one ? per column and binds each row in column
        // order. If prepare fails, no row is tried and its error is reported below.
        if (q.prepare(head + QLatin1Char('(') + marks.join(QStringLiteral(", ")) + QLatin1Char(')'))) {
            for (const QString &line : lines) {
                const QStringList v = line.split(QLatin1Char('\t'));
                for (int c = 0; c < cols; ++c) {
                    const QString value = c < v.size() ? v.at(c) : QString();
                    q.addBindValue(t.numeric.value(c) ? QVariant(value.toLongLong()) : QVariant(value));
                }
                if (!q.exec())
                    break;
            }
        }
    }
    // Both paths end here: any error left on the query fails the table with the driver's text.
    if (q.lastError().isValid()) {
        *error = QStringLiteral("参考数据 %1 载入失败：%2").arg(QString::fromLatin1(t.table), q.lastError().text());
        return false;
    }
    return true;
}

bool loadReferenceData(QSqlDatabase db, QString *error)
{
    // Tables load in this order, and the first one that fails stops the rest; the caller's
    // transaction then rolls back everything loaded so far.
    const TRefTable tables[] = {
        {":/refdata/empcard.tsv", "EmpCard", {QStringLiteral("F_Code"), QStringLiteral("F_County")}, {false, false}},
        {":/refdata/handcard.tsv", "HandCard",
         {QStringLiteral("F_Bcode"), QStringLiteral("F_Ecode"), QStringLiteral("F_Area"), QStringLiteral("F_City"),
          QStringLiteral("F_AreaCode"), QStringLiteral("F_HandCard")},
         {true, true, false, false, false, false}},
        {":/refdata/postcode.tsv", "PostCode",
         {QStringLiteral("F_AreaCode"), QStringLiteral("F_PostCode"), QStringLiteral("F_County"),
          QStringLiteral("F_Province")},
         {false, false, false, false}},
    };
    for (const TRefTable &t : tables) {
        if (!loadReferenceTable(db, t, error))
            return false;
    }
    return true;
}

// PostgreSQL serial columns continue after the rows inserted with explicit keys.
bool resetSequences(QSqlDatabase db, QString *error)
{
    // Finds every table of the current schema whose f_id column takes its default from a sequence,
    // that is, a serial column.
    QSqlQuery list(db);
    if (!list.exec(QStringLiteral("select table_name from information_schema.columns "
                                  "where table_schema = current_schema() and column_name = 'f_id' "
                                  "and column_default like 'nextval%'"))) {
        *error = list.lastError().text();
        return false;
    }
    QStringList tables;
    while (list.next())
        tables << list.value(0).toString();
    for (const QString &t : tables) {
        QSqlQuery q(db);
        // setval with max + 1 and false makes the next nextval return max + 1 itself: rows up to
        // 42 give 43 next, and an empty table starts again at 1.
        if (!q.exec(QStringLiteral("select setval(pg_get_serial_sequence('%1', 'f_id'), "
                                   "coalesce((select max(f_id) from %1), 0) + 1, false)")
                        .arg(t))) {
            *error = q.lastError().text();
            return false;
        }
    }
    return true;
}

} // namespace

bool RunSqlScript(QSqlDatabase db, const QString &script, QString *error)
{
    QString statement;
    const QStringList lines = script.split(QLatin1Char('\n'));
    // Blank and '--' lines are dropped only between statements; inside a statement they stay in
    // the text. A line whose trimmed text ends with ';' closes the statement.
    for (const QString &raw : lines) {
        const QString line = raw.trimmed();
        if (statement.isEmpty() && (line.isEmpty() || line.startsWith(QLatin1String("--"))))
            continue;
        statement += raw + QLatin1Char('\n');
        if (line.endsWith(QLatin1Char(';'))) {
            QSqlQuery q(db);
            // The error message carries the driver's text and up to 300 characters of the failing
            // statement.
            if (!q.exec(statement.trimmed())) {
                *error = q.lastError().text() + QStringLiteral("\n") + statement.left(300);
                return false;
            }
            statement.clear();
        }
    }
    // Text after the last ';' runs as one final statement.
    if (!statement.trimmed().isEmpty()) {
        QSqlQuery q(db);
        if (!q.exec(statement.trimmed())) {
            *error = q.lastError().text();
            return false;
        }
    }
    return true;
}

bool CreateDatabaseObjects(QSqlDatabase db, QString *error)
{
    // A null error pointer is replaced by a local string, so every step below can write to *error.
    QString dummy;
    if (!error)
        error = &dummy;
    const bool pg = isPostgres(db);
    const QString schema = SchemaScript(pg ? TEngine::Postgres : TEngine::Sqlite);
    // Both scripts are read before the transaction starts; an empty result means the resource is
    // absent, and nothing is touched.
    const QString seed = ReadSqlResource(QStringLiteral(":/sql/seed.sql"));
    if (schema.isEmpty() || seed.isEmpty()) {
        *error = QStringLiteral("程序中缺少建库脚本");
        return false;
    }
    if (!db.transaction()) {
        *error = db.lastError().text();
        return false;
    }
    // The steps run in this order, and && stops at the first failure; the function that failed has
    // already written *error.
    const bool ok = RunSqlScript(db, schema, error) && RunSqlScript(db, seed, error)
        && loadReferenceData(db, error) && (!pg || resetSequences(db, error));
    // Only a failing commit still needs its text written here; in either case the transaction is
    // rolled back.
    if (!ok || !db.commit()) {
        if (ok)
            *error = db.lastError().text();
        db.rollback();
        return false;
    }
    return true;
}

bool CreateServerDatabase(const TConnSpec &server, bool demo, QString *error)
{
    QString dummy;
    if (!error)
        error = &dummy;
    // A fresh UUID in the name keeps this connection apart from the program's own connection and
    // from any other creation running at the same time.
    const QString name = QStringLiteral("hrm-create-") + QUuid::createUuid().toString(QUuid::Id128);
    bool ok = false;
    {
        // The enclosing block ends db's lifetime before removeDatabase. Qt warns when a connection
        // is removed while a QSqlDatabase copy still uses it.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        SetServerTarget(db, server);
        if (!db.open()) {
            *error = QStringLiteral("无法连接数据库服务器 %1：%2").arg(server.Describe(), db.lastError().text());
        } else {
            QSqlQuery q(db);
            // Lowers the server's notice level for this session; its result is not checked.
            q.exec(QStringLiteral("SET client_min_messages TO warning"));
            // PostgreSQL folds unquoted names to lower case, so the program's Employee table is
            // looked up as 'employee'.
            const bool present = q.exec(QStringLiteral("select count(*) from information_schema.tables "
                                                       "where table_schema = current_schema() and table_name = 'employee'"))
                && q.next() && q.value(0).toInt() > 0;
            // Demo data are added by AddDemoData after CreateDatabaseObjects has committed, on the
            // same connection and in AddDemoData's own transaction.
            if (present)
                *error = QStringLiteral("服务器数据库 %1 中已经有本系统的数据表，不会覆盖").arg(server.Describe());
            else
                ok = CreateDatabaseObjects(db, error) && (!demo || AddDemoData(db, HrmToday(), error));
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

bool CreateDatabaseFile(const QString &dir, bool demo, QString *error)
{
    QString dummy;
    if (!error)
        error = &dummy;
    const QDir target(dir);
    // A missing folder is created together with its parents.
    if (!target.exists() && !QDir().mkpath(dir)) {
        *error = QStringLiteral("目录 %1 无法创建").arg(dir);
        return false;
    }
    const QString finalPath = target.absoluteFilePath(QLatin1String(kDatabaseFileName));
    if (QFileInfo::exists(finalPath)) {
        *error = QStringLiteral("数据库 %1 已经存在，不会覆盖").arg(finalPath);
        return false;
    }
    // The work file has a hidden, unique name in the same folder. The final rename therefore stays
    // within one file system, and an interrupted run leaves no partial Employees.mdb.
    const QString tempPath = target.absoluteFilePath(QStringLiteral(".Employees-%1.tmp")
                                                         .arg(QUuid::createUuid().toString(QUuid::Id128)));
    const QString name = QStringLiteral("hrm-create-") + QUuid::createUuid().toString(QUuid::Id128);
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(tempPath);
        if (!db.open()) {
            *error = db.lastError().text();
        } else {
            ok = CreateDatabaseObjects(db, error) && (!demo || AddDemoData(db, HrmToday(), error));
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    // The rename comes after the connection is removed, when SQLite has closed the file.
    // QFile::rename does not overwrite, so a file that appeared under the final name in the
    // meantime makes it fail.
    if (ok && !QFile::rename(tempPath, finalPath)) {
        *error = QStringLiteral("数据库 %1 无法写入").arg(finalPath);
        ok = false;
    }
    // Any failure, including a failed rename, deletes the work file.
    if (!ok)
        QFile::remove(tempPath);
    return ok;
}
