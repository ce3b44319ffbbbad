#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class QTabWidget;
class TDBGridEh;
class TRecordSet;

// "身份查询": three lookups in the reference tables of the database — the places of a
// telephone area code (PostCode), what a resident identity number says (EmpCard for the
// place of registration) and where a mobile number is registered (HandCard). One input box
// serves the three pages; Enter in it or 搜索 runs the search of the page shown.
class TFrmManOriginInfo : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmManOriginInfo(QWidget *parent = nullptr);

    // Creates the window with the owner, places it at the position (global coordinates),
    // shows it modally and frees it when it closes.
    static void Execute(QWidget *owner, const QPoint &position);

    void LookupPostCode();
    void LookupIdCard();
    void LookupMobile();

    QLabel *Label1 = nullptr;
    QLineEdit *edtCode = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QTabWidget *PageControl1 = nullptr;
    TDBGridEh *DBGridEh1 = nullptr;
    QPlainTextEdit *Memo1 = nullptr;
    QPlainTextEdit *Memo2 = nullptr;
    QStatusBar *StatusBar = nullptr;
    QLabel *StatusPanels[3] = {nullptr, nullptr, nullptr};
    TRecordSet *QryTable = nullptr;
    QLabel *LabelNote = nullptr;       // page 1: what the data can be searched by

    static const QString kNoPostCodesNote;
    static const QString kNoPostCodesMessage;

public slots:
    void BitBtn1Click();
    void PageControl1Change(int index);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refuse(QPlainTextEdit *memo, const QString &message, bool selectAll);

    bool m_noPostCodes = false;        // no row of PostCode has a postal code
};
