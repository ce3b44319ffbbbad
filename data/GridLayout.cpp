// The stored column layouts of the extended grids (table cfg_grid).
#include "data/DataDm.h"

#include "storage/SqlDialect.h"
#include "widgets/DBGrid.h"
#include "storage/RecordSet.h"

namespace {

// Maps the stored F_Alignment code to a cell alignment that is always vertically centred; for
// example, 2 gives right-aligned.
Qt::Alignment storedAlignment(const QVariant &value)
{
    // A null reads as left; values other than 0, 1 and 2 keep the field's own alignment.
    const int code = value.isNull() ? 0 : value.toInt();
    switch (code) {
    case 0:
        return Qt::AlignLeft | Qt::AlignVCenter;
    case 1:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    case 2:
        return Qt::AlignRight | Qt::AlignVCenter;
    default:
        return Qt::AlignVCenter;
    }
}

// The text goes unquoted into the insert statement as the database's boolean literals.
QString boolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace

// Replaces the grid's columns with the stored rows of the key. A key with no rows leaves the
// grid's current columns untouched.
void TdmData::LoadGridLayout(TDBGridEh *grid, const QString &key)
{
    if (!grid)
        return;
    TRecordSet query(&adoCnn);
    query.SetSQL(QStringLiteral("Select * from cfg_Grid Where F_Name = ") + QuotedStr(key)
                 + QStringLiteral(" order by F_Order"));
    query.Open();
    if (query.IsEmpty())
        return;
    QList<TGridColumn> columns;
    // Rows arrive in F_Order order, so the grid shows the columns in the order SaveGridLayout
    // stored them.
    for (query.First(); !query.Eof(); query.Next()) {
        TGridColumn column;
        column.FieldName = query.FieldValue(QStringLiteral("F_FieldName")).toString();
        column.Title = query.FieldValue(QStringLiteral("F_Caption")).toString();
        // Title alignment is not stored, so every loaded title is centred.
        column.TitleAlignment = Qt::AlignHCenter | Qt::AlignVCenter;
        column.Width = query.FieldValue(QStringLiteral("F_Width")).toInt();
        column.Visible = query.FieldValue(QStringLiteral("F_Visible")).toBool();
        column.ReadOnly = query.FieldValue(QStringLiteral("F_ReadOnly")).toBool();
        column.Alignment = storedAlignment(query.FieldValue(QStringLiteral("F_Alignment")));
        columns << column;
    }
    grid->SetColumns(columns);
}

// Replaces all rows of the key: it deletes first, then inserts one row per column, with the
// column's position becoming F_Order.
void TdmData::SaveGridLayout(TDBGridEh *grid, const QString &key)
{
    if (!grid)
        return;
    // Each statement by itself: a failure is reported by ExecSql and the rest still run.
    ExecSql(QStringLiteral("Delete From cfg_grid Where F_Name = ") + QuotedStr(key));
    const QList<TGridColumn> columns = grid->Columns();
    // Example: a grid with the columns 编号, 名称 and 备注 stores F_Order 0, 1 and 2, and LoadGridLayout
    // reads them back in that order.
    for (int i = 0; i < columns.size(); ++i) {
        const TGridColumn &column = columns.at(i);
        ExecSql(QStringLiteral("Insert Into cfg_grid (F_Name, F_Caption, F_FieldName, F_Width, F_ReadOnly, "
                               "F_Visible, F_Order) Values (")
                + QuotedStr(key) + QStringLiteral(", ") + QuotedStr(column.Title) + QStringLiteral(", ")
                + QuotedStr(column.FieldName) + QStringLiteral(", ") + QString::number(column.Width)
                + QStringLiteral(", ") + boolText(column.ReadOnly) + QStringLiteral(", ") + boolText(column.Visible)
                + QStringLiteral(", ") + QString::number(i) + QStringLiteral(")"));
    }
}
