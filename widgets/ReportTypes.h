#pragma once

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QList>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QRectF>
#include <QString>
#include <QVariant>

// Units of the report engine: positions and sizes are report pixels, 96 to the inch (the
// screen at zoom 100 %); page set-up is in millimetres.
inline constexpr double kReportDpi = 96.0;
inline constexpr double MmToReportPx(double mm) { return mm * kReportDpi / 25.4; }
inline constexpr double ReportPxToMm(double px) { return px * 25.4 / kReportDpi; }

enum class TBandKind {
    Title,          // once, at the top of the first page
    ColumnHeader,   // at the top of every page
    Detail,         // once per row of the report's data set
    SubDetail,      // once per row of its own data set, under every detail row
    Summary         // once, after the last row
};

enum class TElementKind {
    Label,          // fixed text
    DataField,      // the text of a field of a data set
    Expression,     // text computed from the row being printed
    Rectangle,      // a frame
    Bar             // a filled rectangle
};

// Paper, orientation, margins and page columns.
struct TPageSetup
{
    QPageSize::PageSizeId paper = QPageSize::A4;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF marginsMm{10, 10, 10, 10};
    int columns = 1;                 // page columns the detail bands flow through
    double columnSpacingMm = 0;

    QSizeF PaperPx() const;          // the whole sheet, report pixels
    // The printable area inside the margins, in whole report pixels from the sheet's corner.
    QRectF ContentPx() const;
};

// One thing placed on a page by the layout.
struct TPlacedItem
{
    enum Kind { Text, Frame, Fill };

    Kind kind = Text;
    QRectF rect;                     // on the page: report pixels from the sheet's top-left corner
    QRectF local;                    // the same rectangle relative to the band that placed it
    QString text;
    QFont font;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    bool clip = true;                // text cut at its rectangle (false: text sized to itself)
    QColor color = Qt::black;        // text or frame lines
    QBrush brush;                    // Fill, Frame: the filling
    double penWidth = 1;             // Frame: line width in report pixels, drawn inside the rectangle
    QString element;                 // object name of the element
    QString band;                    // object name of the band
    TBandKind bandKind = TBandKind::Detail;
    int row = -1;                    // data row printed, -1 for none
};

struct TReportPage
{
    int number = 0;                  // from 1
    QSizeF size;                     // report pixels
    QList<TPlacedItem> items;

    QList<TPlacedItem> ItemsOf(const QString &band, TPlacedItem::Kind kind) const;
};

// A report font: the named face (or the faces the program substitutes for it where it is not
// installed), with a Chinese face behind it for the characters the named face lacks.
QFont ReportFont(const QString &family, double pointSize, bool bold = false);

// Text metrics in report pixels.
double ReportTextWidth(const QFont &font, const QString &text);
double ReportLineHeight(const QFont &font);

// A number in a display format: '0' a digit always shown, '#' a digit shown when needed, '.'
// the decimal point, ',' anywhere before it groups thousands ("#.00", ",0.###", "0.##").
QString FormatNumber(double value, const QString &format);
