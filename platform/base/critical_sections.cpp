// kernel32's critical sections: recursive locks living inside the caller's
// CRITICAL_SECTION. What must hold: a section is used only between its
// initialisation and its deletion; calls on a section in neither state do nothing.
#include "win_kernel.h"

#include <mutex>
#include <new>

namespace {

static_assert(sizeof(std::recursive_mutex) <= sizeof(CRITICAL_SECTION::storage));
static_assert(alignof(std::recursive_mutex) <= 16);

std::recursive_mutex* mutexOf(LPCRITICAL_SECTION section)
{
    return std::launder(reinterpret_cast<std::recursive_mutex*>(section->storage));
}

} // namespace

void InitializeCriticalSection(LPCRITICAL_SECTION section)
{
    if (section == nullptr)
        return;
    new (section->storage) std::recursive_mutex();
    section->initialised = 1;
}

BOOL InitializeCriticalSectionAndSpinCount(LPCRITICAL_SECTION section, DWORD)
{
    if (section == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    InitializeCriticalSection(section);
    return TRUE;
}

void EnterCriticalSection(LPCRITICAL_SECTION section)
{
    if (section != nullptr && section->initialised == 1)
        mutexOf(section)->lock();
}

BOOL TryEnterCriticalSection(LPCRITICAL_SECTION section)
{
    if (section == nullptr || section->initialised != 1)
        return FALSE;
    return mutexOf(section)->try_lock() ? TRUE : FALSE;
}

void LeaveCriticalSection(LPCRITICAL_SECTION section)
{
    if (section != nullptr && section->initialised == 1)
        mutexOf(section)->unlock();
}

void DeleteCriticalSection(LPCRITICAL_SECTION section)
{
    if (section == nullptr || section->initialised != 1)
        return;
    mutexOf(section)->~recursive_mutex();
    section->initialised = 0;
}
