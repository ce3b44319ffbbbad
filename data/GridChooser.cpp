// The column chooser of the plain and the extended grids.
#include "data/DataDm.h"

#include "data/FrmDispFieldXZ.h"
#include "widgets/DBGrid.h"

namespace {

// Both grid kinds come through here. A null grid or a cancelled dialog leaves the columns as they
// were.
void chooseColumns(TDBGrid *grid)
{
    if (!grid)
        return;
    TFrmDispFieldXZ chooser(grid->window());
    const QList<TGridColumn> columns = grid->Columns();
    for (const TGridColumn &column : columns)
        chooser.AddColumn(column.Title, column.Visible);
    // Cleared so that only what the dialog fills in during exec() is read below.
    chooser.ResultList.clear();
    if (chooser.exec() != QDialog::Accepted)
        return;
    const QStringList result = chooser.ResultList;
    // Entry i sets column i: "0" hides it and any other text shows it. Columns past the end of the
    // list keep their visibility.
    for (int i = 0; i < result.size() && i < grid->ColumnCount(); ++i)
        grid->SetColumnVisible(i, result.at(i) != QLatin1String("0"));
}

} // namespace

void TdmData::ChooseGridColumns(TDBGrid *grid)
{
    chooseColumns(grid);
}

void TdmData::ChooseGridEhColumns(TDBGridEh *grid)
{
    chooseColumns(grid);
}
