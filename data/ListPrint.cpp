// The list prints of the data module: a grid's visible columns in the generic list report.
#include "data/DataDm.h"
#include "data/QrCYBB.h"
#include "widgets/DBGrid.h"

void TdmData::PrintGrid(TDBGrid *grid, TRecordSet *query, const QString &heading)
{
    if (!grid)
        return;
    QrCYBB().PrintList(grid->Columns(), query ? query : grid->DataSet(), heading);
}

void TdmData::PrintGridEh(TDBGridEh *grid, TRecordSet *query, const QString &heading)
{
    if (!grid)
        return;
    QrCYBB().PrintList(grid->Columns(), query ? query : grid->DataSet(), heading);
}
