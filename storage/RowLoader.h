#pragma once

// Reading a statement's rows into a row store: straight from the SQLite library when the
// connection is SQLite, through the driver's query otherwise.

#include "storage/RecordSet.h"

#include <QHash>
#include <QString>
#include <QVariant>

class TConnection;

void LoadRows(TConnection &cnn, const QString &sql, const QHash<QString, QVariant> &params, bool emptyResult,
              TRowStore &store);
