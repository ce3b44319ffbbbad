#pragma once

#include <QString>

class TdmData;

// Writes a new database "Employees.mdb" into dir (which must not hold one yet): the tables and
// rows of a new database, then `employees` generated employees with realistic repetition
// (departments, code-table texts) and unique numbers, names mostly distinct, about one in ten
// departed. The same count gives the same rows. False with the reason in *error on failure.
bool MakeEmployeeDatabase(const QString &dir, int employees, QString *error = nullptr);

// A database of `employees` employees made once per process in a temporary directory, with
// dmData (and a ConfigIni) installed and connected to it. Aborts the program on failure.
TdmData &BenchDatabase(int employees);
// The file of that database.
QString BenchDatabaseFile(int employees);
// Closes and removes the databases made by BenchDatabase (before the application object goes).
void ReleaseBenchDatabases();
