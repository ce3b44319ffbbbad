#pragma once

// The banded report engine: reports (TReport) made of bands (TReportBand) holding elements
// (TReportElement), laid out into pages of placed items and painted onto printers and PDFs.
#include "widgets/Report.h"
#include "widgets/ReportBand.h"
#include "widgets/ReportElement.h"
#include "widgets/ReportTypes.h"
