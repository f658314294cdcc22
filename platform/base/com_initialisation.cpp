// ole32's part the layers above call: COM's per-thread initialisation count, and
// nothing else of COM. What must hold: the first CoInitialize(Ex) of a thread
// answers S_OK, every later one S_FALSE, until as many CoUninitialize calls.
#include "win_kernel.h"

namespace {

thread_local int comInitialisations = 0;

} // namespace

HRESULT CoInitialize(LPVOID reserved) { return CoInitializeEx(reserved, COINIT_APARTMENTTHREADED); }

HRESULT CoInitializeEx(LPVOID, DWORD)
{
    return comInitialisations++ == 0 ? S_OK : S_FALSE;
}

void CoUninitialize()
{
    if (comInitialisations > 0)
        --comInitialisations;
}
