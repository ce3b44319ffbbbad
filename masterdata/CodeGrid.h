#pragma once

#include "widgets/DBGrid.h"

class TFrmCodeGl;

// The one-column grid of the code table window: the name is edited in place while the window
// edits; each edit is written at once inside the window's open transaction.
class TCodeGrid : public TDBGrid
{
    Q_OBJECT
public:
    explicit TCodeGrid(TFrmCodeGl *form);
    bool editable = false;

protected:
    bool CellEditable(int row, int column) const override;
    bool SetCellValue(int row, int column, const QVariant &value) override;

private:
    TFrmCodeGl *m_form;
};
