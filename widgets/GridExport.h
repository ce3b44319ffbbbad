#pragma once

#include <QString>

class TDBGrid;
class TDBGridEh;
class TRecordSet;

// What every list offers on a grid: the column chooser, the list report of the visible columns
// under a heading (print preview), and the spreadsheet export named after the list.
void ChooseGridColumnsDialog(TDBGrid *grid);
void PrintGridList(TDBGrid *grid, TRecordSet *query, const QString &heading);
void ExportGridToExcel(TDBGridEh *grid, const QString &name, bool show);
