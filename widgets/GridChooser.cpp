// The column chooser of the plain and the extended grids.
#include "widgets/GridExport.h"

#include "widgets/FrmDispFieldXZ.h"
#include "widgets/DBGrid.h"

// A null grid does nothing; titles are added in grid column order, so entry i of the result
// belongs to column i.
void ChooseGridColumnsDialog(TDBGrid *grid)
{
    if (!grid)
        return;
    TFrmDispFieldXZ chooser(grid->window());
    const QList<TGridColumn> columns = grid->Columns();
    for (const TGridColumn &column : columns)
        chooser.AddColumn(column.Title, column.Visible);
    chooser.ResultList.clear();
    if (chooser.exec() != QDialog::Accepted)
        return;
    const QStringList result = chooser.ResultList;
    // Stops at the shorter of result and grid; any entry but "0" shows the column.
    for (int i = 0; i < result.size() && i < grid->ColumnCount(); ++i)
        grid->SetColumnVisible(i, result.at(i) != QLatin1String("0"));
}
