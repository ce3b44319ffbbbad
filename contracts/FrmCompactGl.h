#pragma once

#include "widgets/ToolBarCarrier.h"

#include <QWidget>

class QAction;
class QLabel;
class QMenu;
class QStatusBar;
class QToolBar;
class QToolButton;
class TDBGridEh;
class TRecordSet;

// "合同管理": the labour contracts in a grid, from which they are added, changed, deleted,
// searched and printed. A child window of the main window, at most one; while it is the
// current child its tool bar stands at the top of the main window.
class TFrmCompactGl : public QWidget, public TToolBarCarrier
{
    Q_OBJECT
public:
    explicit TFrmCompactGl(QWidget *parent = nullptr);
    ~TFrmCompactGl() override;

    QToolBar *CarriedToolBar() const override;

    // Reads the rows of the last show or search again and moves to the contract with the
    // number (compared trimmed); the count in the status bar stays.
    void RefreshRows(const QString &code = {});

    QToolBar *CoolBar1 = nullptr;
    QAction *tbNew, *tbEdit, *tbDel, *tbQuery, *tbRefresh, *tbExit;
    QToolButton *tbPrint = nullptr;
    QMenu *PopupMenu2 = nullptr;
    QAction *N3, *N4;
    QMenu *PopupMenu1 = nullptr;
    QAction *N1, *N2;
    TDBGridEh *DBGridEh1 = nullptr;
    TRecordSet *QryTable = nullptr;
    QStatusBar *StatusBar = nullptr;
    QLabel *StatusPanels[4] = {nullptr, nullptr, nullptr, nullptr};

public slots:
    void tbNewClick();
    void tbEditClick();
    void tbDelClick();
    void tbQueryClick();
    void tbRefreshClick();
    void N1Click();
    void N2Click();
    void N3Click();
    void N4Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();
    void print(const QString &heading);
    // Runs the command's action when it is enabled (the keys of the window).
    void addKey(const QKeySequence &key, QAction *action);

    bool m_shown = false;
};

// The contract list while it is open (the contract form refreshes it after a save).
extern TFrmCompactGl *FrmCompactGl;
