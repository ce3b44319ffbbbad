// A grid's visible columns printed in the generic list report.
#include "widgets/GridExport.h"

#include "widgets/DBGrid.h"
#include "widgets/QrCYBB.h"

#include <QPointer>

void PrintGridList(TDBGrid *grid, TRecordSet *query, const QString &heading, TListFit fit)
{
    if (!grid)
        return;
    TRecordSet *rows = query ? query : grid->DataSet();
    QList<TGridColumn> columns = grid->Columns();
    for (int c = 0; c < columns.size(); ++c)
        columns[c].Alignment = grid->EffectiveAlignment(c);
    // The grid's own rows print as the grid shows them (its display rules); other rows as
    // their values.
    TQrCYBB::TCellText cellText;
    if (rows && rows == grid->DataSet()) {
        QPointer<TDBGrid> shown(grid);
        cellText = [shown](int row, int column) { return shown ? shown->CellText(row, column) : QString(); };
    }
    QrCYBB().PrintList(columns, rows, heading, cellText, fit);
}
