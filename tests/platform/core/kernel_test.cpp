// kernel32/ole32 pieces and the rectangle helpers: MulDiv's rounding and failures,
// recursive critical sections, per-thread last error, COM's count, the module,
// the start-up show command, and rectangle arithmetic.
#include "core_support.h"

#include <atomic>
#include <thread>

namespace coretest {
namespace {

TEST(Kernel, MulDivRoundsHalfAwayFromZeroAndFailsWithMinusOne)
{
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
    std::atomic<bool> otherGotIt{true};
    std::thread([&] { otherGotIt = TryEnterCriticalSection(&section) != FALSE; }).join();
    EXPECT_FALSE(otherGotIt);
    LeaveCriticalSection(&section);
    LeaveCriticalSection(&section);
    std::thread([&] {
        otherGotIt = TryEnterCriticalSection(&section) != FALSE;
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
    EXPECT_EQ(otherError, 0u);
    EXPECT_EQ(GetLastError(), 1234u);
    EXPECT_NE(otherId, GetCurrentThreadId());
}

TEST(Kernel, ComCountsInitialisationsPerThread)
{
    EXPECT_EQ(CoInitialize(nullptr), S_OK);
    EXPECT_EQ(CoInitialize(nullptr), S_FALSE);
    CoUninitialize();
    CoUninitialize();
    EXPECT_EQ(CoInitialize(nullptr), S_OK);
    CoUninitialize();
}

TEST(Kernel, TheProgramIsTheOneModule)
{
    HMODULE module = GetModuleHandleW(nullptr);
    EXPECT_NE(module, nullptr);
    EXPECT_EQ(GetModuleHandleW(nullptr), module);
    EXPECT_EQ(GetModuleHandleW(u"user32.dll"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
}

using StartUp = CoreTest;

TEST_F(StartUp, TheStartUpShowCommandIsReportedAndUsedOnceBySwShowDefault)
{
    STARTUPINFOW info{};
    GetStartupInfoW(&info);
    EXPECT_EQ(info.dwFlags & STARTF_USESHOWWINDOW, 0u);
    platform::setStartupShowCommand(SW_SHOWMINIMIZED);
    GetStartupInfoW(&info);
    EXPECT_EQ(info.cb, sizeof(STARTUPINFOW));
    EXPECT_EQ(info.dwFlags & STARTF_USESHOWWINDOW, STARTF_USESHOWWINDOW);
    EXPECT_EQ(info.wShowWindow, SW_SHOWMINIMIZED);
    HWND first = createTop(u"first", RECT{0, 0, 100, 100}, WS_OVERLAPPEDWINDOW);
    ShowWindow(first, SW_SHOWDEFAULT);
    EXPECT_TRUE(IsIconic(first));
    EXPECT_EQ(recorder.last("first", WM_SIZE)->wParam, SIZE_MINIMIZED);
    HWND second = createTop(u"second", RECT{0, 0, 100, 100}, WS_OVERLAPPEDWINDOW);
    ShowWindow(second, SW_SHOWDEFAULT);
    EXPECT_FALSE(IsIconic(second));
}

bool same(const RECT& a, const RECT& b) { return EqualRect(&a, &b) != FALSE; }

TEST(Rectangles, ArithmeticFollowsWin32)
{
    RECT a{0, 0, 10, 10};
    RECT b{5, 5, 15, 15};
    RECT out;
    EXPECT_TRUE(IntersectRect(&out, &a, &b));
    EXPECT_TRUE(same(out, RECT{5, 5, 10, 10}));
    RECT far{20, 20, 30, 30};
    EXPECT_FALSE(IntersectRect(&out, &a, &far));
    EXPECT_TRUE(IsRectEmpty(&out));
    EXPECT_TRUE(UnionRect(&out, &a, &far));
    EXPECT_TRUE(same(out, RECT{0, 0, 30, 30}));
    RECT top{0, 0, 10, 4};
    EXPECT_TRUE(SubtractRect(&out, &a, &top));
    EXPECT_TRUE(same(out, RECT{0, 4, 10, 10})) << "a full-width cut shortens it";
    EXPECT_TRUE(SubtractRect(&out, &a, &b));
    EXPECT_TRUE(same(out, a)) << "a corner cut leaves it whole";
    EXPECT_FALSE(SubtractRect(&out, &a, &a));
    EXPECT_TRUE(PtInRect(&a, POINT{0, 0}));
    EXPECT_FALSE(PtInRect(&a, POINT{10, 5})) << "right and bottom are outside";
    InflateRect(&a, 2, 1);
    EXPECT_TRUE(same(a, RECT{-2, -1, 12, 11}));
    OffsetRect(&a, 2, 1);
    EXPECT_TRUE(same(a, RECT{0, 0, 14, 12}));
}

TEST(Strings, WideHelpers)
{
    EXPECT_EQ(lstrlenW(u"abc"), 3);
    EXPECT_EQ(lstrlenW(nullptr), 0);
    char16_t buffer[4];
    lstrcpynW(buffer, u"abcdef", 4);
    EXPECT_EQ(std::u16string(buffer), u"abc");
    EXPECT_EQ(lstrcmpiW(u"SysListView32", u"syslistview32"), 0);
    EXPECT_LT(lstrcmpW(u"A", u"a"), 0);
}

} // namespace
} // namespace coretest
