// The Debian package built from this build tree (files, dependencies, desktop entry, manual
// page matching the command line), and where an installed program keeps its files: the data
// folder, with a database offered on the first start.
#include "MsgScript.h"

#include "app/FirstStart.h"
#include "storage/ConfigIni.h"
#include "storage/Connection.h"
#include "storage/DataDir.h"
#include "storage/DatabaseCreator.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Result of one child process; code stays -1 when the process did not finish in time or did not
// exit normally, so any check on code then fails.
struct TRun
{
    int code = -1;
    QString out;
    QString err;
};

// Waits up to 300000 ms (five minutes) for the program; on a timeout the returned TRun keeps code
// -1 and empty output. Output is read only after the process ends and is decoded as UTF-8.
TRun run(const QString &program, const QStringList &args, const QString &dir = {})
{
    QProcess p;
    if (!dir.isEmpty())
        p.setWorkingDirectory(dir);
    p.start(program, args);
    TRun r;
    if (!p.waitForFinished(300000))
        return r;
    // A crash reports -1 instead of an exit code, which would be meaningless after an abnormal
    // exit.
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// Returns -1 when the file cannot be opened or the query fails, for example when there is no
// Employee table; otherwise it returns the row count. It uses its own connection name, "check".
int employeesIn(const QString &file)
{
    int n = -1;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("check"));
        db.setDatabaseName(file);
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(QStringLiteral("select count(*) from Employee")) && q.next())
                n = q.value(0).toInt();
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("check"));
    return n;
}

} // namespace

class TestPackage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void packageContents();
    void installedProgramUsesDataFolder_data();
    void installedProgramUsesDataFolder();
    void firstStartOffersDatabase_data();
    void firstStartOffersDatabase();

private:
    // Holds the built package and, under "root", its unpacked files; packageContents fills m_deb
    // and m_root.
    QTemporaryDir m_out;
    QString m_deb;
    QString m_root;   // the package unpacked
};

void TestPackage::initTestCase()
{
    // Test mode points QStandardPaths writable locations at test folders, so AppDataLocation below
    // never touches the user's real data.
    QStandardPaths::setTestModeEnabled(true);
}

void TestPackage::packageContents()
{
    // The test executable lives in <build>/tests.
    const QString build = QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/..")).absolutePath();
    // build is the parent of the test executable's folder, where CPack left its configuration.
    QVERIFY(QFile::exists(build + "/CPackConfig.cmake"));
    QVERIFY2(QFile::exists(build + "/hrm") && QFile::exists(build + "/hrm.1.gz"),
             "build the program and its manual page (targets hrm, hrm_manpage) before the package test");
    // gzip keeps the run short; the package target itself uses the default compression.
    const TRun cpack = run("cpack", {"-G", "DEB", "--config", build + "/CPackConfig.cmake", "-B", m_out.path(),
                                     "-D", "CPACK_DEBIAN_COMPRESSION_TYPE=gzip"});
    QVERIFY2(cpack.code == 0, qPrintable(cpack.out + cpack.err));
    // Exactly one package must match, and its name must carry version 2.12, as in
    // "hrm_2.12_<arch>.deb".
    const QStringList debs = QDir(m_out.path()).entryList({"hrm_*.deb"});
    QCOMPARE(debs.size(), 1);
    m_deb = QDir(m_out.path()).filePath(debs.first());
    QVERIFY(debs.first().startsWith("hrm_2.12_"));

    // Files: the program, its desktop entry, icons, manual page; nothing outside /usr, no
    // libraries, tests or fonts of its own.
    const TRun list = run("dpkg-deb", {"-c", m_deb});
    QCOMPARE(list.code, 0);
    QStringList files;
    for (const QString &line : list.out.split('\n', Qt::SkipEmptyParts)) {
        // Each line of dpkg-deb -c ends with the path; directory entries end in '/' and are
        // skipped, so only files are compared.
        const QString path = line.section(' ', -1);
        if (!path.endsWith('/'))
            files << path;
    }
    QStringList expected = {"./usr/bin/hrm", "./usr/share/applications/hrm.desktop", "./usr/share/man/man1/hrm.1.gz"};
    // %1 fills both places, giving seven paths such as
    // ./usr/share/icons/hicolor/48x48/apps/hrm.png.
    for (int size : {16, 22, 24, 32, 48, 64, 128})
        expected << QStringLiteral("./usr/share/icons/hicolor/%1x%1/apps/hrm.png").arg(size);
    for (const QString &f : expected)
        QVERIFY2(files.contains(f), qPrintable(f + " missing from\n" + files.join('\n')));
    for (const QString &f : files) {
        QVERIFY2(f.startsWith("./usr/"), qPrintable(f));
        // Rejects static and shared libraries, font files and anything named like a test
        // executable.
        QVERIFY2(!f.contains(QRegularExpression("\\.(a|so|ttf|ttc|otf)$")) && !f.contains("tst_"), qPrintable(f));
    }

    // Dependencies: the libraries found by the scan, plus what is loaded at run time.
    const TRun control = run("dpkg-deb", {"-f", m_deb, "Depends", "Recommends", "Architecture"});
    QCOMPARE(control.code, 0);
    for (const char *dep : {"libqt6widgets6", "libzip4", "libxlsxwriter", "libqt6sql6-sqlite", "qt6-translations-l10n",
                            "fonts-noto-cjk", "fonts-arphic-ukai", "fonts-arphic-uming"})
        QVERIFY2(control.out.contains(QLatin1String(dep)), qPrintable(QString::fromLatin1(dep) + " not in\n" + control.out));
    QVERIFY(control.out.contains("Recommends: libqt6sql6-psql"));

    // The desktop entry is valid and names the program in Chinese, in the office category.
    m_root = m_out.filePath("root");
    QCOMPARE(run("dpkg-deb", {"-x", m_deb, m_root}).code, 0);
    const QString desktop = m_root + "/usr/share/applications/hrm.desktop";
    const TRun valid = run("desktop-file-validate", {desktop});
    // Any output counts as failure, so validator warnings fail the test as well as errors.
    QVERIFY2(valid.code == 0 && valid.out.trimmed().isEmpty(), qPrintable(valid.out + valid.err));
    QFile entry(desktop);
    QVERIFY(entry.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(entry.readAll());
    // The surrounding newlines anchor whole lines, so a key such as GenericName= or a longer value
    // cannot match.
    QVERIFY(text.contains("\nName=启衡人力资源管理软件\n"));
    QVERIFY(text.contains("\nCategories=Office;\n"));
    QVERIFY(text.contains("\nIcon=hrm\n"));
    QVERIFY(text.contains("\nExec=hrm\n"));

    // The manual page documents every option the packaged program accepts.
    const TRun help = run(m_root + "/usr/bin/hrm", {"--help"});
    // Exit code 1 is also accepted for --help, and both streams are searched for options.
    QVERIFY2(help.code == 0 || help.code == 1, qPrintable(help.err));
    QStringList options;
    // Captures long option names of lowercase letters and hyphens, e.g. "--create-database" yields
    // "create-database".
    const QRegularExpression optionRe("--([a-z][a-z-]+)");
    for (auto it = optionRe.globalMatch(help.out + help.err); it.hasNext();)
        options << it.next().captured(1);
    options.removeDuplicates();
    QVERIFY(options.contains("create-database") && options.contains("server"));
    const TRun man = run("gzip", {"-dc", m_root + "/usr/share/man/man1/hrm.1.gz"});
    QCOMPARE(man.code, 0);
    QString page = man.out;
    // roff writes hyphens as "\-", so "\-\-server" becomes "--server" before the search.
    page.replace("\\-", "-");
    for (const QString &o : std::as_const(options))
        QVERIFY2(page.contains("--" + o), qPrintable("manual page lacks --" + o));
    QVERIFY(page.startsWith(".TH HRM 1"));
}

void TestPackage::installedProgramUsesDataFolder_data()
{
    QTest::addColumn<QString>("exeDir");
    QTest::addColumn<bool>("installed");
    QTest::newRow("/usr/bin") << "/usr/bin" << true;
    // Installed rows include a trailing slash and a prefix before usr/bin; non-installed rows
    // include a usr folder not followed by bin.
    QTest::newRow("/usr/local/bin") << "/usr/local/bin/" << true;
    QTest::newRow("an unpacked package") << "/tmp/x/usr/bin" << true;
    QTest::newRow("a build tree") << "/home/someone/hrm/build" << false;
    QTest::newRow("a folder named usr elsewhere") << "/opt/usr/binaries" << false;
}

// Installed: Config.ini, the database and photos go to the user's data folder, never under /usr.
void TestPackage::installedProgramUsesDataFolder()
{
    QFETCH(QString, exeDir);
    QFETCH(bool, installed);
    QCOMPARE(IsInstalledProgram(exeDir), installed);
    const QString dir = ProgramDataDir(exeDir);
    if (installed) {
        // An installed program must get the test-mode AppDataLocation, and that folder must exist
        // after the call.
        QCOMPARE(dir, QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
        QVERIFY(!dir.startsWith("/usr"));
        QVERIFY(QDir(dir).exists());
    } else {
        // Outside an installation the data folder is the executable's own folder, compared after
        // cleanPath.
        QCOMPARE(dir, QDir::cleanPath(exeDir));
    }
}

void TestPackage::firstStartOffersDatabase_data()
{
    QTest::addColumn<QString>("situation");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("asked");
    // 0 expects an empty database, and 1 expects at least one employee (checked with > 0).
    QTest::addColumn<int>("employees");   // -1: no database file
    // An empty situation means a fresh folder: no ds key and no database file.
    QTest::newRow("demonstration data") << "" << int(QMessageBox::Yes) << true << 1;
    QTest::newRow("empty database") << "" << int(QMessageBox::No) << true << 0;
    // Cancel creates no file, yet OfferFirstDatabase still returns true.
    QTest::newRow("cancel: choose one") << "" << int(QMessageBox::Cancel) << true << -1;
    // With ds pointing elsewhere, no question is asked and nothing is created in the data folder.
    QTest::newRow("a database folder is configured") << "configured" << int(QMessageBox::Yes) << false << -1;
    // An existing empty database is neither asked about nor filled with demonstration rows.
    QTest::newRow("the database is there") << "present" << int(QMessageBox::Yes) << false << 0;
}

void TestPackage::firstStartOffersDatabase()
{
    QFETCH(QString, situation);
    QFETCH(int, answer);
    QFETCH(bool, asked);
    QFETCH(int, employees);
    QTemporaryDir data;
    // Config.ini and the database live in the temporary folder and go away with it.
    TIniFile config(data.filePath("Config.ini"));
    const QString file = data.filePath(QLatin1String(kDatabaseFileName));
    if (situation == "configured")
        QVERIFY(config.WriteString("config", "ds", "/somewhere/else/"));
    if (situation == "present") {
        QString error;
        QVERIFY2(CreateDatabaseFile(data.path(), false, &error), qPrintable(error));
    }
    // As used below, msgs supplies the chosen button and records the boxes shown, read through
    // Count and Last.
    TMsgScript msgs;
    msgs.Answer(QMessageBox::StandardButton(answer));
    // Every row expects true, whatever the answer.
    QVERIFY(OfferFirstDatabase(config, data.path()));
    QCOMPARE(msgs.Count(), asked ? 1 : 0);
    if (asked) {
        // The question must name the data folder in native separators.
        QVERIFY(msgs.Last().text.contains(QDir::toNativeSeparators(data.path())));
        QCOMPARE(msgs.Last().buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    }
    if (employees < 0) {
        QVERIFY(!QFile::exists(file));
    } else {
        QVERIFY(QFile::exists(file));
        if (employees == 0)
            QCOMPARE(employeesIn(file), 0);
        else
            QVERIFY(employeesIn(file) > 0);
    }
    // ds keeps whatever the row wrote; it stays empty otherwise, so the offer never writes a
    // database folder into Config.ini.
    QVERIFY(config.ReadString("config", "ds") == (situation == "configured" ? "/somewhere/else/" : ""));
}

QTEST_MAIN(TestPackage)
#include "tst_package.moc"
