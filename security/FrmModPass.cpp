/*
 * Builds the password-change dialog for the operator in CurrentOperatorCode: a read-only name box
 * and three masked boxes, with 确定 wired to BitBtn1Click and 取消 to reject. On the first show
 * FormShow looks up the operator's name and puts the focus in the old-password box. BitBtn1Click
 * rereads the operator's row and decodes the stored password to compare it with the old one as
 * typed. It then requires the new and check entries to match before ChangeOperatorPassword stores
 * the scrambled new password. Database errors are shown with the TDbError message.
 */
#include "security/FrmModPass.h"

#include "data/DataDm.h"
#include "rules/OperatorRules.h"
#include "security/Password.h"
#include "storage/DbError.h"
#include "storage/RecordSet.h"
#include "widgets/Caption.h"
#include "widgets/EnterMovesOn.h"
#include "widgets/ShowMsg.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

// Only a title, system menu and close button are asked for, so the window has no minimise or
// maximise buttons.
TfrmModPass::TfrmModPass(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmModPass"));
    setWindowTitle(QStringLiteral("更改密码"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/16/password.png")));

    // Every box takes at most 50 characters and is at least 200 pixels wide; only the password
    // boxes are masked.
    auto edit = [this](const char *name, bool secret) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setMinimumWidth(200);
        e->setMaxLength(50);
        if (secret)
            e->setEchoMode(QLineEdit::Password);
        return e;
    };
    edtOperName = edit("edtOperName", false);
    edtOperName->setReadOnly(true);
    // The name box is read-only and takes focus only on a click, so Tab skips it; the
    // window-coloured background shows that it cannot be edited.
    edtOperName->setFocusPolicy(Qt::ClickFocus);
    edtOperName->setStyleSheet(QStringLiteral("QLineEdit { background: palette(window); }"));
    edtOldPass = edit("edtOldPass", true);
    edtNewPass = edit("edtNewPass", true);
    edtAdjustPass = edit("edtAdjustPass", true);

    auto *fields = new QGridLayout;
    int row = 0;
    // Each caption goes right-aligned into column 0 of its own row, beside its box in column 1, in
    // the order listed.
    for (auto [caption, input] : {std::pair{QStringLiteral("当前操作员："), edtOperName},
                                  std::pair{QStringLiteral("旧密码："), edtOldPass},
                                  std::pair{QStringLiteral("新密码："), edtNewPass},
                                  std::pair{QStringLiteral("校验码："), edtAdjustPass}}) {
        auto *label = new QLabel(caption, this);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        SetCaption(label, input);
        fields->addWidget(label, row, 0);
        fields->addWidget(input, row, 1);
        ++row;
    }

    BitBtn1 = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("确定(&O)"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("取消(&C)"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    // Neither button becomes the default button when it takes focus.
    for (QPushButton *b : {BitBtn1, BitBtn2})
        b->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addSpacing(6);
    layout->addLayout(buttons);
    // The dialog keeps the size its layout asks for and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Tab runs old password, new password, check entry, 确定, 取消; the read-only name box stays out
    // of the chain.
    setTabOrder(edtOldPass, edtNewPass);
    setTabOrder(edtNewPass, edtAdjustPass);
    setTabOrder(edtAdjustPass, BitBtn1);
    setTabOrder(BitBtn1, BitBtn2);

    connect(BitBtn1, &QPushButton::clicked, this, &TfrmModPass::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    TEnterMovesOn::Install(this, TEnterMovesOn::Full);
}

// FormShow runs on the first show only; m_shown stops later shows from reloading the name and
// moving the focus.
void TfrmModPass::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TfrmModPass::FormShow()
{
    try {
        // When the lookup fails, the error is shown and the name box stays empty; the focus still
        // moves on.
        edtOperName->setText(dmData->GetFieldStr(QStringLiteral("Select F_Name From OperList Where F_Code = ")
                                                 + QuotedStr(CurrentOperatorCode) + QStringLiteral(" ")));
    } catch (const TDbError &e) {
        ShowMsg(e.Message(), 3);
    }
    edtOldPass->setFocus();
}

void TfrmModPass::BitBtn1Click()
{
    try {
        // The operator's code is bound as a parameter, and F_ID is read so the update can address
        // the row directly.
        TRecordSet query(&dmData->adoCnn);
        query.SetSQL(QStringLiteral("Select F_ID,F_PassWord From OperList Where (F_Code = :Code)"));
        query.SetParam(QStringLiteral("Code"), CurrentOperatorCode);
        query.Open();
        // When no row has the current code, nothing is shown and the dialog still closes below.
        if (!query.IsEmpty()) {
            // The old password must match exactly, including any blanks around it.
            if (DecodePassword(query.AsString(QStringLiteral("F_PassWord"))) != edtOldPass->text()) {
                ShowMsg(QStringLiteral("旧口令输入错误，不能更改！"), 2);
            } else if (edtNewPass->text().trimmed() != edtAdjustPass->text().trimmed()) {
                ShowMsg(QStringLiteral("新口令错误，不能更改！"), 0);
            } else {
                // Stored as typed: blanks around the new password belong to it.
                ChangeOperatorPassword(dmData->adoCnn, query.FieldValue(QStringLiteral("F_ID")).toInt(),
                                       EncodePassword(edtNewPass->text()));
                ShowMsg(QStringLiteral("更改口令成功！"), 0);
            }
        }
    } catch (const TDbError &e) {
        ShowMsg(e.Message(), 3);
    }
    // Every branch, including a failed check or a database error, ends here, so the caller always
    // sees Accepted.
    accept();
}
