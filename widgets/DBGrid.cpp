/*
 * A grid over a record set, built on QTableView. TGridModel reads the set's rows through a list of
 * columns. TTitleHeader draws a sort marker for each column. TDBGrid keeps the set's current
 * record and the view's current row in step, and the syncing flag stops each side from echoing the
 * other. An optional frozen view shares the model and selection model, lies over the first columns
 * and follows vertical scrolling. TDBGridEh adds sorting by title click, display rules per field
 * and row colours.
 */
#include "widgets/DBGrid.h"

#include "storage/DbError.h"
#include "storage/SqlDialect.h"
#include "storage/RecordSet.h"

#include <QAbstractTableModel>
#include <QDateTime>
#include <QHash>
#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QPointer>
#include <QSet>
#include <QStyleOptionHeader>
#include <vector>

// The grid's model: reads the record set's visible rows through the grid's columns.
class TGridModel : public QAbstractTableModel
{
public:
    // The grid owns the model as its QObject parent and is asked about editing, so a subclass grid
    // decides which cells can change.
    explicit TGridModel(TDBGrid *grid) : QAbstractTableModel(grid), m_grid(grid) {}

    int rowCount(const QModelIndex &parent = {}) const override
    {
        // Rows come straight from RecordCount; with no record set, or for a child index, the table
        // is empty.
        return parent.isValid() || !rs ? 0 : rs->RecordCount();
    }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(columns.size());
    }
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        if (!index.isValid())
            return Qt::NoItemFlags;
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        // Editing is asked per cell through the grid's virtual CellEditable, which returns false
        // in both grids here, so cells are selectable only.
        if (m_grid->CellEditable(index.row(), index.column()))
            f |= Qt::ItemIsEditable;
        return f;
    }
    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        // The value is written through the grid's SetCellValue, and dataChanged is emitted only
        // when that call reports success.
        if (!index.isValid() || role != Qt::EditRole || !m_grid->CellEditable(index.row(), index.column()))
            return false;
        if (!m_grid->SetCellValue(index.row(), index.column(), value))
            return false;
        emit dataChanged(index, index);
        return true;
    }

    void begin() { beginResetModel(); }
    void end()
    {
        // The caches are rebuilt before endResetModel so that the views' first reads after the
        // reset already see the new columns.
        refreshCaches();
        endResetModel();
    }
    // Field and rule of every column, looked up once rather than for every cell.
    void refreshCaches()
    {
        // There is one slot per column. A field index of -1 means the set has no such field, or
        // there is no set, and text() then shows blank.
        fieldOf.assign(size_t(columns.size()), -1);
        ruleOf.assign(size_t(columns.size()), nullptr);
        for (int c = 0; c < columns.size(); ++c) {
            if (rs)
                fieldOf[size_t(c)] = rs->FieldIndex(columns.at(c).FieldName);
            // Rules are matched by lower-case field name. The cache holds pointers into rules, so
            // it must be rebuilt after rules changes, as SetDisplayRule does.
            const auto rule = rules.constFind(columns.at(c).FieldName.toLower());
            if (rule != rules.constEnd())
                ruleOf[size_t(c)] = &rule.value();
        }
    }
    bool hasRule(int column) const
    {
        // A column out of range simply has no rule.
        return column >= 0 && size_t(column) < ruleOf.size() && ruleOf[size_t(column)];
    }
    int field(int column) const
    {
        return column >= 0 && size_t(column) < fieldOf.size() ? fieldOf[size_t(column)] : -1;
    }
    QString text(int row, int column) const
    {
        const int f = field(column);
        if (f < 0 || !rs)
            return {};
        const QVariant v = rs->Value(row, f);
        // A display rule, when present, replaces the default formatting entirely; for example, a
        // BoolWords rule shows one of its two words.
        if (const TDBGridEh::TDisplayRule *rule = ruleOf[size_t(column)])
            return (*rule)(v);
        return TRecordSet::ValueText(v, rs->FieldKind(f));
    }
    Qt::Alignment alignment(int column) const
    {
        // An explicit horizontal alignment on the column wins. Otherwise vertical centring is
        // added when no vertical flag is set, and the side comes from the field kind. Example: a
        // column with AlignVCenter over a Currency field gives AlignVCenter|AlignRight, and over a
        // text field AlignVCenter|AlignLeft.
        Qt::Alignment a = columns.at(column).Alignment;
        if (a & Qt::AlignHorizontal_Mask)
            return a;
        if (!(a & Qt::AlignVertical_Mask))
            a |= Qt::AlignVCenter;
        switch (rs ? rs->FieldKind(field(column)) : TFieldKind::Unknown) {
        case TFieldKind::Integer:
        case TFieldKind::Float:
        case TFieldKind::Currency:
            return a | Qt::AlignRight;
        default:
            return a | Qt::AlignLeft;
        }
    }

    QList<TGridColumn> columns;
    QHash<QString, TDBGridEh::TDisplayRule> rules;   // lower-case field name
    TDBGridEh::TRowColorRule rowColors;
    QPointer<TRecordSet> rs;

private:
    TDBGrid *m_grid;
    std::vector<int> fieldOf;
    std::vector<const TDBGridEh::TDisplayRule *> ruleOf;
};

QVariant TGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !rs)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return text(index.row(), index.column());
    // Editors get the raw field value, not the formatted display text.
    case Qt::EditRole: {
        const int f = field(index.column());
        return f < 0 ? QVariant() : rs->Value(index.row(), f);
    }
    case Qt::TextAlignmentRole:
        return int(alignment(index.column()));
    case Qt::ForegroundRole:
    case Qt::BackgroundRole:
        // The colour rule fills both colours for the row, and it is called once for each role
        // asked. An invalid colour falls back to the view's default.
        if (rowColors) {
            QColor fore, back;
            rowColors(index.row(), fore, back);
            const QColor c = role == Qt::ForegroundRole ? fore : back;
            if (c.isValid())
                return c;
        }
        return {};
    default:
        return {};
    }
}

QVariant TGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical)
        return {};   // the row indicator column carries no text
    if (section < 0 || section >= columns.size())
        return {};
    if (role == Qt::DisplayRole)
        return columns.at(section).Title;
    if (role == Qt::TextAlignmentRole)
        return int(columns.at(section).TitleAlignment);
    return {};
}

namespace {

// Column titles that draw each column's own sort marker.
class TTitleHeader : public QHeaderView
{
public:
    TTitleHeader(TGridModel *model, QWidget *parent) : QHeaderView(Qt::Horizontal, parent), m_model(model) {}

protected:
    void initStyleOptionForIndex(QStyleOptionHeader *option, int logicalIndex) const override
    {
        QHeaderView::initStyleOptionForIndex(option, logicalIndex);
        // The marker is read from the model's column list; a section out of range gets no arrow.
        const TSortMarker marker = logicalIndex >= 0 && logicalIndex < m_model->columns.size()
            ? m_model->columns.at(logicalIndex).SortMarker
            : TSortMarker::None;
        // Ascending points up, descending down.
        option->sortIndicator = marker == TSortMarker::Ascending ? QStyleOptionHeader::SortUp
            : marker == TSortMarker::Descending                  ? QStyleOptionHeader::SortDown
                                                                 : QStyleOptionHeader::None;
    }

    // A title with a marker keeps its text clear of the marker: the text is centred in the
    // room left of it, and the marker sits at the right edge.
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override
    {
        QStyleOptionHeader option;
        initStyleOption(&option);
        initStyleOptionForIndex(&option, logicalIndex);
        if (option.sortIndicator == QStyleOptionHeader::None || !rect.isValid()) {
            QHeaderView::paintSection(painter, rect, logicalIndex);
            return;
        }
        // The marker's room is at most kMarkerWidth and at most half the section: a 12 px section
        // gives 6 px, a 100 px section gives 9.
        const int mark = std::min(kMarkerWidth, std::max(0, rect.width() / 2));
        option.rect = rect;
        const QStyleOptionHeader::SortIndicator indicator = option.sortIndicator;
        // The background and label are drawn with no indicator, so the style places no arrow of
        // its own. The label keeps the room left of the marker, and the arrow is drawn alone,
        // centred vertically at the right edge.
        option.sortIndicator = QStyleOptionHeader::None;
        // Save and restore keep any painter state the style changes from reaching the next
        // section.
        painter->save();
        style()->drawControl(QStyle::CE_HeaderSection, &option, painter, this);
        QStyleOptionHeader label = option;
        label.rect = rect.adjusted(2, 0, -(mark + 2), 0);
        style()->drawControl(QStyle::CE_HeaderLabel, &label, painter, this);
        QStyleOptionHeader arrow = option;
        arrow.sortIndicator = indicator;
        arrow.rect = QRect(rect.right() - mark - 1, rect.top() + (rect.height() - mark) / 2, mark, mark);
        style()->drawPrimitive(QStyle::PE_IndicatorHeaderArrow, &arrow, painter, this);
        painter->restore();
    }

private:
    static constexpr int kMarkerWidth = 9;
    TGridModel *m_model;
};

// Used when no columns have been set: one column per field, in field order, titled with the field
// name. It is empty when there is no record set.
QList<TGridColumn> defaultColumns(TRecordSet *rs)
{
    QList<TGridColumn> cols;
    if (!rs)
        return cols;
    for (int c = 0; c < rs->FieldCount(); ++c) {
        TGridColumn col;
        col.FieldName = rs->FieldName(c);
        col.Title = col.FieldName;
        col.Alignment = Qt::AlignVCenter;   // the field's own alignment
        cols << col;
    }
    return cols;
}

} // namespace

struct TDBGrid::TPrivate
{
    TGridModel *model = nullptr;
    QPointer<TRecordSet> rs;
    bool explicitColumns = false;
    // True while the grid itself moves the record set or the view, so the signal handlers this
    // sets off return early instead of bouncing back.
    bool syncing = false;
    QList<QMetaObject::Connection> rsConnections;
    // columns that stay in view
    int frozenCount = 0;
    // The overlay for the first columns; it is created on first use and then only hidden or shown.
    QTableView *frozen = nullptr;
    // extended grid
    bool sortableTitles = false;
    // Fields whose titles never sort, even while sortable titles are on.
    QSet<QString> unsortable;   // lower-case field names
};

// Designed columns are always read-only, centred vertically and given centred titles. The field
// name is read as Latin-1 and the title as UTF-8.
QList<TGridColumn> DesignedColumns(std::span<const TDesignedColumn> columns)
{
    QList<TGridColumn> grid;
    for (const TDesignedColumn &c : columns) {
        TGridColumn column;
        column.FieldName = QLatin1String(c.field);
        column.Title = QString::fromUtf8(c.title);
        column.Width = c.width;
        column.ReadOnly = true;
        column.Alignment = c.alignment | Qt::AlignVCenter;
        column.TitleAlignment = Qt::AlignCenter;
        grid << column;
    }
    return grid;
}

TDBGrid::TDBGrid(QWidget *parent)
    : QTableView(parent), d(new TPrivate)
{
    d->model = new TGridModel(this);
    // The model is created first because the title header reads its columns.
    setHorizontalHeader(new TTitleHeader(d->model, this));
    setModel(d->model);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);   // a grid that edits turns them on
    setWordWrap(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows have a fixed height of the font height plus 6 pixels.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setFixedWidth(12);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setMinimumSectionSize(8);   // stored layouts have narrow columns
    // When the view's current row changes, the record set follows, unless the change came from
    // followRecordSet (syncing is set) or the set is already on that row.
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &current) {
        if (d->syncing || !d->rs || !current.isValid() || current.row() == d->rs->RecNo())
            return;
        d->syncing = true;
        d->rs->SetRecNo(current.row());
        d->syncing = false;
    });
    // Widths the user drags are written back into the column list, so a later layout keeps them.
    // Resizes made by the layout itself, by hidden columns or to zero width are ignored.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int index, int, int size) {
        if (d->syncing || index < 0 || index >= d->model->columns.size() || size <= 0 || isColumnHidden(index))
            return;
        d->model->columns[index].Width = size;
    });
}

TDBGrid::~TDBGrid()
{
    delete d;
}

void TDBGrid::keyboardSearch(const QString &)
{
    // Typing does not move the current row (nor read every row looking for the text).
}

// The base grid never edits; a subclass overrides this with its own rule.
bool TDBGrid::CellEditable(int, int) const
{
    return false;
}

bool TDBGrid::SetCellValue(int, int, const QVariant &)
{
    return false;
}

void TDBGrid::applyColumnLayout()
{
    // The flag is saved and restored rather than cleared, because a caller may already be inside a
    // synced section.
    const bool was = d->syncing;
    d->syncing = true;
    for (int c = 0; c < d->model->columns.size(); ++c) {
        const TGridColumn &col = d->model->columns.at(c);
        setColumnHidden(c, !col.Visible);
        // Hiding a column resizes it to zero. The syncing flag and the size check keep that from
        // overwriting the stored width, so showing the column again restores it.
        if (col.Visible)
            setColumnWidth(c, col.Width);
    }
    d->syncing = was;
    updateFrozen();
}

void TDBGrid::SetFrozenColumns(int count)
{
    // Negative counts are clamped to 0. The overlay is created on the first positive count and
    // kept, and updateFrozen hides it while the count is 0.
    d->frozenCount = std::max(0, count);
    if (d->frozenCount > 0 && !d->frozen) {
        auto *view = new QTableView(this);
        d->frozen = view;
        view->setObjectName(objectName() + QStringLiteral("Frozen"));
        view->setHorizontalHeader(new TTitleHeader(d->model, view));
        view->setModel(d->model);
        // Sharing the selection model gives the overlay the same current row and selection as the
        // grid.
        view->setSelectionModel(selectionModel());
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        view->setSelectionMode(QAbstractItemView::SingleSelection);
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        // Keyboard focus and navigation stay with the grid itself.
        view->setFocusPolicy(Qt::NoFocus);
        view->setWordWrap(false);
        view->verticalHeader()->hide();
        view->horizontalHeader()->setHighlightSections(false);
        view->horizontalHeader()->setSectionsClickable(true);
        view->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        view->horizontalHeader()->setMinimumSectionSize(8);
        view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view->setFrameShape(QFrame::NoFrame);
        view->setStyleSheet(QStringLiteral("QTableView { border: none; border-right: 1px solid palette(mid); }"));
        // Rows, titles and commands as in the grid itself.
        connect(verticalScrollBar(), &QAbstractSlider::valueChanged, view->verticalScrollBar(), &QAbstractSlider::setValue);
        connect(view->verticalScrollBar(), &QAbstractSlider::valueChanged, verticalScrollBar(), &QAbstractSlider::setValue);
        // Double clicks and title clicks on the overlay are passed on as the grid's own, so a
        // title click on a frozen column still reaches TDBGridEh's sorting.
        connect(view, &QAbstractItemView::doubleClicked, this, &QAbstractItemView::doubleClicked);
        connect(view->horizontalHeader(), &QHeaderView::sectionClicked, horizontalHeader(), &QHeaderView::sectionClicked);
        // Every resize of a grid column copies the widths into the overlay again.
        connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this] { updateFrozen(); });
    }
    updateFrozen();
}

int TDBGrid::FrozenColumns() const
{
    return d->frozenCount;
}

QTableView *TDBGrid::FrozenView() const
{
    return d->frozenCount > 0 ? d->frozen : nullptr;
}

// The frozen view shows the grid's first columns with the grid's widths, over the grid.
void TDBGrid::updateFrozen()
{
    QTableView *view = d->frozen;
    if (!view)
        return;
    // With no frozen count or no columns, the overlay is hidden.
    if (d->frozenCount <= 0 || d->model->columnCount() == 0) {
        view->hide();
        return;
    }
    view->horizontalHeader()->setStyleSheet(horizontalHeader()->styleSheet());
    view->horizontalHeader()->setPalette(horizontalHeader()->palette());
    // Header height, row height, header palette and style sheet are copied so the overlay's rows
    // line up with the grid's.
    view->horizontalHeader()->setFixedHeight(horizontalHeader()->height());
    view->verticalHeader()->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
    for (int c = 0; c < d->model->columnCount(); ++c) {
        // Example: with frozenCount 2 and column 1 hidden in the grid, the overlay shows only
        // column 0.
        const bool shown = c < d->frozenCount && !isColumnHidden(c);
        view->setColumnHidden(c, !shown);
        if (shown)
            view->setColumnWidth(c, columnWidth(c));
    }
    placeFrozen();
    view->show();
}

void TDBGrid::placeFrozen()
{
    QTableView *view = d->frozen;
    if (!view || d->frozenCount <= 0)
        return;
    // The width is the sum of the visible frozen columns plus 1 for the overlay's right border. It
    // starts just right of the row indicator and frame, and its height covers the header and
    // viewport, so the grid's horizontal scroll bar stays uncovered.
    int width = 0;
    for (int c = 0; c < std::min(d->frozenCount, d->model->columnCount()); ++c)
        if (!isColumnHidden(c))
            width += columnWidth(c);
    view->setGeometry(verticalHeader()->width() + frameWidth(), frameWidth(), width + 1,
                      viewport()->height() + horizontalHeader()->height());
    // Re-aligns the overlay's rows after it has moved or changed size.
    view->verticalScrollBar()->setValue(verticalScrollBar()->value());
}

void TDBGrid::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    placeFrozen();
}

void TDBGrid::updateGeometries()
{
    // Runs when headers or scroll bars change, so the overlay follows those changes too.
    QTableView::updateGeometries();
    placeFrozen();
}

// A cell of a frozen column is always in view: scrolling to it moves only up or down.
void TDBGrid::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    if (d->frozen && d->frozenCount > 0 && index.column() < d->frozenCount) {
        // The horizontal position is put back after the base scroll, so only vertical scrolling
        // happens.
        const int x = horizontalScrollBar()->value();
        QTableView::scrollTo(index, hint);
        horizontalScrollBar()->setValue(x);
        return;
    }
    QTableView::scrollTo(index, hint);
}

void TDBGrid::resetModel()
{
    d->model->begin();
    // Default columns are rebuilt from the set's fields on every reset; explicit columns are kept
    // as they are.
    if (!d->explicitColumns)
        d->model->columns = defaultColumns(d->rs);
    d->model->end();
    applyColumnLayout();
}

// The current row of the grid becomes the record set's current row.
void TDBGrid::followRecordSet()
{
    if (!d->rs)
        return;
    const int row = d->rs->RecNo();
    const bool was = d->syncing;
    d->syncing = true;
    if (row >= 0 && row < d->model->rowCount()) {
        int column = currentIndex().column();
        // The current column is kept when it is visible. Otherwise the first visible column is
        // used, or the last column if all are hidden. A record number outside the rows clears the
        // current index instead.
        if (column < 0 || isColumnHidden(column)) {
            column = 0;
            while (column < d->model->columnCount() - 1 && isColumnHidden(column))
                ++column;
        }
        if (d->model->columnCount() > 0)
            setCurrentIndex(d->model->index(row, column));
    } else {
        selectionModel()->clearCurrentIndex();
    }
    d->syncing = was;
}

void TDBGrid::SetDataSet(TRecordSet *dataSet)
{
    // The old set's connections are dropped first, so a replaced set no longer resets this grid.
    for (const auto &c : std::as_const(d->rsConnections))
        disconnect(c);
    d->rsConnections.clear();
    d->rs = dataSet;
    d->model->rs = dataSet;
    if (dataSet) {
        // Opening or closing the set rebuilds the rows, and the default columns, then follows the
        // set's current record.
        auto reopen = [this] {
            resetModel();
            followRecordSet();
        };
        d->rsConnections << connect(dataSet, &TRecordSet::AfterOpen, this, reopen);
        d->rsConnections << connect(dataSet, &TRecordSet::AfterClose, this, reopen);
        // A change of rows resets the model and refreshes the caches, but does not rebuild default
        // columns.
        d->rsConnections << connect(dataSet, &TRecordSet::RowsChanged, this, [this] {
            d->model->begin();
            d->model->end();
            applyColumnLayout();
        });
        d->rsConnections << connect(dataSet, &TRecordSet::AfterScroll, this, [this] {
            // A scroll that the view's own row change caused (syncing is set) is not followed
            // again.
            if (!d->syncing)
                followRecordSet();
        });
    }
    resetModel();
    followRecordSet();
}

TRecordSet *TDBGrid::DataSet() const
{
    return d->rs;
}

QList<TGridColumn> TDBGrid::Columns() const
{
    return d->model->columns;
}

int TDBGrid::ColumnCount() const
{
    return int(d->model->columns.size());
}

TGridColumn TDBGrid::Column(int index) const
{
    return d->model->columns.value(index);
}

bool TDBGrid::DefaultColumns() const
{
    return !d->explicitColumns;
}

void TDBGrid::SetColumns(const QList<TGridColumn> &columns)
{
    // An empty list returns the grid to default columns built from the record set's fields.
    d->explicitColumns = !columns.isEmpty();
    d->model->begin();
    d->model->columns = d->explicitColumns ? columns : defaultColumns(d->rs);
    d->model->end();
    applyColumnLayout();
    followRecordSet();
    emit ColumnsChanged();
}

void TDBGrid::AddColumn(const TGridColumn &column)
{
    // Adding to a grid with default columns starts a new explicit list holding just this column;
    // the defaults are dropped.
    QList<TGridColumn> cols = d->explicitColumns ? d->model->columns : QList<TGridColumn>();
    cols << column;
    SetColumns(cols);
}

void TDBGrid::SetColumn(int index, const TGridColumn &column)
{
    if (index < 0 || index >= d->model->columns.size())
        return;
    QList<TGridColumn> cols = d->model->columns;
    cols[index] = column;
    SetColumns(cols);
}

void TDBGrid::ClearColumns()
{
    // Unlike SetColumns with an empty list, this stays in explicit mode with no columns, so
    // reopening the set still shows no columns.
    d->explicitColumns = true;
    d->model->begin();
    d->model->columns.clear();
    d->model->end();
    emit ColumnsChanged();
}

void TDBGrid::SetColumnVisible(int index, bool visible)
{
    if (index < 0 || index >= d->model->columns.size())
        return;
    d->model->columns[index].Visible = visible;
    const bool was = d->syncing;
    d->syncing = true;
    setColumnHidden(index, !visible);
    if (visible)
        setColumnWidth(index, d->model->columns.at(index).Width);
    d->syncing = was;    updateFrozen();
}

int TDBGrid::ColumnIndex(const QString &fieldName) const
{
    // Field names match without regard to case; the first match wins, and -1 means none.
    for (int c = 0; c < d->model->columns.size(); ++c)
        if (d->model->columns.at(c).FieldName.compare(fieldName, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

QString TDBGrid::CellText(int row, int column) const
{
    if (column < 0 || column >= d->model->columns.size())
        return {};
    return d->model->text(row, column);
}

bool TDBGrid::HasDisplayRule(int column) const
{
    return d->model->hasRule(column);
}

Qt::Alignment TDBGrid::EffectiveAlignment(int column) const
{
    if (column < 0 || column >= d->model->columns.size())
        return Qt::AlignLeft | Qt::AlignVCenter;
    return d->model->alignment(column);
}

void TDBGrid::SetFixedColor(const QColor &color)
{
    // Sets the Button and Window colours of both headers; the cells keep their colours.
    for (QWidget *w : {static_cast<QWidget *>(horizontalHeader()), static_cast<QWidget *>(verticalHeader())}) {
        QPalette p = w->palette();
        p.setColor(QPalette::Button, color);
        p.setColor(QPalette::Window, color);
        w->setPalette(p);
    }
}

// ---------------------------------------------------------------------------------------------

TDBGridEh::TDBGridEh(QWidget *parent)
    : TDBGrid(parent)
{
    // Every title click goes through ClickTitle, which sorts when it is allowed and always emits
    // TitleClicked.
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &TDBGridEh::ClickTitle);
}

bool TDBGridEh::CellEditable(int, int) const
{
    return false;
}

void TDBGridEh::SetSortableTitles(bool on)
{
    // This only turns the permission on or off; the markers already shown stay as they are.
    d->sortableTitles = on;
}

bool TDBGridEh::SortableTitles() const
{
    return d->sortableTitles;
}

void TDBGridEh::SetColumnSortable(const QString &fieldName, bool sortable)
{
    if (sortable)
        d->unsortable.remove(fieldName.toLower());
    else
        d->unsortable.insert(fieldName.toLower());
}

bool TDBGridEh::ColumnSortable(int column) const
{
    // Sorting needs all of these: sortable titles on, an open set, the column's field found in it,
    // a field that is not a memo, and a field not marked unsortable.
    if (!d->sortableTitles || column < 0 || column >= d->model->columns.size() || !d->rs || !d->rs->Active())
        return false;
    const QString field = d->model->columns.at(column).FieldName;
    const int f = d->rs->FieldIndex(field);
    return f >= 0 && !d->rs->IsMemo(f) && !d->unsortable.contains(field.toLower());
}

TSortMarker TDBGridEh::SortMarker(int column) const
{
    return column >= 0 && column < d->model->columns.size() ? d->model->columns.at(column).SortMarker
                                                            : TSortMarker::None;
}

void TDBGridEh::SetSortMarker(int column, TSortMarker marker)
{
    if (column < 0 || column >= d->model->columns.size())
        return;
    d->model->columns[column].SortMarker = marker;
    horizontalHeader()->viewport()->update();
}

void TDBGridEh::ClickTitle(int column)
{
    if (ColumnSortable(column)) {
        // The marker toggles: Ascending becomes Descending, and None or Descending becomes
        // Ascending. For example, the first click on a column over field Name sorts by "Name ASC"
        // and the next by "Name DESC". Other columns keep their markers.
        const TSortMarker marker =
            SortMarker(column) == TSortMarker::Ascending ? TSortMarker::Descending : TSortMarker::Ascending;
        d->rs->SetSort(d->model->columns.at(column).FieldName
                       + (marker == TSortMarker::Ascending ? QStringLiteral(" ASC") : QStringLiteral(" DESC")));
        SetSortMarker(column, marker);
    }
    // This is emitted for columns that cannot sort as well.
    emit TitleClicked(column);
}

void TDBGridEh::SetDisplayRule(const QString &fieldName, TDisplayRule rule)
{
    // A later rule for the same field replaces the earlier one. The caches are rebuilt because the
    // pointers they hold into the rules may no longer be valid.
    d->model->rules.insert(fieldName.toLower(), std::move(rule));
    d->model->refreshCaches();
    viewport()->update();
}

void TDBGridEh::SetRowColorRule(TRowColorRule rule)
{
    d->model->rowColors = std::move(rule);
    viewport()->update();
}

namespace DisplayRules {

QString DateByValue(const QVariant &value)
{
    // A null value shows blank, and so does a value whose date text equals the fixed text below;
    // any other value shows its default text.
    if (value.isNull())
        return {};
    if (DateText(value) == QLatin1String("1900-08-14"))
        return {};
    return TRecordSet::ValueText(value);
}

QString DateByText(const QVariant &value)
{
    const QString t = DateText(value);
    // Date texts are compared as strings, so empty text and any text that sorts at or before the
    // fixed value show blank.
    if (t.isEmpty() || t <= QLatin1String("1900-08-14"))
        return {};
    return TRecordSet::ValueText(value);
}

TDBGridEh::TDisplayRule BoolWords(const QString &yes, const QString &no)
{
    return [yes, no](const QVariant &value) {
        // A null or invalid value shows nothing rather than the word for false.
        if (value.isNull() || !value.isValid())
            return QString();
        return value.toBool() ? yes : no;
    };
}

} // namespace DisplayRules
