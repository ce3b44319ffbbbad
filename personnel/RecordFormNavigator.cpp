/*
 * Builds a row of four tool buttons that move a TRecordSet to its first, prior, next or last row
 * and keeps their enabled state in step with the set's position. SetDataSet swaps the set: it
 * drops the old signal links, connects AfterScroll, AfterOpen and AfterClose to updateButtons,
 * then updates once. The click handlers do nothing while no set is attached.
 */
#include "personnel/RecordFormNavigator.h"

#include "storage/RecordSet.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QToolButton>

TRecordFormNavigator::TRecordFormNavigator(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("dbnLl"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(1);
    // Each button takes its icon from the resource path by name, and its tooltip doubles as its
    // accessible name.
    auto button = [this, row](const char *name, const QString &icon, const QString &tip) {
        auto *b = new QToolButton(this);
        b->setObjectName(QLatin1String(name));
        b->setIcon(QIcon(QStringLiteral(":/icons/16/%1.png").arg(icon)));
        b->setToolTip(tip);
        b->setAccessibleName(tip);
        b->setAutoRaise(false);
        b->setFocusPolicy(Qt::TabFocus);
        row->addWidget(b);
        return b;
    };
    btnFirst = button("btnFirst", QStringLiteral("first"), QStringLiteral("第一条"));
    btnPrior = button("btnPrior", QStringLiteral("prior"), QStringLiteral("上一条"));
    btnNext = button("btnNext", QStringLiteral("next"), QStringLiteral("下一条"));
    btnLast = button("btnLast", QStringLiteral("last"), QStringLiteral("最后一条"));
    connect(btnFirst, &QToolButton::clicked, this, [this] { if (m_rows) m_rows->First(); });
    connect(btnPrior, &QToolButton::clicked, this, [this] { if (m_rows) m_rows->Prior(); });
    connect(btnNext, &QToolButton::clicked, this, [this] { if (m_rows) m_rows->Next(); });
    connect(btnLast, &QToolButton::clicked, this, [this] { if (m_rows) m_rows->Last(); });
    updateButtons();
}

void TRecordFormNavigator::SetDataSet(TRecordSet *dataSet)
{
    // The old links are cut first, so a replaced set no longer drives the buttons.
    for (const QMetaObject::Connection &c : std::as_const(m_links))
        disconnect(c);
    m_links.clear();
    m_rows = dataSet;
    if (dataSet) {
        m_links << connect(dataSet, &TRecordSet::AfterScroll, this, &TRecordFormNavigator::updateButtons)
                << connect(dataSet, &TRecordSet::AfterOpen, this, &TRecordFormNavigator::updateButtons)
                << connect(dataSet, &TRecordSet::AfterClose, this, &TRecordFormNavigator::updateButtons);
    }
    updateButtons();
}

void TRecordFormNavigator::updateButtons()
{
    // RecNo is treated as a zero-based index against RecordCount - 1: with 3 rows at RecNo 0,
    // first and prior are off and next and last on; an empty, closed or missing set disables all
    // four.
    const bool open = m_rows && m_rows->Active() && !m_rows->IsEmpty();
    const int row = open ? m_rows->RecNo() : -1;
    const int last = open ? m_rows->RecordCount() - 1 : -1;
    btnFirst->setEnabled(open && row > 0);
    btnPrior->setEnabled(open && row > 0);
    btnNext->setEnabled(open && row < last);
    btnLast->setEnabled(open && row < last);
}
