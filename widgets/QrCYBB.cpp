#include "widgets/QrCYBB.h"

#include "storage/Clock.h"
#include "widgets/ListPrinter.h"
#include "widgets/PreviewHandler.h"

#include <QCoreApplication>
#include <QPointer>
#include <QPrinter>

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
    QRLabel1->Left = int(kBandWidth - QRLabel1->Width) / 2;
}

void TQrCYBB::SetPrintDate(const QDate &date)
{
    QRLabel2->Text = QStringLiteral("打印日期：") + date.toString(QStringLiteral("yyyy-MM-dd"));
    QRLabel2->FitToText();
    QRLabel2->Left = kBandWidth - QRLabel2->Width - 20;
}

void TQrCYBB::AddColumns(const QList<TGridColumn> &columns)
{
    double x = 5;
    for (const TGridColumn &column : columns) {
        if (!column.Visible)
            continue;
        const double w = column.Width;
        // White frames, each hiding the lines of its neighbours under it: the overlaps become
        // single rules.
        QRBand1->AddRectangle(x, 77, w + 2, 28)->Brush = Qt::white;
        QRBand2->AddRectangle(x, -1, w + 2, 24)->Brush = Qt::white;
        TReportElement *title = QRBand1->AddLabel(column.Title, x + 3, 83, w - 4, 0);
        title->AutoSize = false;
        title->Alignment = Qt::AlignHCenter | Qt::AlignVCenter;
        TReportElement *data = QRBand2->AddDataField(column.FieldName, x + 3, 4, w - 6, 0);
        data->Alignment = (column.Alignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter;
        x += w - 1;
    }
}

void TQrCYBB::RemoveListElements()
{
    QRBand1->RemoveElements({QRLabel1});
    QRBand2->RemoveElements();
    ClearPages();
}

void TQrCYBB::PrintList(const QList<TGridColumn> &columns, TRecordSet *query, const QString &heading)
{
    struct TCleanUp
    {
        TQrCYBB *report;
        ~TCleanUp()
        {
            report->RemoveListElements();
            report->SetDataSet(nullptr);
        }
    } cleanUp{this};

    RemoveListElements();               // whatever an earlier print may have left
    SetDataSet(query);
    SetHeading(heading);
    SetPrintDate(HrmToday());
    AddColumns(columns);
    // The orientation chosen in the printer set-up turns the page.
    PageSetup().orientation = ListPrinter().pageLayout().orientation();
    ShowPreview(*this, ListPrinter());
}

TQrCYBB &QrCYBB()
{
    static QPointer<TQrCYBB> report;
    if (!report)
        report = new TQrCYBB(QCoreApplication::instance());
    return *report;
}
