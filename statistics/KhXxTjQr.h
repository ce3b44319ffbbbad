#pragma once

#include "statistics/KhTjQr.h"

// Assessment statistics by grade: every grade of khgrade in the table's order with the number of
// selected records of that grade and its share of the selection, then those records; the grade
// blocks flow down the left page column and then the right one.
class TQrKhXxTj : public TQrKhTj
{
    Q_OBJECT
public:
    explicit TQrKhXxTj(TConnection &cnn, QObject *parent = nullptr);

    void BuildQueries() override;

    TReportBand *TitleBand, *DetailBand, *SummaryBand;
};
