#include "program_fixture.h"

#include "host/entry/program_start.h"

int ProgramTest::runProgram(std::u16string commandLine)
{
    platform::loadProgramLibraries(); // as the entry does before wWinMain
    return wWinMain(GetModuleHandleW(nullptr), nullptr, commandLine.data(), SW_SHOWDEFAULT);
}
