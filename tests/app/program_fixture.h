// Runs the whole program, from its entry to its exit code, on the headless host, with
// the frame tests' steps and helpers (tests/frame/frame_fixture.h).
#pragma once

#include "frame_fixture.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE previous, LPWSTR commandLine, int showCommand);

class ProgramTest : public FrameTest {
protected:
    // Runs wWinMain with the command line; its exit code.
    int runProgram(std::u16string commandLine = u"");
};
