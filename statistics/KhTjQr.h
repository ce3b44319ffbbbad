#pragma once

#include "statistics/KhTjCriteria.h"
#include "widgets/Report.h"

#include <QDate>
#include <memory>

class QPrinter;
class TConnection;
class TRecordSet;

// What the three assessment statistics reports share: the window's inputs, an A4 portrait page
// with 10 mm margins, 宋体 10 pt for the body and 隶书 bold 16 pt for the title, the master rows
// (QryMain, the report's data set) and the selected records (QryDetail) printed under each
// master row by the sub-detail band.
//
// The records of the selection are read once; the sub-detail band shows those that belong to
// the master row being printed.
class TQrKhTj : public TReport
{
    Q_OBJECT
public:
    explicit TQrKhTj(TConnection &cnn, QObject *parent = nullptr);
    ~TQrKhTj() override;

    // The window's inputs, in its order: type text as typed, the record count of the
    // selection, the period's year and month, and whether the period filter is on.
    void SetParams(const QString &type, int total, quint16 year, quint16 month, bool dateOn);
    const TKhTjCriteria &Criteria() const { return m_criteria; }
    int Total() const { return m_total; }

    // Opens the report's statements for the inputs. Throws TDbError.
    virtual void BuildQueries() = 0;
    // The print-date label's text (reports without one ignore it).
    void SetPrintDate(const QDate &date);
    // Selected records of a group (after BuildQueries, for reports that count).
    int Num(const QString &group) const { return CountOf(m_counts, group); }
    // Lays the report out and shows it in the print preview; returns when it is closed.
    void Preview();
    QPrinter &Printer();

    TRecordSet *QryMain = nullptr;
    TRecordSet *QryDetail = nullptr;
    TReportBand *SubDetailBand = nullptr;
    TReportElement *qrlPrintDate = nullptr;

protected:
    static double mm(double v) { return MmToReportPx(v); }
    static QFont TitleFont();
    // Texts placed in millimetres from the band's top-left corner.
    TReportElement *AddCaption(TReportBand *band, const QString &text, double leftMm, double topMm,
                               const QFont &font = QFont());
    TReportElement *AddField(TReportBand *band, const QString &field, double leftMm, double topMm, double widthMm);
    // The print-date label of the summary band: right-aligned, ending at 184.4 mm.
    void AddPrintDateLabel(TReportBand *band);
    // The group's count (Num) and its share of the total (Aver), for the group named by the
    // master row's F_Name.
    void AddNumAndAver(TReportBand *band, double numLeftMm, double numWidthMm, double averLeftMm, double averWidthMm);
    // Opens a statement with the criteria's parameters.
    void OpenWithCriteria(TRecordSet *rs, const QString &sql);
    // The sub-detail band shows the records whose column equals the master row's value.
    void FollowMaster(const QString &detailField, const QString &masterField);

    TConnection &m_cnn;
    TKhCounts m_counts;

private:
    TKhTjCriteria m_criteria;
    int m_total = 0;
    std::unique_ptr<QPrinter> m_printer;
};

// The print date as the window sets it on the reports that carry one.
QString PrintDateText(const QDate &date);
