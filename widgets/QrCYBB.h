#pragma once

#include "widgets/DBGrid.h"
#include "widgets/Report.h"

#include <QDate>
#include <QList>
#include <QString>

class TRecordSet;

// The generic list report: any grid's visible columns as a ruled table under a heading, with
// the print date after the last row. Its fixed bands and labels stay for the whole run; the
// frames and texts of one list are added for one print and removed afterwards.
//
// Positions are report pixels relative to their band; every band is 718 wide and starts at
// the left margin (38 pixels from the sheet's edge).
class TQrCYBB : public TReport
{
    Q_OBJECT
public:
    explicit TQrCYBB(QObject *parent = nullptr);

    static constexpr double kBandWidth = 718;

    TReportBand *QRBand1 = nullptr;     // column header: heading and column titles, every page
    TReportBand *QRBand2 = nullptr;     // detail: one row of the list
    TReportBand *QRBand3 = nullptr;     // summary: the print date
    TReportElement *QRLabel1 = nullptr; // the heading
    TReportElement *QRLabel2 = nullptr; // the print date

    // The steps of a list print.
    void SetHeading(const QString &heading);
    void SetPrintDate(const QDate &date);
    void AddColumns(const QList<TGridColumn> &columns);
    void RemoveListElements();          // everything AddColumns added, and the laid-out pages

    // The whole print: the list's columns over the query under the heading, shown in the print
    // preview on ListPrinter(); returns when the preview is closed. Nothing of this list stays
    // on the report afterwards, whatever happened.
    void PrintList(const QList<TGridColumn> &columns, TRecordSet *query, const QString &heading);
};

// The list report of the running program (made at start-up, or on first use).
TQrCYBB &QrCYBB();
