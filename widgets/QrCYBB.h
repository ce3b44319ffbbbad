#pragma once

#include "widgets/DBGrid.h"
#include "widgets/ListFit.h"
#include "widgets/Report.h"

#include <QDate>
#include <QList>
#include <QString>
#include <functional>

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
    static constexpr double kBaseFontPt = 10;
    static constexpr double kMinFontPt = 7;   // a fitted list is never printed smaller

    // The text of a cell as the list shows it: row of the query, column index in the list.
    using TCellText = std::function<QString(int row, int column)>;

    // Where the ruled table of the visible columns ends, band pixels.
    static double TableRight(const QList<TGridColumn> &columns);
    // The factor that brings the table within a band of the width, never below 7 point text;
    // 1 when it fits already.
    static double FitScale(const QList<TGridColumn> &columns, double bandWidth);
    // The printable width of the landscape page (the bands' width there).
    double LandscapeBandWidth() const;

    TReportBand *QRBand1 = nullptr;     // column header: heading and column titles, every page
    TReportBand *QRBand2 = nullptr;     // detail: one row of the list
    TReportBand *QRBand3 = nullptr;     // summary: the print date
    TReportElement *QRLabel1 = nullptr; // the heading
    TReportElement *QRLabel2 = nullptr; // the print date

    // The steps of a list print.
    void SetHeading(const QString &heading);
    // The heading centred over the span [left, right] of the band instead of the whole band.
    void CentreHeadingOver(double left, double right);
    void SetPrintDate(const QDate &date);
    // Without a cell text the cells print the query's field values.
    void AddColumns(const QList<TGridColumn> &columns, const TCellText &cellText = {});
    void RemoveListElements();          // everything AddColumns added, and the laid-out pages

    // The whole print: the list's columns over the query under the heading, shown in the print
    // preview on ListPrinter(); returns when the preview is closed. Nothing of this list stays
    // on the report afterwards, whatever happened.
    void PrintList(const QList<TGridColumn> &columns, TRecordSet *query, const QString &heading,
                   const TCellText &cellText = {}, TListFit fit = TListFit::AsIs);
};

// The list report of the running program (made at start-up, or on first use).
TQrCYBB &QrCYBB();
