#pragma once

#include "widgets/FieldTable.h"

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class TRecordSet;

// True when the text is an e-mail address of the accepted form: letters, digits and "-._@"
// only, an "@" after a non-empty name, no "..", and a domain of at least four characters
// whose first "." is followed by at least three characters.
bool IsValidEmail(const QString &text);

// "公司信息": the company's own data, the one row of SysInfo, and the backup directory.
class TFrmUserInfo : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmUserInfo(QWidget *parent = nullptr);

    // Fills the boxes from the table (true) or empties them (false).
    void ShowCompanyInfo(bool fill);

    QTabWidget *PageControl1 = nullptr;
    QLineEdit *edtCode = nullptr;
    QLineEdit *edtName = nullptr;
    QLineEdit *edtManager = nullptr;
    QLineEdit *edtPhone = nullptr;
    QLineEdit *edtMovePhone = nullptr;
    QLineEdit *edtHomepage = nullptr;
    QLineEdit *edtEmail = nullptr;
    QLineEdit *edtBakPath = nullptr;
    QToolButton *SpeedButton1 = nullptr;
    QLineEdit *edtEnroler = nullptr;
    QPlainTextEdit *Mem = nullptr;
    QPushButton *BitBtn1 = nullptr;   // 重填
    QPushButton *BitBtn3 = nullptr;   // 修改
    QPushButton *BitBtn2 = nullptr;   // 保存
    QPushButton *BitBtn4 = nullptr;   // 关闭
    TRecordSet *QryTable = nullptr;

public slots:
    bool BitBtn2Click();              // save; true when saved
    void SpeedButton1Click();
    void edtHomepageDblClick();
    void edtEmailDblClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    bool m_shown = false;
    TFieldTable m_fields{QStringLiteral("SysInfo")};
};
