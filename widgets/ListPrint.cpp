// A grid's visible columns printed in the generic list report.
#include "widgets/GridExport.h"

#include "widgets/DBGrid.h"
#include "widgets/QrCYBB.h"

void PrintGridList(TDBGrid *grid, TRecordSet *query, const QString &heading)
{
    if (!grid)
        return;
    QrCYBB().PrintList(grid->Columns(), query ? query : grid->DataSet(), heading);
}
