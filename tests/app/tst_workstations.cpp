// Several workstations on one PostgreSQL server: the server database is created from the command
// line (and not twice), and a connection the server drops fails one statement with a clear
// message, loses nothing half-written and comes back on the next statement.
#include "TestDb.h"

#include "data/DataDm.h"
#include "storage/Connection.h"
#include "storage/DbError.h"
#include "storage/Statement.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QUuid>

namespace {

QSqlDatabase admin()
{
    const QString name = QStringLiteral("workstations-admin");
    QSqlDatabase db = QSqlDatabase::contains(name) ? QSqlDatabase::database(name, false)
                                                   : QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
    const TConnSpec s = TTestDb::ServerSpec(QStringLiteral("postgres"));
    db.setHostName(s.host);
    db.setPort(s.port);
    db.setUserName(s.user);
    db.setPassword(s.password);
    db.setDatabaseName(s.database);
    if (!db.isOpen())
        db.open();
    return db;
}

QString conninfo(const TConnSpec &s)
{
    return QStringLiteral("host=%1 port=%2 dbname=%3 user=%4").arg(s.host).arg(s.port).arg(s.database, s.user);
}

} // namespace

class TestWorkstations : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void createServerDatabaseFromTheCommandLine();
    void droppedConnectionComesBack();
};

void TestWorkstations::init()
{
    if (!TTestDb::IsPostgres())
        QSKIP("needs the PostgreSQL server under test");
}

void TestWorkstations::createServerDatabaseFromTheCommandLine()
{
    const QString dbName = QStringLiteral("hrm_ws_%1").arg(QUuid::createUuid().toString(QUuid::Id128).left(12));
    QSqlQuery q(admin());
    QVERIFY2(q.exec(QStringLiteral("CREATE DATABASE %1 ENCODING 'UTF8' TEMPLATE template0").arg(dbName)),
             qPrintable(q.lastError().text()));
    const QString program = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../hrm"));
    const QStringList args{QStringLiteral("--server"), conninfo(TTestDb::ServerSpec(dbName)),
                           QStringLiteral("--create-database"), QStringLiteral("--demo")};
    QProcess first;
    first.start(program, args);
    QVERIFY(first.waitForFinished(120000));
    QCOMPARE(first.exitCode(), 0);
    QVERIFY2(QString::fromUtf8(first.readAllStandardOutput()).contains(QStringLiteral("已在服务器上建立数据库")),
             qPrintable(QString::fromUtf8(first.readAllStandardError())));

    // The workstations open it like any database of the program, demonstration rows included.
    TConnection cnn;
    cnn.SetSpec(TTestDb::ServerSpec(dbName));
    QString error;
    QVERIFY2(cnn.Open(&error), qPrintable(error));
    QVERIFY(ScalarBound(cnn, QStringLiteral("select count(*) from Employee")).toInt() > 0);
    QCOMPARE(ScalarBound(cnn, QStringLiteral("select F_Code from OperList where F_Code = '000'")).toString(),
             QStringLiteral("000"));
    cnn.Close();

    QProcess second;
    second.start(program, args);
    QVERIFY(second.waitForFinished(120000));
    QCOMPARE(second.exitCode(), 1);
    QVERIFY(QString::fromUtf8(second.readAllStandardError()).contains(QStringLiteral("不会覆盖")));

    // A directory after --create-database with --server is a mistake, said so.
    QProcess third;
    third.start(program, {QStringLiteral("--server"), conninfo(TTestDb::ServerSpec(dbName)),
                          QStringLiteral("--create-database"), QDir::tempPath()});
    QVERIFY(third.waitForFinished(60000));
    QCOMPARE(third.exitCode(), 1);
    q.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(dbName));
}

void TestWorkstations::droppedConnectionComesBack()
{
    TTestDb db;
    QVERIFY2(db.Ok(), qPrintable(db.Error()));
    TConnection &cnn = db.Dm().adoCnn;
    const QString insert = QStringLiteral("insert into DepartMent (F_Code, F_Name, F_Parent) values (:c, :n, '000')");

    auto dropConnection = [&] {
        const int pid = ScalarBound(cnn, QStringLiteral("select pg_backend_pid()")).toInt();
        QVERIFY(pid > 0);
        QSqlQuery kill(admin());
        QVERIFY(kill.exec(QStringLiteral("select pg_terminate_backend(%1)").arg(pid)));
        QTest::qWait(200);
    };

    // Between two statements of a window: the next one fails with the message, the one after works.
    dropConnection();
    QString message;
    try {
        ExecBound(cnn, insert, {{QStringLiteral("c"), QStringLiteral("91")}, {QStringLiteral("n"), QStringLiteral("甲")}});
    } catch (const TDbError &e) {
        message = e.Message();
    }
    QCOMPARE(message, TConnection::LostConnectionText());
    QCOMPARE(ExecBound(cnn, insert, {{QStringLiteral("c"), QStringLiteral("92")}, {QStringLiteral("n"), QStringLiteral("乙")}}), 1);

    // In the middle of a transaction: nothing of it remains, and the program goes on.
    message.clear();
    try {
        TTransaction tr(cnn);
        ExecBound(cnn, insert, {{QStringLiteral("c"), QStringLiteral("93")}, {QStringLiteral("n"), QStringLiteral("丙")}});
        dropConnection();
        ExecBound(cnn, insert, {{QStringLiteral("c"), QStringLiteral("94")}, {QStringLiteral("n"), QStringLiteral("丁")}});
        tr.Commit();
    } catch (const TDbError &e) {
        message = e.Message();
    }
    QCOMPARE(message, TConnection::LostConnectionText());
    QVERIFY(!cnn.InTransaction());
    QCOMPARE(db.Scalar("select count(*) from DepartMent where F_Code in ('91', '92', '93', '94')").toInt(), 1);
    QCOMPARE(ScalarBound(cnn, QStringLiteral("select F_Name from DepartMent where F_Code = '92'")).toString(),
             QStringLiteral("乙"));

    // A failing statement on a live connection is an ordinary error, not a lost connection.
    message.clear();
    try {
        TTransaction tr(cnn);
        ExecBound(cnn, QStringLiteral("insert into NoSuchTable values (1)"));
    } catch (const TDbError &e) {
        message = e.Message();
    }
    QVERIFY(!message.isEmpty());
    QVERIFY(message != TConnection::LostConnectionText());
    QVERIFY(cnn.Connected());
}

QTEST_MAIN(TestWorkstations)
#include "tst_workstations.moc"
