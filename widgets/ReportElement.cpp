/*
 * Turns a report element into the text it prints for a row, and resolves its font. TextFor chooses
 * by kind: labels return their caption, data fields read a value through TReportContext::Value and
 * format it, and expressions call their function. Frames and bars return no text. EffectiveFont
 * falls back from the element's own font to the report's through the band and its parent, and to a
 * 10-point default when there is no band or report.
 */
#include "widgets/ReportElement.h"

#include "storage/RecordSet.h"
#include "widgets/Report.h"
#include "widgets/ReportBand.h"

#include <cmath>

// Gives an invalid value for a missing data set or an unknown field. A row of 0 or more is read
// directly, without moving the data set's current row.
QVariant TReportContext::Value(const QString &field) const
{
    if (!dataSet)
        return {};
    const int column = dataSet->FieldIndex(field);
    if (column < 0)
        return {};
    return row >= 0 ? dataSet->Value(row, column) : dataSet->FieldValue(column);
}

TReportElement::TReportElement(TElementKind kind, TReportBand *band)
    : QObject(band), m_kind(kind)
{
    // Bars draw no lines unless a pen width is set; other kinds start with a 1-pixel pen.
    if (kind == TElementKind::Bar)
        PenWidth = 0;
}

TReportBand *TReportElement::Band() const
{
    return qobject_cast<TReportBand *>(parent());
}

void TReportElement::SetGeometry(double left, double top, double width, double height)
{
    Left = left;
    Top = top;
    Width = width;
    Height = height;
}

QFont TReportElement::EffectiveFont() const
{
    if (m_ownFont)
        return m_font;
    if (const TReportBand *band = Band())
        if (const TReport *report = band->Report())
            return report->Font();
    return ReportFont(QStringLiteral("Arial"), 10);
}

void TReportElement::SetFont(const QFont &font)
{
    m_font = font;
    m_ownFont = true;
}

static QString formatValue(const QVariant &value, const QString &format, TFieldKind kind = TFieldKind::Unknown)
{
    // Only values that are not null, not boolean and convert to a number are formatted. For
    // example, text "1234.5" with "#,##0.00" gives "1,234.50". Anything else goes to ValueText.
    if (!format.isEmpty() && !value.isNull() && value.typeId() != QMetaType::Bool) {
        bool ok = false;
        const double number = value.toDouble(&ok);   // expressions hand numbers back as text
        if (ok)
            return FormatNumber(number, format);
    }
    return TRecordSet::ValueText(value, kind);
}

static TFieldKind kindOf(const TRecordSet *dataSet, const QString &field)
{
    return dataSet ? dataSet->FieldKind(dataSet->FieldIndex(field)) : TFieldKind::Unknown;
}

QString TReportElement::TextFor(const TReportContext &context) const
{
    switch (m_kind) {
    case TElementKind::Label:
        return Text;
    case TElementKind::DataField: {
        // An element with its own data set reads that set's current row, not the band's row.
        if (DataSet && DataSet != context.dataSet) {
            TReportContext own = context;
            own.dataSet = DataSet;
            own.row = -1;
            return formatValue(own.Value(DataField), DisplayFormat, kindOf(DataSet, DataField));
        }
        return formatValue(context.Value(DataField), DisplayFormat, kindOf(context.dataSet, DataField));
    }
    case TElementKind::Expression: {
        const QString text = Expression ? Expression(context) : QString();
        return DisplayFormat.isEmpty() ? text : formatValue(text, DisplayFormat);
    }
    case TElementKind::Rectangle:
    case TElementKind::Bar:
        break;
    }
    return {};
}

void TReportElement::FitToText()
{
    // Uses the current effective font, so a font should be set before calling; both sizes are
    // rounded up.
    const QFont font = EffectiveFont();
    Width = std::ceil(ReportTextWidth(font, Text));
    Height = std::ceil(ReportLineHeight(font));
}
