/*
 * Builds a private database for each test case and swaps it into the program's global data module
 * and configuration for the life of a TTestDb. For SQLite, a template file is built once per
 * process and kind, then copied. For PostgreSQL, a template database named after a hash of the
 * resources and today's date is built once under an advisory lock, then cloned with CREATE
 * DATABASE … TEMPLATE. The destructor restores the previous globals and drops the cloned database.
 * Raw, Scalar and Exec share one separate named connection, opened on first use.
 */
#include "TestDb.h"

#include "storage/Clock.h"
#include "storage/ConfigIni.h"
#include "data/DataDm.h"
#include "storage/DatabaseCreator.h"
#include "storage/DemoData.h"
#include "app/Application.h"
#include "data/Resources.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QUuid>

namespace {

// Numbers the PostgreSQL databases of this process, so successive cases get distinct names.
int g_counter = 0;

QString contentHash()
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    // Files are sorted before hashing, so QDirIterator's visiting order does not matter. Each path
    // is hashed with its contents, so renaming a resource also changes the result.
    for (const QString &root : {QStringLiteral(":/sql"), QStringLiteral(":/refdata")}) {
        QDirIterator it(root, QDirIterator::Subdirectories);
        QStringList files;
        while (it.hasNext())
            files << it.next();
        files.sort();
        for (const QString &f : std::as_const(files)) {
            QFile file(f);
            if (file.open(QIODevice::ReadOnly)) {
                hash.addData(f.toUtf8());
                hash.addData(file.readAll());
            }
        }
    }
    // Demonstration data depends on the day.
    hash.addData(HrmToday().toString(Qt::ISODate).toUtf8());
    // Twelve hex characters of the SHA-1 go into the template's name. Changed resources, or a
    // different day, therefore lead to a new template instead of an old one.
    return QString::fromLatin1(hash.result().toHex().left(12));
}

// Opens a raw connection; the name is returned for removal.
QSqlDatabase openRaw(const TConnSpec &target, const QString &name)
{
    QSqlDatabase db;
    if (target.engine == TEngine::Sqlite) {
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(target.file);
    } else {
        db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setHostName(target.host);
        db.setPort(target.port);
        db.setDatabaseName(target.database);
        db.setUserName(target.user);
        db.setPassword(target.password);
    }
    // The result of open() is not returned. Callers can see it through isOpen() or lastError().
    db.open();
    return db;
}

} // namespace

TEngine TTestDb::EngineUnderTest()
{
    const QByteArray e = qgetenv("HRM_TEST_ENGINE").toLower();
    // Any value other than the three PostgreSQL spellings, including an unset variable, selects
    // SQLite. toLower makes "PSQL" count too.
    return (e == "psql" || e == "postgres" || e == "postgresql") ? TEngine::Postgres : TEngine::Sqlite;
}

TConnSpec TTestDb::ServerSpec(const QString &database)
{
    TConnSpec target;
    target.engine = TEngine::Postgres;
    target.host = qEnvironmentVariable("HRM_PG_HOST", QStringLiteral("127.0.0.1"));
    // qEnvironmentVariableIntValue gives 0 when the variable is unset or not a number, and 0 falls
    // back to 5432.
    target.port = qEnvironmentVariableIntValue("HRM_PG_PORT") ? qEnvironmentVariableIntValue("HRM_PG_PORT") : 5432;
    target.user = qEnvironmentVariable("HRM_PG_USER", QStringLiteral("postgres"));
    target.password = qEnvironmentVariable("HRM_PG_PASSWORD");
    target.database = database;
    return target;
}

TTestDb::TTestDb(bool demo)
{
    InitHrmResources();
    // The program's fonts and Chinese dialogs, so windows look as they do for the user.
    static bool fontsDone = false;
    // Done once per process, and only when the application object is a QApplication, which
    // SetupLocaleAndFonts receives through qApp.
    if (!fontsDone && qobject_cast<QApplication *>(QCoreApplication::instance())) {
        fontsDone = true;
        SetupLocaleAndFonts(*qApp);
    }
    // Qt keeps connections in one process-wide registry by name, so a UUID makes this name unique.
    // The -admin, -build and -drop connections derive their names from it.
    m_rawName = QStringLiteral("testdb-raw-%1").arg(QUuid::createUuid().toString(QUuid::Id128));
    m_ok = EngineUnderTest() == TEngine::Sqlite ? createSqlite(demo) : createPostgres(demo);
    // The previous globals are saved before being replaced, so the destructor can put them back
    // for whatever runs next.
    m_previousDm = dmData;
    m_previousIni = ConfigIni;
    // ConfigIni is replaced even when building the database failed, so the destructor always
    // deletes an object of its own.
    ConfigIni = new TIniFile(ConfigPath());
    m_dm = std::make_unique<TdmData>();
    dmData = m_dm.get();
    CurrentOperatorCode = QStringLiteral("000");
    CurrentOperatorName.clear();
    CurrentRoleCode.clear();
    if (m_ok) {
        QString error;
        // The data module connects only if the database was built. Either failure leaves its
        // message in m_error and Ok() false.
        m_ok = m_dm->Connect(m_spec, &error);
        if (!m_ok)
            m_error = error;
    }
    if (!m_ok)
        qWarning("test database: %s", qPrintable(m_error));
}

TTestDb::~TTestDb()
{
    // dmData is restored only while it still points to this module, so a value installed by
    // someone else meanwhile is left alone.
    if (dmData == m_dm.get())
        dmData = m_previousDm;
    m_dm.reset();
    delete ConfigIni;
    ConfigIni = m_previousIni;
    if (QSqlDatabase::contains(m_rawName)) {
        // The handle returned by database() is a temporary, so no copy remains when removeDatabase
        // runs.
        QSqlDatabase::database(m_rawName, false).close();
        QSqlDatabase::removeDatabase(m_rawName);
    }
    if (!m_pgDatabase.isEmpty()) {
        const QString name = m_rawName + QStringLiteral("-drop");
        {
            QSqlDatabase admin = openRaw(ServerSpec(QStringLiteral("postgres")), name);
            QSqlQuery q(admin);
            q.exec(QStringLiteral("SET client_min_messages TO warning"));
            // WITH (FORCE) drops the database even while other sessions are still connected to it.
            q.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_pgDatabase));
            admin.close();
        }
        QSqlDatabase::removeDatabase(name);
    }
}

QString TTestDb::ConfigPath() const
{
    return m_dir.filePath(QStringLiteral("Config.ini"));
}

bool TTestDb::createSqlite(bool demo)
{
    // One template per process and kind; each test case gets a copy of it.
    static QTemporaryDir templates;
    const QString tpl = templates.filePath(demo ? QStringLiteral("demo/Employees.mdb") : QStringLiteral("plain/Employees.mdb"));
    if (!QFile::exists(tpl)) {
        QString error;
        if (!CreateDatabaseFile(QFileInfo(tpl).absolutePath(), demo, &error)) {
            m_error = error;
            return false;
        }
    }
    const QString file = m_dir.filePath(QLatin1String(kDatabaseFileName));
    // QFile::copy never overwrites, but m_dir is a fresh temporary directory of this object, so
    // the target does not exist yet.
    if (!QFile::copy(tpl, file)) {
        m_error = QStringLiteral("cannot copy the template database");
        return false;
    }
    // Owner read and write are set explicitly, so the program can write to the copy whatever
    // permissions the template file had.
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    m_spec = TConnSpec::SqliteFile(file);
    return true;
}

bool TTestDb::createPostgres(bool demo)
{
    // Plain and demo templates get different names, hrm_tpl_<hash> and hrm_tpl_<hash>_demo.
    const QString tplName = QStringLiteral("hrm_tpl_%1%2").arg(contentHash(), demo ? QStringLiteral("_demo") : QString());
    const QString adminName = m_rawName + QStringLiteral("-admin");
    bool ok = false;
    {
        QSqlDatabase admin = openRaw(ServerSpec(QStringLiteral("postgres")), adminName);
        if (!admin.isOpen()) {
            m_error = admin.lastError().text();
        } else {
            QSqlQuery q(admin);
            q.exec(QStringLiteral("SET client_min_messages TO warning"));
            // One process builds the template; the others wait for it.
            q.exec(QStringLiteral("SELECT pg_advisory_lock(4711)"));
            // The check runs while the lock is held, so a process that waited finds the template
            // another process completed and skips building.
            q.exec(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = '%1'").arg(tplName));
            bool have = q.next();
            if (!have) {
                // The template is built under a second name and renamed only when complete, so a
                // broken build never sits under the template name. A leftover from such a build is
                // dropped first.
                const QString building = tplName + QStringLiteral("_b");
                q.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(building));
                if (!q.exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8'").arg(building))) {
                    m_error = q.lastError().text();
                } else {
                    const QString buildName = m_rawName + QStringLiteral("-build");
                    {
                        QSqlDatabase db = openRaw(ServerSpec(building), buildName);
                        QString error;
                        have = db.isOpen() && CreateDatabaseObjects(db, &error)
                            && (!demo || AddDemoData(db, HrmToday(), &error));
                        if (!have)
                            m_error = error.isEmpty() ? db.lastError().text() : error;
                        // The build connection is closed and removed before the rename, because
                        // PostgreSQL refuses to rename a database that has sessions.
                        db.close();
                    }
                    QSqlDatabase::removeDatabase(buildName);
                    if (have && !q.exec(QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(building, tplName))) {
                        m_error = q.lastError().text();
                        have = false;
                    }
                }
            }
            if (have) {
                // The process id and the counter keep names apart across parallel processes and
                // across cases in one process, e.g. hrm_t_1234_3.
                m_pgDatabase = QStringLiteral("hrm_t_%1_%2").arg(QCoreApplication::applicationPid()).arg(++g_counter);
                q.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_pgDatabase));
                ok = q.exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(m_pgDatabase, tplName));
                if (!ok) {
                    m_error = q.lastError().text();
                    m_pgDatabase.clear();
                }
            }
            // The lock is released on every path that took it, even after a failed build, so other
            // processes are not left waiting.
            q.exec(QStringLiteral("SELECT pg_advisory_unlock(4711)"));
            admin.close();
        }
    }
    QSqlDatabase::removeDatabase(adminName);
    if (ok)
        m_spec = ServerSpec(m_pgDatabase);
    return ok;
}

QSqlDatabase TTestDb::Raw()
{
    // The raw connection is opened on first use and then found again by its name.
    if (QSqlDatabase::contains(m_rawName))
        return QSqlDatabase::database(m_rawName);
    return openRaw(m_spec, m_rawName);
}

QVariant TTestDb::Scalar(const QString &sql)
{
    QSqlQuery q(Raw());
    // A query that returns no row is reported like an error and gives an invalid QVariant.
    if (!q.exec(sql) || !q.next()) {
        qWarning("Scalar failed: %s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
        return {};
    }
    return q.value(0);
}

bool TTestDb::Exec(const QString &sql)
{
    QSqlQuery q(Raw());
    if (!q.exec(sql)) {
        qWarning("Exec failed: %s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
        return false;
    }
    return true;
}
