#pragma once

#include "storage/Connection.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QToolButton;

// "数据服务器": where the program's database is — a database file, or a database on a
// PostgreSQL server. The choice is tried before the dialog accepts it.
class TDlgDataServer : public QDialog
{
    Q_OBJECT
public:
    explicit TDlgDataServer(QWidget *parent = nullptr);

    void SetTarget(const TConnSpec &target);
    TConnSpec Target() const;

    QRadioButton *rbFile = nullptr;
    QRadioButton *rbServer = nullptr;
    QLineEdit *edtFile = nullptr;
    QToolButton *btnBrowse = nullptr;
    QLineEdit *edtHost = nullptr;
    QSpinBox *edtPort = nullptr;
    QLineEdit *edtDatabase = nullptr;
    QLineEdit *edtUser = nullptr;
    QLineEdit *edtPassword = nullptr;
    QPushButton *btnTest = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnCancel = nullptr;

public slots:
    void btnBrowseClick();
    // Tries the chosen database; says what came of it. True when it opens.
    bool btnTestClick();
    void btnOkClick();

private:
    bool tryConnection(QString *error) const;
    void engineChanged();
};

// The connection text stored as "dataserver" in the configuration: the file, or the server
// parameters without the password.
QString DataServerText(const TConnSpec &target);
// Two descriptions name the same database with the same credentials.
bool SameDataServer(const TConnSpec &a, const TConnSpec &b);
