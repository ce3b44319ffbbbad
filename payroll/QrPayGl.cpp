/*
 * Builds the printed pay statement as an A4 report. The title band reads the sheet query's current
 * row, and the detail band repeats once for each row of the line query, which is the report's data
 * set. Money is printed through expression closures rather than plain data fields, so it can be
 * formatted by MoneyPlainText or MoneyDotZeroText. Each detail closure owns a TColumns cache that
 * turns field names into column indices once per row store. The label, field and expression
 * helpers convert millimetre positions to report pixels and give each element its object name.
 */
#include "payroll/QrPayGl.h"

#include "rules/PayRules.h"
#include "storage/RecordSet.h"
#include "widgets/ReportEngine.h"

#include <memory>

namespace {

// The page is A4 portrait with 10 mm margins on each side, so 210 − 10 − 10 leaves 190 mm for
// every band.
constexpr double kBandWidthMm = 190;

// The columns of fields looked up once per opened statement, not once per printed row.
class TColumns
{
public:
    // Field names are kept in the order given; they are resolved to column indices only when Sum
    // first runs against a store.
    explicit TColumns(QStringList fields) : m_fields(std::move(fields)) {}
    // The row's money in the n-th field, summed when several are given.
    TMoney Sum(const TReportContext &c) const
    {
        // Without a data set the result is a default TMoney.
        if (!c.dataSet)
            return {};
        const TRowStore *store = c.dataSet->Store().get();
        // The indices are tied to the row store they were looked up in. When the data set is
        // reopened onto a different store they are looked up again; otherwise the cached list is
        // reused for every printed row.
        if (store != m_store) {
            m_store = store;
            m_columns.clear();
            for (const QString &f : m_fields)
                m_columns << c.dataSet->FieldIndex(f);
        }
        TMoney sum;
        // A field the data set does not have gives a negative index and adds nothing. For example,
        // F_Inc1 = 100, F_Inc2 = 50 and the rest 0 sum to 150.
        for (int col : std::as_const(m_columns))
            if (col >= 0)
                sum += TMoney::FromVariant(c.row >= 0 ? c.dataSet->Value(c.row, col) : c.dataSet->FieldValue(col));
        return sum;
    }

private:
    QStringList m_fields;
    // These are mutable because Sum is const but fills the cache on first use.
    mutable const TRowStore *m_store = nullptr;
    mutable QList<int> m_columns;
};

// Money of the row being printed, in plain decimal form or in the "#.00" form.
TReportElement::TExpression plainMoney(QStringList fields)
{
    // The cache is held by shared_ptr so copies of the closure share one lookup instead of each
    // resolving the columns again.
    return [columns = std::make_shared<TColumns>(std::move(fields))](const TReportContext &c) {
        return MoneyPlainText(columns->Sum(c));
    };
}

TReportElement::TExpression dotZeroMoney(const QString &field)
{
    return [columns = std::make_shared<TColumns>(QStringList{field})](const TReportContext &c) {
        return MoneyDotZeroText(columns->Sum(c));
    };
}

// For "F_Inc" this gives F_Inc1 through F_Inc5, the five increment columns; for "F_Dec" it gives
// the five deduction columns.
QStringList numbered(const char *prefix)
{
    QStringList fields;
    for (int k = 1; k <= 5; ++k)
        fields << QStringLiteral("%1%2").arg(QLatin1String(prefix)).arg(k);
    return fields;
}

TReportElement *label(TReportBand *band, const char *name, const QString &text, double leftMm, double topMm)
{
    TReportElement *e = band->AddLabel(text, MmToReportPx(leftMm), MmToReportPx(topMm));
    e->setObjectName(QLatin1String(name));
    // The element is sized to its text, so label widths follow the caption rather than a fixed
    // column.
    e->FitToText();
    return e;
}

TReportElement *field(TReportBand *band, const char *name, TRecordSet *source, const QString &fieldName, double leftMm,
                      double topMm, double widthMm)
{
    TReportElement *e = band->AddDataField(fieldName, MmToReportPx(leftMm), MmToReportPx(topMm), MmToReportPx(widthMm));
    e->setObjectName(QLatin1String(name));
    // Title-band fields pass the sheet query here; detail-band fields pass nullptr.
    e->DataSet = source;
    return e;
}

TReportElement *expression(TReportBand *band, const char *name, TReportElement::TExpression fn, double leftMm,
                           double topMm, double widthMm)
{
    TReportElement *e = band->AddExpression(std::move(fn), MmToReportPx(leftMm), MmToReportPx(topMm), MmToReportPx(widthMm));
    e->setObjectName(QLatin1String(name));
    return e;
}

// A money field of the sheet in plain decimal form.
TReportElement::TExpression sheetMoney(TRecordSet *sheet, const QString &fieldName)
{
    // The value is read at print time from the sheet's current row. A null, inactive or empty
    // sheet prints blank text rather than a zero amount.
    return [sheet, fieldName](const TReportContext &) {
        return sheet && sheet->Active() && !sheet->IsEmpty() ? MoneyPlainText(TMoney::FromVariant(sheet->FieldValue(fieldName)))
                                                             : QString();
    };
}

} // namespace

TQrPayGl::TQrPayGl(TRecordSet *sheet, TRecordSet *lines, QObject *parent)
    : TReport(parent)
{
    setObjectName(QStringLiteral("QrPayGl"));
    PageSetup().paper = QPageSize::A4;
    PageSetup().orientation = QPageLayout::Portrait;
    PageSetup().marginsMm = QMarginsF(10, 10, 10, 10);
    PageSetup().columns = 1;
    SetFont(ReportFont(QStringLiteral("宋体"), 10));
    // The line query drives the report, so the detail band prints once per line.
    SetDataSet(lines);
    // With no lines the report still prints, so the title band with the sheet's header and totals
    // appears on its own.
    PrintIfEmpty = true;

    TitleBand1 = AddBand(TBandKind::Title, MmToReportPx(40.0), QStringLiteral("TitleBand1"));
    ColumnHeaderBand1 = AddBand(TBandKind::ColumnHeader, MmToReportPx(6.6), QStringLiteral("ColumnHeaderBand1"));
    DetailBand1 = AddBand(TBandKind::Detail, MmToReportPx(6.35), QStringLiteral("DetailBand1"));
    // All three bands span the full 190 mm printable width.
    for (TReportBand *band : {TitleBand1, ColumnHeaderBand1, DetailBand1})
        band->Width = MmToReportPx(kBandWidthMm);
    ColumnHeaderBand1->BackColor = QColor(192, 220, 192);

    TReportBand *t = TitleBand1;
    TReportElement *title = label(t, "QRLabel1", QStringLiteral("工资统计报表"), 69.8, 8.5);
    title->SetFont(ReportFont(QStringLiteral("隶书"), 18, true));
    // The label is fitted again because label() sized it with the default font before the larger
    // title font was set.
    title->FitToText();
    label(t, "QRLabel2", QStringLiteral("统计日期："), 4.2, 19.8);
    label(t, "QRLabel3", QStringLiteral("自"), 29.6, 19.8);
    // Field widths run up to the next label's left edge: 57.1 − 36.2 = 20.9 mm ends the begin date
    // where "至" starts.
    field(t, "QRDBText1", sheet, QStringLiteral("F_BegDate"), 36.2, 19.8, 57.1 - 36.2);
    label(t, "QRLabel4", QStringLiteral("至"), 57.1, 19.8);
    field(t, "QRDBText2", sheet, QStringLiteral("F_EndDate"), 63.5, 19.8, 25);
    label(t, "QRLabel5", QStringLiteral("流水编号"), 4.2, 27.8);
    field(t, "QRDBText3", sheet, QStringLiteral("F_Code"), 20.9, 27.8, 44.5 - 20.9);
    label(t, "QRLabel6", QStringLiteral("负责人"), 44.5, 27.8);
    field(t, "QRDBText4", sheet, QStringLiteral("F_Fzr"), 63.2, 27.8, 85.2 - 63.2);
    label(t, "QRLabel7", QStringLiteral("基本工资"), 85.2, 27.8);
    expression(t, "QRDBText5", sheetMoney(sheet, QStringLiteral("F_JbGz")), 101.6, 27.8, 120.7 - 101.6);
    label(t, "QRLabel8", QStringLiteral("总增项"), 120.7, 27.8);
    expression(t, "QRDBText6", sheetMoney(sheet, QStringLiteral("F_Inc")), 133.3, 27.8, 152.4 - 133.3);
    label(t, "QRLabel9", QStringLiteral("总减项"), 152.4, 27.8);
    // The last total on the row runs to the band's edge: 190 − 165.1 = 24.9 mm.
    expression(t, "QRDBText7", sheetMoney(sheet, QStringLiteral("F_Dec")), 165.1, 27.8, kBandWidthMm - 165.1);
    label(t, "QRLabel10", QStringLiteral("应发工资"), 4.2, 34.9);
    expression(t, "QRDBText8", sheetMoney(sheet, QStringLiteral("F_Yf")), 20.9, 34.9, 44.5 - 20.9);
    label(t, "QRLabel11", QStringLiteral("实发工资"), 44.5, 34.9);
    expression(t, "QRDBText9", sheetMoney(sheet, QStringLiteral("F_Sf")), 63.2, 34.9, 92.1 - 63.2);
    label(t, "QRLabel12", QStringLiteral("备注"), 92.1, 34.9);
    field(t, "QRDBText10", sheet, QStringLiteral("F_Mem"), 101.6, 34.9, 80.7);

    TReportBand *h = ColumnHeaderBand1;
    label(h, "QRLabel13", QStringLiteral("姓名"), 4.2, 1.3);
    label(h, "QRLabel14", QStringLiteral("基本工资"), 25.4, 1.3);
    label(h, "QRLabel15", QStringLiteral("总增项"), 44.5, 1.3);
    label(h, "QRLabel16", QStringLiteral("总减项"), 63.5, 1.3);
    label(h, "QRLabel17", QStringLiteral("应发工资"), 84.7, 1.3);
    label(h, "QRLabel18", QStringLiteral("实发工资"), 103.7, 1.3);
    label(h, "QRLabel19", QStringLiteral("备注"), 124.9, 1.3);

    TReportBand *d = DetailBand1;
    // Each detail column starts at the same left edge as its header label (4.2, 25.4, 44.5, 63.5,
    // 84.7, 103.7, 124.9 mm).
    field(d, "QRDBText11", nullptr, QStringLiteral("F_EmpCode"), 4.2, 2.1, 25.4 - 4.2);
    expression(d, "QRDBText12", plainMoney({QStringLiteral("F_JbGz")}), 25.4, 2.1, 44.5 - 25.4);
    // QryDetail.F_Inc1 + … + QryDetail.F_Inc5, and the same of the deductions.
    expression(d, "QRExpr1", plainMoney(numbered("F_Inc")), 44.5, 2.1, 63.5 - 44.5);
    expression(d, "QRExpr2", plainMoney(numbered("F_Dec")), 63.5, 2.1, 84.7 - 63.5);
    // The two pay columns use the "#.00" form, while basic pay and the increment and deduction
    // sums use the plain form.
    expression(d, "QRDBText13", dotZeroMoney(QStringLiteral("F_YfGz")), 84.7, 2.1, 103.7 - 84.7);
    expression(d, "QRDBText14", dotZeroMoney(QStringLiteral("F_SfGz")), 103.7, 2.1, 124.9 - 103.7);
    field(d, "QRDBText15", nullptr, QStringLiteral("F_Mem"), 124.9, 2.1, 57.4);
}
