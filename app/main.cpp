#include "app/Application.h"

int main(int argc, char *argv[])
{
    THrmApplication app(argc, argv);
    return RunProgram(app);
}
