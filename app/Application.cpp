/*
 * Starts the program in one of two ways. IsCommandLineOnly checks the raw arguments to see whether
 * the request is for RunCommandLine or for RunProgram. RunCommandLine creates a database, either a
 * file in a folder or one on a PostgreSQL server named by --server, and prints what happened.
 * RunProgram shows the splash, opens the database, asks for a login and runs the event loop. Both
 * load the resources first and parse through the same TOptions, so they accept the same options.
 * THrmApplication turns an exception that escapes an event handler into a message box instead of
 * ending the run.
 */
#include "app/Application.h"

#include "app/FirstStart.h"
#include "app/FrmFlash.h"
#include "app/FrmMain.h"
#include "storage/ConfigIni.h"
#include "data/DataDm.h"
#include "storage/DataDir.h"
#include "storage/DatabaseCreator.h"
#include "storage/DbError.h"
#include "widgets/QrCYBB.h"
#include "data/Resources.h"
#include "widgets/ShowMsg.h"
#include "security/FrmOperLogin.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QLocale>
#include <QGuiApplication>
#include <QScreen>
#include <QTranslator>

#include <cstdio>

THrmApplication::THrmApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
}

// Every event passes through here. A TDbError or std::exception thrown by a handler is caught and
// shown with ShowMsg, and returning false reports the event as not handled while the loop goes on.
// TDbError is caught first so that its own Message() text is shown. Any other exception type still
// leaves notify.
bool THrmApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const TDbError &e) {
        ShowMsg(e.Message(), 3);
    } catch (const std::exception &e) {
        // what() is decoded with the local 8-bit codec, so messages in the system encoding read
        // correctly.
        ShowMsg(QString::fromLocal8Bit(e.what()), 3);
    }
    return false;
}

// Sets a Chinese default locale and installs Qt's Chinese translations of its own dialogs when
// they are found. It then maps the face names the reports ask for onto CJK families that are
// actually installed.
void SetupLocaleAndFonts(QApplication &app)
{
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    const QString dir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const char *name : {"qtbase_zh_CN", "qt_zh_CN"}) {
        // Each translator is parented to app, so it lives as long as the application. One whose
        // file is missing is deleted at once instead of being installed with nothing loaded.
        auto *translator = new QTranslator(&app);
        if (translator->load(QString::fromLatin1(name), dir))
            app.installTranslator(translator);
        else
            delete translator;
    }
    const QStringList families = QFontDatabase::families();
    // pick returns the first name in its list that is installed, or an empty string when none is.
    // For example, if only the second sans candidate is installed, sans becomes that one.
    auto pick = [&](std::initializer_list<const char *> wanted) {
        for (const char *f : wanted)
            if (families.contains(QString::fromUtf8(f)))
                return QString::fromUtf8(f);
        return QString();
    };
    const QString sans = pick({"Noto Sans CJK SC", "WenQuanYi Micro Hei", "AR PL UMing CN"});
    const QString serif = pick({"Noto Serif CJK SC", "AR PL UMing CN", "Noto Sans CJK SC"});
    const QString kai = pick({"AR PL UKai CN", "Noto Serif CJK SC"});
    // A substitution is made only for a family that was found; otherwise the report face name is
    // left as it is.
    if (!serif.isEmpty())
        QFont::insertSubstitution(QStringLiteral("宋体"), serif);
    if (!kai.isEmpty())
        QFont::insertSubstitution(QStringLiteral("隶书"), kai);
    if (!sans.isEmpty()) {
        QFont::insertSubstitution(QStringLiteral("黑体"), sans);
        // The found sans family at 10 pt becomes the default font of every widget. Without a sans
        // family the application font is not changed.
        QFont font(sans, 10);
        app.setFont(font);
    }
}

namespace {

// The option objects are shared by both run modes, so addOptions, isSet and value all refer to the
// same instances.
struct TOptions
{
    QCommandLineOption create{QStringLiteral("create-database"),
                              QStringLiteral("在目录 DIR 中建立新的数据库 Employees.mdb 后退出（不覆盖已有的数据库）。"),
                              QStringLiteral("DIR")};
    QCommandLineOption demo{QStringLiteral("demo"), QStringLiteral("新建数据库时加入演示数据。")};
    QCommandLineOption server{QStringLiteral("server"),
                              QStringLiteral("使用 PostgreSQL 服务器上的数据库，例如 \"host=127.0.0.1 port=5432 dbname=hrm user=hrm password=…\"。"),
                              QStringLiteral("CONNINFO")};
    QCommandLineOption config{QStringLiteral("config"), QStringLiteral("配置文件（缺省为程序目录中的 Config.ini；安装的程序用用户数据目录中的）。"),
                              QStringLiteral("FILE")};
};

// Sets the name and version that --help and --version print, then parses the arguments. process()
// ends the program by itself on --help, --version or a parse error, so callers only ever see valid
// options.
void parseCommandLine(QCommandLineParser &parser, const TOptions &o, const QCoreApplication &app)
{
    QCoreApplication::setApplicationName(QStringLiteral("hrm"));
    QCoreApplication::setApplicationVersion(QStringLiteral("2.12"));
    parser.setApplicationDescription(QStringLiteral("启衡人力资源管理软件(HRM)"));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOptions({o.create, o.demo, o.server, o.config});
    // With --server the database to create is the server's: --create-database may stand alone.
    QStringList args = app.arguments();
    // Example: "hrm --create-database --server X" becomes "hrm --create-database "" --server X",
    // and a trailing --create-database gets an empty argument appended. The form
    // --create-database=DIR is left untouched. The empty value is what RunCommandLine reads as
    // "create on the server".
    for (qsizetype i = 0; i < args.size(); ++i)
        if (args.at(i) == QLatin1String("--create-database")
            && (i + 1 == args.size() || args.at(i + 1).startsWith(QLatin1String("--"))))
            args.insert(i + 1, QString());
    parser.process(args);
}

} // namespace

// Works on argv directly, before any parser exists. Any one of the listed flags anywhere on the
// line makes the result true, including the "--create-database=" prefix form.
bool IsCommandLineOnly(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray a(argv[i]);
        if (a == "--create-database" || a.startsWith("--create-database=") || a == "--help" || a == "-h"
            || a == "--version" || a == "-v")
            return true;
    }
    return false;
}

int RunCommandLine(QCoreApplication &app)
{
    InitHrmResources();
    QCommandLineParser parser;
    TOptions o;
    parseCommandLine(parser, o, app);
    // Reached only without --create-database, since help and version have already exited inside
    // the parser. The help text goes to stderr and the exit code is 1.
    if (!parser.isSet(o.create)) {
        std::fprintf(stderr, "%s\n", qPrintable(parser.helpText()));
        return 1;
    }
    QString error;
    const QString dir = parser.value(o.create);
    // With --server the value must be empty, which is the placeholder parseCommandLine inserts. A
    // directory given as well is rejected.
    if (parser.isSet(o.server)) {
        if (!dir.isEmpty()) {
            std::fprintf(stderr, "%s\n", qPrintable(QStringLiteral("使用 --server 时 --create-database 后面不要写目录：数据库建在服务器上。")));
            return 1;
        }
        const TConnSpec target = TConnSpec::FromServerString(parser.value(o.server), &error);
        // A parse error in the connection text stops before CreateServerDatabase is tried. Either
        // failure prints its error text and returns 1.
        if (!error.isEmpty() || !CreateServerDatabase(target, parser.isSet(o.demo), &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(QStringLiteral("建立数据库失败：") + error));
            return 1;
        }
        std::printf("%s\n", qPrintable(QStringLiteral("已在服务器上建立数据库 ") + target.Describe()));
        return 0;
    }
    // Without --server a directory is required, and an empty one is refused.
    if (dir.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(QStringLiteral("请在 --create-database 后面写上新数据库所在的目录。")));
        return 1;
    }
    if (!CreateDatabaseFile(dir, parser.isSet(o.demo), &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(QStringLiteral("建立数据库失败：") + error));
        return 1;
    }
    // Success prints the absolute path of the new file, built from the given directory and
    // kDatabaseFileName.
    std::printf("%s\n", qPrintable(QStringLiteral("已建立数据库 ") + QDir(dir).absoluteFilePath(QLatin1String(kDatabaseFileName))));
    return 0;
}

// Order matters here. Resources and fonts are set before the first widget. TFrmMain is built
// before the database is opened, because its constructor creates the ConfigIni that
// OfferFirstDatabase and OpenDatabase dereference. dmData points at the local dm only while this
// function runs.
int RunProgram(THrmApplication &app)
{
    InitHrmResources();
    SetupLocaleAndFonts(app);
    QCommandLineParser parser;
    TOptions o;
    parseCommandLine(parser, o, app);
    const QCommandLineOption &serverOption = o.server;
    const QCommandLineOption &configOption = o.config;

    // Start-up sequence.
    auto *splash = new TfrmFlash;
    // The splash must paint immediately, because the event loop does not run until app.exec().
    splash->ShowNow();
    // No display name: it would follow every window's own title (the main window's names the
    // product already).

    TFrmMain main(parser.value(configOption));
    QrCYBB();   // the generic list report lives from here to the end of the run
    TdmData dm;
    dmData = &dm;
    bool opened = false;
    if (parser.isSet(serverOption)) {
        QString error;
        const TConnSpec target = TConnSpec::FromServerString(parser.value(serverOption), &error);
        opened = error.isEmpty() && dm.Connect(target, &error);
        if (!opened) {
            // The splash stays on top, so it is hidden before a message box appears.
            splash->hide();
            ShowMsg(QStringLiteral("无法连接数据库服务器 %1：\n%2").arg(target.Describe(), error), 3);
        }
    } else {
        const QString dataDir = ProgramDataDir();
        // Only an installed program is offered a new database, and only on the file path;
        // OpenDatabase runs next in either case.
        if (IsInstalledProgram(QCoreApplication::applicationDirPath())) {
            splash->hide();
            OfferFirstDatabase(*ConfigIni, dataDir);
        }
        opened = dm.OpenDatabase(*ConfigIni, dataDir);
    }
    // Hides the splash again for the paths that did not hide it, then destroys it.
    splash->hide();
    delete splash;
    int result = 0;
    // A failed open or a refused login returns 0 without entering the loop. Otherwise the result
    // is the loop's exit code.
    if (opened && RunLogin(false, nullptr, main.LimitActions())) {
        // Without a window manager "maximised" means nothing: fill the screen ourselves.
        if (QScreen *screen = QGuiApplication::primaryScreen())
            main.setGeometry(screen->availableGeometry());
        main.showMaximized();
        main.LoggedIn();
        result = app.exec();
    }
    // dm is destroyed on return, so the global pointer is cleared first and never outlives it.
    dmData = nullptr;
    return result;
}
