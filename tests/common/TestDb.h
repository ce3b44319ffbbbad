#pragma once

#include "storage/Connection.h"

#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>
#include <memory>

class TdmData;
class TIniFile;

// A fresh database for one test case on the engine under test (HRM_TEST_ENGINE: sqlite, the
// default, or psql with HRM_PG_HOST/HRM_PG_PORT/HRM_PG_USER), holding the tables and the rows
// of a new database (with demonstration data on request). It installs a data module connected
// to it as the program's dmData, and a configuration file of its own as ConfigIni. Everything
// is dropped again when the object goes.
class TTestDb
{
public:
    explicit TTestDb(bool demo = false);
    ~TTestDb();

    bool Ok() const { return m_ok; }
    QString Error() const { return m_error; }
    static TEngine EngineUnderTest();
    static bool IsPostgres() { return EngineUnderTest() == TEngine::Postgres; }

    TdmData &Dm() { return *m_dm; }
    const TConnSpec &Target() const { return m_spec; }
    QString Dir() const { return m_dir.path(); }      // a scratch directory (the SQLite file lives here)
    QString ConfigPath() const;

    // A second connection of its own, for checking what the program wrote.
    QSqlDatabase Raw();
    // Runs a statement on that connection; fails the test when it fails.
    QVariant Scalar(const QString &sql);
    bool Exec(const QString &sql);

    // Server connection parameters of the PostgreSQL under test.
    static TConnSpec ServerSpec(const QString &database);

private:
    bool createSqlite(bool demo);
    bool createPostgres(bool demo);

    QTemporaryDir m_dir;
    TConnSpec m_spec;
    std::unique_ptr<TdmData> m_dm;
    TdmData *m_previousDm = nullptr;
    TIniFile *m_previousIni = nullptr;
    QString m_rawName;
    QString m_pgDatabase;
    bool m_ok = false;
    QString m_error;
};
