/*
 * Prints the best-scored records of each department as a ruled table. The constructor lays out the
 * title with the column captions and a sub-detail band of fields, whose left and right edges
 * follow kBorders. It links the detail to the master by department. BuildQueries then opens one
 * master row per department with its top score, and the detail records that reach that score.
 */
#include "statistics/KhBmMaxTjQr.h"

#include "storage/RecordSet.h"

#include <QPair>
#include <iterator>

namespace {

// The column borders of the table, left to right (mm).
constexpr double kBorders[] = {2.9, 28.6, 43.2, 71.4, 103.4, 119.6, 140.8, 186.8};

// One ruled row: white cells whose frames overlap by a pixel, so neighbours share one rule.
void addCells(TReportBand *band, double topMm, double heightMm)
{
    // Eight borders give seven cells. Cell 1, for example, spans from 2.9 to 28.6 mm and is one
    // pixel wider, so it overlaps cell 2.
    const int cells = int(std::size(kBorders)) - 1;
    for (int i = 0; i < cells; ++i) {
        const double left = MmToReportPx(kBorders[i]);
        const double width = MmToReportPx(kBorders[i + 1]) - left + (i + 1 < cells ? 1 : 0);
        TReportElement *cell = band->AddRectangle(left, MmToReportPx(topMm), width, MmToReportPx(heightMm));
        cell->setObjectName(QStringLiteral("Cell%1").arg(i + 1));
        cell->Brush = Qt::white;
    }
}

} // namespace

TQrKhBmMaxTj::TQrKhBmMaxTj(TConnection &cnn, QObject *parent)
    : TQrKhTj(cnn, parent)
{
    setObjectName(QStringLiteral("QrKhBmMaxTj"));

    TitleBand = AddBand(TBandKind::Title, mm(23.5), QStringLiteral("TitleBand"));
    AddCaption(TitleBand, QStringLiteral("考核信息部门最佳统计分析表"), 61.4, 10.6, TitleFont());
    addCells(TitleBand, 17.2, 6.3);
    const QList<QPair<const char *, double>> captions = {{"部门", 4.2},     {"姓名", 30.2},     {"职务", 44.2},
                                                         {"得分级别", 72.8}, {"最终得分", 104.2}, {"考核人", 120.7},
                                                         {"备注", 141.8}};
    for (const auto &[caption, left] : captions)
        AddCaption(TitleBand, QString::fromUtf8(caption), left, 19.1);

    // No band for the department row itself: its records print under the title.
    SubDetailBand = AddBand(TBandKind::SubDetail, mm(5.8), QStringLiteral("SubDetailBand"));
    // The same cells as the title's caption row, so the record rows line up under the captions.
    addCells(SubDetailBand, -0.3, 6.1);
    const QList<QPair<const char *, double>> fields = {{"F_department", 4.2}, {"F_dsr", 29.6},  {"F_zw", 43.9},
                                                       {"F_grade", 72.5},     {"F_price", 104.0}, {"F_fzr", 120.7},
                                                       {"F_Mem", 141.8}};
    for (int i = 0; i < fields.size(); ++i) {
        // Each field ends 0.6 mm before its cell's right border, so F_department is 28.6 - 4.2 -
        // 0.6 = 23.8 mm wide.
        const double right = kBorders[i + 1];
        AddField(SubDetailBand, QString::fromUtf8(fields.at(i).first), fields.at(i).second, 1.3,
                 right - fields.at(i).second - 0.6);
    }
    FollowMaster(QStringLiteral("f_department"), QStringLiteral("f_department"));
}

void TQrKhBmMaxTj::BuildQueries()
{
    // The condition appears in the subquery and again on the joined records, so a record outside
    // the selection that happens to equal a department's top score does not print.
    const QString where = QStringLiteral("Where ") + Criteria().Condition();
    // The master gives one row per selected department with its highest f_price; FollowMaster
    // hangs the detail records under it by f_department.
    OpenWithCriteria(QryMain, QStringLiteral("Select f_department,max(f_price) as f_price from khrec ") + where
                                  + QStringLiteral(" group by f_department order by f_department"));
    // Every selected record that reaches its department's top score, in one statement.
    OpenWithCriteria(QryDetail,
                     QStringLiteral("select k.* from khrec k join (Select f_department as top_department, "
                                    "max(f_price) as top_price from khrec ")
                         + where
                         + QStringLiteral(" group by f_department) t on k.f_department = t.top_department "
                                          "and k.f_price = t.top_price ")
                         + where + QStringLiteral(" order by k.f_department, k.f_code"));
}
