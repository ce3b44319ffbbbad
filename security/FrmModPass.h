#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

// "更改密码": the logged-in operator changes his own password: the old one, then the new one
// twice. Every press of 确定 closes the dialog, whatever came of it.
class TfrmModPass : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmModPass(QWidget *parent = nullptr);

    QLineEdit *edtOperName = nullptr;
    QLineEdit *edtOldPass = nullptr;
    QLineEdit *edtNewPass = nullptr;
    QLineEdit *edtAdjustPass = nullptr;
    QPushButton *BitBtn1 = nullptr;   // 确定(&O)
    QPushButton *BitBtn2 = nullptr;   // 取消(&C)

public slots:
    void BitBtn1Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();
    bool m_shown = false;
};
