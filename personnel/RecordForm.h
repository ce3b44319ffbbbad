#pragma once

#include "personnel/EditMode.h"
#include "widgets/FieldTable.h"

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TDateCheckEdit;
class TRecordFormNavigator;
class TRecordSet;

// What the edit forms of the personnel files share. A list window creates the form for one
// command, hands over its own rows (SetListRows, and in modify mode a clone of them in
// QryTable), calls the form's EditRecord and frees the form when that returns.
//  - Add mode: the navigator is hidden; every save writes a new row and the form empties itself
//    for the next one; closing gives the cancel result.
//  - Modify mode: the navigator walks QryTable and every move reloads the controls (unsaved
//    changes are dropped); a save closes the form with the OK result.
//  - After every save the list's rows are read again and moved to the saved row.
//  - 重填 empties the form (add) or reloads the current row (modify).
// The form has a fixed border, opens centred on the screen and Enter moves to the next control
// (in a memo it stays a line break).
class TRecordForm : public QDialog
{
    Q_OBJECT
public:
    explicit TRecordForm(QWidget *parent = nullptr);
    ~TRecordForm() override;

    // The list window's rows that a save refreshes; null when there is no list.
    void SetListRows(TRecordSet *rows);
    TRecordSet *ListRows() const { return m_listRows; }

    TEditMode EditMode() const { return m_mode; }

    // Fills the controls from QryTable's current row (true) or empties them (false).
    virtual void ShowRecord(bool load) = 0;

    TRecordSet *QryTable = nullptr;
    TRecordFormNavigator *dbnLl = nullptr;
    QPushButton *btnAdd = nullptr;     // 保存
    QPushButton *btnClear = nullptr;   // 重填
    QPushButton *btnExit = nullptr;    // 关闭

    // The save; true when the row was written.
    virtual bool btnAddClick() = 0;

public slots:
    void btnClearClick();

protected:
    // Creates the navigator and the buttons (after the fields, so that the tab order runs from
    // the fields to the buttons; 保存 before 重填 or after it) and lays the form out: the pages,
    // below them the number box with its caption, the navigator and the buttons. Returns the
    // number's caption.
    QLabel *layOut(QWidget *pages, const QString &codeCaption, QLineEdit *code, bool saveFirst);
    // Starts an EditRecord: remembers the mode and appends the mode's words to the caption.
    void beginEdit(TEditMode mode, const QString &captionSuffix);
    bool editing() const { return m_editing; }
    // Reads the list's rows again (filter and sort kept) and moves them to the row of the code.
    void refreshListRows(const QString &code);
    // Reads the form's rows again after another workstation changed the row being edited, shows
    // the row as it is stored now, and moves the list to it.
    void reloadCurrentRow();
    // The message of a save that did not reach the database.
    static void saveFailed();

    // --- controls -------------------------------------------------------------------------
    QLineEdit *newEdit(const char *name);
    // An editable drop-down whose list holds the first column of the statement's rows.
    QComboBox *newCombo(const char *name, const QString &listSql);
    QPlainTextEdit *newMemo(const char *name);
    TDateCheckEdit *newDate(const char *name);
    QCheckBox *newCheck(const char *name, const QString &caption);
    // Amounts of money: digits with up to four decimals, kept as exact decimal text.
    QLineEdit *newMoneyEdit(const char *name);
    // Numbers with up to `decimals` decimals, shown with group separators (",0.###").
    QLineEdit *newNumberEdit(const char *name, int decimals);
    // A caption label at (row, column pair) of the grid and its input next to it.
    QLabel *addField(QGridLayout *grid, int row, int pair, const QString &caption, QWidget *input,
                     int rowSpan = 1, int columnSpan = 1);

    // --- fields -------------------------------------------------------------------------
    // The form's fields: declared once by the member, then loaded, emptied, bound and checked
    // from here.
    TFieldTable &fields() { return m_fields; }
    const TFieldTable &fields() const { return m_fields; }
    // Texts longer than their column are cut to its size before a save; the cut text shows in
    // its box and the user is told which fields were cut (the database would refuse them).
    void fitTexts();

    // The hourglass for the time of a save.
    class TBusyCursor
    {
    public:
        TBusyCursor();
        ~TBusyCursor();
        TBusyCursor(const TBusyCursor &) = delete;
        TBusyCursor &operator=(const TBusyCursor &) = delete;
    };

    void showEvent(QShowEvent *event) override;
    // Enter on a check box (also the one of a date picker) moves on like everywhere else.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void QryTableAfterScroll();

    TFieldTable m_fields;
    QPointer<TRecordSet> m_listRows;
    TEditMode m_mode = TEditMode::Add;
    bool m_editing = false;
    bool m_shown = false;
    QString m_caption;
};
