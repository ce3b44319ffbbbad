/*
 * Prints assessment statistics by department. The master query lists every department in F_ID
 * order, whether or not it has selected records. The detail query holds the selected records,
 * linked to each department row by FollowMaster. The per-department counts are taken by the
 * database over the same criteria as the detail. The summary band carries the print date label.
 */
#include "statistics/KhBmXxTjQr.h"

#include "storage/RecordSet.h"

namespace {
const QColor kBarColor(166, 202, 240);
}

TQrKhBmXxTj::TQrKhBmXxTj(TConnection &cnn, QObject *parent)
    : TQrKhTj(cnn, parent)
{
    setObjectName(QStringLiteral("QrKhBmXxTj"));

    TitleBand = AddBand(TBandKind::Title, mm(18.3), QStringLiteral("TitleBand"));
    AddCaption(TitleBand, QStringLiteral("考核信息部门统计分析表"), 57.1, 4.2, TitleFont());
    AddCaption(TitleBand, QStringLiteral("部门"), 6.3, 14.0);
    AddCaption(TitleBand, QStringLiteral("总人数"), 27.0, 13.8);
    AddCaption(TitleBand, QStringLiteral("总比率"), 60.3, 14.0);

    DetailBand = AddBand(TBandKind::Detail, mm(12.7), QStringLiteral("DetailBand"));
    // The bar sits behind the department row's fields and starts slightly outside the band's left
    // edge.
    TReportElement *bar = DetailBand->AddBar(kBarColor, mm(-4.2), mm(-0.3), mm(95.2), mm(6.1));
    bar->setObjectName(QStringLiteral("Bar"));
    bar->PenWidth = 0;
    AddField(DetailBand, QStringLiteral("F_Name"), 4.2, 1.3, 22.8);
    AddNumAndAver(DetailBand, 27.3, 32.5, 60.3, 30.0);
    AddCaption(DetailBand, QStringLiteral("姓名"), 4.2, 7.9);
    AddCaption(DetailBand, QStringLiteral("职务"), 15.6, 7.9);
    AddCaption(DetailBand, QStringLiteral("得分"), 26.5, 7.9);
    AddCaption(DetailBand, QStringLiteral("得分级别"), 40.2, 7.9);
    AddCaption(DetailBand, QStringLiteral("考核人"), 60.1, 7.9);
    AddCaption(DetailBand, QStringLiteral("备注"), 74.9, 7.9);

    SubDetailBand = AddBand(TBandKind::SubDetail, mm(6.1), QStringLiteral("SubDetailBand"));
    SubDetailBand->PrintIfEmpty = true;
    AddField(SubDetailBand, QStringLiteral("F_dsr"), 4.2, 1.3, 11.2);
    AddField(SubDetailBand, QStringLiteral("F_zw"), 15.6, 1.3, 10.7);
    AddField(SubDetailBand, QStringLiteral("F_price"), 26.5, 1.3, 13.3);
    AddField(SubDetailBand, QStringLiteral("F_grade"), 40.0, 1.3, 19.8);
    AddField(SubDetailBand, QStringLiteral("F_fzr"), 60.1, 1.3, 14.6);
    AddField(SubDetailBand, QStringLiteral("F_Mem"), 74.9, 1.3, 115.0);
    // Detail rows are matched by their f_department against the department row's F_Name.
    FollowMaster(QStringLiteral("f_department"), QStringLiteral("F_Name"));

    SummaryBand = AddBand(TBandKind::Summary, mm(7.7), QStringLiteral("SummaryBand"));
    AddPrintDateLabel(SummaryBand);
}

void TQrKhBmXxTj::BuildQueries()
{
    QryMain->Close();
    // No criteria apply here: the department list comes from the DepartMent table alone.
    QryMain->SetSQL(QStringLiteral("Select * from DepartMent order by F_ID"));
    QryMain->Open();
    OpenWithCriteria(QryDetail, QStringLiteral("select * from khrec Where ") + Criteria().Condition()
                                    + QStringLiteral(" Order by f_code"));
    // The counts use the same Criteria as the detail query, so they agree with the records listed
    // under each department.
    m_counts = CountKhRecBy(m_cnn, QStringLiteral("f_department"), Criteria());
}
