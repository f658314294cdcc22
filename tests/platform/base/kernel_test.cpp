// kernel32/ole32 basics: MulDiv's rounding and failures, recursive critical
// sections, per-thread last error and thread identity, COM's count, the string helpers.
#include "win_kernel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

namespace {

// Pins down the kernel32 and ole32 calls through their visible results: return values, last error
// and who may enter a section. Where behaviour depends on the thread, a short-lived second thread
// records what it sees into locals and is joined before they are checked. Each test undoes its own
// section or COM calls, so nothing carries over to the next.
TEST(Kernel, MulDivRoundsHalfAwayFromZeroAndFailsWithMinusOne)
{
    // Halves move away from zero whatever the signs: 7*1/2 = 3.5 gives 4, and with -2 it gives -4.
    // A failure returns -1, which is also a possible real quotient.
    struct Case {
        int number, numerator, denominator, expected;
    } cases[] = {
        {10, 3, 4, 8},         // 7.5 rounds up
        {-10, 3, 4, -8},       // -7.5 rounds away from zero
        {9, 96, 72, 12},       // points to pixels
        {7, 1, 2, 4},
        {7, 1, -2, -4},
        {1, 1, 0, -1},         // division by zero
        {0x7FFFFFFF, 2, 1, -1}, // does not fit an int
        {0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF}, // the intermediate is 64-bit
    };
    for (const Case& c : cases)
        EXPECT_EQ(MulDiv(c.number, c.numerator, c.denominator), c.expected)
            << c.number << "*" << c.numerator << "/" << c.denominator;
}

TEST(Kernel, CriticalSectionsAreRecursiveAndExclusive)
{
    CRITICAL_SECTION section;
    InitializeCriticalSection(&section);
    EnterCriticalSection(&section);
    EXPECT_TRUE(TryEnterCriticalSection(&section)) << "the owner may enter again";
    // Starts as true, so the check below passes only if the other thread really ran and was
    // refused.
    std::atomic<bool> otherGotIt{true};
    std::thread([&] { otherGotIt = TryEnterCriticalSection(&section) != FALSE; }).join();
    EXPECT_FALSE(otherGotIt);
    // The owner entered twice, so it must leave twice before another thread can get in.
    LeaveCriticalSection(&section);
    LeaveCriticalSection(&section);
    std::thread([&] {
        otherGotIt = TryEnterCriticalSection(&section) != FALSE;
        // A section belongs to the thread that entered it, so the second thread has to leave it
        // itself before it ends.
        if (otherGotIt)
            LeaveCriticalSection(&section);
    }).join();
    EXPECT_TRUE(otherGotIt);
    DeleteCriticalSection(&section);
}

TEST(Kernel, LastErrorIsPerThreadAndThreadIdsDiffer)
{
    SetLastError(1234);
    DWORD otherError = 0;
    DWORD otherId = 0;
    std::thread([&] {
        otherError = GetLastError();
        otherId = GetCurrentThreadId();
        SetLastError(5);
    }).join();
    // A new thread starts with last error 0, and its own SetLastError(5) must not disturb the 1234
    // here.
    EXPECT_EQ(otherError, 0u);
    EXPECT_EQ(GetLastError(), 1234u);
    EXPECT_NE(otherId, GetCurrentThreadId());
}

TEST(Kernel, ComCountsInitialisationsPerThread)
{
    EXPECT_EQ(CoInitialize(nullptr), S_OK);
    // S_FALSE still counts as a success, so it needs its own CoUninitialize; after both, the next
    // call is a first one again and returns S_OK.
    EXPECT_EQ(CoInitialize(nullptr), S_FALSE);
    CoUninitialize();
    CoUninitialize();
    EXPECT_EQ(CoInitialize(nullptr), S_OK);
    CoUninitialize();
}

TEST(Strings, WideHelpers)
{
    EXPECT_EQ(lstrlenW(u"abc"), 3);
    EXPECT_EQ(lstrlenW(nullptr), 0);
    char16_t buffer[4];
    // The count includes the terminator: 4 units hold "abc" and the closing zero.
    lstrcpynW(buffer, u"abcdef", 4);
    EXPECT_EQ(std::u16string(buffer), u"abc");
    EXPECT_EQ(lstrcmpiW(u"SysListView32", u"syslistview32"), 0);
    EXPECT_LT(lstrcmpW(u"A", u"a"), 0);
}

} // namespace
