// The folders include only downwards: storage at the bottom, then rules and widgets, then the
// data module, then the windows. A wrong include (a widget in storage, a window in rules) fails
// here with the file and the line.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

// Two checks over the source tree: the direction of includes between top folders, and no GUI
// headers in the lowest layers.
class TstLayers : public QObject
{
    Q_OBJECT
private slots:
    void foldersIncludeOnlyDownwards();
    void storageHasNoWidgetHeader();
};

namespace {

// The root comes from HRM_SOURCE_DIR; when that is unset it falls back to "..", taken relative to
// the working directory the test runs in.
QString sourceDir()
{
    return qEnvironmentVariable("HRM_SOURCE_DIR", QStringLiteral(".."));
}

// Keys are the folders scanned and values the top folders each may include; a folder missing from
// the keys is neither scanned nor checked as a target. The four window folders share one set, so
// they may use masterdata but not security or tools.
QHash<QString, QSet<QString>> allowed()
{
    const QSet<QString> windows{"storage", "rules", "widgets", "data", "masterdata"};
    return {
        {"storage", {}},
        {"rules", {"storage"}},
        {"widgets", {"storage"}},
        {"data", {"storage", "rules", "widgets"}},
        {"security", {"storage", "rules", "widgets", "data"}},
        {"masterdata", {"storage", "rules", "widgets", "data"}},
        {"tools", {"storage", "rules", "widgets", "data"}},
        {"personnel", windows},
        {"contracts", windows},
        {"payroll", windows},
        {"statistics", windows},
        {"app", {"storage", "rules", "widgets", "data", "security", "masterdata", "personnel",
                 "contracts", "payroll", "statistics", "tools"}},
    };
}

template <typename F>
void forEachInclude(const QString &folder, F f)
{
    const QDir top(sourceDir());
    // Only files directly in the folder are listed, as no Subdirectories flag is passed.
    QDirIterator it(top.filePath(folder), {"*.h", "*.cpp"}, QDir::Files);
    // Anchored at the line start after blanks: a line such as  # include "storage/Money.h"
    // captures storage/Money.h, while a commented-out // #include does not match.
    static const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s*[<\"]([^>\"]+)[>\"]"));
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        // QVERIFY returns from this function on failure, so an unreadable file ends the scan of
        // its folder.
        QVERIFY(file.open(QIODevice::ReadOnly));
        int line = 0;
        while (!file.atEnd()) {
            ++line;
            const auto m = include.match(QString::fromUtf8(file.readLine()));
            if (m.hasMatch())
                f(top.relativeFilePath(path), line, m.captured(1));
        }
    }
}

} // namespace

void TstLayers::foldersIncludeOnlyDownwards()
{
    const auto rules = allowed();
    QStringList wrong;
    for (auto it = rules.constBegin(); it != rules.constEnd(); ++it) {
        const QString folder = it.key();
        forEachInclude(folder, [&](const QString &file, int line, const QString &header) {
            // Headers without a slash, like <QFile> or a sibling "Money.h", name no folder and are
            // skipped.
            const qsizetype slash = header.indexOf(QLatin1Char('/'));
            if (slash < 0)
                return;
            const QString target = header.left(slash);
            // Paths into the same folder and prefixes outside the map, such as QtCore/QString, are
            // not crossings between layers.
            if (target == folder || !rules.contains(target))
                return;
            // For example, rules/X.cpp including "widgets/Y.h" breaks the rule, since rules may
            // only reach storage, and is collected as "rules/X.cpp:7 includes widgets/Y.h".
            if (!it.value().contains(target))
                wrong << QStringLiteral("%1:%2 includes %3").arg(file).arg(line).arg(header);
        });
    }
    // Every offending line goes into one failure message, one per line, so a run shows all of them
    // at once.
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
}

void TstLayers::storageHasNoWidgetHeader()
{
    QStringList wrong;
    for (const QString &folder : {QStringLiteral("storage"), QStringLiteral("rules")}) {
        forEachInclude(folder, [&](const QString &file, int line, const QString &header) {
            // The class names match as prefixes, so QFontMetrics or QImageReader count too; rules
            // is checked as well as storage.
            if (header.startsWith(QLatin1String("QtWidgets")) || header.startsWith(QLatin1String("QtGui"))
                || QRegularExpression(QStringLiteral("^Q(Widget|Dialog|MessageBox|Abstract\\w*View|TableView|"
                                                     "ComboBox|LineEdit|Painter|Printer|Image|Pixmap|Font)"))
                       .match(header).hasMatch())
                wrong << QStringLiteral("%1:%2 includes %3").arg(file).arg(line).arg(header);
        });
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
}

QTEST_GUILESS_MAIN(TstLayers)
#include "tst_layers.moc"
