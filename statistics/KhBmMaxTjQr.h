#pragma once

#include "statistics/KhTjQr.h"

// The best-scored records of every department that has selected records, as a ruled table:
// every record that reaches its department's highest final score prints (ties together).
class TQrKhBmMaxTj : public TQrKhTj
{
    Q_OBJECT
public:
    explicit TQrKhBmMaxTj(TConnection &cnn, QObject *parent = nullptr);

    void BuildQueries() override;

    TReportBand *TitleBand;
};
