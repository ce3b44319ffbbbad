#pragma once

#include "storage/RecordSet.h"
#include "widgets/ReportElement.h"

#include <QObject>
#include <QPointer>

class TReport;

// A band of a report: a strip of the page holding elements, printed according to its kind.
// The report owns its bands; a band owns its elements.
class TReportBand : public QObject
{
    Q_OBJECT
public:
    TReportBand(TBandKind kind, double height, TReport *report);

    TBandKind Kind() const { return m_kind; }
    TReport *Report() const;

    double Height = 0;                 // report pixels
    double Width = 0;                  // 0: the page's (or, for detail bands, the page column's) width
    QColor BackColor;                  // invalid: no background
    bool ForceNewPage = false;         // a detail band starts a new page for every row after the first
    // SubDetail: the rows it prints under each detail row, and whether it prints once, empty,
    // when there are none.
    QPointer<TRecordSet> DataSet;
    bool PrintIfEmpty = false;
    // SubDetail: called with the detail row before the sub-detail rows are read, for data sets
    // that are not linked to their master by themselves.
    std::function<void(int masterRow)> BeforeRows;

    // The elements in the order they were added (later ones print over earlier ones).
    QList<TReportElement *> Elements() const;
    TReportElement *AddLabel(const QString &text, double left, double top, double width = 0, double height = 0);
    TReportElement *AddDataField(const QString &field, double left, double top, double width, double height = 0);
    TReportElement *AddExpression(TReportElement::TExpression expression, double left, double top, double width,
                                  double height = 0);
    TReportElement *AddRectangle(double left, double top, double width, double height);
    TReportElement *AddBar(const QBrush &brush, double left, double top, double width, double height);
    // Deletes every element except those kept.
    void RemoveElements(const QList<TReportElement *> &keep = {});

private:
    TReportElement *add(TElementKind kind, double left, double top, double width, double height);
    TBandKind m_kind;
    QList<TReportElement *> m_elements;
};
