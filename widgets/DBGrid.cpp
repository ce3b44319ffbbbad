#include "widgets/DBGrid.h"

#include "data/SqlDialect.h"
#include "widgets/RecordSet.h"

#include <QAbstractTableModel>
#include <QDateTime>
#include <QHash>
#include <QHeaderView>
#include <QPointer>

namespace {

// The grid's model: reads the record set's rows through the grid's columns.
class TGridModel : public QAbstractTableModel
{
public:
    explicit TGridModel(TDBGrid *grid) : QAbstractTableModel(grid), m_grid(grid) {}

    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() || !m_rs ? 0 : m_rs->RecordCount();
    }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(columns.size());
    }
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }

    void reset(TRecordSet *rs)
    {
        beginResetModel();
        m_rs = rs;
        fieldIndex.clear();
        endResetModel();
    }
    int fieldOf(int column) const
    {
        if (!m_rs || column < 0 || column >= columns.size())
            return -1;
        return m_rs->FieldIndex(columns.at(column).FieldName);
    }

    QList<TGridColumn> columns;
    QHash<QString, TDBGridEh::TDisplayRule> rules;   // lower-case field name
    TDBGridEh::TRowColorRule rowColors;
    QHash<int, int> fieldIndex;

    QString text(int row, int column) const
    {
        const int f = fieldOf(column);
        if (f < 0)
            return {};
        const QVariant v = m_rs->Value(row, f);
        const auto rule = rules.constFind(columns.at(column).FieldName.toLower());
        if (rule != rules.constEnd())
            return rule.value()(v);
        return TRecordSet::ValueText(v);
    }

    TRecordSet *rs() const { return m_rs; }

private:
    TDBGrid *m_grid;
    QPointer<TRecordSet> m_rs;
};

QVariant TGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !m_rs)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return text(index.row(), index.column());
    case Qt::TextAlignmentRole:
        return int(columns.at(index.column()).Alignment);
    case Qt::ForegroundRole:
    case Qt::BackgroundRole:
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
    if (orientation != Qt::Horizontal || section < 0 || section >= columns.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return columns.at(section).Title;
    if (role == Qt::TextAlignmentRole)
        return int(columns.at(section).TitleAlignment);
    return {};
}

} // namespace

struct TDBGrid::TPrivate
{
    TGridModel *model = nullptr;
    QPointer<TRecordSet> rs;
    bool explicitColumns = false;
    bool syncing = false;
    QMetaObject::Connection scrollConn, openConn, closeConn;
};

TDBGrid::TDBGrid(QWidget *parent)
    : QTableView(parent), d(new TPrivate)
{
    d->model = new TGridModel(this);
    setModel(d->model);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setFixedWidth(12);
    horizontalHeader()->setHighlightSections(false);
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &current) {
        if (d->syncing || !d->rs || !current.isValid())
            return;
        d->syncing = true;
        d->rs->SetRecNo(current.row());
        d->syncing = false;
    });
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int index, int, int size) {
        if (d->syncing || index < 0 || index >= d->model->columns.size())
            return;
        d->model->columns[index].Width = size;
    });
}

TDBGrid::~TDBGrid()
{
    delete d;
}

static QList<TGridColumn> defaultColumns(TRecordSet *rs)
{
    QList<TGridColumn> cols;
    if (!rs)
        return cols;
    for (int c = 0; c < rs->FieldCount(); ++c) {
        TGridColumn col;
        col.FieldName = rs->FieldName(c);
        col.Title = col.FieldName;
        cols << col;
    }
    return cols;
}

void TDBGrid::SetDataSet(TRecordSet *dataSet)
{
    if (d->rs) {
        disconnect(d->scrollConn);
        disconnect(d->openConn);
        disconnect(d->closeConn);
    }
    d->rs = dataSet;
    auto refresh = [this] {
        if (!d->explicitColumns) {
            d->model->columns = defaultColumns(d->rs);
        }
        d->model->reset(d->rs);
        d->syncing = true;
        for (int c = 0; c < d->model->columns.size(); ++c) {
            setColumnWidth(c, d->model->columns.at(c).Width);
            setColumnHidden(c, !d->model->columns.at(c).Visible);
        }
        d->syncing = false;
        if (d->rs && d->rs->RecNo() >= 0)
            setCurrentIndex(d->model->index(d->rs->RecNo(), qMax(0, currentIndex().column())));
    };
    if (dataSet) {
        d->openConn = connect(dataSet, &TRecordSet::AfterOpen, this, refresh);
        d->closeConn = connect(dataSet, &TRecordSet::AfterClose, this, refresh);
        d->scrollConn = connect(dataSet, &TRecordSet::AfterScroll, this, [this] {
            if (d->syncing || !d->rs)
                return;
            d->syncing = true;
            const int row = d->rs->RecNo();
            if (row >= 0 && row < d->model->rowCount())
                setCurrentIndex(d->model->index(row, qMax(0, currentIndex().column())));
            d->syncing = false;
        });
    }
    refresh();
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

void TDBGrid::SetColumns(const QList<TGridColumn> &columns)
{
    d->explicitColumns = !columns.isEmpty();
    d->model->columns = d->explicitColumns ? columns : defaultColumns(d->rs);
    d->model->reset(d->rs);
    d->syncing = true;
    for (int c = 0; c < d->model->columns.size(); ++c) {
        setColumnWidth(c, d->model->columns.at(c).Width);
        setColumnHidden(c, !d->model->columns.at(c).Visible);
    }
    d->syncing = false;
    emit ColumnsChanged();
}

void TDBGrid::AddColumn(const TGridColumn &column)
{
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
    d->explicitColumns = true;
    d->model->columns.clear();
    d->model->reset(d->rs);
    emit ColumnsChanged();
}

void TDBGrid::SetColumnVisible(int index, bool visible)
{
    if (index < 0 || index >= d->model->columns.size())
        return;
    d->model->columns[index].Visible = visible;
    setColumnHidden(index, !visible);
    if (!visible)
        return;
    d->syncing = true;
    setColumnWidth(index, d->model->columns.at(index).Width);
    d->syncing = false;
}

int TDBGrid::ColumnIndex(const QString &fieldName) const
{
    for (int c = 0; c < d->model->columns.size(); ++c)
        if (d->model->columns.at(c).FieldName.compare(fieldName, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

QString TDBGrid::CellText(int row, int column) const
{
    return d->model->text(row, column);
}

TDBGridEh::TDBGridEh(QWidget *parent)
    : TDBGrid(parent)
{
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &TDBGridEh::TitleClicked);
}

void TDBGridEh::SetSortableTitles(bool on)
{
    setProperty("sortableTitles", on);
}

bool TDBGridEh::SortableTitles() const
{
    return property("sortableTitles").toBool();
}

void TDBGridEh::SetColumnSortable(const QString &fieldName, bool sortable)
{
    QStringList off = property("unsortable").toStringList();
    off.removeAll(fieldName.toLower());
    if (!sortable)
        off << fieldName.toLower();
    setProperty("unsortable", off);
}

void TDBGridEh::SetDisplayRule(const QString &fieldName, TDisplayRule rule)
{
    static_cast<TGridModel *>(model())->rules.insert(fieldName.toLower(), std::move(rule));
    viewport()->update();
}

void TDBGridEh::SetRowColorRule(TRowColorRule rule)
{
    static_cast<TGridModel *>(model())->rowColors = std::move(rule);
    viewport()->update();
}

namespace DisplayRules {

QString DateByValue(const QVariant &value)
{
    if (value.isNull())
        return {};
    if (DateText(value) == QLatin1String("1900-08-14"))
        return {};
    return TRecordSet::ValueText(value);
}

QString DateByText(const QVariant &value)
{
    const QString t = DateText(value);
    if (t.isEmpty() || t <= QLatin1String("1900-08-14"))
        return {};
    return TRecordSet::ValueText(value);
}

} // namespace DisplayRules
