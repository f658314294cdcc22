// kernel32 and ole32 as the layers above use them: last error (per thread),
// recursive critical sections, thread/process/module identity, start-up
// information, the host's clock, COM's per-thread initialisation count, MulDiv and
// the UTF-16 string helpers.
#include "core/core_internal.h"
#include "resources/module.h"

#include <mutex>
#include <new>
#include <thread>

#include <sys/syscall.h>
#include <unistd.h>

namespace {

thread_local DWORD lastError = ERROR_SUCCESS;
thread_local int comInitialisations = 0;

static_assert(sizeof(std::recursive_mutex) <= sizeof(CRITICAL_SECTION::storage));
static_assert(alignof(std::recursive_mutex) <= 16);

std::recursive_mutex* mutexOf(LPCRITICAL_SECTION section)
{
    return std::launder(reinterpret_cast<std::recursive_mutex*>(section->storage));
}

char16_t lowerAscii(char16_t c) { return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c; }

} // namespace

DWORD GetLastError() { return lastError; }
void SetLastError(DWORD error) { lastError = error; }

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

DWORD GetCurrentThreadId() { return static_cast<DWORD>(::syscall(SYS_gettid)); }
DWORD GetCurrentProcessId() { return static_cast<DWORD>(::getpid()); }

HMODULE GetModuleHandleW(LPCWSTR moduleName)
{
    if (moduleName == nullptr)
        return platform::programModule();
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
}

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
void Sleep(DWORD milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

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

int MulDiv(int number, int numerator, int denominator)
{
    if (denominator == 0)
        return -1;
    long long product = static_cast<long long>(number) * numerator;
    long long half = (denominator < 0 ? -static_cast<long long>(denominator) : denominator) / 2;
    bool negative = (product < 0) != (denominator < 0);
    long long magnitude = (product < 0 ? -product : product) + half;
    long long result = magnitude / (denominator < 0 ? -static_cast<long long>(denominator) : denominator);
    if (negative)
        result = -result;
    if (result > 0x7FFFFFFFLL || result < -0x80000000LL)
        return -1;
    return static_cast<int>(result);
}

int lstrlenW(LPCWSTR text)
{
    if (text == nullptr)
        return 0;
    int length = 0;
    while (text[length] != 0)
        ++length;
    return length;
}

LPWSTR lstrcpynW(LPWSTR destination, LPCWSTR source, int maximum)
{
    if (destination == nullptr || maximum <= 0)
        return destination;
    int i = 0;
    if (source != nullptr)
        for (; i < maximum - 1 && source[i] != 0; ++i)
            destination[i] = source[i];
    destination[i] = 0;
    return destination;
}

int lstrcmpW(LPCWSTR first, LPCWSTR second)
{
    if (first == nullptr || second == nullptr)
        return first == second ? 0 : (first == nullptr ? -1 : 1);
    for (;; ++first, ++second) {
        if (*first != *second)
            return *first < *second ? -1 : 1;
        if (*first == 0)
            return 0;
    }
}

int lstrcmpiW(LPCWSTR first, LPCWSTR second)
{
    if (first == nullptr || second == nullptr)
        return first == second ? 0 : (first == nullptr ? -1 : 1);
    for (;; ++first, ++second) {
        char16_t a = lowerAscii(*first);
        char16_t b = lowerAscii(*second);
        if (a != b)
            return a < b ? -1 : 1;
        if (a == 0)
            return 0;
    }
}
