#pragma once

#include "storage/RecordSet.h"
#include "widgets/ReportTypes.h"

#include <QObject>
#include <QPointer>
#include <functional>

class TReportBand;
class TReport;

// What an expression sees: the report, the page being filled and the row being printed of the
// band's data set (-1 for bands without one).
struct TReportContext
{
    const TReport *report = nullptr;
    TRecordSet *dataSet = nullptr;
    int row = -1;
    int page = 0;

    // A field of the row being printed (the current row of dataSet when row is -1).
    QVariant Value(const QString &field) const;
};

// One element of a band. Positions are report pixels relative to the band's top-left corner.
// The band owns its elements; deleting one removes it from the band.
class TReportElement : public QObject
{
    Q_OBJECT
public:
    using TExpression = std::function<QString(const TReportContext &)>;

    TReportElement(TElementKind kind, TReportBand *band);

    TElementKind Kind() const { return m_kind; }
    TReportBand *Band() const;

    QRectF Geometry() const { return {Left, Top, Width, Height}; }
    void SetGeometry(double left, double top, double width, double height);

    // The font this element prints with: its own, or the report's.
    QFont EffectiveFont() const;
    void SetFont(const QFont &font);
    bool HasOwnFont() const { return m_ownFont; }

    // The text printed for a row (labels: their caption).
    QString TextFor(const TReportContext &context) const;
    // Labels sized to their text take the text's width and the font's line height.
    void FitToText();

    double Left = 0;
    double Top = 0;
    double Width = 0;
    double Height = 0;                 // 0: the font's line height (texts)
    QString Text;                      // Label: the caption
    QString DataField;                 // DataField: the field name
    QPointer<TRecordSet> DataSet;      // DataField: another data set than the band's (its current row)
    TExpression Expression;            // Expression
    QString DisplayFormat;             // numbers of DataField and Expression (see FormatNumber)
    Qt::Alignment Alignment = Qt::AlignLeft | Qt::AlignVCenter;
    bool AutoSize = false;             // Label: width follows the text
    bool Clip = true;                  // texts: cut at the element's edges (labels sized to their text are not)
    QColor Color = Qt::black;          // text, frame lines
    QBrush Brush;                      // Bar, Rectangle: the filling (a filled frame hides what lies under it)
    double PenWidth = 1;               // Rectangle, Bar: line width (0: no lines)
    bool Enabled = true;               // disabled elements print nothing

private:
    TElementKind m_kind;
    QFont m_font;
    bool m_ownFont = false;
};
