/*
 * Turns the schema description, a script compiled in as a Qt resource and read once, into engine
 * statements and a table list. Each function walks the text line by line. translateLine swaps the
 * neutral type words COUNTER, DATETIME, CURRENCY, DOUBLE and BLOB for the engine's own, marked
 * blocks are kept only for PostgreSQL, and SchemaTables reads table and column lines by pattern
 * without translating them.
 */
#include "storage/Schema.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>

static void initSqlResources()
{
    // Q_INIT_RESOURCE runs once, on the first read, through a function-local static initialiser.
    static const bool done = [] {
        Q_INIT_RESOURCE(sql);
        return true;
    }();
    Q_UNUSED(done);
}

QString ReadSqlResource(const QString &path)
{
    initSqlResources();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

namespace {

const QString &description()
{
    // Read once and kept; a missing resource leaves every function working on empty text.
    static const QString text = ReadSqlResource(QStringLiteral(":/sql/schema.sql"));
    return text;
}

QString engineType(TEngine engine, const QString &word)
{
    const bool pg = engine == TEngine::Postgres;
    // COUNTER becomes an auto-numbered primary key on both engines; every other word changes only
    // for PostgreSQL.
    if (word == QLatin1String("COUNTER"))
        return pg ? QStringLiteral("SERIAL PRIMARY KEY") : QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
    if (!pg)
        return word;
    if (word == QLatin1String("DATETIME"))
        return QStringLiteral("TIMESTAMP");
    if (word == QLatin1String("CURRENCY"))
        return QStringLiteral("NUMERIC(19,4)");
    if (word == QLatin1String("DOUBLE"))
        return QStringLiteral("DOUBLE PRECISION");
    if (word == QLatin1String("BLOB"))
        return QStringLiteral("BYTEA");
    return word;
}

QString translateLine(TEngine engine, const QString &line)
{
    static const QRegularExpression words(QStringLiteral("\\b(COUNTER|DATETIME|CURRENCY|DOUBLE|BLOB)\\b"));
    if (line.trimmed().startsWith(QLatin1String("--")))
        return line;
    QString out;
    qsizetype last = 0;
    for (auto it = words.globalMatch(line); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += line.mid(last, m.capturedStart() - last) + engineType(engine, m.captured(1));
        last = m.capturedEnd();
    }
    return out + line.mid(last);
}

} // namespace

QString SchemaScript(TEngine engine)
{
    QStringList out;
    bool pgOnly = false;
    const QStringList lines = description().split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        const QString t = line.trimmed();
        // Lines between "-- postgres only" and "-- end" reach only the PostgreSQL script, copied
        // verbatim, and the markers themselves are dropped; outside a block, "-- end" is an
        // ordinary comment line.
        if (t == QLatin1String("-- postgres only")) {
            pgOnly = true;
            continue;
        }
        if (pgOnly && t == QLatin1String("-- end")) {
            pgOnly = false;
            continue;
        }
        if (pgOnly) {
            if (engine == TEngine::Postgres)
                out << line;
            continue;
        }
        out << translateLine(engine, line);
    }
    return out.join(QLatin1Char('\n'));
}

QString TableScript(TEngine engine, const QString &table)
{
    const QStringList lines = description().split(QLatin1Char('\n'));
    QStringList out;
    for (const QString &line : lines) {
        if (out.isEmpty()) {
            // The CREATE line must match case-insensitively after trimming, so "create table Staff
            // (" is found for Staff; when nothing matches, the result is empty.
            if (line.trimmed().compare(QStringLiteral("CREATE TABLE %1 (").arg(table), Qt::CaseInsensitive) == 0)
                out << line;
            continue;
        }
        out << translateLine(engine, line);
        // Copying stops at the first line that is exactly ");" once trimmed, and the closing
        // semicolon is then chopped so the result is one statement.
        if (line.trimmed() == QLatin1String(");"))
            break;
    }
    QString sql = out.join(QLatin1Char('\n'));
    if (sql.endsWith(QLatin1Char(';')))
        sql.chop(1);
    return sql;
}

QList<TSchemaTable> SchemaTables()
{
    static const QRegularExpression create(QStringLiteral("^CREATE TABLE (\\w+) \\($"));
    // The lazy middle group before ",?$" drops one trailing comma: "Name VARCHAR(50)," gives Name
    // and VARCHAR(50); lines that match no pattern are skipped.
    static const QRegularExpression column(QStringLiteral("^(\\w+)\\s+(.*?),?$"));
    QList<TSchemaTable> tables;
    bool inTable = false;
    const QStringList lines = description().split(QLatin1Char('\n'));
    for (const QString &raw : lines) {
        const QString line = raw.trimmed();
        if (!inTable) {
            const QRegularExpressionMatch m = create.match(line);
            if (m.hasMatch()) {
                tables.append({m.captured(1), {}});
                inTable = true;
            }
            continue;
        }
        if (line.startsWith(QLatin1String(");"))) {
            inTable = false;
            continue;
        }
        const QRegularExpressionMatch m = column.match(line);
        if (m.hasMatch())
            tables.last().columns.append({m.captured(1), m.captured(2)});
    }
    return tables;
}
