/*
 * Implements the shared edit dialog. The constructor creates QryTable on the data module's
 * connection and routes its scrolls to QryTableAfterScroll; layOut builds the navigator and
 * buttons, and beginEdit records the mode. Moves and 重填 redisplay through the subclass's
 * ShowRecord, while refreshListRows and reloadCurrentRow read rows again. layOut must run before
 * beginEdit, which uses the navigator that layOut creates.
 */
#include "personnel/RecordForm.h"

#include "data/DataDm.h"
#include "storage/DbError.h"
#include "widgets/ShowMsg.h"
#include "personnel/RecordFormNavigator.h"
#include "widgets/Caption.h"
#include "widgets/DateCheckEdit.h"
#include "widgets/EnterMovesOn.h"
#include "widgets/ListToolBar.h"
#include "storage/RecordSet.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QVBoxLayout>

TRecordForm::TRecordForm(QWidget *parent)
    : QDialog(parent), QryTable(new TRecordSet(&dmData->adoCnn, this))
{
    // There are no minimize or maximize hints; together with the fixed-size layout constraint set
    // in layOut, the dialog cannot be resized.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    QryTable->setObjectName(QStringLiteral("QryTable"));
    // Every move of QryTable, including the navigator's, lands in QryTableAfterScroll.
    connect(QryTable, &TRecordSet::AfterScroll, this, &TRecordForm::QryTableAfterScroll);
    TEnterMovesOn::Install(this, TEnterMovesOn::Full);
}

TRecordForm::~TRecordForm() = default;

QLabel *TRecordForm::layOut(QWidget *pages, const QString &codeCaption, QLineEdit *code, bool saveFirst)
{
    dbnLl = new TRecordFormNavigator(this);
    dbnLl->SetDataSet(QryTable);
    // Creation order sets the default tab order, so 保存 and 重填 are created in the same order they
    // are laid out below.
    if (saveFirst) {
        btnAdd = NewFormButton(this, "btnAdd", QStringLiteral("保存"), QStringLiteral("save"));
        btnClear = NewFormButton(this, "btnClear", QStringLiteral("重填"), QStringLiteral("refresh"));
    } else {
        btnClear = NewFormButton(this, "btnClear", QStringLiteral("重填"), QStringLiteral("refresh"));
        btnAdd = NewFormButton(this, "btnAdd", QStringLiteral("保存"), QStringLiteral("save"));
    }
    btnExit = NewFormButton(this, "btnExit", QStringLiteral("关闭"), QStringLiteral("close"));
    // The lambda drops the bool that btnAddClick returns; the subclass's override runs.
    connect(btnAdd, &QPushButton::clicked, this, [this] { btnAddClick(); });
    connect(btnClear, &QPushButton::clicked, this, &TRecordForm::btnClearClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);

    auto *codeLabel = new QLabel(codeCaption, this);
    SetCaption(codeLabel, code);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(codeLabel);
    bottom->addWidget(code);
    bottom->addSpacing(8);
    bottom->addWidget(dbnLl);
    bottom->addStretch(1);
    if (saveFirst) {
        bottom->addWidget(btnAdd);
        bottom->addWidget(btnClear);
    } else {
        bottom->addWidget(btnClear);
        bottom->addWidget(btnAdd);
    }
    bottom->addWidget(btnExit);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pages);
    layout->addLayout(bottom);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    return codeLabel;
}

void TRecordForm::SetListRows(TRecordSet *rows)
{
    // Held in a QPointer: if the list's record set is destroyed first, this becomes null and
    // refreshListRows returns at once.
    m_listRows = rows;
}

void TRecordForm::beginEdit(TEditMode mode, const QString &captionSuffix)
{
    m_mode = mode;
    m_editing = true;
    // The base title is taken only once, so suffixes replace each other: title T with S1 and then
    // S2 gives T+S2, not T+S1+S2.
    if (m_caption.isEmpty())
        m_caption = windowTitle();
    setWindowTitle(m_caption + captionSuffix);
    dbnLl->setVisible(mode == TEditMode::Modify);
}

// Before beginEdit, m_editing is false, so scrolls while the rows are being opened leave the
// controls alone; an inactive or empty set has no row to show.
void TRecordForm::QryTableAfterScroll()
{
    // Only the rows of modify mode are walked; add mode has none of its own.
    if (m_editing && m_mode == TEditMode::Modify && QryTable->Active() && !QryTable->IsEmpty())
        ShowRecord(true);
}

void TRecordForm::btnClearClick()
{
    // Add mode empties the controls; modify mode reloads QryTable's current row and drops unsaved
    // changes.
    ShowRecord(m_mode == TEditMode::Modify);
}

void TRecordForm::refreshListRows(const QString &code)
{
    if (!m_listRows || !m_listRows->Active())
        return;
    try {
        m_listRows->Requery();
    } catch (const TDbError &) {
        // On a failed requery the list's rows are closed rather than left as they were, the
        // message is shown and the Locate is skipped.
        m_listRows->Close();
        ShowMsg(QStringLiteral("数据连接出错，请检查。。。"), 3);
        return;
    }
    m_listRows->Locate(QStringLiteral("F_Code"), code);
}

void TRecordForm::reloadCurrentRow()
{
    try {
        QryTable->Requery();
    } catch (const TDbError &) {
        ShowMsg(QStringLiteral("数据连接出错，请检查。。。"), 3);
        return;
    }
    if (QryTable->IsEmpty())
        return;
    ShowRecord(true);
    // The code is trimmed so that surrounding spaces in the stored value do not break the Locate
    // match.
    refreshListRows(QryTable->AsString(QStringLiteral("F_Code")).trimmed());
}

void TRecordForm::saveFailed()
{
    ShowMsg(QStringLiteral("保存失败，请检测数据库连接！"), 3);
}

void TRecordForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Done on the first show only, so check boxes created later are not filtered.
    if (!m_shown) {
        m_shown = true;
        for (QCheckBox *box : findChildren<QCheckBox *>())
            box->installEventFilter(this);
        // The line edits inside drop-downs, dates and number boxes pass their focus on to their
        // box; kept out of the tab chain, Enter moves to the next field instead of back into
        // the same box. (The policy reaches the box through the proxy: it gets its own back.)
        for (QLineEdit *inner : findChildren<QLineEdit *>()) {
            QWidget *box = inner->focusProxy();
            if (!box || !(qobject_cast<QComboBox *>(box) || qobject_cast<QAbstractSpinBox *>(box)))
                continue;
            const Qt::FocusPolicy policy = box->focusPolicy();
            inner->setFocusPolicy(Qt::ClickFocus);
            box->setFocusPolicy(policy);
        }
    }
    // Centred on every show: with an available area of 1920×1040 at the origin and a 600×400
    // dialog, the centres are (959,519) and (299,199), so the dialog moves to (660,320).
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

bool TRecordForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && qobject_cast<QCheckBox *>(watched)) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Accepts Return, or keypad Enter (which carries KeypadModifier), with no other modifier;
        // Shift+Enter passes through to the check box.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            && !(key->modifiers() & ~Qt::KeypadModifier)) {
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// --- controls ------------------------------------------------------------------------------

QLineEdit *TRecordForm::newEdit(const char *name)
{
    auto *e = new QLineEdit(this);
    e->setObjectName(QLatin1String(name));
    return e;
}

QComboBox *TRecordForm::newCombo(const char *name, const QString &listSql)
{
    auto *c = new QComboBox(this);
    c->setObjectName(QLatin1String(name));
    c->setEditable(true);
    // Typed text is never added to the list; it only stays in the edit field.
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setMaxVisibleItems(20);
    c->setMinimumContentsLength(10);
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    if (!listSql.isEmpty()) {
        try {
            dmData->FillCombo(listSql, c);
        } catch (const TDbError &) {
            // An empty list: any text can still be typed.
        }
    }
    // Clearing the edit text makes the box start blank even when its list has items.
    c->setEditText(QString());
    return c;
}

QPlainTextEdit *TRecordForm::newMemo(const char *name)
{
    auto *m = new QPlainTextEdit(this);
    m->setObjectName(QLatin1String(name));
    m->setTabChangesFocus(true);
    return m;
}

TDateCheckEdit *TRecordForm::newDate(const char *name)
{
    auto *d = new TDateCheckEdit(this);
    d->setObjectName(QLatin1String(name));
    TFieldTable::ClearDate(d);
    return d;
}

QCheckBox *TRecordForm::newCheck(const char *name, const QString &caption)
{
    auto *c = new QCheckBox(caption, this);
    c->setObjectName(QLatin1String(name));
    return c;
}

QLineEdit *TRecordForm::newMoneyEdit(const char *name)
{
    QLineEdit *e = newEdit(name);
    // Up to 15 integer digits and an optional point with up to 4 decimals: 1234.5678 passes, while
    // 1.23456 and -5 do not.
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,15}(\\.\\d{0,4})?")), e));
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    e->setText(QStringLiteral("0.00"));
    return e;
}

QLineEdit *TRecordForm::newNumberEdit(const char *name, int decimals)
{
    QLineEdit *e = newEdit(name);
    // With decimals 3 the pattern allows an optional minus, up to 16 digits and commas, then up to
    // 3 decimals; with decimals 0 no point is accepted.
    const QString pattern = decimals > 0 ? QStringLiteral("-?[\\d,]{0,16}(\\.\\d{0,%1})?").arg(decimals)
                                         : QStringLiteral("-?[\\d,]{0,16}");
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), e));
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // When editing ends, the value is read back and set again with the same decimals; the edit is
    // the connection's context, so the connection ends with the edit.
    connect(e, &QLineEdit::editingFinished, e,
            [e, decimals] { TFieldTable::SetNumber(e, TFieldTable::NumberValue(e), decimals); });
    TFieldTable::SetNumber(e, 0, decimals);
    return e;
}

QLabel *TRecordForm::addField(QGridLayout *grid, int row, int pair, const QString &caption, QWidget *input,
                              int rowSpan, int columnSpan)
{
    auto *label = new QLabel(caption, this);
    // Memos and multi-row inputs get a top-aligned caption pushed 4 pixels down; other captions
    // are centred vertically.
    label->setAlignment(Qt::AlignRight | (rowSpan > 1 || qobject_cast<QPlainTextEdit *>(input) ? Qt::AlignTop
                                                                                             : Qt::AlignVCenter));
    if (rowSpan > 1 || qobject_cast<QPlainTextEdit *>(input))
        label->setContentsMargins(0, 4, 0, 0);
    SetCaption(label, input);
    // Pair p puts the caption in column 2p and the input in column 2p+1, across 2×columnSpan−1
    // columns: pair 1 with span 1 gives caption column 2 and input column 3.
    grid->addWidget(label, row, pair * 2);
    grid->addWidget(input, row, pair * 2 + 1, rowSpan, columnSpan * 2 - 1);
    return label;
}

void TRecordForm::fitTexts()
{
    const QStringList cut = m_fields.FitTexts();
    if (!cut.isEmpty())
        ShowMsg(QStringLiteral("以下内容超过了可以保存的长度，超出的部分已截去：\n") + cut.join(QLatin1Char('\n')), 0);
}

// Override cursors stack in Qt, so nested busy cursors are restored in order.
TRecordForm::TBusyCursor::TBusyCursor()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

TRecordForm::TBusyCursor::~TBusyCursor()
{
    QApplication::restoreOverrideCursor();
}
