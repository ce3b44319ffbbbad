#pragma once

#include "statistics/KhTjQr.h"

// Assessment statistics by department: every department with the number of selected records
// of that department and its share of the selection, then those records.
class TQrKhBmXxTj : public TQrKhTj
{
    Q_OBJECT
public:
    explicit TQrKhBmXxTj(TConnection &cnn, QObject *parent = nullptr);

    void BuildQueries() override;

    TReportBand *TitleBand, *DetailBand, *SummaryBand;
};
