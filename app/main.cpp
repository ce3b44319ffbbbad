/*
 * Runs the command-line mode under QCoreApplication, otherwise the graphical program.
 */
#include "app/Application.h"

int main(int argc, char *argv[])
{
    if (IsCommandLineOnly(argc, argv)) {
        QCoreApplication app(argc, argv);
        return RunCommandLine(app);
    }
    THrmApplication app(argc, argv);
    return RunProgram(app);
}
