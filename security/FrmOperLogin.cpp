/*
 * Login dialog, used at start-up and for a change of operator; RunLogin builds it with the
 * main-window actions, sets the mode and reports whether it was accepted. The first show restores
 * the last operator code from ConfigIni and looks up its name. Leaving the code or name box runs
 * the lookup again. btnOkClick needs a code that names an operator and a typed password equal to
 * the decoded stored one. On success the operator goes into the current-operator globals and
 * ConfigIni, and the permissions are applied to the actions. In start-up mode a fourth failure or
 * a cancel also sets m_terminate.
 */
#include "security/FrmOperLogin.h"

#include "storage/ConfigIni.h"
#include "data/DataDm.h"
#include "widgets/ShowMsg.h"
#include "security/Password.h"
#include "widgets/Caption.h"
#include "widgets/EnterMovesOn.h"

#include <QEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

// No close-button hint is given, so the title bar has no close button; Esc still reaches the
// reject override.
TfrmOperLogin::TfrmOperLogin(QWidget *parent, const TLimitActions &actions)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint),
      m_actions(actions)
{
    setObjectName(QStringLiteral("frmOperLogin"));
    setWindowTitle(QStringLiteral("登录窗口"));

    auto *picture = new QLabel(this);
    picture->setPixmap(QPixmap(QStringLiteral(":/icons/32/login.png")).scaled(48, 48, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    picture->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    lblHint = new QLabel(QStringLiteral("请输入正确的操作员编号及密码，系统超级用户编号“000”，系统初始密码为空："), this);
    lblHint->setWordWrap(true);

    edtOperCode = new QLineEdit(this);
    edtOperCode->setObjectName(QStringLiteral("edtOperCode"));
    edtOperCode->setMaxLength(50);
    edtOperName = new QLineEdit(this);
    edtOperName->setObjectName(QStringLiteral("edtOperName"));
    edtOperName->setReadOnly(true);
    edtOperName->setStyleSheet(QStringLiteral("QLineEdit { background: palette(window); }"));
    edtPassWord = new QLineEdit(this);
    edtPassWord->setObjectName(QStringLiteral("edtPassWord"));
    edtPassWord->setEchoMode(QLineEdit::Password);
    edtPassWord->setMaxLength(50);

    auto *lblCode = new QLabel(QStringLiteral("编  号"), this);
    auto *lblName = new QLabel(QStringLiteral("姓  名"), this);
    auto *lblPass = new QLabel(QStringLiteral("密  码"), this);
    SetCaption(lblCode, edtOperCode);
    SetCaption(lblName, edtOperName);
    SetCaption(lblPass, edtPassWord);

    btnOk = new QPushButton(QStringLiteral("确定"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnCancel = new QPushButton(QStringLiteral("取消"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // Both buttons are auto-default, so Enter presses whichever of them has the focus.
    btnOk->setAutoDefault(true);
    btnCancel->setAutoDefault(true);

    auto *fields = new QGridLayout;
    fields->addWidget(lblCode, 0, 0);
    fields->addWidget(edtOperCode, 0, 1);
    fields->addWidget(lblName, 1, 0);
    fields->addWidget(edtOperName, 1, 1);
    fields->addWidget(lblPass, 2, 0);
    fields->addWidget(edtPassWord, 2, 1);
    fields->setColumnMinimumWidth(1, 200);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);

    auto *right = new QVBoxLayout;
    right->addWidget(lblHint);
    right->addLayout(fields);
    right->addLayout(buttons);

    auto *top = new QHBoxLayout(this);
    top->addWidget(picture);
    top->addLayout(right, 1);
    lblHint->setMinimumWidth(300);
    setFixedWidth(420);
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    setTabOrder(btnOk, btnCancel);
    setTabOrder(btnCancel, edtPassWord);
    setTabOrder(edtPassWord, edtOperCode);
    setTabOrder(edtOperCode, edtOperName);
    setTabOrder(edtOperName, btnOk);   // and round again

    connect(btnOk, &QPushButton::clicked, this, &TfrmOperLogin::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmOperLogin::btnCancelClick);
    // These filters let a focus change away from either box refresh the name (see eventFilter).
    edtOperCode->installEventFilter(this);
    edtOperName->installEventFilter(this);
    TEnterMovesOn::Install(this, TEnterMovesOn::FocusOnly);
}

void TfrmOperLogin::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TfrmOperLogin::FormShow()
{
    // The failure count starts afresh at the first show.
    m_failed = 0;
    // Without ConfigIni the code box starts empty; the name lookup here trims the code.
    const QString code = ConfigIni ? ConfigIni->ReadString(QStringLiteral("Config"), QStringLiteral("CurOperCode")) : QString();
    edtOperCode->setText(code);
    edtOperName->setText(dmData->GetFieldStr(QStringLiteral("select F_Name from OperList Where F_Code = ")
                                             + QuotedStr(code.trimmed()) + QStringLiteral(" ")));
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - rect().center());
    }
    // The focus starts on 确定, so one Enter tries the remembered code with an empty password box.
    btnOk->setFocus(Qt::OtherFocusReason);
}

// A focus loss from the code or name box reruns the name lookup; the event is then passed on
// unchanged.
bool TfrmOperLogin::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut && (watched == edtOperCode || watched == edtOperName))
        edtOperCodeExit();
    return QDialog::eventFilter(watched, event);
}

void TfrmOperLogin::focusCode()
{
    edtOperCode->setFocus();
    // Once more after the message box has given the window back its activation.
    QTimer::singleShot(0, edtOperCode, [this] { edtOperCode->setFocus(Qt::OtherFocusReason); });
}

void TfrmOperLogin::edtOperCodeExit()
{
    // The code is looked up untrimmed; btnOkClick takes an empty name to mean there is no such
    // operator.
    edtOperName->setText(dmData->GetFieldStr(QStringLiteral("select F_Name from OperList Where F_Code = ")
                                             + QuotedStr(edtOperCode->text()) + QStringLiteral(" ")));
}

void TfrmOperLogin::btnOkClick()
{
    if (edtOperCode->text().trimmed().isEmpty()) {
        ShowMsg(QStringLiteral("请选择用户！"), 0);
        focusCode();
        return;
    }
    // Looking the name up again keeps it in step with the code even when the focus never left the
    // code box.
    edtOperCodeExit();
    if (edtOperName->text().trimmed().isEmpty()) {
        ShowMsg(QStringLiteral("此操作员并不存在，请重新选择操作员！"), 0);
        focusCode();
        return;
    }
    // The stored password is fetched by the untrimmed code and must equal the typed password
    // exactly.
    const QString stored = dmData->GetFieldStr(QStringLiteral("select f_PassWord from OperList Where F_Code = ")
                                               + QuotedStr(edtOperCode->text()) + QStringLiteral(" "));
    if (DecodePassword(stored) == edtPassWord->text()) {
        recordOperator();
        accept();
        return;
    }
    // Failures one to three keep the dialog open with a retry message; the fourth reaches the
    // limit and closes it.
    ++m_failed;
    if (m_failed >= 4) {
        if (m_changeMode) {
            ShowMsg(QStringLiteral("更换操作员失败!"), 3);
        } else {
            ShowMsg(QStringLiteral("非法操作员!"), 3);
            m_terminate = true;
        }
        // The base reject closes the dialog directly, without running the cancel path.
        QDialog::reject();
        return;
    }
    ShowMsg(QStringLiteral("用户名或密码不正确，请重新输入！"), 0);
}

// In start-up mode a cancel asks for the program to end; in change mode it only closes and the
// current operator stays.
void TfrmOperLogin::btnCancelClick()
{
    if (!m_changeMode)
        m_terminate = true;
    QDialog::reject();
}

void TfrmOperLogin::reject()
{
    // Esc gives up like 取消.
    btnCancelClick();
}

// The code is stored before the role lookup, which reads it from CurrentOperatorCode; SetLimits
// runs last, after all the globals are set.
void TfrmOperLogin::recordOperator()
{
    CurrentOperatorCode = edtOperCode->text();
    if (ConfigIni)
        ConfigIni->WriteString(QStringLiteral("Config"), QStringLiteral("CurOperCode"), CurrentOperatorCode);
    CurrentOperatorName = edtOperName->text();
    CurrentRoleCode = dmData->GetFieldStr(QStringLiteral("select F_PartCode From OperList Where F_Code = ")
                                          + QuotedStr(CurrentOperatorCode) + QStringLiteral(" "));
    SetLimits();
}

void TfrmOperLogin::SetLimits()
{
    ApplyLimits(edtOperCode->text(), m_actions);
}

// The dialog lives on the stack for this call only; the result is Accepted or not, whatever path
// closed it.
bool RunLogin(bool changeMode, QWidget *parent, const TLimitActions &actions)
{
    TfrmOperLogin dialog(parent, actions);
    dialog.SetMode(changeMode);
    return dialog.exec() == QDialog::Accepted;
}
