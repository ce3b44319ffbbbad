#include "masterdata/FrmUserInfo.h"

#include "data/DataDm.h"
#include "storage/DbError.h"
#include "storage/DataDir.h"
#include "widgets/Desktop.h"
#include "widgets/ShowMsg.h"
#include "widgets/Caption.h"
#include "widgets/EnterMovesOn.h"
#include "widgets/PinnedWindow.h"
#include "storage/RecordSet.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {
// The declared size of the profile column.
constexpr int kMemSize = 255;
}

bool IsValidEmail(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        const ushort u = c.unicode();
        const bool ok = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '-'
            || u == '.' || u == '@' || u == '_';
        if (!ok)
            return false;
    }
    const qsizetype at = text.indexOf(QLatin1Char('@'));
    if (at < 0 || text.contains(QLatin1String("..")))
        return false;
    if (at == 0)
        return false;
    const QString domain = text.mid(at + 1);
    if (domain.size() < 4)
        return false;
    const qsizetype dot = domain.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return false;
    // Position counted from 1 must be less than the length minus 2.
    return dot + 1 < domain.size() - 2;
}

TFrmUserInfo::TFrmUserInfo(QWidget *parent)
    : QDialog(parent), QryTable(new TRecordSet(&dmData->adoCnn, this))
{
    setObjectName(QStringLiteral("FrmUserInfo"));
    setWindowTitle(QStringLiteral("公司信息"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/16/company.png")));

    auto edit = [this](const char *name, int maxLength) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setMaxLength(maxLength);
        e->setMinimumWidth(320);
        return e;
    };
    edtCode = edit("edtCode", 50);
    edtName = edit("edtName", 10);
    edtManager = edit("edtManager", 50);
    edtPhone = edit("edtPhone", 50);
    edtMovePhone = edit("edtMovePhone", 50);
    edtHomepage = edit("edtHomepage", 255);
    edtEmail = edit("edtEmail", 255);
    edtBakPath = edit("edtBakPath", 255);
    edtEnroler = edit("edtEnroler", 50);
    Mem = new QPlainTextEdit(this);
    Mem->setObjectName(QStringLiteral("Mem"));
    Mem->setTabChangesFocus(true);
    edtHomepage->setCursor(Qt::PointingHandCursor);
    edtEmail->setCursor(Qt::PointingHandCursor);
    edtHomepage->setToolTip(QStringLiteral("双击打开主页"));
    edtEmail->setToolTip(QStringLiteral("双击写电子邮件"));
    edtName->setToolTip(QStringLiteral("最多10个字"));
    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("..."));
    SpeedButton1->setAccessibleName(QStringLiteral("默认备份路径"));
    SpeedButton1->setToolTip(QStringLiteral("使用程序目录下的 data 目录"));

    auto row = [this](QFormLayout *form, const QString &caption, QWidget *input, QWidget *field = nullptr) {
        auto *label = new QLabel(caption, this);
        SetCaption(label, input);
        form->addRow(label, field ? field : input);
    };
    auto *page1 = new QWidget(this);
    auto *form1 = new QFormLayout(page1);
    form1->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row(form1, QStringLiteral("公司名称："), edtCode);
    row(form1, QStringLiteral("联系地址："), edtName);
    row(form1, QStringLiteral("负责人："), edtManager);
    row(form1, QStringLiteral("联系电话："), edtPhone);
    row(form1, QStringLiteral("手机："), edtMovePhone);
    row(form1, QStringLiteral("主页："), edtHomepage);
    row(form1, QStringLiteral("电子邮箱："), edtEmail);
    auto *bak = new QWidget(this);
    auto *bakRow = new QHBoxLayout(bak);
    bakRow->setContentsMargins(0, 0, 0, 0);
    bakRow->addWidget(edtBakPath, 1);
    bakRow->addWidget(SpeedButton1);
    row(form1, QStringLiteral("数据备份路径："), edtBakPath, bak);

    auto *page2 = new QWidget(this);
    auto *form2 = new QFormLayout(page2);
    form2->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row(form2, QStringLiteral("注册法人："), edtEnroler);
    row(form2, QStringLiteral("公司简介："), Mem);

    PageControl1 = new QTabWidget(this);
    PageControl1->addTab(page1, QStringLiteral("主要资料"));
    PageControl1->addTab(page2, QStringLiteral("其他资料"));

    auto button = [this](const char *name, const QString &caption, const QString &icon) {
        auto *b = new QPushButton(QIcon(QStringLiteral(":/icons/16/%1.png").arg(icon)), caption, this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        return b;
    };
    BitBtn1 = button("BitBtn1", QStringLiteral("重填"), QStringLiteral("refresh"));
    BitBtn3 = button("BitBtn3", QStringLiteral("修改"), QStringLiteral("edit"));
    BitBtn2 = button("BitBtn2", QStringLiteral("保存"), QStringLiteral("save"));
    BitBtn4 = button("BitBtn4", QStringLiteral("关闭"), QStringLiteral("close"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *b : {BitBtn1, BitBtn3, BitBtn2, BitBtn4})
        buttons->addWidget(b);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1);
    layout->addLayout(buttons);

    connect(BitBtn1, &QPushButton::clicked, this, [this] { ShowCompanyInfo(false); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { ShowCompanyInfo(true); });
    connect(BitBtn2, &QPushButton::clicked, this, &TFrmUserInfo::BitBtn2Click);
    connect(BitBtn4, &QPushButton::clicked, this, &QDialog::close);
    connect(SpeedButton1, &QToolButton::clicked, this, &TFrmUserInfo::SpeedButton1Click);
    edtHomepage->installEventFilter(this);
    edtEmail->installEventFilter(this);

    TEnterMovesOn::Install(this, TEnterMovesOn::Full);
    TPinnedWindow::Pin(this);
}

void TFrmUserInfo::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        ShowCompanyInfo(true);
    }
}

void TFrmUserInfo::ShowCompanyInfo(bool fill)
{
    const QList<QLineEdit *> boxes = {edtCode, edtName, edtManager, edtPhone, edtMovePhone,
                                      edtHomepage, edtEmail, edtBakPath, edtEnroler};
    for (QLineEdit *e : boxes)
        e->clear();
    Mem->clear();
    if (!fill)
        return;
    if (!dmData->OpenSql(QStringLiteral("Select * from SysInfo"), QryTable) || QryTable->IsEmpty())
        return;
    edtCode->setText(QryTable->AsString(QStringLiteral("F_Code")));
    edtName->setText(QryTable->AsString(QStringLiteral("F_Name")));
    edtManager->setText(QryTable->AsString(QStringLiteral("F_Manager")));
    edtPhone->setText(QryTable->AsString(QStringLiteral("F_Phone")));
    edtMovePhone->setText(QryTable->AsString(QStringLiteral("F_HandPhone")));
    edtHomepage->setText(QryTable->AsString(QStringLiteral("F_Homepage")));
    edtEmail->setText(QryTable->AsString(QStringLiteral("F_Email")));
    edtBakPath->setText(QryTable->AsString(QStringLiteral("F_BakPath")));
    edtEnroler->setText(QryTable->AsString(QStringLiteral("F_Enroler")));
    Mem->setPlainText(QryTable->AsString(QStringLiteral("F_Mem")));
}

bool TFrmUserInfo::BitBtn2Click()
{
    const QString path = edtBakPath->text();
    if (path.trimmed().isEmpty() || !QDir(path.trimmed()).exists()) {
        if (ShowMsg(QStringLiteral("当前目录") + path + QStringLiteral(" 不存在，是否创建！"), 1) != 1) {
            edtBakPath->setFocus();
            return false;
        }
        if (path.trimmed().isEmpty()) {
            ShowMsg(QStringLiteral("数据备份路径为空，无法创建目录，请输入一个目录或按“...”使用默认目录！"), 3);
            edtBakPath->setFocus();
            return false;
        }
        if (!QDir().mkpath(path.trimmed())) {
            ShowMsg(QStringLiteral("目录") + path + QStringLiteral("创建失败,请检测路径是否合法!"), 3);
            return false;
        }
    }
    QString profile = Mem->toPlainText().trimmed();
    if (profile.size() > kMemSize) {
        profile.truncate(kMemSize);
        Mem->setPlainText(profile);
        ShowMsg(QStringLiteral("公司简介最多%1个字，超出的部分已截去。").arg(kMemSize), 0);
    }
    // Values go in as parameters: an apostrophe in a name is just a character.
    QryTable->Close();
    QryTable->SetSQL(QStringLiteral(
        "Update SysInfo Set F_Code = :Code,F_Name = :Name,F_Manager = :Manager,F_Phone = :Phone,"
        "F_HandPhone = :HandPhone,F_HomePage = :HomePage,F_Email = :Email,F_BakPath = :BakPath,"
        "F_Enroler = :Enroler,F_Mem = :Mem "));
    QryTable->SetParam(QStringLiteral("Code"), edtCode->text().trimmed());
    QryTable->SetParam(QStringLiteral("Name"), edtName->text().trimmed());
    QryTable->SetParam(QStringLiteral("Manager"), edtManager->text().trimmed());
    QryTable->SetParam(QStringLiteral("Phone"), edtPhone->text().trimmed());
    QryTable->SetParam(QStringLiteral("HandPhone"), edtMovePhone->text().trimmed());
    QryTable->SetParam(QStringLiteral("HomePage"), edtHomepage->text().trimmed());
    QryTable->SetParam(QStringLiteral("Email"), edtEmail->text().trimmed());
    QryTable->SetParam(QStringLiteral("BakPath"), edtBakPath->text().trimmed());
    QryTable->SetParam(QStringLiteral("Enroler"), edtEnroler->text().trimmed());
    QryTable->SetParam(QStringLiteral("Mem"), profile);
    try {
        QryTable->ExecSQL();
    } catch (const TDbError &) {
        ShowMsg(QStringLiteral("保存失败，请检测数据库连接！"), 3);
        return false;
    }
    return true;
}

void TFrmUserInfo::SpeedButton1Click()
{
    if (!edtBakPath->text().trimmed().isEmpty())
        return;
    edtBakPath->setText(QDir(ProgramDataDir()).absolutePath() + QStringLiteral("/data"));
}

void TFrmUserInfo::edtHomepageDblClick()
{
    QString address = edtHomepage->text().trimmed();
    if (address.isEmpty())
        return;
    // An address without a scheme gets the web's own.
    if (!address.contains(QLatin1String("http:")) && !address.startsWith(QLatin1String("https:"), Qt::CaseInsensitive))
        address.prepend(QStringLiteral("http://"));
    if (!Desktop().OpenUrl(QUrl(address)))
        ShowMsg(QStringLiteral("没有可以打开网页的浏览器，请先安装一个浏览器。"), 2);
}

void TFrmUserInfo::edtEmailDblClick()
{
    const QString address = edtEmail->text().trimmed();
    if (!IsValidEmail(address))
        return;
    if (!Desktop().OpenUrl(QUrl(QStringLiteral("mailto:") + address + QStringLiteral("?subject"))))
        ShowMsg(QStringLiteral("没有可以写电子邮件的程序，请先安装一个邮件程序。"), 2);
}

bool TFrmUserInfo::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == edtHomepage) {
            edtHomepageDblClick();
            return true;
        }
        if (watched == edtEmail) {
            edtEmailDblClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
