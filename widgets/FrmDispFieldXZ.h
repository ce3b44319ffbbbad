#pragma once

#include <QDialog>
#include <QStringList>

class QLabel;
class QListWidget;
class QPushButton;

// The column chooser: one tick per grid column, in column order.
class TFrmDispFieldXZ : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmDispFieldXZ(QWidget *parent = nullptr);

    QListWidget *CheckListBox1 = nullptr;
    QLabel *Image1 = nullptr;
    QPushButton *BitBtn1 = nullptr;   // 确定
    QPushButton *BitBtn2 = nullptr;   // 取消

    // After OK one entry per column: "1" shown, "0" hidden; empty after Cancel.
    QStringList ResultList;

    void AddColumn(const QString &title, bool shown);
    bool Checked(int index) const;
    void SetChecked(int index, bool on);

private:
    void BitBtn1Click();
    void BitBtn2Click();
};
