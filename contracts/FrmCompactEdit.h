#pragma once

#include "rules/RowConflict.h"

#include <QDialog>
#include <QString>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QToolButton;
class TDateCheckEdit;
class TRecordSet;

// How the contract form is run: entering new contracts, or changing existing ones.
enum class TCompactMode { Add, Change };

// "员工合同管理": one labour contract added or changed. The contract list creates the form for
// one command, sets CompactCode in change mode, calls EditRecord and frees the form.
//  - Add mode: every save writes a new contract and empties the form for the next one.
//  - Change mode: the navigator walks all contracts in number order; a save closes the form.
// After a save the contract list reads its rows again.
class TFrmCompactEdit : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmCompactEdit(QWidget *parent = nullptr);
    ~TFrmCompactEdit() override;

    // The contract to edit (change mode); replaced by the number of each contract the
    // navigator reaches.
    QString CompactCode;

    // Shows the form modally; the trimmed number when it closed with OK, else empty text.
    QString EditRecord(TCompactMode mode);
    TCompactMode Mode() const { return m_mode; }

    // Fills the controls from the current contract (true) or empties them (false).
    void ShowRecord(bool load);

    TRecordSet *QryTable = nullptr;
    QTabWidget *PageControl1 = nullptr;
    QComboBox *cbbDeptment, *cbbDsr, *cbbCompacttype, *cbbFzr, *cbbFlag;
    TDateCheckEdit *dtpBegDate, *dtpEndDate, *dtpDate;
    QLineEdit *ceNomalPay, *ceTryOutPay;
    QSpinBox *rceNomalDate, *rceTryOutDate;
    QPlainTextEdit *mem2 = nullptr;
    QLineEdit *edtCode = nullptr;
    QWidget *dbnLl = nullptr;
    QToolButton *btnFirst, *btnPrior, *btnNext, *btnLast;
    QPushButton *btnClear, *btnAdd, *btnExit;

public slots:
    void btnAddClick();
    void btnClearClick();
    void cbbDeptmentChange();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void QryTableAfterScroll();
    void updateNavigator();
    void focusCode();

    void reloadContract(qint64 id);

    TCompactMode m_mode = TCompactMode::Add;
    TRowGuard m_guard;          // the contract as shown when the change began
    bool m_running = false;     // EditRecord has positioned the rows
    bool m_shown = false;
    QString m_caption;
};
