#pragma once

#include <QApplication>
#include <QStringList>

// The application object: reports a database error that reaches the event loop as an error
// message instead of ending the program.
class THrmApplication : public QApplication
{
    Q_OBJECT
public:
    THrmApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};

// Chinese texts in Qt's own dialogs, CJK fonts, and the font names the reports use.
void SetupLocaleAndFonts(QApplication &app);

// True when the command line asks only for work without windows (a new database, help).
bool IsCommandLineOnly(int argc, char **argv);
// That work, without a display.
int RunCommandLine(QCoreApplication &app);

// The whole program: the command line, then the start-up sequence and the message loop.
int RunProgram(THrmApplication &app);
