#pragma once

#include "security/Limits.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// The login dialog "登录窗口": operator number and password, compared with the scrambled
// password stored for the operator. Serves at start-up and, from the 登录 button, to change
// the operator.
class TfrmOperLogin : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmOperLogin(QWidget *parent = nullptr, const TLimitActions &actions = {});

    void SetMode(bool changeMode) { m_changeMode = changeMode; }
    bool ChangeMode() const { return m_changeMode; }
    int FailedAttempts() const { return m_failed; }
    // True when a start-up login ended in a way that must end the program.
    bool TerminateRequested() const { return m_terminate; }

    void SetLimits();

    QLabel *lblHint = nullptr;
    QLineEdit *edtOperCode = nullptr;
    QLineEdit *edtOperName = nullptr;
    QLineEdit *edtPassWord = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnCancel = nullptr;

public slots:
    void btnOkClick();
    void btnCancelClick();
    void edtOperCodeExit();

protected:
    void showEvent(QShowEvent *event) override;
    void reject() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormShow();
    void recordOperator();
    void focusCode();

    TLimitActions m_actions;
    bool m_changeMode = false;
    int m_failed = 0;
    bool m_terminate = false;
    bool m_shown = false;
};

// Runs the login: start-up mode (false) or change of operator (true). True when an operator
// logged in; in start-up mode false means the program must end.
bool RunLogin(bool changeMode, QWidget *parent, const TLimitActions &actions);
