#pragma once

#include <QSqlDatabase>
#include <QString>

// Runs a script of statements, each ending with ';' at the end of a line; '--' lines are
// comments. Stops at the first failing statement.
bool RunSqlScript(QSqlDatabase db, const QString &script, QString *error);

// Creates the tables of the program with the rows a new database must hold and the reference
// directories, on an open, empty database (SQLite or PostgreSQL), in one transaction.
bool CreateDatabaseObjects(QSqlDatabase db, QString *error);

struct TConnSpec;

// Creates the tables, the rows a new database must hold and, with demo, the demonstration data
// in a database on a PostgreSQL server, in one transaction. Refuses when the database already
// holds this program's tables.
bool CreateServerDatabase(const TConnSpec &server, bool demo, QString *error);

// Writes a new database file "Employees.mdb" into dir, refusing to overwrite an existing one;
// with demo, demonstration data is added. The file appears only when complete.
bool CreateDatabaseFile(const QString &dir, bool demo, QString *error);
