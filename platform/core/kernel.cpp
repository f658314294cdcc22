// The kernel32 calls that need the core: start-up information (the show command
// given to the process), the command line, and the host's clock. The rest of
// kernel32 lives in platform/base, GetModuleHandleW beside the module table.
#include "core/core_internal.h"

void GetStartupInfoW(LPSTARTUPINFOW info)
{
    if (info == nullptr)
        return;
    *info = STARTUPINFOW{};
    info->cb = sizeof(STARTUPINFOW);
    int command = platform::core::state().startupShowCommand;
    if (command >= 0) {
        info->dwFlags = STARTF_USESHOWWINDOW;
        info->wShowWindow = static_cast<WORD>(command);
    }
}

LPWSTR GetCommandLineW()
{
    static char16_t commandLine[] = u"quorbelix";
    return commandLine;
}

DWORD GetTickCount() { return platform::core::currentTime(); }
ULONGLONG GetTickCount64() { return platform::core::currentTime64(); }
