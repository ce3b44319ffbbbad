/*
 * Provides the shared base for query dialogs. The constructor lays out a heading, a criteria group
 * box holding a two-column grid, and the OK and Cancel buttons. Subclasses call addEdit, addCombo,
 * addDate or addCheck in order, and the inputs fill the grid in reading order. BuildQuery runs the
 * dialog modally and calls the subclass's Statement only when the user accepts. Static helpers
 * build the date conditions and the select text.
 */
#include "personnel/DlgCxBase.h"

#include "storage/Criteria.h"

#include "data/DataDm.h"
#include "storage/SqlDialect.h"
#include "widgets/Caption.h"
#include "widgets/DateCheckEdit.h"
#include "widgets/EnterMovesOn.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "storage/Clock.h"

TDlgCxBase::TDlgCxBase(const QString &heading, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("查询对话框"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/16/query.png")));
    lblHeading = new QLabel(heading, this);
    lblHeading->setObjectName(QStringLiteral("lblHeading"));
    QFont f = lblHeading->font();
    // The heading is drawn 8 points larger than the default font.
    f.setPointSize(f.pointSize() + 8);
    f.setBold(true);
    lblHeading->setFont(f);
    lblHeading->setAlignment(Qt::AlignCenter);

    auto *panel = new QGroupBox(QStringLiteral("查询条件"), this);
    m_grid = new QGridLayout(panel);
    m_grid->setHorizontalSpacing(8);
    // Inputs sit in columns 1 and 3, and captions in columns 0 and 2; only the input columns
    // stretch and keep a 170-pixel minimum.
    m_grid->setColumnStretch(1, 1);
    m_grid->setColumnStretch(3, 1);
    m_grid->setColumnMinimumWidth(1, 170);
    m_grid->setColumnMinimumWidth(3, 170);

    btnOk = new QPushButton(QIcon(QStringLiteral(":/icons/16/find.png")), QStringLiteral("确定"), this);
    btnCancel = new QPushButton(QIcon(QStringLiteral(":/icons/16/cancel.png")), QStringLiteral("取消"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // With auto-default off, Enter does not trigger OK or Cancel and is left to TEnterMovesOn.
    btnOk->setAutoDefault(false);
    btnCancel->setAutoDefault(false);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblHeading);
    layout->addWidget(panel);
    layout->addLayout(buttons);
    // The dialog is fixed to its layout's size hint, so it grows with the criteria added and
    // cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    TEnterMovesOn::Install(this, TEnterMovesOn::Full);
}

void TDlgCxBase::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Centring happens after the base show, once the dialog's size is known, using the primary
    // screen's available area.
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

bool TDlgCxBase::BuildQuery(QString &text)
{
    text.clear();
    if (exec() != QDialog::Accepted)
        return false;
    text = Statement();
    return true;
}

void TDlgCxBase::addWidget(QWidget *input, const QString &caption)
{
    auto *label = new QLabel(caption, this);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    SetCaption(label, input);
    // Slots fill left to right, then down: slot 0 is row 0, columns 0/1; slot 1 is row 0, columns
    // 2/3; slot 2 is row 1, columns 0/1.
    const int row = m_count / 2;
    const int col = (m_count % 2) * 2;
    m_grid->addWidget(label, row, col);
    m_grid->addWidget(input, row, col + 1);
    ++m_count;
}

QLineEdit *TDlgCxBase::addEdit(const char *name, const QString &caption)
{
    auto *e = new QLineEdit(this);
    e->setObjectName(QLatin1String(name));
    e->setMaxLength(255);
    addWidget(e, caption);
    return e;
}

QComboBox *TDlgCxBase::addCombo(const char *name, const QString &caption, const QString &listSql)
{
    auto *c = new QComboBox(this);
    c->setObjectName(QLatin1String(name));
    c->setEditable(true);
    // Typed text is not added to the list, and the edit starts empty, so no criterion is set until
    // the user picks or types one.
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setMaxVisibleItems(20);
    if (!listSql.isEmpty())
        dmData->FillCombo(listSql, c);
    c->setEditText(QString());
    addWidget(c, caption);
    return c;
}

TDateCheckEdit *TDlgCxBase::addDate(const char *name, const QString &caption, const QString &format)
{
    auto *d = new TDateCheckEdit(this);
    d->setObjectName(QLatin1String(name));
    d->SetDisplayFormat(format);
    // The picker is preset to today but left unchecked, so dayCondition adds nothing unless the
    // user ticks it.
    d->SetDate(HrmToday());
    d->SetChecked(false);
    addWidget(d, caption);
    return d;
}

QCheckBox *TDlgCxBase::addCheck(const char *name, const QString &caption)
{
    auto *c = new QCheckBox(caption, this);
    c->setObjectName(QLatin1String(name));
    // The check box carries its own caption, so it takes only the input column, but it still uses
    // up a slot.
    const int row = m_count / 2;
    const int col = (m_count % 2) * 2;
    m_grid->addWidget(c, row, col + 1);
    ++m_count;
    return c;
}

QString TDlgCxBase::hashDate(const QDate &date, const QString &format)
{
    return QLatin1Char('#') + date.toString(format) + QLatin1Char('#');
}

QString TDlgCxBase::dayCondition(const TDateCheckEdit *picker, const QString &column)
{
    if (!picker->Checked())
        return {};
    // The result has the form "(F_Date = #yyyy-MM-dd#)", with the picked date in that format.
    return QStringLiteral("(") + column + QStringLiteral(" = ") + hashDate(picker->Date()) + QStringLiteral(")");
}

QString TDlgCxBase::selectWhere(const QString &table, const TCriteria &criteria)
{
    // The trailing space lets a caller append an ordering clause directly.
    return QStringLiteral("select * from ") + table + criteria.Where() + QLatin1Char(' ');
}
