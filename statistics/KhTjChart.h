#pragma once

#include "statistics/KhTjCriteria.h"

#include <QChartView>
#include <QImage>

class QAbstractSeries;

// The chart beside the assessment selection: the shares of the grades as a pie, or the number
// of records of each department as bars. Texts are set in a Chinese face.
class TKhTjChart : public QChartView
{
    Q_OBJECT
public:
    enum TKind { None, Grades, Departments };

    explicit TKhTjChart(QWidget *parent = nullptr);

    // Grades in their order with their counts; records of other grades make one slice "其他".
    void ShowGrades(const TKhCounts &counts, int total);
    // Departments in their order with their counts.
    void ShowDepartments(const TKhCounts &counts);
    void Clear();

    TKind Kind() const { return m_kind; }
    QAbstractSeries *Series() const;
    // The labels the chart shows for its values (slice labels, or department and count).
    QStringList ValueLabels() const;

    // The chart drawn on a white picture of the given size.
    QImage Render(const QSize &size = QSize(800, 600)) const;
    bool SavePng(const QString &fileName, const QSize &size = QSize(800, 600)) const;

    static QFont ChartFont(int pointSize = 9, bool bold = false);

private:
    void reset(const QString &title);
    TKind m_kind = None;
    QStringList m_labels;
};
