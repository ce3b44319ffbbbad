#pragma once

class QWidget;

// The whole-database commands of the main window.

// 数据服务器: chooses the database the program works on from now on. True when it changed.
bool RunDataServer(QWidget *parent);
// 数据清理: empties the personnel data after a question. True when it was emptied.
bool RunCleanup();
// 数据备份: copies the database into the backup directory of the company information, and
// compacts it on request.
void RunBackup();
