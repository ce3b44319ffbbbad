#pragma once

#include <QHash>
#include <QString>
#include <QVariant>

class TConnection;

using TParams = QHash<QString, QVariant>;

// One statement of the program's SQL forms with named parameters (":Name", matched without
// regard to case; a placeholder left unbound is an error). Both throw TDbError on failure.
// ExecBound returns the rows the statement affected; ScalarBound the first column of the first
// row, or a null value when there is no row.
int ExecBound(TConnection &cnn, const QString &sql, const TParams &params = {});
QVariant ScalarBound(TConnection &cnn, const QString &sql, const TParams &params = {});

// Inside a transaction: keeps the other workstations from writing the table until the
// transaction ends (they wait), so that a number checked as free is still free when it is
// written. Reading goes on meanwhile. On a file database the write lock covers the whole file.
void LockTableForWrite(TConnection &cnn, const QString &table);
