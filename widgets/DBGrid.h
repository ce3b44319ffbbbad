#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QTableView>
#include <functional>

class TRecordSet;

// One column of a data grid.
struct TGridColumn
{
    QString FieldName;
    QString Title;
    int Width = 64;                                                   // pixels
    bool Visible = true;
    bool ReadOnly = false;
    Qt::Alignment Alignment = Qt::AlignLeft | Qt::AlignVCenter;       // cells
    Qt::Alignment TitleAlignment = Qt::AlignLeft | Qt::AlignVCenter;  // title button
};

// The plain data grid: a view on a record set, one column per TGridColumn, addressed by field
// name without regard to letter case. Without columns of its own it shows every field of the
// record set under its name. Its current row follows the record set's current row and back.
class TDBGrid : public QTableView
{
    Q_OBJECT
public:
    explicit TDBGrid(QWidget *parent = nullptr);
    ~TDBGrid() override;

    void SetDataSet(TRecordSet *dataSet);
    TRecordSet *DataSet() const;

    // The columns, in grid order, hidden ones included. With no columns set these are the
    // default columns: every field under its own name.
    QList<TGridColumn> Columns() const;
    int ColumnCount() const;
    TGridColumn Column(int index) const;
    void SetColumns(const QList<TGridColumn> &columns);   // an empty list restores the defaults
    void AddColumn(const TGridColumn &column);
    void SetColumn(int index, const TGridColumn &column);
    void ClearColumns();                                  // no columns at all until some are added
    void SetColumnVisible(int index, bool visible);
    int ColumnIndex(const QString &fieldName) const;      // -1 when no column shows the field

    // The cell's text as the grid shows it (display rules applied); row of the record set.
    QString CellText(int row, int column) const;

signals:
    void ColumnsChanged();

protected:
    struct TPrivate;
    TPrivate *d;
};

// The extended grid: sortable title buttons with a marker, per-column read-only state and
// alignment, display rules for cells and row colours.
class TDBGridEh : public TDBGrid
{
    Q_OBJECT
public:
    explicit TDBGridEh(QWidget *parent = nullptr);

    // Titles that sort the record set when clicked (ascending, then descending).
    void SetSortableTitles(bool on);
    bool SortableTitles() const;
    void SetColumnSortable(const QString &fieldName, bool sortable);   // memo columns are not

    // Display rule of a field: the text shown for a value.
    using TDisplayRule = std::function<QString(const QVariant &value)>;
    void SetDisplayRule(const QString &fieldName, TDisplayRule rule);
    // Row colours: text and background of a record-set row (invalid colours keep the defaults).
    using TRowColorRule = std::function<void(int row, QColor &text, QColor &background)>;
    void SetRowColorRule(TRowColorRule rule);

signals:
    void TitleClicked(int column);
};

// Display rules every list uses.
namespace DisplayRules {
// The empty-date sentinel 1900-08-14 (and null) shown empty, by value: other dates as yyyy-MM-dd.
QString DateByValue(const QVariant &value);
// By text: any date whose yyyy-MM-dd text does not sort after 1900-08-14 shown empty.
QString DateByText(const QVariant &value);
}
