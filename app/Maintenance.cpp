/*
 * Implements the three whole-database commands on the shared data module dmData: switching the
 * data server, emptying the data and backing up. Each command asks the user with ShowMsg, and a
 * second argument of 1 asks a question that counts as accepted only when it returns 1. The query
 * and the connection are closed before the connection is changed, cleared or compacted.
 */
#include "app/Maintenance.h"

#include "app/DlgDataServer.h"
#include "data/DataDm.h"
#include "rules/MaintenanceRules.h"
#include "security/Password.h"
#include "storage/ConfigIni.h"
#include "storage/DbError.h"
#include "widgets/ShowMsg.h"

#include <QDir>
#include <QFileInfo>

bool RunDataServer(QWidget *parent)
{
    // The connection and the shared query are closed before the dialog opens, so a cancel or an
    // unchanged choice still leaves them closed.
    dmData->QryPub->Close();
    dmData->adoCnn.Close();
    const TConnSpec current = dmData->adoCnn.Target();
    TDlgDataServer dialog(parent);
    dialog.SetTarget(current);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const TConnSpec chosen = dialog.Target();
    // Choosing the same server as before is treated like a cancel: nothing is reconfigured or
    // written to the configuration.
    if (SameDataServer(chosen, current))
        return false;
    // The next statement opens the chosen database.
    dmData->adoCnn.SetSpec(chosen);
    // Kept scrambled, and without the server password (that comes from the user's own
    // password sources on the next use).
    if (ConfigIni)
        ConfigIni->WriteString(QStringLiteral("config"), QStringLiteral("dataserver"), EncodePassword(DataServerText(chosen)));
    ShowMsg(QStringLiteral("数据服务器更换成功！"), 0);
    return true;
}

bool RunCleanup()
{
    // Anything but 1 from the question leaves the data untouched.
    if (ShowMsg(QStringLiteral("数据清理，将删除所有基本代码、员工资料、其他记录\r"
                               "建议您在清理之前，备份当前数据，真的要清除当前数据吗？"),
                1)
        != 1)
        return false;
    try {
        dmData->QryPub->Close();
        // Any TDbError raised while clearing is reported as a failure.
        ClearDatabase(dmData->adoCnn);
    } catch (const TDbError &) {
        ShowMsg(QStringLiteral("数据清理失败！"), 3);
        return false;
    }
    ShowMsg(QStringLiteral("数据清理成功！"), 0);
    return true;
}

void RunBackup()
{
    const QString failed = QStringLiteral("数据备份失败！");
    QString dir;
    try {
        dir = dmData->GetFieldStr(QStringLiteral("select f_BakPath from SysInfo"));
    } catch (const TDbError &) {
        ShowMsg(failed, 3);
        return;
    }
    // An empty or blank path counts as missing, so the user is asked about creating it.
    if (!QFileInfo(dir.trimmed()).isDir() || dir.trimmed().isEmpty()) {
        if (ShowMsg(QStringLiteral("当前目录") + dir + QStringLiteral(" 不存在，是否创建！"), 1) != 1)
            return;
        // A blank path cannot be created; mkpath also fails on a path it cannot make.
        if (dir.trimmed().isEmpty() || !QDir().mkpath(dir.trimmed())) {
            ShowMsg(QStringLiteral("目录") + dir + QStringLiteral(" 创建失败,请检测路径是否合法!"), 3);
            return;
        }
    }
    const QString name = BackupFileName(dmData->adoCnn);
    const QString target = QDir(dir.trimmed()).absoluteFilePath(name);
    if (QFileInfo::exists(target)
        && ShowMsg(QStringLiteral("备份文件") + dir + name + QStringLiteral("已经存在，真的要复盖当前备份吗？"), 1) != 1)
        return;
    QString error;
    // Only Done goes on to the compaction question; the other outcomes report and stop.
    switch (BackupDatabase(dmData->adoCnn, target, &error)) {
    case TBackupOutcome::Done:
        break;
    case TBackupOutcome::ToolMissing:
        ShowMsg(QStringLiteral("没有找到备份服务器数据库所需的程序 pg_dump，请先安装 PostgreSQL 客户端程序"
                               "（例如 postgresql-client）。\n")
                    + failed,
                3);
        return;
    case TBackupOutcome::Failed:
        ShowMsg(failed, 3);
        return;
    }
    // The connection is closed first because CompactDatabase works on the closed database; a
    // compaction error is only a warning, and success is still reported.
    if (ShowMsg(QStringLiteral("是否需要压缩当前数据库！"), 1) == 1) {
        dmData->QryPub->Close();
        dmData->adoCnn.Close();
        try {
            CompactDatabase(dmData->adoCnn);
        } catch (const TDbError &e) {
            // The backup itself is made; the database stays as it was.
            ShowMsg(QStringLiteral("数据库压缩失败：") + e.Message(), 2);
        }
    }
    ShowMsg(QStringLiteral("数据备份成功！"), 0);
}
