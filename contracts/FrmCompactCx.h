#pragma once

#include <QDate>
#include <QWidget>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QStatusBar;
class QToolBar;
class TDateCheckEdit;
class TDBGridEh;
class TRecordSet;

// "合同查询" (the contract expiry statistics): the contracts whose end date falls in a range,
// optionally of one department and one party, to review, print or export. A child window of
// the main window; it only reads.
class TFrmCompactCx : public QWidget
{
    Q_OBJECT
public:
    explicit TFrmCompactCx(QWidget *parent = nullptr);

    // The statement 查询 runs with the criteria as they are now (without its ordering).
    QString Statement() const;
    // Sets the end-date range (both dates ticked) and runs 查询.
    void ShowRange(const QDate &from, const QDate &to);

    QToolBar *ToolBar1 = nullptr;
    QAction *tbQuery, *tbFirst, *tbPrior, *tbNext, *tbLast, *tbPrint, *ToolButton2, *tbExit;
    TDateCheckEdit *dtpFromDate = nullptr;
    TDateCheckEdit *dtpToDate = nullptr;
    QComboBox *cbbEmpName = nullptr;
    QComboBox *cbbDept = nullptr;
    QCheckBox *CheckBox1 = nullptr;   // 包含作废: with it, terminated contracts are listed too
    TDBGridEh *DBGridEh1 = nullptr;
    TRecordSet *QryTable = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *N25, *N1;
    QStatusBar *StatusBar = nullptr;
    QLabel *StatusPanels[4] = {nullptr, nullptr, nullptr, nullptr};

public slots:
    void tbQueryClick();
    void tbFirstClick();
    void tbPriorClick();
    void tbNextClick();
    void tbLastClick();
    void tbPrintClick();
    void ToolButton2Click();
    void N25Click();
    void N1Click();
    void DBGridEh1TitleClick(int column);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();
    void addKey(const QKeySequence &key, QAction *action, bool always = false);

    bool m_shown = false;
};
