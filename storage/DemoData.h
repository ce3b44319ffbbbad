#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QString>

// Fills an already created database (schema and seed rows present) with demonstration data:
// a two-level department tree, about 300 employees, daily records of every kind (awards,
// leave, training, assessments including last year's 年度考核, transfers), labour contracts
// (some ending in the month of `today`), one pay sheet dated `today` with its lines, totals and
// cash breakdown, and the operator "001" with the role "01" 人事专员.
//
// The data depend only on `today` and on the code tables of the database (texts such as
// nationalities or positions are taken from them, with built-in lists for empty tables), so
// the same call on the same kind of database gives the same rows. Everything is written in
// one transaction; on failure nothing is left behind, *error (when given) gets the reason and
// the result is false. A database that already holds departments, employees, records,
// contracts or a pay sheet of `today` is refused.
bool AddDemoData(QSqlDatabase db, const QDate &today, QString *error);
