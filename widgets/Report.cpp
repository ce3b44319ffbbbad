/*
 * Lays a banded report out into pages of placed items, then paints those pages onto a painter,
 * printer or PDF writer. prepare() works out each band's enabled elements once: rectangles, fonts
 * and text heights. TReport::TLayout sorts the prepared bands by kind, and Run walks the master
 * data set's rows, flowing detail and sub-detail bands through the page columns, while newPage
 * starts each page and places the title and column headers on it. Layout() stores the pages in the
 * report. PaintPage, Print and ExportPdf only read those stored pages, so Layout must run first or
 * nothing is printed.
 */
#include "widgets/Report.h"

#include "storage/RecordSet.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

#include <algorithm>
#include <cmath>

namespace {

// An element ready for placing: what does not change from row to row, worked out once.
struct TPrepared
{
    const TReportElement *element = nullptr;
    TElementKind kind = TElementKind::Label;
    // The element's rectangle relative to the band's corner, with an auto-sized label's width and
    // a missing text height already filled in.
    QRectF local;
    // Set only for text kinds; frames and bars leave it default.
    QFont font;
    QString name;
};

struct TPreparedBand
{
    const TReportBand *band = nullptr;
    QString name;
    std::vector<TPrepared> elements;
};

// Disabled elements are dropped here, so they never reach a page. Widths and heights measured from
// text are rounded up, so a measured width of 41.3 becomes 42.
TPreparedBand prepare(const TReportBand *band)
{
    TPreparedBand pb;
    pb.band = band;
    pb.name = band->objectName();
    for (const TReportElement *e : band->Elements()) {
        if (!e->Enabled)
            continue;
        TPrepared p;
        p.element = e;
        p.kind = e->Kind();
        p.local = e->Geometry();
        p.name = e->objectName();
        const bool isText = p.kind == TElementKind::Label || p.kind == TElementKind::DataField
                            || p.kind == TElementKind::Expression;
        if (isText) {
            p.font = e->EffectiveFont();
            // Measured again at layout time with the current effective font, so a font set after
            // AddLabel still sizes the label.
            if (p.kind == TElementKind::Label && e->AutoSize)
                p.local.setWidth(std::ceil(ReportTextWidth(p.font, e->Text)));
            if (p.local.height() <= 0)
                p.local.setHeight(std::ceil(ReportLineHeight(p.font)));
            if (p.local.width() <= 0)
                continue;   // a text without width prints nothing
        }
        pb.elements.push_back(std::move(p));
    }
    return pb;
}

} // namespace

// The page filler of one layout run.
class TReport::TLayout
{
public:
    // Columns are at least one, so the division cannot be by zero. For example, a content width of
    // 700 with 2 columns and 20 of spacing gives (700 - 20) / 2 = 340 per column. Within each
    // kind, bands keep the report's order.
    explicit TLayout(const TReport &report)
        : m_report(report), m_setup(report.PageSetup())
    {
        m_paper = m_setup.PaperPx();
        m_content = m_setup.ContentPx();
        m_columns = std::max(1, m_setup.columns);
        m_spacing = MmToReportPx(m_setup.columnSpacingMm);
        m_columnWidth = (m_content.width() - m_spacing * (m_columns - 1)) / m_columns;
        for (const TReportBand *band : report.Bands()) {
            TPreparedBand pb = prepare(band);
            switch (band->Kind()) {
            case TBandKind::Title: m_title.push_back(std::move(pb)); break;
            case TBandKind::ColumnHeader: m_header.push_back(std::move(pb)); break;
            case TBandKind::Detail: m_detail.push_back(std::move(pb)); break;
            case TBandKind::SubDetail: m_sub.push_back(std::move(pb)); break;
            case TBandKind::Summary: m_summary.push_back(std::move(pb)); break;
            }
        }
    }

    // With no rows and PrintIfEmpty false, no page at all is made. Otherwise there is at least one
    // page, because newPage runs before the first row.
    QList<TReportPage> Run()
    {
        TRecordSet *master = m_report.DataSet();
        // A missing or inactive data set counts as having no rows.
        const int rows = master && master->Active() ? master->RecordCount() : 0;
        if (rows == 0 && !m_report.PrintIfEmpty)
            return {};
        const int savedRow = master ? master->RecNo() : -1;
        bool moved = false;

        newPage();
        for (int row = 0; row < rows; ++row) {
            // The explicit row index lets fields be read from that row without moving the master's
            // current row.
            TReportContext context{&m_report, master, row, 0};
            for (const TPreparedBand &band : m_detail) {
                // The break happens only when body bands already lie on the page, so a page that
                // has just begun is not skipped.
                if (band.band->ForceNewPage && row > 0 && m_bodyOnPage)
                    newPage();
                placeFlowing(band, context);
            }
            // Only sub-detail bands need the master's current row to move; without them the master
            // is left untouched.
            if (m_sub.empty())
                continue;
            // Linked detail data sets follow their master's current row.
            if (master->RecNo() != row) {
                // Set only when the row differs, and moved records that the original row must be
                // put back afterwards.
                master->SetRecNo(row);
                moved = true;
            }
            for (const TPreparedBand &band : m_sub) {
                // Called before the rows are counted, so a data set it refreshes is counted and
                // read with its new rows.
                if (band.band->BeforeRows)
                    band.band->BeforeRows(row);
                TRecordSet *ds = band.band->DataSet;
                const int subRows = ds && ds->Active() ? ds->RecordCount() : 0;
                for (int s = 0; s < subRows; ++s)
                    placeFlowing(band, TReportContext{&m_report, ds, s, 0});
                // Printed once with no data set, so its data fields read invalid values and print
                // as empty text.
                if (subRows == 0 && band.band->PrintIfEmpty)
                    placeFlowing(band, TReportContext{&m_report, nullptr, -1, 0});
            }
        }
        // Row -1 reads the master's current row. When sub-detail bands moved it, this is still the
        // last row, because the old row is only restored afterwards.
        for (const TPreparedBand &band : m_summary)
            placeSpanning(band, TReportContext{&m_report, master, -1, 0});
        // A saved row of -1 means there was no current row, so the master stays where the loop
        // left it.
        if (moved && savedRow >= 0)
            master->SetRecNo(savedRow);
        return m_pages;
    }

private:
    // Pages are numbered from 1. The title goes only on the first page and the headers on every
    // page, both spanning from the content's left edge. m_columnTop is set after them so that
    // every column starts below the headers.
    void newPage()
    {
        TReportPage page;
        page.number = int(m_pages.size()) + 1;
        page.size = m_paper;
        m_pages << page;
        m_y = m_content.top();
        m_column = 0;
        m_bodyOnPage = false;
        m_pageBottom = m_y;
        if (page.number == 1)
            for (const TPreparedBand &band : m_title)
                place(band, TReportContext{&m_report, m_report.DataSet(), -1, page.number}, m_content.left(), true);
        for (const TPreparedBand &band : m_header)
            place(band, TReportContext{&m_report, m_report.DataSet(), -1, page.number}, m_content.left(), true);
        m_columnTop = m_y;
    }

    // Detail and sub-detail bands flow through the page columns.
    void placeFlowing(const TPreparedBand &band, TReportContext context)
    {
        // A band is moved only when something already lies in the current column. A band taller
        // than the whole column is placed where it stands rather than being moved again. For
        // example, at y 950 a band of 80 crosses a bottom of 1000; with 2 columns it goes to
        // column 1 at m_columnTop.
        const double h = band.band->Height;
        if (m_y + h > m_content.bottom() && m_y > m_columnTop) {
            if (m_column + 1 < m_columns) {
                ++m_column;
                m_y = m_columnTop;
            } else {
                newPage();
            }
        }
        m_bodyOnPage = true;
        // For example, a left edge of 50, a column width of 340 and spacing of 20 put column 1 at
        // 50 + 1 * 360 = 410.
        place(band, context, m_content.left() + m_column * (m_columnWidth + m_spacing), false);
    }

    // Summary bands span the page, below everything placed so far.
    void placeSpanning(const TPreparedBand &band, TReportContext context)
    {
        // Starts below the deepest point of any column, since m_y may lie in a shorter column. On
        // a page without body bands, the band is placed even when it does not fit.
        m_y = std::max(m_y, m_pageBottom);
        if (m_y + band.band->Height > m_content.bottom() && m_bodyOnPage)
            newPage();
        m_bodyOnPage = true;
        place(band, context, m_content.left(), true);
    }

    // Items get absolute rectangles from x0 and the current m_y. The page number is overwritten
    // with the page the band lands on, so expressions see the right page.
    void place(const TPreparedBand &band, TReportContext context, double x0, bool spanning)
    {
        TReportPage &page = m_pages.last();
        context.page = page.number;
        const double y0 = m_y;
        const TBandKind kind = band.band->Kind();
        auto item = [&](TPlacedItem::Kind k, const QRectF &local) {
            TPlacedItem it;
            it.kind = k;
            it.local = local;
            it.rect = local.translated(x0, y0);
            it.band = band.name;
            it.bandKind = kind;
            it.row = context.row;
            return it;
        };
        // Without a width of its own, the background spans the content for spanning bands and one
        // column for flowing ones. It is added before the elements so that they print over it.
        if (band.band->BackColor.isValid()) {
            const double w = band.band->Width > 0 ? band.band->Width : (spanning ? m_content.width() : m_columnWidth);
            TPlacedItem it = item(TPlacedItem::Fill, QRectF(0, 0, w, band.band->Height));
            it.brush = band.band->BackColor;
            it.penWidth = 0;
            page.items << it;
        }
        for (const TPrepared &p : band.elements) {
            const TReportElement *e = p.element;
            switch (p.kind) {
            case TElementKind::Rectangle: {
                TPlacedItem it = item(TPlacedItem::Frame, p.local);
                it.brush = e->Brush;
                it.penWidth = e->PenWidth;
                it.color = e->Color;
                it.element = p.name;
                page.items << it;
                break;
            }
            case TElementKind::Bar: {
                TPlacedItem it = item(TPlacedItem::Fill, p.local);
                it.brush = e->Brush;
                it.penWidth = e->PenWidth;
                it.color = e->Color;
                it.element = p.name;
                page.items << it;
                break;
            }
            default: {
                TPlacedItem it = item(TPlacedItem::Text, p.local);
                it.text = e->TextFor(context);
                it.font = p.font;
                it.alignment = e->Alignment;
                // Auto-sized labels are never clipped, whatever Clip says.
                it.clip = e->Clip && !(p.kind == TElementKind::Label && e->AutoSize);
                it.color = e->Color;
                it.element = p.name;
                page.items << it;
                break;
            }
            }
        }
        // m_pageBottom keeps the deepest point on the page across all columns, for the summary
        // bands.
        m_y += band.band->Height;
        m_pageBottom = std::max(m_pageBottom, m_y);
    }

    const TReport &m_report;
    TPageSetup m_setup;
    QSizeF m_paper;
    QRectF m_content;
    int m_columns = 1;
    double m_spacing = 0;
    double m_columnWidth = 0;
    std::vector<TPreparedBand> m_title, m_header, m_detail, m_sub, m_summary;

    QList<TReportPage> m_pages;
    // The top of the next band on the current page, in report pixels.
    double m_y = 0;
    double m_columnTop = 0;
    double m_pageBottom = 0;
    int m_column = 0;
    // Whether a body band has been placed on this page; ForceNewPage and summary breaks check it.
    bool m_bodyOnPage = false;
};

TReport::TReport(QObject *parent)
    : QObject(parent), m_font(ReportFont(QStringLiteral("Arial"), 10))
{
}

TReport::~TReport() = default;

// The band is a child of the report, so it is deleted with the report. The destroyed connection
// removes a band deleted elsewhere from m_bands, so layout does not reach it.
TReportBand *TReport::AddBand(TBandKind kind, double height, const QString &name)
{
    auto *band = new TReportBand(kind, height, this);
    band->setObjectName(name);
    m_bands << band;
    connect(band, &QObject::destroyed, this, [this](QObject *gone) {
        m_bands.removeAll(static_cast<TReportBand *>(gone));
    });
    return band;
}

QList<TReportBand *> TReport::Bands() const
{
    return m_bands;
}

// Searches in the order the bands were added.
TReportBand *TReport::Band(TBandKind kind) const
{
    for (TReportBand *band : m_bands)
        if (band->Kind() == kind)
            return band;
    return nullptr;
}

// Each call rebuilds the pages from the current bands, setup and data, and replaces the earlier
// pages.
const QList<TReportPage> &TReport::Layout()
{
    m_pages = TLayout(*this).Run();
    return m_pages;
}

namespace {

// A pen width of zero or less draws nothing. The rectangle is inset by half the pen, so a 2-pixel
// pen on a 100-wide rectangle has its outer edges at 0 and 100.
void drawFrame(QPainter &painter, const QRectF &rect, double penWidth, const QColor &color)
{
    if (penWidth <= 0)
        return;
    // The lines lie inside the rectangle, as a pen of one pixel draws on the screen.
    QPen pen(color, penWidth);
    pen.setJoinStyle(Qt::MiterJoin);
    pen.setCapStyle(Qt::SquareCap);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const double h = penWidth / 2;
    painter.drawRect(rect.adjusted(h, h, -h, -h));
}

} // namespace

// Report pixels are scaled to the device, so a device of four times kReportDpi draws everything
// four times as large.
void TReport::PaintPage(QPainter &painter, const TReportPage &page) const
{
    QPaintDevice *device = painter.device();
    const double dpiX = device ? device->logicalDpiX() : kReportDpi;
    const double dpiY = device ? device->logicalDpiY() : kReportDpi;
    painter.save();
    // Fills and frame lines keep hard pixel edges.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.scale(dpiX / kReportDpi, dpiY / kReportDpi);
    // Fonts are sized by the device's resolution and then scaled with everything else.
    const double fontScale = kReportDpi / dpiY;
    for (const TPlacedItem &item : page.items) {
        switch (item.kind) {
        // Bars always fill, even with an empty brush, and rectangles fill only when their brush
        // has a style.
        case TPlacedItem::Fill:
            painter.fillRect(item.rect, item.brush);
            drawFrame(painter, item.rect, item.penWidth, item.color);
            break;
        case TPlacedItem::Frame:
            if (item.brush.style() != Qt::NoBrush)
                painter.fillRect(item.rect, item.brush);
            drawFrame(painter, item.rect, item.penWidth, item.color);
            break;
        case TPlacedItem::Text: {
            if (item.text.isEmpty())
                break;
            QFont font = item.font;
            font.setPointSizeF(font.pointSizeF() * fontScale);
            painter.setFont(font);
            painter.setPen(item.color);
            int flags = int(item.alignment) | Qt::TextSingleLine;
            if (!item.clip)
                flags |= Qt::TextDontClip;
            painter.drawText(item.rect, flags, item.text);
            break;
        }
        }
    }
    painter.restore();
}

// The full-page origin is the sheet's corner, which PaintPage expects.
void TReport::PreparePrinter(QPrinter &printer) const
{
    printer.setFullPage(true);
    printer.setPageSize(QPageSize(m_setup.paper));
    printer.setPageOrientation(m_setup.orientation);
}

// Returns true without starting the painter when there is nothing to print.
bool TReport::Print(QPagedPaintDevice &device) const
{
    if (m_pages.isEmpty())
        return true;
    int first = 1;
    int last = int(m_pages.size());
    if (auto *printer = dynamic_cast<QPrinter *>(&device)) {
        // The range applies only to a printer asked for a page range. A toPage of 0 means through
        // the last page, and the range is clamped, so 5 pages with a range of 3 to 9 prints 3 to
        // 5.
        if (printer->printRange() == QPrinter::PageRange && printer->fromPage() > 0) {
            first = std::max(first, printer->fromPage());
            last = std::min(last, printer->toPage() > 0 ? printer->toPage() : last);
        }
    }
    if (first > last)
        return true;
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    for (int n = first; n <= last; ++n) {
        // A new page is started between pages, never before the first.
        if (n > first && !device.newPage())
            return false;
        PaintPage(painter, m_pages.at(n - 1));
    }
    return painter.end();
}

bool TReport::ExportPdf(const QString &fileName) const
{
    QPdfWriter writer(fileName);
    writer.setPageSize(QPageSize(m_setup.paper));
    writer.setPageOrientation(m_setup.orientation);
    // Zero margins put the PDF's origin at the sheet's corner, as the full-page setting does for
    // printers.
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    return Print(writer);
}
