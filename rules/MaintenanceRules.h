#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class TConnection;

// The tables the cleanup empties, in the order it empties them.
const QStringList &CleanupTables();

// Empties the personnel tables in one transaction (all or nothing). The code tables, pay items,
// company data, operators, roles, the permission catalogue, the grid layouts, the lookup
// directories and the audit trail stay; the trail records one row per emptied table. Returns
// the rows deleted. Throws TDbError.
int ClearDatabase(TConnection &cnn);

// The name of the backup file in the backup directory on the engine in use.
QString BackupFileName(const TConnection &cnn);

enum class TBackupOutcome { Done, ToolMissing, Failed };

// Copies the database into target while the program (and other programs) may go on using it:
// SQLite through its online backup into a temporary file beside the target, PostgreSQL with
// pg_dump. The temporary file takes the target's name only when it is complete, so an earlier
// backup is replaced whole or not at all. The reason of a failure goes to *error.
TBackupOutcome BackupDatabase(TConnection &cnn, const QString &target, QString *error = nullptr);

// Compacts the database (VACUUM; on PostgreSQL VACUUM ANALYZE). Throws TDbError.
void CompactDatabase(TConnection &cnn);

// Test seams of the SQLite backup: the SQLite file system layer the temporary copy is written
// through (empty: the default one), and a call after each step of the copy.
void SetBackupVfs(const QByteArray &vfsName);
void SetBackupStepHook(std::function<void()> hook);
