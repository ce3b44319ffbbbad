#pragma once

// The assessment records the statistics tests select from.
#include "TestDb.h"

#include "widgets/ReportTypes.h"

#include <QString>
#include <QStringList>

namespace KhFixture {

struct TRec
{
    const char *code, *department, *person, *type, *grade;
    double price;
    const char *begDate;
};

// May 2024 of 月度考核: 技术部 ties at 95 (0001, 0002), 办公室 has 80 and a grade that is not
// in khgrade (0004). Around them: another month, two yearly assessments, a type with a '%' in
// it, a record without period, and 财务部 has no record at all.
inline const TRec kRecords[] = {
    {"0001", "技术部", "张三", "月度考核", "优秀", 95, "2024-05-10"},
    {"0002", "技术部", "李四", "月度考核", "良好", 95, "2024-05-20 08:30:00"},
    {"0003", "办公室", "王五", "月度考核", "称职", 80, "2024-05-03"},
    {"0004", "办公室", "赵六", "月度考核", "特等", 70, "2024-05-31 23:59:59"},
    {"0005", "技术部", "钱七", "月度考核", "优秀", 88, "2024-06-01"},
    {"0006", "办公室", "孙八", "年度考核", "良好", 90, "2024-01-01"},
    {"0007", "办公室", "周九", "年度考核", "优秀", 92, "2023-12-31"},
    {"0008", "技术部", "吴十", "50%考核", "优秀", 1234.5, "2024-05-15"},
    {"0009", "技术部", "郑一", "月度考核", "良好", 75, "1900-08-14"},
};

inline bool AddRecord(TTestDb &db, const TRec &r)
{
    return db.Exec(QStringLiteral("insert into KhRec (F_Code, F_department, F_Dsr, F_Zw, F_Fzr, F_Type, F_Grade, "
                                  "F_Price, F_BegDate, F_EndDate, F_Date, F_Mem) values ('%1', '%2', '%3', '职员', "
                                  "'主管', '%4', '%5', %6, '%7', '1900-08-14', '2024-06-05', '备注%1')")
                       .arg(QString::fromUtf8(r.code), QString::fromUtf8(r.department), QString::fromUtf8(r.person),
                            QString::fromUtf8(r.type), QString::fromUtf8(r.grade), QString::number(r.price),
                            QString::fromUtf8(r.begDate)));
}

inline bool Fill(TTestDb &db)
{
    for (const char *dept : {"办公室", "财务部", "技术部"})
        if (!db.Exec(QStringLiteral("insert into DepartMent (F_Code, F_Name, F_Parent) values ('%1', '%2', '000')")
                         .arg(QString::number(db.Scalar(QStringLiteral("select count(*) from DepartMent")).toInt() + 1),
                              QString::fromUtf8(dept))))
            return false;
    for (const TRec &r : kRecords)
        if (!AddRecord(db, r))
            return false;
    return true;
}

// The texts one element placed, in order, over all pages.
inline QStringList Texts(const QList<TReportPage> &pages, const QString &element)
{
    QStringList list;
    for (const TReportPage &page : pages)
        for (const TPlacedItem &item : page.items)
            if (item.element == element && item.kind == TPlacedItem::Text)
                list << item.text;
    return list;
}

} // namespace KhFixture
