/*
 * Shows and saves the company's single SysInfo row on two tab pages. The boxes are tied to columns
 * through m_fields: ShowCompanyInfo clears them and, when asked, loads them from the query, and
 * BitBtn2Click builds an update from the same field table and binds the boxes' values to it. The
 * first show fills the boxes, 重填 empties them and 修改 loads them again. Before saving, the code
 * makes sure the backup directory exists and the profile fits its column. The dialog's event
 * filter catches double-clicks on the homepage and e-mail boxes and hands the address to the
 * desktop.
 */
#include "masterdata/FrmUserInfo.h"

#include "data/DataDm.h"
#include "storage/DbError.h"
#include "storage/DataDir.h"
#include "widgets/Desktop.h"
#include "widgets/ShowMsg.h"
#include "widgets/Caption.h"
#include "widgets/EnterMovesOn.h"
#include "widgets/ListToolBar.h"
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

// The check runs in steps: the characters, then the first "@", then the domain after it. For a
// five-character domain, a dot at index 1 passes (1 + 1 < 3) and a dot at index 2 fails (3 < 3).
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
    // Only the first "@" is used to split off the domain.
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

    // Each box gets its column's length cap; the address box, stored in F_Name, takes at most 10
    // characters.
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

    // The label is tied to the input itself even when the form row shows a wrapper widget, as it
    // does for the backup path and its button.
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

    BitBtn1 = NewFormButton(this, "BitBtn1", QStringLiteral("重填"), QStringLiteral("refresh"));
    BitBtn3 = NewFormButton(this, "BitBtn3", QStringLiteral("修改"), QStringLiteral("edit"));
    BitBtn2 = NewFormButton(this, "BitBtn2", QStringLiteral("保存"), QStringLiteral("save"));
    BitBtn4 = NewFormButton(this, "BitBtn4", QStringLiteral("关闭"), QStringLiteral("close"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *b : {BitBtn1, BitBtn3, BitBtn2, BitBtn4})
        buttons->addWidget(b);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1);
    layout->addLayout(buttons);

    // 重填 only empties the boxes; 修改 reloads them from the table.
    connect(BitBtn1, &QPushButton::clicked, this, [this] { ShowCompanyInfo(false); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { ShowCompanyInfo(true); });
    connect(BitBtn2, &QPushButton::clicked, this, &TFrmUserInfo::BitBtn2Click);
    connect(BitBtn4, &QPushButton::clicked, this, &QDialog::close);
    connect(SpeedButton1, &QToolButton::clicked, this, &TFrmUserInfo::SpeedButton1Click);
    // Double-clicks on these two boxes reach eventFilter before the line edit sees them.
    edtHomepage->installEventFilter(this);
    edtEmail->installEventFilter(this);

    // The columns do not follow the captions: the company's name is kept in F_Code, its address
    // in F_Name. Every value is written trimmed.
    m_fields.Text(edtCode, QStringLiteral("F_Code"), 0, true)
        .Text(edtName, QStringLiteral("F_Name"), 0, true)
        .Text(edtManager, QStringLiteral("F_Manager"), 0, true)
        .Text(edtPhone, QStringLiteral("F_Phone"), 0, true)
        .Text(edtMovePhone, QStringLiteral("F_HandPhone"), 0, true)
        .Text(edtHomepage, QStringLiteral("F_HomePage"), 0, true)
        .Text(edtEmail, QStringLiteral("F_Email"), 0, true)
        .Text(edtBakPath, QStringLiteral("F_BakPath"), 0, true)
        .Text(edtEnroler, QStringLiteral("F_Enroler"), 0, true)
        .Text(Mem, QStringLiteral("F_Mem"), 0, true);

    TEnterMovesOn::Install(this, TEnterMovesOn::Full);
    TPinnedWindow::Pin(this);
}

void TFrmUserInfo::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The row is loaded on the first show only.
    if (!m_shown) {
        m_shown = true;
        ShowCompanyInfo(true);
    }
}

void TFrmUserInfo::ShowCompanyInfo(bool fill)
{
    // The boxes are emptied first in every case, so a failed query or an empty table leaves them
    // blank.
    m_fields.Clear();
    if (!fill)
        return;
    if (!dmData->OpenSql(QStringLiteral("Select * from SysInfo"), QryTable) || QryTable->IsEmpty())
        return;
    m_fields.Load(*QryTable);
}

bool TFrmUserInfo::BitBtn2Click()
{
    const QString path = edtBakPath->text();
    // The trimmed path is the one tested and created, while the message shows the text as typed.
    if (path.trimmed().isEmpty() || !QDir(path.trimmed()).exists()) {
        // Any answer other than 1 stops the save and puts the focus back in the path box.
        if (ShowMsg(QStringLiteral("当前目录") + path + QStringLiteral(" 不存在，是否创建！"), 1) != 1) {
            edtBakPath->setFocus();
            return false;
        }
        // An empty path is refused even after creation was agreed to.
        if (path.trimmed().isEmpty()) {
            ShowMsg(QStringLiteral("数据备份路径为空，无法创建目录，请输入一个目录或按“...”使用默认目录！"), 3);
            edtBakPath->setFocus();
            return false;
        }
        // mkpath also creates any missing parent directories.
        if (!QDir().mkpath(path.trimmed())) {
            ShowMsg(QStringLiteral("目录") + path + QStringLiteral("创建失败,请检测路径是否合法!"), 3);
            return false;
        }
    }
    // A trimmed profile longer than the column is cut in the box itself to its first 255
    // characters, so a 300-character profile loses its last 45. The save goes on after the notice.
    const QString profile = Mem->toPlainText().trimmed();
    if (profile.size() > kMemSize) {
        Mem->setPlainText(profile.left(kMemSize));
        ShowMsg(QStringLiteral("公司简介最多%1个字，超出的部分已截去。").arg(kMemSize), 0);
    }
    // Values go in as parameters: an apostrophe in a name is just a character.
    QryTable->Close();
    // The table has one row: the statement has no condition.
    QryTable->SetSQL(m_fields.UpdateSql({}));
    m_fields.Bind(QryTable);
    try {
        QryTable->ExecSQL();
    } catch (const TDbError &) {
        ShowMsg(QStringLiteral("保存失败，请检测数据库连接！"), 3);
        return false;
    }
    // Returns true only when the update ran without a database error.
    return true;
}

void TFrmUserInfo::SpeedButton1Click()
{
    // The button fills the path only when the box is empty; a typed path is kept.
    if (!edtBakPath->text().trimmed().isEmpty())
        return;
    edtBakPath->setText(QDir(ProgramDataDir()).absolutePath() + QStringLiteral("/data"));
}

void TFrmUserInfo::edtHomepageDblClick()
{
    QString address = edtHomepage->text().trimmed();
    // An empty box does nothing.
    if (address.isEmpty())
        return;
    // An address without a scheme gets the web's own.
    if (!address.contains(QLatin1String("http:")) && !address.startsWith(QLatin1String("https:"), Qt::CaseInsensitive))
        address.prepend(QStringLiteral("http://"));
    // A failed open is reported as no browser being available.
    if (!Desktop().OpenUrl(QUrl(address)))
        ShowMsg(QStringLiteral("没有可以打开网页的浏览器，请先安装一个浏览器。"), 2);
}

void TFrmUserInfo::edtEmailDblClick()
{
    const QString address = edtEmail->text().trimmed();
    // Text that IsValidEmail refuses is ignored without a message.
    if (!IsValidEmail(address))
        return;
    // The address opens as a mailto: link followed by an empty subject field.
    if (!Desktop().OpenUrl(QUrl(QStringLiteral("mailto:") + address + QStringLiteral("?subject"))))
        ShowMsg(QStringLiteral("没有可以写电子邮件的程序，请先安装一个邮件程序。"), 2);
}

bool TFrmUserInfo::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true consumes the double-click, so the box does not also act on it.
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
    // Every other event goes on to the default handling.
    return QDialog::eventFilter(watched, event);
}
