// Prints what the core costs: SendMessageW and a post-and-dispatch round trip with
// 10 and with 10,000 windows (the cost must not grow with the count), and painting
// a 1000x700 window with 20 children — all of it, and one small child alone.
// Run: build/bench/platform/platform_bench
#include "host/headless/headless_host.h"
#include "windows.h"

#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Grows with each WM_USER handled and decides the exit status in main, so a run in which no
// message arrived ends with 1. The sends alone add 4,000,000 over the two window counts.
long long sink = 0;

LRESULT CALLBACK countingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Answered without DefWindowProcW, so the dispatch figures hold the delivery of a message and
    // hardly any work by its receiver.
    if (message == WM_USER) {
        sink += static_cast<long long>(wParam);
        return 1;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// Paints like a control: a fill and a line of text.
LRESULT CALLBACK paintingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_PAINT)
        return DefWindowProcW(window, message, wParam, lParam);
    // BeginPaint and EndPaint mark the dirty area as painted; without the pair WM_PAINT would keep
    // coming and runUntilIdle would not become idle.
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    RECT client;
    GetClientRect(window, &client);
    HBRUSH brush = CreateSolidBrush(RGB(230, 240, 250));
    FillRect(dc, &client, brush);
    DeleteObject(brush);
    HGDIOBJ font = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc, TRANSPARENT);
    DrawTextW(dc, u"Some text of a cell", -1, &client, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
    // The earlier font goes back before the device context is released; the stock font is not ours
    // to delete.
    SelectObject(dc, font);
    EndPaint(window, &paint);
    return 0;
}

void registerClass(const char16_t* name, WNDPROC procedure)
{
    WNDCLASSEXW info{};
    info.cbSize = sizeof info;
    info.lpfnWndProc = procedure;
    // A system colour passes for a brush as its index plus 1, so that colour 0 differs from having
    // no brush.
    info.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    info.lpszClassName = name;
    RegisterClassExW(&info);
}

// Reads the clock itself, so call it straight after the measured loop. 2 s over 2,000,000 sends
// gives 1000 ns; count must not be 0.
double nanosecondsPer(Clock::time_point start, long long count)
{
    return std::chrono::duration<double, std::nano>(Clock::now() - start).count() / static_cast<double>(count);
}

// Needs a windowCount of at least 1, because the highest index to pick is size() - 1.
void dispatchFigures(int windowCount)
{
    platform::headless::HeadlessHost host;
    HWND top = CreateWindowExW(0, u"BenchCounting", u"top", WS_OVERLAPPEDWINDOW, 0, 0, 800, 600, nullptr, nullptr,
                               nullptr, nullptr);
    std::vector<HWND> windows;
    windows.reserve(static_cast<std::size_t>(windowCount));
    for (int i = 0; i < windowCount; ++i)
        windows.push_back(CreateWindowExW(0, u"BenchCounting", u"", WS_CHILD, i % 700, i % 500, 10, 10, top,
                                          nullptr, nullptr, nullptr));
    std::mt19937 random(42);
    std::uniform_int_distribution<std::size_t> pick(0, windows.size() - 1);
    // Drawn before the clock starts and from a fixed seed, so the choice costs the figures
    // nothing. The size is a power of two, so masking with 4095 wraps the index: i = 4097 uses
    // target 1.
    std::vector<HWND> targets(4096);
    for (HWND& target : targets)
        target = windows[pick(random)];

    constexpr long long sends = 2000000;
    auto start = Clock::now();
    for (long long i = 0; i < sends; ++i)
        SendMessageW(targets[static_cast<std::size_t>(i) & 4095], WM_USER, 1, 0);
    double send = nanosecondsPer(start, sends);

    constexpr long long posts = 500000;
    start = Clock::now();
    MSG message;
    // Each message is taken out before the next is posted, so the queue does not build up over the
    // loop.
    for (long long i = 0; i < posts; ++i) {
        PostMessageW(targets[static_cast<std::size_t>(i) & 4095], WM_USER, 1, 0);
        PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE);
        DispatchMessageW(&message);
    }
    double post = nanosecondsPer(start, posts);
    std::printf("dispatch, %5d windows: SendMessageW %7.1f ns, PostMessageW+PeekMessageW+DispatchMessageW %7.1f ns\n",
                windowCount, send, post);
}

void repaintFigures()
{
    platform::headless::HeadlessHost host;
    HWND top = CreateWindowExW(0, u"BenchPainting", u"top", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_VISIBLE, 0, 0,
                               1000, 700, nullptr, nullptr, nullptr, nullptr);
    std::vector<HWND> children;
    // Five columns 200 apart and four rows 175 apart. Child 7, repainted alone below, sits at
    // (400, 175) with neither edge nor scroll bar, since 7 % 3 and 7 % 4 are not 0.
    for (int i = 0; i < 20; ++i)
        children.push_back(CreateWindowExW(i % 3 == 0 ? WS_EX_CLIENTEDGE : 0, u"BenchPainting", u"",
                                           WS_CHILD | WS_VISIBLE | (i % 4 == 0 ? WS_VSCROLL : 0), (i % 5) * 200,
                                           (i / 5) * 175, 195, 170, top, nullptr, nullptr, nullptr));
    host.runUntilIdle();

    constexpr int rounds = 200;
    auto start = Clock::now();
    for (int i = 0; i < rounds; ++i) {
        // This marks the areas as dirty; runUntilIdle does the painting, so it belongs inside the
        // clock.
        RedrawWindow(top, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
        host.runUntilIdle();
    }
    double full = nanosecondsPer(start, rounds) / 1000.0;

    constexpr int smallRounds = 20000;
    start = Clock::now();
    for (int i = 0; i < smallRounds; ++i) {
        InvalidateRect(children[7], nullptr, TRUE);
        host.runUntilIdle();
    }
    double one = nanosecondsPer(start, smallRounds) / 1000.0;
    std::printf("repaint, 1000x700 window with 20 children: all of it %8.1f us, one child %6.1f us\n", full, one);
}

} // namespace

int main()
{
    registerClass(u"BenchCounting", countingProcedure);
    registerClass(u"BenchPainting", paintingProcedure);
    dispatchFigures(10);
    dispatchFigures(10000);
    repaintFigures();
    return sink > 0 ? 0 : 1;
}
