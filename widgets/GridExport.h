#pragma once

#include "widgets/ListFit.h"

#include <QString>

class TDBGrid;
class TDBGridEh;
class TRecordSet;

// What every list offers on a grid: the column chooser, the list report of the visible columns
// under a heading (print preview), and the spreadsheet export named after the list.
void ChooseGridColumnsDialog(TDBGrid *grid);
// The rows print as the grid shows them; a list wider than the page prints as fit says.
void PrintGridList(TDBGrid *grid, TRecordSet *query, const QString &heading,
                   TListFit fit = TListFit::AsIs);
void ExportGridToExcel(TDBGridEh *grid, const QString &name, bool show);
