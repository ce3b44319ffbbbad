/*
 * Lays out the by-grade statistics report in the constructor and fills it in BuildQueries. Each
 * khgrade row becomes a detail block with a shaded bar, the grade name, its count and share, and
 * the column captions. The sub-detail band then prints the selected records whose F_grade equals
 * that block's F_Name. The page has two columns, and both the detail and sub-detail bands are 95
 * mm wide to fit one column.
 */
#include "statistics/KhXxTjQr.h"

#include "storage/RecordSet.h"

namespace {
const QColor kBarColor(166, 202, 240);
}

TQrKhXxTj::TQrKhXxTj(TConnection &cnn, QObject *parent)
    : TQrKhTj(cnn, parent)
{
    setObjectName(QStringLiteral("QrKhXxTj"));
    PageSetup().columns = 2;

    TitleBand = AddBand(TBandKind::Title, mm(18.3), QStringLiteral("TitleBand"));
    AddCaption(TitleBand, QStringLiteral("考核信息统计分析表"), 72.0, 4.2, TitleFont());
    AddCaption(TitleBand, QStringLiteral("级别"), 12.7, 12.7);
    AddCaption(TitleBand, QStringLiteral("总人数"), 42.3, 12.7);
    AddCaption(TitleBand, QStringLiteral("总比率"), 72.0, 12.7);

    DetailBand = AddBand(TBandKind::Detail, mm(11.9), QStringLiteral("DetailBand"));
    DetailBand->Width = mm(95);
    // The bar starts 0.3 mm above the band and is 95.2 mm wide, so it covers the band's full
    // width. A pen width of 0 is set just below.
    TReportElement *bar = DetailBand->AddBar(kBarColor, 0, mm(-0.3), mm(95.2), mm(6.1));
    bar->setObjectName(QStringLiteral("Bar"));
    bar->PenWidth = 0;
    AddField(DetailBand, QStringLiteral("F_Name"), 10.6, 1.3, 33.0);
    AddNumAndAver(DetailBand, 44.5, 26.5, 72.0, 22.0);
    AddCaption(DetailBand, QStringLiteral("流水号"), 10.6, 7.4);
    AddCaption(DetailBand, QStringLiteral("总分数"), 29.6, 7.4);
    AddCaption(DetailBand, QStringLiteral("姓名"), 48.7, 7.4);
    AddCaption(DetailBand, QStringLiteral("部门"), 72.0, 7.4);

    SubDetailBand = AddBand(TBandKind::SubDetail, mm(6.35), QStringLiteral("SubDetailBand"));
    SubDetailBand->Width = mm(95);
    SubDetailBand->PrintIfEmpty = true;
    AddField(SubDetailBand, QStringLiteral("F_Code"), 10.6, 1.6, 18.5);
    AddField(SubDetailBand, QStringLiteral("F_price"), 29.6, 1.6, 18.5);
    AddField(SubDetailBand, QStringLiteral("F_dsr"), 48.7, 1.6, 22.8);
    AddField(SubDetailBand, QStringLiteral("F_department"), 72.0, 1.6, 23.0);
    // This links records to grades: khrec's F_grade is compared with khgrade's F_Name.
    FollowMaster(QStringLiteral("F_grade"), QStringLiteral("F_Name"));

    SummaryBand = AddBand(TBandKind::Summary, mm(7.7), QStringLiteral("SummaryBand"));
    AddPrintDateLabel(SummaryBand);
}

void TQrKhXxTj::BuildQueries()
{
    QryMain->Close();
    // Grades are listed in F_ID order, whether or not any records are selected for them.
    QryMain->SetSQL(QStringLiteral("Select * from khgrade order by F_ID"));
    QryMain->Open();
    // The records of every grade in one statement; each grade block shows its own.
    OpenWithCriteria(QryDetail, QStringLiteral("select * from khrec Where ") + Criteria().Condition()
                                    + QStringLiteral(" order by f_department ASC,f_code ASC"));
    // The counts use the same criteria as QryDetail, so Num(F_Name) in each block agrees with the
    // records listed under it.
    m_counts = CountKhRecBy(m_cnn, QStringLiteral("f_grade"), Criteria());
}
