#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QTableView>
#include <span>
#include <functional>

class TRecordSet;

// The sort marker on a column title.
enum class TSortMarker { None, Ascending, Descending };

// One column of a data grid.
struct TGridColumn
{
    QString FieldName;
    QString Title;
    int Width = 64;                                                   // pixels
    bool Visible = true;
    bool ReadOnly = false;
    // Cells. Without a horizontal flag the field's own alignment applies: numbers right, other
    // values left (EffectiveAlignment tells which).
    Qt::Alignment Alignment = Qt::AlignLeft | Qt::AlignVCenter;
    Qt::Alignment TitleAlignment = Qt::AlignLeft | Qt::AlignVCenter;  // title button
    TSortMarker SortMarker = TSortMarker::None;                       // extended grid
};

// A column as a window designs it: read-only, the title centred, the cells aligned as given
// (vertically centred).
struct TDesignedColumn
{
    const char *field;
    const char *title;
    int width;
    Qt::Alignment alignment;
};
QList<TGridColumn> DesignedColumns(std::span<const TDesignedColumn> columns);

// The plain data grid: a view on a record set, one column per TGridColumn, addressed by field
// name without regard to letter case. Without columns of its own it shows every field of the
// record set under its name. Its current row follows the record set's current row and back.
// Rows have one height; opening, filtering and sorting do no work per row in the grid.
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
    // True while the grid shows the default columns (no columns of its own were set).
    bool DefaultColumns() const;

    // The cell's text as the grid shows it (display rules applied); row of the record set.
    QString CellText(int row, int column) const;
    // True when a display rule of the extended grid gives the column's texts.
    bool HasDisplayRule(int column) const;
    // The cell alignment of a column, the field's own alignment resolved.
    Qt::Alignment EffectiveAlignment(int column) const;

    // Background of the fixed area (titles and row indicator).
    void SetFixedColor(const QColor &color);

    void keyboardSearch(const QString &search) override;

    // The first count columns stay in view when the grid scrolls to the right.
    void SetFrozenColumns(int count);
    int FrozenColumns() const;
    QTableView *FrozenView() const;   // the view over the frozen columns; null without any
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;

signals:
    void ColumnsChanged();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void updateGeometries() override;

    // In-place editing: whether a cell may be edited, and storing an edited value. The plain
    // grid edits nothing yet; a grid that edits overrides both.
    virtual bool CellEditable(int row, int column) const;
    virtual bool SetCellValue(int row, int column, const QVariant &value);

    struct TPrivate;
    TPrivate *d;

private:
    friend class TGridModel;
    void applyColumnLayout();
    void resetModel();
    void followRecordSet();
    void updateFrozen();
    void placeFrozen();
};

// The extended grid: sortable title buttons with a marker, per-column read-only state and
// alignment, display rules for cells and row colours. Its cells are never edited in place.
class TDBGridEh : public TDBGrid
{
    Q_OBJECT
public:
    explicit TDBGridEh(QWidget *parent = nullptr);

    // Titles that sort the record set when clicked (ascending, then descending).
    void SetSortableTitles(bool on);
    bool SortableTitles() const;
    void SetColumnSortable(const QString &fieldName, bool sortable);   // memo columns are not
    // A title click sorts when titles are sortable, the record set is open and the column's
    // field is neither a memo nor made unsortable.
    bool ColumnSortable(int column) const;

    TSortMarker SortMarker(int column) const;
    void SetSortMarker(int column, TSortMarker marker);

    // What a click on a column's title does: when the column is sortable its marker moves from
    // none or descending to ascending, from ascending to descending, and the record set is
    // sorted by that one field; other markers stay. TitleClicked follows in every case.
    void ClickTitle(int column);

    // Display rule of a field: the text shown for a value.
    using TDisplayRule = std::function<QString(const QVariant &value)>;
    void SetDisplayRule(const QString &fieldName, TDisplayRule rule);
    // Row colours: text and background of a record-set row (invalid colours keep the defaults).
    using TRowColorRule = std::function<void(int row, QColor &text, QColor &background)>;
    void SetRowColorRule(TRowColorRule rule);

signals:
    void TitleClicked(int column);

protected:
    bool CellEditable(int row, int column) const override;
};

// Display rules every list uses.
namespace DisplayRules {
// The empty-date sentinel 1900-08-14 (and null) shown empty, by value: other dates as yyyy-MM-dd.
QString DateByValue(const QVariant &value);
// By text: any date whose yyyy-MM-dd text does not sort after 1900-08-14 shown empty.
QString DateByText(const QVariant &value);
// Booleans as words ("已婚" / "未婚"); null shows empty.
TDBGridEh::TDisplayRule BoolWords(const QString &yes, const QString &no);
}
