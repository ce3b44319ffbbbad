#pragma once

#include <QString>
#include <QStringList>

class TConnection;

// An operator as the editor saves it. The password is already scrambled; passwordChanged tells
// the trail whether the plain password differs from the stored one (the scrambled text differs
// on every save).
struct TOperatorRow
{
    QString code;
    QString name;
    QString scrambledPassword;
    QString partCode;
    QString mem;
    bool flag = false;
    bool passwordChanged = false;
};

// A role with the permission codes it holds.
struct TRoleRow
{
    QString code;
    QString name;
    QString mem;
    bool flag = false;
    QStringList limitCodes;
};

// Inserts the operator (editedId 0) or updates the row with that F_ID; the trail records it.
// Returns the affected rows. Throws TDbError.
int SaveOperator(TConnection &cnn, const TOperatorRow &row, int editedId);

// Inserts or updates the role and rewrites its permissions in the same transaction.
int SaveRole(TConnection &cnn, const TRoleRow &row, int editedId);

// Stores a new scrambled password for one operator (by F_ID).
int ChangeOperatorPassword(TConnection &cnn, int operatorId, const QString &scrambledPassword);

// Deletes the operator with that code. Returns the rows deleted.
int DeleteOperator(TConnection &cnn, const QString &code);

// Deletes the role and its permissions; operators holding its code keep the code.
int DeleteRole(TConnection &cnn, const QString &code);

// F_ID of a role other than exceptId whose name is the given one; 0 when there is none.
int RoleWithName(TConnection &cnn, const QString &name, int exceptId);

// How many operators hold the role code.
int OperatorsHoldingRole(TConnection &cnn, const QString &code);
