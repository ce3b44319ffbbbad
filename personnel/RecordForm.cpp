#include "personnel/RecordForm.h"

#include "storage/Clock.h"
#include "data/DataDm.h"
#include "storage/DbError.h"
#include "widgets/ShowMsg.h"
#include "storage/SqlDialect.h"
#include "personnel/RecordFormNavigator.h"
#include "widgets/Caption.h"
#include "widgets/DateCheckEdit.h"
#include "widgets/EnterMovesOn.h"
#include "storage/RecordSet.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>

namespace {

const QString kFirstRealDate = QStringLiteral("1901-08-14");
const QString kEmptyDateText = QStringLiteral("1900-08-14");

// The text cut to at most `size` characters, never between the halves of a surrogate pair.
QString cutText(const QString &text, int size)
{
    if (text.size() <= size)
        return text;
    qsizetype n = size;
    if (n > 0 && text.at(n - 1).isHighSurrogate())
        --n;
    return text.left(n);
}

// Plain decimal text of a value with at most `decimals` decimals and no trailing zeros.
QString plainNumber(double value, int decimals)
{
    QString t = QString::number(value, 'f', decimals);
    if (t.contains(QLatin1Char('.'))) {
        while (t.endsWith(QLatin1Char('0')))
            t.chop(1);
        if (t.endsWith(QLatin1Char('.')))
            t.chop(1);
    }
    if (t == QLatin1String("-0"))
        t = QStringLiteral("0");
    return t;
}

} // namespace

TRecordForm::TRecordForm(QWidget *parent)
    : QDialog(parent), QryTable(new TRecordSet(&dmData->adoCnn, this))
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    QryTable->setObjectName(QStringLiteral("QryTable"));
    connect(QryTable, &TRecordSet::AfterScroll, this, &TRecordForm::QryTableAfterScroll);
    TEnterMovesOn::Install(this, TEnterMovesOn::Full);
}

TRecordForm::~TRecordForm() = default;

void TRecordForm::createCommands(bool saveFirst)
{
    dbnLl = new TRecordFormNavigator(this);
    dbnLl->SetDataSet(QryTable);
    auto button = [this](const char *name, const QString &caption, const QString &icon) {
        auto *b = new QPushButton(QIcon(QStringLiteral(":/icons/16/%1.png").arg(icon)), caption, this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        return b;
    };
    if (saveFirst) {
        btnAdd = button("btnAdd", QStringLiteral("保存"), QStringLiteral("save"));
        btnClear = button("btnClear", QStringLiteral("重填"), QStringLiteral("refresh"));
    } else {
        btnClear = button("btnClear", QStringLiteral("重填"), QStringLiteral("refresh"));
        btnAdd = button("btnAdd", QStringLiteral("保存"), QStringLiteral("save"));
    }
    btnExit = button("btnExit", QStringLiteral("关闭"), QStringLiteral("close"));
    connect(btnAdd, &QPushButton::clicked, this, [this] { btnAddClick(); });
    connect(btnClear, &QPushButton::clicked, this, &TRecordForm::btnClearClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

void TRecordForm::SetListRows(TRecordSet *rows)
{
    m_listRows = rows;
}

void TRecordForm::beginEdit(TEditMode mode, const QString &captionSuffix)
{
    m_mode = mode;
    m_editing = true;
    if (m_caption.isEmpty())
        m_caption = windowTitle();
    setWindowTitle(m_caption + captionSuffix);
    dbnLl->setVisible(mode == TEditMode::Modify);
}

void TRecordForm::QryTableAfterScroll()
{
    // Only the rows of modify mode are walked; add mode has none of its own.
    if (m_editing && m_mode == TEditMode::Modify && QryTable->Active() && !QryTable->IsEmpty())
        ShowRecord(true);
}

void TRecordForm::btnClearClick()
{
    ShowRecord(m_mode == TEditMode::Modify);
}

void TRecordForm::refreshListRows(const QString &code)
{
    if (!m_listRows || !m_listRows->Active())
        return;
    try {
        m_listRows->Requery();
    } catch (const TDbError &) {
        m_listRows->Close();
        ShowMsg(QStringLiteral("数据连接出错，请检查。。。"), 3);
        return;
    }
    m_listRows->Locate(QStringLiteral("F_Code"), code);
}

void TRecordForm::saveFailed()
{
    ShowMsg(QStringLiteral("保存失败，请检测数据库连接！"), 3);
}

void TRecordForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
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
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

bool TRecordForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && qobject_cast<QCheckBox *>(watched)) {
        auto *key = static_cast<QKeyEvent *>(event);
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
    clearDate(d);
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
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,15}(\\.\\d{0,4})?")), e));
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    e->setText(QStringLiteral("0.00"));
    return e;
}

QLineEdit *TRecordForm::newNumberEdit(const char *name, int decimals)
{
    QLineEdit *e = newEdit(name);
    const QString pattern = decimals > 0 ? QStringLiteral("-?[\\d,]{0,16}(\\.\\d{0,%1})?").arg(decimals)
                                         : QStringLiteral("-?[\\d,]{0,16}");
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), e));
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    connect(e, &QLineEdit::editingFinished, e, [e, decimals] { setNumber(e, numberValue(e), decimals); });
    setNumber(e, 0, decimals);
    return e;
}

QLabel *TRecordForm::addField(QGridLayout *grid, int row, int pair, const QString &caption, QWidget *input,
                              int rowSpan, int columnSpan)
{
    auto *label = new QLabel(caption, this);
    label->setAlignment(Qt::AlignRight | (rowSpan > 1 || qobject_cast<QPlainTextEdit *>(input) ? Qt::AlignTop
                                                                                             : Qt::AlignVCenter));
    if (rowSpan > 1 || qobject_cast<QPlainTextEdit *>(input))
        label->setContentsMargins(0, 4, 0, 0);
    SetCaption(label, input);
    grid->addWidget(label, row, pair * 2);
    grid->addWidget(input, row, pair * 2 + 1, rowSpan, columnSpan * 2 - 1);
    return label;
}

// --- values --------------------------------------------------------------------------------

QString TRecordForm::textOf(const QWidget *control)
{
    if (auto *e = qobject_cast<const QLineEdit *>(control))
        return e->text();
    if (auto *c = qobject_cast<const QComboBox *>(control))
        return c->currentText();
    if (auto *m = qobject_cast<const QPlainTextEdit *>(control))
        return m->toPlainText();
    return {};
}

void TRecordForm::setTextOf(QWidget *control, const QString &text)
{
    if (auto *e = qobject_cast<QLineEdit *>(control))
        e->setText(text);
    else if (auto *c = qobject_cast<QComboBox *>(control)) {
        if (c->isEditable())
            c->setEditText(text);
        else
            c->setCurrentIndex(c->findText(text));
    } else if (auto *m = qobject_cast<QPlainTextEdit *>(control))
        m->setPlainText(text);
}

void TRecordForm::loadDate(TDateCheckEdit *picker, const QVariant &stored, bool equalIsEmpty)
{
    const QString text = DateText(stored);
    const bool empty = text.isEmpty() || text < kFirstRealDate || (equalIsEmpty && text == kFirstRealDate);
    if (empty) {
        clearDate(picker);
        return;
    }
    picker->SetDate(QDate::fromString(text, Qt::ISODate));
    picker->SetChecked(true);
}

void TRecordForm::clearDate(TDateCheckEdit *picker)
{
    picker->SetDate(HrmToday());
    picker->SetChecked(false);
}

QString TRecordForm::dateParam(const TDateCheckEdit *picker)
{
    return picker->Checked() ? picker->Date().toString(QStringLiteral("yyyy-MM-dd")) : kEmptyDateText;
}

void TRecordForm::setMoney(QLineEdit *edit, const QVariant &value)
{
    // Money comes back rounded to four decimals; at least two are shown.
    QString t = plainNumber(value.isNull() ? 0.0 : value.toDouble(), 4);
    const qsizetype dot = t.indexOf(QLatin1Char('.'));
    if (dot < 0)
        t += QStringLiteral(".00");
    else if (t.size() - dot - 1 < 2)
        t += QString(2 - (t.size() - dot - 1), QLatin1Char('0'));
    edit->setText(t);
}

QString TRecordForm::moneyText(const QLineEdit *edit)
{
    QString t = edit->text().trimmed();
    if (t.endsWith(QLatin1Char('.')))
        t.chop(1);
    if (t.startsWith(QLatin1Char('.')))
        t.prepend(QLatin1Char('0'));
    if (t.isEmpty())
        return QStringLiteral("0");
    return t;
}

void TRecordForm::setNumber(QLineEdit *edit, double value, int decimals)
{
    QString t = plainNumber(value, decimals);
    const bool negative = t.startsWith(QLatin1Char('-'));
    if (negative)
        t.remove(0, 1);
    qsizetype end = t.indexOf(QLatin1Char('.'));
    if (end < 0)
        end = t.size();
    for (qsizetype i = end - 3; i > 0; i -= 3)
        t.insert(i, QLatin1Char(','));
    edit->setText(negative ? QLatin1Char('-') + t : t);
}

double TRecordForm::numberValue(const QLineEdit *edit)
{
    QString t = edit->text();
    t.remove(QLatin1Char(','));
    return t.trimmed().toDouble();
}

void TRecordForm::limitText(QWidget *control, const QString &caption, int size, bool trimmed)
{
    m_sizedTexts.append({control, caption, size, trimmed});
}

void TRecordForm::fitTexts()
{
    QStringList cut;
    for (const TSizedText &f : std::as_const(m_sizedTexts)) {
        const QString text = textOf(f.control);
        const QString stored = f.trimmed ? text.trimmed() : text;
        if (stored.size() <= f.size)
            continue;
        setTextOf(f.control, cutText(stored, f.size));
        QString name = f.caption;
        name.remove(QLatin1Char(' '));
        while (name.endsWith(QChar(0xFF1A)))
            name.chop(1);
        cut << QStringLiteral("%1（最多%2个字）").arg(name).arg(f.size);
    }
    if (!cut.isEmpty())
        ShowMsg(QStringLiteral("以下内容超过了可以保存的长度，超出的部分已截去：\n") + cut.join(QLatin1Char('\n')), 0);
}

TRecordForm::TBusyCursor::TBusyCursor()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

TRecordForm::TBusyCursor::~TBusyCursor()
{
    QApplication::restoreOverrideCursor();
}
