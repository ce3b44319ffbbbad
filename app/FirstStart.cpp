/*
 * On a first start, asks whether to create a database in the data folder, with or without
 * demonstration data, and creates it. Nothing is asked when the "ds" entry of section "config"
 * holds non-blank text, or when the folder already contains kDatabaseFileName.
 */
#include "app/FirstStart.h"

#include "storage/ConfigIni.h"
#include "storage/DatabaseCreator.h"
#include "storage/Connection.h"
#include "widgets/ShowMsg.h"

#include <QDir>
#include <QFileInfo>

bool OfferFirstDatabase(TIniFile &config, const QString &dataDir)
{
    if (!config.ReadString(QStringLiteral("config"), QStringLiteral("ds")).trimmed().isEmpty())
        return true;
    if (QFileInfo::exists(QDir(dataDir).filePath(QLatin1String(kDatabaseFileName))))
        return true;
    TMsgRequest question;
    question.kind = -1;
    question.title = QStringLiteral("建立数据库");
    question.text = QStringLiteral("还没有数据库。是否在\n%1\n中建立新的数据库？\n\n"
                                   "“是”：建立带演示数据的数据库；\n“否”：建立空的数据库；\n“取消”：选择已有的数据库。")
                        .arg(QDir::toNativeSeparators(dataDir));
    question.icon = QMessageBox::Question;
    question.buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    question.escapeButton = QMessageBox::Cancel;
    // Cancel, Escape or closing the box counts as neither Yes nor No, so it returns true with
    // nothing created.
    const QMessageBox::StandardButton answer = MessageBoxRequest(question);
    if (answer != QMessageBox::Yes && answer != QMessageBox::No)
        return true;
    QString error;
    // Yes creates the database with demonstration data and No creates it empty; only a failed
    // creation returns false.
    if (!CreateDatabaseFile(dataDir, answer == QMessageBox::Yes, &error)) {
        ShowMsg(QStringLiteral("建立数据库失败：") + error, 3);
        return false;
    }
    return true;   // an empty database folder setting means the data folder
}
