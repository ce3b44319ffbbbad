/*
 * A dialog for choosing the program's database: a local database file or a PostgreSQL server.
 * SetTarget fills the fields from a TConnSpec and Target builds one back from them. The radio
 * buttons decide which group of fields is enabled and which kind of TConnSpec Target returns. The
 * test button and OK both open a separate TConnection on Target(), and OK accepts only when that
 * open succeeds. DataServerText and SameDataServer format and compare TConnSpec values for use
 * outside the dialog.
 */
#include "app/DlgDataServer.h"

#include "widgets/Caption.h"
#include "widgets/Desktop.h"
#include "widgets/EnterMovesOn.h"
#include "widgets/ShowMsg.h"

#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

QString DataServerText(const TConnSpec &target)
{
    if (target.engine == TEngine::Sqlite)
        return QStringLiteral("file=") + target.file;
    return QStringLiteral("host=%1 port=%2 dbname=%3 user=%4").arg(target.host).arg(target.port).arg(target.database, target.user);
}

// Different engines never match. Files match when their trimmed names resolve to the same absolute
// path, so a relative name equals its absolute form under the current directory. Server targets
// compare trimmed host, database and user, the port as a number, and the password exactly,
// untrimmed, as Target stores it.
bool SameDataServer(const TConnSpec &a, const TConnSpec &b)
{
    if (a.engine != b.engine)
        return false;
    if (a.engine == TEngine::Sqlite)
        return QFileInfo(a.file.trimmed()).absoluteFilePath() == QFileInfo(b.file.trimmed()).absoluteFilePath();
    return a.host.trimmed() == b.host.trimmed() && a.port == b.port && a.database.trimmed() == b.database.trimmed()
        && a.user.trimmed() == b.user.trimmed() && a.password == b.password;
}

// The fixed-size hint, together with SetFixedSize on the layout, keeps the dialog at its laid-out
// size.
TDlgDataServer::TDlgDataServer(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                          | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("DlgDataServer"));
    setWindowTitle(QStringLiteral("数据服务器"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/16/server.png")));

    rbFile = new QRadioButton(QStringLiteral("本机数据库文件(&F)"), this);
    rbFile->setObjectName(QStringLiteral("rbFile"));
    rbServer = new QRadioButton(QStringLiteral("PostgreSQL 数据库服务器(&S)"), this);
    rbServer->setObjectName(QStringLiteral("rbServer"));

    edtFile = new QLineEdit(this);
    edtFile->setObjectName(QStringLiteral("edtFile"));
    edtFile->setMinimumWidth(320);
    btnBrowse = new QToolButton(this);
    btnBrowse->setObjectName(QStringLiteral("btnBrowse"));
    btnBrowse->setText(QStringLiteral("..."));
    btnBrowse->setAccessibleName(QStringLiteral("选择数据库文件"));
    btnBrowse->setToolTip(QStringLiteral("选择数据库文件"));
    edtHost = new QLineEdit(this);
    edtHost->setObjectName(QStringLiteral("edtHost"));
    edtPort = new QSpinBox(this);
    edtPort->setObjectName(QStringLiteral("edtPort"));
    // The port is kept within 1 to 65535 and starts at 5432, the usual PostgreSQL port.
    edtPort->setRange(1, 65535);
    edtPort->setValue(5432);
    edtDatabase = new QLineEdit(this);
    edtDatabase->setObjectName(QStringLiteral("edtDatabase"));
    edtUser = new QLineEdit(this);
    edtUser->setObjectName(QStringLiteral("edtUser"));
    edtPassword = new QLineEdit(this);
    edtPassword->setObjectName(QStringLiteral("edtPassword"));
    edtPassword->setEchoMode(QLineEdit::Password);

    // row places a caption label beside a field. input is the widget SetCaption ties the label to,
    // and field is the widget actually placed, defaulting to input. The file row ties its label to
    // edtFile but places the composite of the edit and the browse button.
    auto row = [this](QFormLayout *form, const QString &caption, QWidget *input, QWidget *field = nullptr) {
        auto *label = new QLabel(caption, this);
        SetCaption(label, input);
        form->addRow(label, field ? field : input);
    };
    auto *fileBox = new QGroupBox(this);
    auto *fileForm = new QFormLayout(fileBox);
    auto *fileRow = new QWidget(this);
    auto *fileRowLayout = new QHBoxLayout(fileRow);
    fileRowLayout->setContentsMargins(0, 0, 0, 0);
    fileRowLayout->addWidget(edtFile, 1);
    fileRowLayout->addWidget(btnBrowse);
    row(fileForm, QStringLiteral("数据库文件："), edtFile, fileRow);

    auto *serverBox = new QGroupBox(this);
    auto *serverForm = new QFormLayout(serverBox);
    row(serverForm, QStringLiteral("服务器："), edtHost);
    row(serverForm, QStringLiteral("端口："), edtPort);
    row(serverForm, QStringLiteral("数据库："), edtDatabase);
    row(serverForm, QStringLiteral("用户名："), edtUser);
    row(serverForm, QStringLiteral("密码："), edtPassword);
    auto *hint = new QLabel(QStringLiteral("密码只用于本次运行，不写入配置文件；也可以留空，"
                                           "由 ~/.pgpass 或环境变量 PGPASSWORD 提供。"),
                            this);
    hint->setWordWrap(true);
    serverForm->addRow(hint);

    btnTest = new QPushButton(QStringLiteral("测试连接(&T)"), this);
    btnTest->setObjectName(QStringLiteral("btnTest"));
    btnOk = new QPushButton(QStringLiteral("确定"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnCancel = new QPushButton(QStringLiteral("取消"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // No button becomes the default, so Return does not press Test or OK.
    for (QPushButton *b : {btnTest, btnOk, btnCancel})
        b->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnTest);
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(rbFile);
    layout->addWidget(fileBox);
    layout->addWidget(rbServer);
    layout->addWidget(serverBox);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    setMinimumWidth(480);

    // Only rbFile's toggled signal is connected. The two radio buttons share a parent and are
    // auto-exclusive, so checking rbServer unchecks rbFile, which still emits toggled.
    connect(rbFile, &QRadioButton::toggled, this, &TDlgDataServer::engineChanged);
    connect(btnBrowse, &QToolButton::clicked, this, &TDlgDataServer::btnBrowseClick);
    connect(btnTest, &QPushButton::clicked, this, &TDlgDataServer::btnTestClick);
    connect(btnOk, &QPushButton::clicked, this, &TDlgDataServer::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    rbFile->setChecked(true);
    // The explicit call sets the enabled state whether or not setChecked emitted toggled.
    engineChanged();
    TEnterMovesOn::Install(this, TEnterMovesOn::Full);
}

// In file mode only the file name and the browse button are enabled; in server mode only the five
// server fields are.
void TDlgDataServer::engineChanged()
{
    const bool file = rbFile->isChecked();
    for (QWidget *w : {static_cast<QWidget *>(edtFile), static_cast<QWidget *>(btnBrowse)})
        w->setEnabled(file);
    for (QWidget *w : {static_cast<QWidget *>(edtHost), static_cast<QWidget *>(edtPort), static_cast<QWidget *>(edtDatabase),
                       static_cast<QWidget *>(edtUser), static_cast<QWidget *>(edtPassword)})
        w->setEnabled(!file);
}

void TDlgDataServer::SetTarget(const TConnSpec &target)
{
    const bool file = target.engine == TEngine::Sqlite;
    (file ? rbFile : rbServer)->setChecked(true);
    edtFile->setText(target.file);
    edtHost->setText(file ? QStringLiteral("127.0.0.1") : target.host);
    edtPort->setValue(file ? 5432 : target.port);
    edtDatabase->setText(file ? QStringLiteral("hrm") : target.database);
    edtUser->setText(file ? QString() : target.user);
    edtPassword->setText(file ? QString() : target.password);
    engineChanged();
}

// Text fields are trimmed, but the password is kept exactly as typed. An empty password is passed
// on unchanged.
TConnSpec TDlgDataServer::Target() const
{
    if (rbFile->isChecked())
        return TConnSpec::SqliteFile(edtFile->text().trimmed());
    TConnSpec target;
    target.engine = TEngine::Postgres;
    target.host = edtHost->text().trimmed();
    target.port = edtPort->value();
    target.database = edtDatabase->text().trimmed();
    target.user = edtUser->text().trimmed();
    target.password = edtPassword->text();
    return target;
}

void TDlgDataServer::btnBrowseClick()
{
    // The chooser starts in the folder of the current file name. A cancelled choice returns an
    // empty string, and the field keeps its text.
    const QString chosen = Desktop().GetOpenFileName(this, QStringLiteral("选择数据库文件"), QFileInfo(edtFile->text()).absolutePath(),
                                                     QStringLiteral("数据库文件 (*.mdb);;所有文件 (*)"));
    if (!chosen.isEmpty())
        edtFile->setText(chosen);
}

// Opens a separate TConnection on the dialog's current target and closes it again whether or not
// the open succeeded. The open's error text comes back through error.
bool TDlgDataServer::tryConnection(QString *error) const
{
    TConnection probe;
    probe.SetSpec(Target());
    const bool ok = probe.Open(error);
    probe.Close();
    return ok;
}

// Returns the outcome as well as showing it, so code other than the button can use the test
// result.
bool TDlgDataServer::btnTestClick()
{
    QString error;
    if (!tryConnection(&error)) {
        ShowMsg(QStringLiteral("无法连接到所选的数据库：\n") + error, 3);
        return false;
    }
    ShowMsg(QStringLiteral("连接成功！"), 0);
    return true;
}

// On failure the dialog stays open, so accept() is reached only with a target that opened.
void TDlgDataServer::btnOkClick()
{
    QString error;
    if (!tryConnection(&error)) {
        ShowMsg(QStringLiteral("无法连接到所选的数据库：\n") + error, 3);
        return;
    }
    accept();
}
