/*
 * Builds the single generic list report and drives a list print. The constructor makes three bands
 * of one fixed width, with a heading label in the header band and a date label in the summary
 * band. PrintList sets the data set, the orientation and the scale, adds per-column frames and
 * texts through AddColumns, and shows the preview on the shared list printer. A local clean-up
 * object's destructor removes the per-list elements and restores the widths, font and orientation
 * however PrintList ends, so the next print starts from the constructor's state.
 */
#include "widgets/QrCYBB.h"

#include "storage/Clock.h"
#include "widgets/ListPrinter.h"
#include "widgets/PreviewHandler.h"

#include <QCoreApplication>
#include <QPointer>
#include <QPrinter>

#include <cmath>

TQrCYBB::TQrCYBB(QObject *parent)
    : TReport(parent)
{
    setObjectName(QStringLiteral("QrCYBB"));
    PrintIfEmpty = false;
    SetFont(ReportFont(QStringLiteral("Arial"), 10));

    QRBand1 = AddBand(TBandKind::ColumnHeader, 101, QStringLiteral("QRBand1"));
    QRBand2 = AddBand(TBandKind::Detail, 23, QStringLiteral("QRBand2"));
    QRBand3 = AddBand(TBandKind::Summary, 40, QStringLiteral("QRBand3"));
    for (TReportBand *band : {QRBand1, QRBand2, QRBand3})
        band->Width = kBandWidth;

    QRLabel1 = QRBand1->AddLabel(QString(), 0, 42, 0, 0);
    QRLabel1->setObjectName(QStringLiteral("QRLabel1"));
    QRLabel1->SetFont(ReportFont(QStringLiteral("隶书"), 22, true));
    QRLabel1->AutoSize = false;         // sized by SetHeading
    QRLabel1->Clip = false;
    QRLabel1->Width = 0;

    QRLabel2 = QRBand3->AddLabel(QString(), 0, 8, 0, 0);
    QRLabel2->setObjectName(QStringLiteral("QRLabel2"));
}

void TQrCYBB::SetHeading(const QString &heading)
{
    QRLabel1->Text = heading;
    QRLabel1->FitToText();
    if (heading.trimmed().isEmpty())
        QRLabel1->Width = 0;            // no heading this time
    // Centred in the band (positions are the band's own, which starts 38 pixels in).
    QRLabel1->Left = int(QRBand1->Width - QRLabel1->Width) / 2;
}

void TQrCYBB::CentreHeadingOver(double left, double right)
{
    // Example: for the span 5 to 605 and a 200-wide heading, Left is 5 + (600 - 200) / 2 = 205; a
    // heading wider than the span would go negative and is clamped to 0.
    QRLabel1->Left = std::max(0, int(left + (right - left - QRLabel1->Width) / 2));
}

void TQrCYBB::SetPrintDate(const QDate &date)
{
    QRLabel2->Text = QStringLiteral("打印日期：") + date.toString(QStringLiteral("yyyy-MM-dd"));
    QRLabel2->FitToText();
    // The date ends 20 pixels before the band's right edge, which is why it is sized to its text
    // first.
    QRLabel2->Left = QRBand3->Width - QRLabel2->Width - 20;
}

double TQrCYBB::TableRight(const QList<TGridColumn> &columns)
{
    // Each frame is w + 2 wide and the next starts w - 1 further on.
    double x = 5;
    double right = 5;
    for (const TGridColumn &column : columns) {
        if (!column.Visible)
            continue;
        right = x + column.Width + 2;
        x += column.Width - 1;
    }
    return right;
}

double TQrCYBB::FitScale(const QList<TGridColumn> &columns, double bandWidth)
{
    double widths = 0;
    int count = 0;
    for (const TGridColumn &column : columns)
        if (column.Visible) {
            widths += column.Width;
            ++count;
        }
    if (widths <= 0 || TableRight(columns) <= bandWidth)
        return 1;
    // 5 + sum(w' - 1) + 3 <= band, with w' = floor(w * scale).
    const double scale = (bandWidth - 8 + count) / widths;
    return std::clamp(scale, kMinFontPt / kBaseFontPt, 1.0);
}

double TQrCYBB::LandscapeBandWidth() const
{
    // A copy of the page set-up is turned, so the report's own orientation is left unchanged.
    TPageSetup landscape = PageSetup();
    landscape.orientation = QPageLayout::Landscape;
    return landscape.ContentPx().width();
}

void TQrCYBB::AddColumns(const QList<TGridColumn> &columns, const TCellText &cellText)
{
    double x = 5;
    for (int c = 0; c < columns.size(); ++c) {
        const TGridColumn &column = columns.at(c);
        if (!column.Visible)
            continue;
        const double w = column.Width;
        // White frames, each hiding the lines of its neighbours under it: the overlaps become
        // single rules.
        QRBand1->AddRectangle(x, 77, w + 2, 28)->Brush = Qt::white;
        // The detail frame starts one pixel above its band and is one pixel taller, so each row's
        // top line lies on the previous row's bottom line.
        QRBand2->AddRectangle(x, -1, w + 2, 24)->Brush = Qt::white;
        TReportElement *title = QRBand1->AddLabel(column.Title, x + 3, 83, w - 4, 0);
        title->AutoSize = false;
        title->Alignment = Qt::AlignHCenter | Qt::AlignVCenter;
        TReportElement *data = nullptr;
        if (cellText)
            data = QRBand2->AddExpression([cellText, c](const TReportContext &context) { return cellText(context.row, c); },
                                          x + 3, 4, w - 6, 0);
        else
            data = QRBand2->AddDataField(column.FieldName, x + 3, 4, w - 6, 0);
        data->Alignment = (column.Alignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter;
        // Frames are w + 2 wide and the next one starts w - 1 on, so neighbours overlap by 3
        // pixels, which is the stepping TableRight assumes.
        x += w - 1;
    }
}

void TQrCYBB::RemoveListElements()
{
    QRBand1->RemoveElements({QRLabel1});
    QRBand2->RemoveElements();
    ClearPages();
}

void TQrCYBB::PrintList(const QList<TGridColumn> &columns, TRecordSet *query, const QString &heading,
                        const TCellText &cellText, TListFit fit)
{
    // The orientation chosen in the printer set-up turns the page; a landscape page for one
    // wide list does not change that choice.
    const QPageLayout::Orientation chosen = ListPrinter().pageLayout().orientation();
    struct TCleanUp
    {
        TQrCYBB *report;
        QPageLayout::Orientation chosen;
        // The destructor runs both on a normal return and during unwinding when any later step,
        // ShowPreview included, throws.
        ~TCleanUp()
        {
            report->RemoveListElements();
            report->SetDataSet(nullptr);
            for (TReportBand *band : {report->QRBand1, report->QRBand2, report->QRBand3})
                band->Width = kBandWidth;
            report->SetFont(ReportFont(QStringLiteral("Arial"), kBaseFontPt));
            report->PageSetup().orientation = chosen;
            // The printer's orientation can be turned in the preview through its orientation
            // buttons; setting it back keeps the user's choice for the next print.
            ListPrinter().setPageOrientation(chosen);
        }
    } cleanUp{this, chosen};

    RemoveListElements();               // whatever an earlier print may have left
    SetDataSet(query);
    PageSetup().orientation = chosen;
    QList<TGridColumn> printed = columns;
    // Wideness is judged on the unscaled columns against the fixed 718-pixel band.
    const bool wide = TableRight(columns) > kBandWidth;
    if (wide && fit == TListFit::Landscape) {
        PageSetup().orientation = QPageLayout::Landscape;
        const double width = LandscapeBandWidth();
        for (TReportBand *band : {QRBand1, QRBand2, QRBand3})
            band->Width = width;
    } else if (wide && fit == TListFit::FitWidth) {
        const double scale = FitScale(columns, kBandWidth);
        for (TGridColumn &column : printed)
            column.Width = int(std::floor(column.Width * scale));
        // The font shrinks by the same factor, so a scale of 0.89 gives 8.9 point text.
        SetFont(ReportFont(QStringLiteral("Arial"), kBaseFontPt * scale));
    }
    SetHeading(heading);
    // min keeps the centring span inside the band when the table still runs past it.
    if (wide && fit != TListFit::AsIs && QRLabel1->Width > 0)
        CentreHeadingOver(5, std::min(TableRight(printed), QRBand1->Width));
    SetPrintDate(HrmToday());
    AddColumns(printed, cellText);
    ShowPreview(*this, ListPrinter());
}

TQrCYBB &QrCYBB()
{
    static QPointer<TQrCYBB> report;
    if (!report)
        report = new TQrCYBB(QCoreApplication::instance());
    // QPointer becomes null when the report is destroyed, so the next call builds a new one owned
    // by the application object.
    return *report;
}
