// The program's wide-character GUI entry.
#include "app/application.h"
#include "res/program_resources.h"

// Registers the resources first, because runProgram returns, with the exit code, only once the run
// is over.
int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR commandLine, int showCommand)
{
    registerProgramResources(instance);
    return runProgram(instance, commandLine, showCommand);
}
