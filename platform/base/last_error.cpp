// kernel32's last error: one value per thread, as every failing call of the
// platform leaves it. What must hold: a thread never sees another thread's value.
#include "win_kernel.h"

namespace {

thread_local DWORD lastError = ERROR_SUCCESS;

} // namespace

DWORD GetLastError() { return lastError; }
void SetLastError(DWORD error) { lastError = error; }
