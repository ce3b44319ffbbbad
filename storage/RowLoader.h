#pragma once

// Reading a statement's rows into a row store: straight from the SQLite library when the
// connection is SQLite; on PostgreSQL the driver runs the statement and the rows are read from
// the server's client library; through the driver's query otherwise.

#include "storage/RecordSet.h"

#include <QHash>
#include <QString>
#include <QVariant>

class TConnection;

void LoadRows(TConnection &cnn, const QString &sql, const QHash<QString, QVariant> &params, bool emptyResult,
              TRowStore &store);

// The same rows read value by value through the driver's query alone, whatever the engine:
// what the direct readers must agree with.
void LoadRowsThroughDriver(TConnection &cnn, const QString &sql, const QHash<QString, QVariant> &params,
                           TRowStore &store);
