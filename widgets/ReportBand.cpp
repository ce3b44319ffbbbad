/*
 * Builds a band's elements and keeps the band's list of them in step with their lifetimes. Every
 * Add method goes through add, which makes the element a child of the band, sets its geometry and
 * appends it, so the list's order is the print order. The destroyed connection drops an element
 * from the list however it is deleted, and Elements skips null entries.
 */
#include "widgets/ReportBand.h"

#include "widgets/Report.h"

// The band is a child of the report, so deleting the report deletes its bands.
TReportBand::TReportBand(TBandKind kind, double height, TReport *report)
    : QObject(report), Height(height), m_kind(kind)
{
}

TReport *TReportBand::Report() const
{
    // Null when the parent is not a TReport.
    return qobject_cast<TReport *>(parent());
}

QList<TReportElement *> TReportBand::Elements() const
{
    QList<TReportElement *> result;
    for (TReportElement *e : m_elements)
        if (e)
            result << e;
    return result;
}

TReportElement *TReportBand::add(TElementKind kind, double left, double top, double width, double height)
{
    auto *e = new TReportElement(kind, this);
    e->SetGeometry(left, top, width, height);
    m_elements << e;
    connect(e, &QObject::destroyed, this, [this](QObject *gone) {
        m_elements.removeAll(static_cast<TReportElement *>(gone));
    });
    return e;
}

TReportElement *TReportBand::AddLabel(const QString &text, double left, double top, double width, double height)
{
    TReportElement *e = add(TElementKind::Label, left, top, width, height);
    e->Text = text;
    // A width of zero or less makes the label auto-sized, measured now with its current font.
    // Layout measures it again.
    if (width <= 0) {
        e->AutoSize = true;
        e->FitToText();
    }
    return e;
}

TReportElement *TReportBand::AddDataField(const QString &field, double left, double top, double width, double height)
{
    TReportElement *e = add(TElementKind::DataField, left, top, width, height);
    e->DataField = field;
    return e;
}

TReportElement *TReportBand::AddExpression(TReportElement::TExpression expression, double left, double top,
                                           double width, double height)
{
    TReportElement *e = add(TElementKind::Expression, left, top, width, height);
    e->Expression = std::move(expression);
    return e;
}

TReportElement *TReportBand::AddRectangle(double left, double top, double width, double height)
{
    return add(TElementKind::Rectangle, left, top, width, height);
}

TReportElement *TReportBand::AddBar(const QBrush &brush, double left, double top, double width, double height)
{
    TReportElement *e = add(TElementKind::Bar, left, top, width, height);
    e->Brush = brush;
    return e;
}

void TReportBand::RemoveElements(const QList<TReportElement *> &keep)
{
    // Works on a copy because each delete fires destroyed, which removes the element from
    // m_elements during the loop. With the default empty list, every element is deleted.
    const QList<TReportElement *> all = m_elements;
    for (TReportElement *e : all)
        if (!keep.contains(e))
            delete e;
}
