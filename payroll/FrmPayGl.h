#pragma once

#include "rules/PayRules.h"
#include "widgets/ToolBarCarrier.h"

#include <QWidget>
#include <array>

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolBar;
class TCurrencyEdit;
class TDBGrid;
class TDateCheckEdit;
class TRecordSet;

// One of the ten salary items: increments 1–5 are items 1–5, deductions 1–5 items 6–10.
struct TGzItem
{
    int no = 0;
    QString name;
    TMoney price;
    bool inUse = false;
};

// "工资管理": the pay sheets with their lines, totals and cash breakdown. A child window of the
// main window that carries its tool bar there.
class TFrmPayGl : public QWidget, public TToolBarCarrier
{
    Q_OBJECT
public:
    enum class TState { Browsing, EditingSheet, EditingLine };
    enum class TMode { Add, Change };

    explicit TFrmPayGl(QWidget *parent = nullptr);
    ~TFrmPayGl() override;

    QToolBar *CarriedToolBar() const override { return CoolBar1; }

    TState State() const { return m_state; }
    TMode Mode() const { return m_mode; }
    const std::array<TGzItem, 10> &Items() const { return m_items; }

    TRecordSet *QryMain = nullptr;        // the sheets; the current row is the current sheet
    TRecordSet *QryDetail = nullptr;      // the current sheet's lines

    QToolBar *CoolBar1 = nullptr;
    QToolBar *ToolBar1 = nullptr;         // the same bar
    QAction *tbNew, *tbEdit, *tbDel, *tbFirst, *tbPrior, *tbNext, *tbLast, *tbAdd, *tbMod, *tbDelete, *tbSave,
        *tbCancel, *tbPrint, *tbRefresh, *tbExit;

    QWidget *Panel1 = nullptr;
    QGroupBox *Panel2 = nullptr;
    QLineEdit *edtCode = nullptr;
    QComboBox *cbbFzr = nullptr;
    TDateCheckEdit *dtpBegDate = nullptr, *dtpEndDate = nullptr, *dtpDate = nullptr;
    TCurrencyEdit *ceJbGzHj = nullptr, *ceIncHj = nullptr, *ceDecHj = nullptr, *ceYfHj = nullptr, *ceSfHj = nullptr;
    QLineEdit *Mem = nullptr;
    QWidget *Panel4 = nullptr;
    QLineEdit *ebai, *ewushi, *eshi, *ewuyuan, *eyuan, *ewujiao, *ejiao, *ewufen, *efen;
    std::array<QLineEdit *, kCashKinds> CashBoxes{};

    TDBGrid *DBGrid2 = nullptr;
    QWidget *Panel3 = nullptr;
    QComboBox *cbbBm = nullptr;
    QComboBox *cbbEmpCode = nullptr;
    TCurrencyEdit *ceJbGz = nullptr;
    std::array<TCurrencyEdit *, 5> ceInc{};
    std::array<TCurrencyEdit *, 5> ceDec{};
    std::array<QLabel *, 5> lblInc{};
    std::array<QLabel *, 5> lblDec{};
    TCurrencyEdit *ceYf = nullptr;
    TCurrencyEdit *ceSf = nullptr;
    QLineEdit *Memo = nullptr;

public slots:
    void tbNewClick();
    void tbEditClick();
    void tbDelClick();
    void tbFirstClick();
    void tbPriorClick();
    void tbNextClick();
    void tbLastClick();
    void tbAddClick();
    void tbModClick();
    void tbDeleteClick();
    // True when the save went through.
    bool tbSaveClick();
    void tbCancelClick();
    void tbPrintClick();
    void tbRefreshClick();
    void tbExitClick();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildTools();
    void buildSheetPanel();
    void buildLinePanel();
    void FormShow();
    void loadItems();
    void setState(TState state);
    void loadHeader();
    void clearHeader();
    void startLine();
    void loadLine();
    void recomputeLine();
    void cbbBmChange();
    void cbbEmpCodeChange();
    bool saveLine();
    bool saveHeader();
    bool hasSheet() const;
    void reopenMain(const QString &code);
    void reopenDetail();
    void updateNavigation();
    bool handleKey(QKeyEvent *key);

    std::array<TGzItem, 10> m_items;
    TState m_state = TState::Browsing;
    TMode m_mode = TMode::Add;
    QHash<QString, QString> lineCaptions() const;

    TRowGuard m_sheetGuard;      // the sheet as shown when its change began
    TRowGuard m_lineGuard;       // the line as shown when its change began
    bool m_shown = false;
    bool m_loadingLine = false;
};
