#pragma once

#include "storage/SqlDialect.h"

#include <QList>
#include <QString>

// The schema of the personnel database is described once (storage/sql/schema.sql, in neutral
// type words); these functions turn that description into each engine's statements.

struct TSchemaColumn
{
    QString name;
    QString type;       // the neutral type word as written ("VARCHAR(50)", "DATETIME", "COUNTER" …)
};

struct TSchemaTable
{
    QString name;
    QList<TSchemaColumn> columns;
};

// The whole description as a script for the engine (statements end with ';' at a line's end).
QString SchemaScript(TEngine engine);

// The CREATE TABLE statement of one described table for the engine (for a table that an older
// database lacks); empty when the table is not described.
QString TableScript(TEngine engine, const QString &table);

// The described tables and their columns, in the order written.
QList<TSchemaTable> SchemaTables();

// The text of a resource compiled into the program (":/sql/…"); empty when it is missing.
QString ReadSqlResource(const QString &path);
