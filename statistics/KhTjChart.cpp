/*
 * Draws the statistics of the selection as a chart view that can also be rendered to an image.
 * Each Show call starts from a fresh chart through reset: ShowGrades draws a pie of grade shares,
 * and ShowDepartments draws horizontal bars of department counts. m_labels collects the texts of
 * the series just drawn, which ValueLabels returns. Render and SavePng draw the current chart at a
 * given size without changing what the view shows.
 */
#include "statistics/KhTjChart.h"

#include <QBarCategoryAxis>
#include <QHorizontalBarSeries>
#include <QBarSet>
#include <QChart>
#include <QLegend>
#include <QLegendMarker>
#include <QPainter>
#include <QPieSeries>
#include <QPieSlice>
#include <QValueAxis>

#include <algorithm>

TKhTjChart::TKhTjChart(QWidget *parent)
    : QChartView(parent)
{
    setObjectName(QStringLiteral("KhTjChart"));
    setRenderHint(QPainter::Antialiasing);
    setMinimumWidth(260);
    Clear();
}

QFont TKhTjChart::ChartFont(int pointSize, bool bold)
{
    // Named explicitly: without a name Chinese falls back to a Japanese face.
    QFont font(QStringLiteral("Noto Sans CJK SC"), pointSize);
    font.setBold(bold);
    return font;
}

void TKhTjChart::reset(const QString &title)
{
    // Each display builds a new chart. setChart gives up ownership of the previous one, so it is
    // deleted here. m_labels is cleared so it only describes the new chart.
    auto *c = new QChart;
    c->setAnimationOptions(QChart::NoAnimation);
    c->setTitle(title);
    c->setTitleFont(ChartFont(11, true));
    c->legend()->setFont(ChartFont());
    c->legend()->setAlignment(Qt::AlignBottom);
    c->setMargins(QMargins(4, 4, 4, 4));
    QChart *old = chart();
    setChart(c);
    delete old;
    m_labels.clear();
}

void TKhTjChart::Clear()
{
    reset(QStringLiteral("考核统计图"));
    m_kind = None;
}

void TKhTjChart::ShowGrades(const TKhCounts &counts, int total)
{
    reset(QStringLiteral("考核等级比率"));
    m_kind = Grades;
    auto *series = new QPieSeries;
    series->setObjectName(QStringLiteral("GradeSeries"));
    int listed = 0;
    auto add = [&](const QString &name, int count) {
        if (count <= 0)
            return;
        // The slice carries its share; the legend names the grade with count and share.
        QPieSlice *slice = series->append(ShareText(count, total), count);
        slice->setLabelFont(ChartFont());
        // Thin slices keep their share in the legend only, where it cannot collide.
        slice->setLabelVisible(total > 0 && count * 100 >= total * 5);
        m_labels << QStringLiteral("%1 %2人 %3").arg(name).arg(count).arg(ShareText(count, total));
    };
    for (const auto &[name, count] : counts) {
        add(name, count);
        listed += count;
    }
    // Records whose grade is not in counts form the 其他 slice; a count of zero or less adds no
    // slice.
    add(QStringLiteral("其他"), total - listed);
    series->setPieSize(0.55);
    chart()->addSeries(series);
    QLegend *legend = chart()->legend();
    legend->setAlignment(Qt::AlignRight);
    legend->setVisible(true);
    const QList<QLegendMarker *> markers = legend->markers(series);
    // Markers and labels match by index, because add appends a slice and a label together, and
    // only for positive counts.
    for (int i = 0; i < markers.size() && i < m_labels.size(); ++i)
        markers.at(i)->setLabel(m_labels.at(i));
}

void TKhTjChart::ShowDepartments(const TKhCounts &counts)
{
    reset(QStringLiteral("各部门考核人数"));
    m_kind = Departments;
    // Horizontal bars: the department names stay readable however many there are. The first
    // department stands at the top.
    auto *set = new QBarSet(QStringLiteral("人数"));
    QStringList categories;
    int top = 0;
    for (const auto &[name, count] : counts) {
        if (count <= 0)
            continue;
        // An empty department name gets a visible placeholder instead of a blank category.
        const QString shown = name.isEmpty() ? QStringLiteral("(无部门)") : name;
        // A category axis draws its first category at the bottom, so each department is inserted
        // at the front to put the first one at the top.
        categories.prepend(shown);
        set->insert(0, count);
        top = std::max(top, count);
        m_labels << QStringLiteral("%1 %2").arg(shown).arg(count);
    }
    set->setLabelFont(ChartFont(8));
    set->setLabelColor(Qt::black);
    auto *series = new QHorizontalBarSeries;
    series->setObjectName(QStringLiteral("DepartmentSeries"));
    series->append(set);
    series->setLabelsVisible(true);
    series->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
    chart()->addSeries(series);
    auto *names = new QBarCategoryAxis;
    names->append(categories);
    // The font shrinks to 7 points once there are more than 30 bars.
    names->setLabelsFont(ChartFont(categories.size() > 30 ? 7 : 8));
    auto *values = new QValueAxis;
    values->setLabelFormat(QStringLiteral("%d"));
    // The range leaves about a tenth of headroom for the outside labels: a top of 23 gives 23 + 3
    // = 26 before nice numbers. Small counts get at least 0 to 4.
    values->setRange(0, std::max(4, top + (top + 9) / 10));
    values->applyNiceNumbers();
    values->setLabelsFont(ChartFont(8));
    chart()->addAxis(names, Qt::AlignLeft);
    chart()->addAxis(values, Qt::AlignBottom);
    series->attachAxis(names);
    series->attachAxis(values);
    chart()->legend()->setVisible(false);
}

QAbstractSeries *TKhTjChart::Series() const
{
    const QList<QAbstractSeries *> all = chart()->series();
    return all.isEmpty() ? nullptr : all.first();
}

QStringList TKhTjChart::ValueLabels() const
{
    return m_labels;
}

QImage TKhTjChart::Render(const QSize &size) const
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    // Drawn from the chart's own scene at the picture's size, whatever the view's size.
    QChart *c = chart();
    // The chart is resized to the picture, drawn from its scene position, then given back its
    // shown size, so the view on screen is unchanged.
    const QSizeF shown = c->size();
    c->resize(size);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        c->scene()->render(&painter, QRectF(QPointF(0, 0), size), QRectF(c->pos(), QSizeF(size)));
    }
    c->resize(shown);
    return image;
}

bool TKhTjChart::SavePng(const QString &fileName, const QSize &size) const
{
    // Returns false when the image cannot be written as a PNG.
    return Render(size).save(fileName, "PNG");
}
