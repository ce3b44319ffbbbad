#pragma once

#include "widgets/Report.h"

class TRecordSet;

// The printed pay sheet: the sheet's header with its totals (current row of the sheet query),
// then one row per line of the line query. A4 portrait, 10 mm margins; positions in
// millimetres from each band's top-left corner.
class TQrPayGl : public TReport
{
    Q_OBJECT
public:
    TQrPayGl(TRecordSet *sheet, TRecordSet *lines, QObject *parent = nullptr);

    TReportBand *TitleBand1 = nullptr;      // first page: title, period, number, totals
    TReportBand *ColumnHeaderBand1 = nullptr;
    TReportBand *DetailBand1 = nullptr;
};
