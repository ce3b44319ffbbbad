// The configuration file: sections without regard to case, every value on disk at once.
#include "storage/ConfigIni.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestConfigIni : public QObject
{
    Q_OBJECT
private slots:
    void sectionsIgnoreCase();
    void writtenAtOnceAndKeepsTheRest();
    void missingFileReadsDefaults();
};

void TestConfigIni::sectionsIgnoreCase()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Config.ini"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The section is stored in lower case with CRLF line ends. The read below uses a different
    // case for both section and key.
    f.write("[config]\r\nds=/data/hrm/\r\n[Other]\r\nx=1\r\n");
    f.close();
    TIniFile ini(path);
    QCOMPARE(ini.ReadString(QStringLiteral("Config"), QStringLiteral("DS")), QStringLiteral("/data/hrm/"));
    // Writing under a differently cased name must land in the existing section; the count below
    // confirms this on disk.
    QVERIFY(ini.WriteString(QStringLiteral("Config"), QStringLiteral("CurOperCode"), QStringLiteral("001")));
    QCOMPARE(ini.ReadString(QStringLiteral("config"), QStringLiteral("curopercode")), QStringLiteral("001"));
    // One section, not two.
    f.open(QIODevice::ReadOnly);
    const QString text = QString::fromUtf8(f.readAll());
    QCOMPARE(text.count(QStringLiteral("[config]"), Qt::CaseInsensitive), 1);
}

void TestConfigIni::writtenAtOnceAndKeepsTheRest()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Config.ini"));
    {
        TIniFile ini(path);
        QVERIFY(ini.WriteString(QStringLiteral("config"), QStringLiteral("ds"), QStringLiteral("/a/目录/")));
        QVERIFY(ini.WriteString(QStringLiteral("Other"), QStringLiteral("k"), QStringLiteral("v")));
        // Another reader sees the value without the first object going away.
        QCOMPARE(TIniFile(path).ReadString(QStringLiteral("config"), QStringLiteral("ds")), QStringLiteral("/a/目录/"));
        // The upper-case section name replaces the same key rather than adding a section.
        QVERIFY(ini.WriteString(QStringLiteral("CONFIG"), QStringLiteral("ds"), QStringLiteral("/b/")));
    }
    TIniFile again(path);
    QCOMPARE(again.ReadString(QStringLiteral("config"), QStringLiteral("ds")), QStringLiteral("/b/"));
    QCOMPARE(again.ReadString(QStringLiteral("other"), QStringLiteral("K")), QStringLiteral("v"));
    // The third argument is returned for a key that is absent from the file.
    QCOMPARE(again.ReadString(QStringLiteral("other"), QStringLiteral("missing"), QStringLiteral("d")), QStringLiteral("d"));
}

void TestConfigIni::missingFileReadsDefaults()
{
    // The directory does not exist, so the read yields an empty string and the write reports
    // failure.
    TIniFile ini(QStringLiteral("/nonexistent/dir/Config.ini"));
    QCOMPARE(ini.ReadString(QStringLiteral("config"), QStringLiteral("ds")), QString());
    QVERIFY(!ini.WriteString(QStringLiteral("config"), QStringLiteral("ds"), QStringLiteral("x")));
}

// Only a core application object is needed, with no fonts or widgets.
QTEST_GUILESS_MAIN(TestConfigIni)
#include "tst_configini.moc"
