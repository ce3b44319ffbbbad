#pragma once

#include <QDialog>
#include <QString>

class QComboBox;
class QLabel;
class QPushButton;
class TDateCheckEdit;

// "查询对话框" with the heading "合同查询": criteria for labour contracts, turned into one
// select statement over Compact. Department, party, person in charge and type are prefix
// matches (typed '%', '_' and apostrophes match themselves); an empty box matches every
// contract that has a value there. The date compares the registration date.
class TDlgCompCx : public QDialog
{
    Q_OBJECT
public:
    explicit TDlgCompCx(QWidget *parent = nullptr);

    // Shows the dialog; text receives the statement on OK, empty text otherwise.
    bool BuildQuery(QString &text);
    // The statement the criteria make now (no ordering).
    QString Statement() const;

    QLabel *lblHeading = nullptr;
    QComboBox *cbbdepartment, *cbbDsr, *cbbAwardLx, *cbbFzr;
    TDateCheckEdit *dtpDate = nullptr;
    QPushButton *Button1 = nullptr;   // 确定
    QPushButton *Button2 = nullptr;   // 取消

protected:
    void showEvent(QShowEvent *event) override;
};
