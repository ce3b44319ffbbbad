#pragma once

#include "storage/RecordSet.h"
#include "widgets/ReportBand.h"
#include "widgets/ReportTypes.h"

#include <QObject>
#include <QPointer>

class QPagedPaintDevice;
class QPainter;
class QPrinter;

// A banded report. It lays out first — Layout() places the bands of every page and keeps the
// pages, each a list of placed items — and paints second, onto a printer, a PDF or the preview.
//
// The pages: the title band on the first page, the column header bands at the top of every
// page, the detail bands once per row of the data set (each followed by the rows of its
// sub-detail bands), flowing through the page columns, and the summary bands after the last
// row. A band that does not fit below the previous one goes to the next page column or page.
class TReport : public QObject
{
    Q_OBJECT
public:
    explicit TReport(QObject *parent = nullptr);
    ~TReport() override;

    TPageSetup &PageSetup() { return m_setup; }
    const TPageSetup &PageSetup() const { return m_setup; }

    QFont Font() const { return m_font; }   // elements without a font of their own
    void SetFont(const QFont &font) { m_font = font; }

    TRecordSet *DataSet() const { return m_dataSet; }
    void SetDataSet(TRecordSet *dataSet) { m_dataSet = dataSet; }

    // Without rows: pages with the title, column header and summary bands, or no page at all.
    bool PrintIfEmpty = true;

    TReportBand *AddBand(TBandKind kind, double height, const QString &name = {});
    QList<TReportBand *> Bands() const;
    TReportBand *Band(TBandKind kind) const;   // the first band of the kind

    // Lays the report out anew and keeps the pages.
    const QList<TReportPage> &Layout();
    const QList<TReportPage> &Pages() const { return m_pages; }
    void ClearPages() { m_pages.clear(); }

    // Paints one page onto the painter's device, whose origin is the sheet's top-left corner.
    void PaintPage(QPainter &painter, const TReportPage &page) const;
    // Sets paper, orientation and full-page origin of a printer to the report's.
    void PreparePrinter(QPrinter &printer) const;
    // Paints the laid-out pages onto a printer (its page range honoured) or any paged device.
    // Nothing is started on the device when there is no page. False when painting failed.
    bool Print(QPagedPaintDevice &device) const;
    // The laid-out pages as a PDF file.
    bool ExportPdf(const QString &fileName) const;

private:
    class TLayout;
    TPageSetup m_setup;
    QFont m_font;
    QPointer<TRecordSet> m_dataSet;
    QList<TReportBand *> m_bands;
    QList<TReportPage> m_pages;
};
