#pragma once

#include <QDialog>
#include <QIcon>

class QPushButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

// "操作员管理": the operators and the roles, each in a list of its own; new, modify and (for the
// system operator only) delete.
class TFrmOperGl : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmOperGl(QWidget *parent = nullptr);

    void LoadOperatorList();
    void LoadRoleList();
    // 1 = operators, 2 = roles.
    int PageNumber() const { return m_page; }

    QTabWidget *PageControl1 = nullptr;
    QTreeWidget *lvOperList = nullptr;
    QTreeWidget *lvPartList = nullptr;
    QPushButton *BitBtn1 = nullptr;   // 新增
    QPushButton *BitBtn2 = nullptr;   // 修改
    QPushButton *BitBtn3 = nullptr;   // 删除
    QPushButton *BitBtn4 = nullptr;   // 关闭

public slots:
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void lvDblClick(QTreeWidgetItem *item);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();
    QTreeWidgetItem *selectedRow() const;
    void modifyRow(QTreeWidgetItem *item);

    int m_page = 1;
    bool m_shown = false;
    QIcon m_images[2];                // ImageList1: 0 enabled row, 1 disabled row
};
