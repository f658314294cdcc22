// The process around the main window: the entry's fixed order of start-up and
// teardown, and runApplication, which makes the main window, shows it and runs the
// thread's message loop until the quit message.
#pragma once

#include "windows.h"

// Exit code: the quit message's (1 after the main window closed), 0 when the main
// window could not be made. The command line is not used.
int runApplication(LPWSTR commandLine, int showCommand);

// The program entry's body, called by wWinMain.
int runProgram(HINSTANCE instance, LPWSTR commandLine, int showCommand);
