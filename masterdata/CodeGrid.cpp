#include "masterdata/CodeGrid.h"

#include "rules/CodeRules.h"
#include "storage/DbError.h"
#include "data/GuardedSave.h"
#include "widgets/ShowMsg.h"
#include "masterdata/FrmCodeGl.h"
#include "storage/RecordSet.h"

#include <QTimer>

TCodeGrid::TCodeGrid(TFrmCodeGl *form)
    : TDBGrid(form), m_form(form)
{
}

bool TCodeGrid::CellEditable(int, int column) const
{
    return editable && Column(column).FieldName.compare(QLatin1String("F_Name"), Qt::CaseInsensitive) == 0;
}

bool TCodeGrid::SetCellValue(int row, int, const QVariant &value)
{
    TRecordSet *rs = DataSet();
    const QVariant id = rs->Value(row, QStringLiteral("F_ID"));
    QString name = value.toString().trimmed();
    if (name.size() > 50) {
        name.truncate(50);
        ShowMsg(QStringLiteral("名称最多50个字，超出的部分已截去。"), 0);
    }
    // The name as the grid showed it: another workstation may have renamed the code since.
    TRowGuard guard;
    guard.loaded.insert(QStringLiteral("F_Name"), rs->Value(row, QStringLiteral("F_Name")));
    TGuardedSave how = TGuardedSave::Saved;
    try {
        // The rows that stored the old name follow it (a savepoint of the window's transaction).
        const TFrmCodeGl::TCodeTable &t = TFrmCodeGl::Table(m_form->CurrentNumber());
        how = RunGuardedSave(guard, [&] {
            RenameCode(*rs->Connection(), {QLatin1String(t.table), QLatin1String(t.usedIn), QLatin1String(t.usedColumn)},
                       id.toInt(), name, guard);
        }, {{QStringLiteral("f_name"), QStringLiteral("名称")}});
    } catch (const TDbError &) {
        ShowMsg(QStringLiteral("数据连接出错，请检查。。。"), 3);
        return false;
    }
    // Show the stored text once the editor has closed.
    QTimer::singleShot(0, rs, [rs] {
        try {
            rs->Requery();
        } catch (const TDbError &) {
        }
    });
    return how == TGuardedSave::Saved;
}
