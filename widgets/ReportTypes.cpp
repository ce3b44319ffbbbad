/*
 * Supplies the measurements and formatting the report engine shares. It gives page and content
 * rectangles in report pixels and a report font with fallback families. Text widths and line
 * heights are measured on a fixed-resolution image, so layout gives the same sizes on screens and
 * printers. Numbers are formatted by a simple pattern.
 */
#include "widgets/ReportTypes.h"

#include <QFontMetricsF>
#include <QImage>

#include <cmath>

QSizeF TPageSetup::PaperPx() const
{
    QSizeF mm = QPageSize(paper).size(QPageSize::Millimeter);
    // Landscape swaps the paper's millimetre width and height before they are converted.
    if (orientation == QPageLayout::Landscape)
        mm.transpose();
    return {MmToReportPx(mm.width()), MmToReportPx(mm.height())};
}

QRectF TPageSetup::ContentPx() const
{
    const QSizeF paperMm = QPageSize(paper).size(QPageSize::Millimeter);
    const QSizeF mm = orientation == QPageLayout::Landscape ? paperMm.transposed() : paperMm;
    const double left = std::round(MmToReportPx(marginsMm.left()));
    const double top = std::round(MmToReportPx(marginsMm.top()));
    const double width = std::round(MmToReportPx(mm.width() - marginsMm.left() - marginsMm.right()));
    // The height is floored while the other values are rounded, so rounding cannot push the
    // content past the bottom margin.
    const double height = std::floor(MmToReportPx(mm.height() - marginsMm.top() - marginsMm.bottom()));
    return {left, top, width, height};
}

// Items come back in placement order.
QList<TPlacedItem> TReportPage::ItemsOf(const QString &band, TPlacedItem::Kind kind) const
{
    QList<TPlacedItem> result;
    for (const TPlacedItem &item : items)
        if (item.band == band && item.kind == kind)
            result << item;
    return result;
}

QFont ReportFont(const QString &family, double pointSize, bool bold)
{
    // Qt tries the substitutes of a name only after every family of the list: put them right
    // behind the name, before the Chinese face.
    QStringList families{family};
    families += QFont::substitutes(family);
    families << QStringLiteral("Noto Sans CJK SC");
    QFont font;
    font.setFamilies(families);
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    // The same advances at 96 dots to the inch as on a 1200-dot printer.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

namespace {

// A paint device of exactly 96 dots to the inch for measuring text.
const QImage &metricsDevice()
{
    // Built once, on first use.
    static const QImage image = [] {
        QImage i(1, 1, QImage::Format_ARGB32);
        const int dotsPerMeter = 3780;   // reported as 96 dpi
        i.setDotsPerMeterX(dotsPerMeter);
        i.setDotsPerMeterY(dotsPerMeter);
        return i;
    }();
    return image;
}

} // namespace

double ReportTextWidth(const QFont &font, const QString &text)
{
    return QFontMetricsF(font, &metricsDevice()).horizontalAdvance(text);
}

double ReportLineHeight(const QFont &font)
{
    return QFontMetricsF(font, &metricsDevice()).height();
}

// The pattern works as follows. Zeros before the point give the minimum number of whole digits,
// and a comma there turns on groups of three. Zeros after the point are required decimals and '#'
// marks optional ones. For example, "0.0#" gives "2.5" for 2.5 and "3.46" for 3.456.
QString FormatNumber(double value, const QString &format)
{
    const qsizetype point = format.indexOf(QLatin1Char('.'));
    const QString intPart = point < 0 ? format : format.left(point);
    const QString decPart = point < 0 ? QString() : format.mid(point + 1);
    const bool grouping = intPart.contains(QLatin1Char(','));
    const int minInt = int(intPart.count(QLatin1Char('0')));
    const int minDec = int(decPart.count(QLatin1Char('0')));
    const int maxDec = minDec + int(decPart.count(QLatin1Char('#')));

    const bool negative = value < 0;
    // Rounded half away from zero on the decimal value: 2.005 is stored a hair below itself.
    const double scaled = std::round(std::fabs(value) * std::pow(10.0, maxDec) * (1 + 1e-14));
    QString digits = QString::number(scaled, 'f', 0);
    // Pads so that at least one whole digit remains. For example, 0.05 with two decimals gives
    // scaled 5, then "005", whole "0" and fraction "05".
    while (digits.size() <= maxDec)
        digits.prepend(QLatin1Char('0'));
    QString whole = digits.left(digits.size() - maxDec);
    QString frac = digits.right(maxDec);
    while (frac.size() > minDec && frac.endsWith(QLatin1Char('0')))
        frac.chop(1);
    // A pattern without whole zeros drops a lone zero, so "#.00" with 0.5 gives ".50".
    if (whole == QLatin1String("0") && minInt == 0)
        whole.clear();
    while (whole.size() < minInt)
        whole.prepend(QLatin1Char('0'));
    if (grouping)
        for (qsizetype i = whole.size() - 3; i > 0; i -= 3)
            whole.insert(i, QLatin1Char(','));
    QString result = whole;
    if (!frac.isEmpty())
        result += QLatin1Char('.') + frac;
    // Everything was dropped, as with "#" for 0.3, which prints "0".
    if (result.isEmpty())
        result = QStringLiteral("0");
    bool allZero = true;
    for (const QChar c : result)
        if (c >= QLatin1Char('1') && c <= QLatin1Char('9'))
            allZero = false;
    // The sign is dropped when rounding leaves only zeros, so -0.004 with "0.00" prints "0.00".
    if (negative && !allZero)
        result.prepend(QLatin1Char('-'));
    return result;
}
