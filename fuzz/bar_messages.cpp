// The argument builders of the window-operation fuzzer for the toolbar, tooltip and
// rebar messages that carry structures beyond TBBUTTON and TOOLINFOW (window_messages.cpp). As in window_messages.cpp, every pointer a
// message carries points to storage of the size the message is told: TBBUTTON arrays of
// the count in wParam, text buffers of cchText / cch / wParam units, TOOLINFOW texts of
// the 80 units TTM_GETTOOLINFOW may fill.
#include "window_fuzz.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace fuzz {

namespace {

constexpr std::size_t bufferUnits = 1024; // more than any text a run sets (300 units)

HWND anyMadeWindow(WindowRun& run)
{
    if (run.windows.empty() || run.input.byte() % 8 == 0)
        return nullptr;
    return run.windows[run.input.below(run.windows.size())].handle;
}

} // namespace

LRESULT sendToolbarBitmap(WindowRun& run, HWND window, UINT message)
{
    TBADDBITMAP add{};
    HBITMAP made = nullptr;
    switch (run.input.byte() % 4) {
    case 0: add.hInst = HINST_COMMCTRL; add.nID = run.input.below(16); break;
    case 1: add.hInst = GetModuleHandleW(nullptr); add.nID = static_cast<UINT_PTR>(run.input.dword()); break;
    default: {
        const int width = static_cast<int>(run.input.below(200));
        const int height = static_cast<int>(run.input.below(40));
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0xFF808080);
        made = CreateBitmap(width, height, 1, 32, pixels.empty() ? nullptr : pixels.data());
        add.nID = reinterpret_cast<UINT_PTR>(made);
        break;
    }
    }
    const WPARAM count = static_cast<WPARAM>(run.input.anyInt());
    const bool missing = run.input.byte() % 16 == 0;
    const LRESULT answer = SendMessageW(window, message, count, missing ? 0 : reinterpret_cast<LPARAM>(&add));
    if (made != nullptr)
        DeleteObject(made);
    return answer;
}

LRESULT sendToolbarButtonInfo(WindowRun& run, HWND window, UINT message)
{
    std::array<WCHAR, bufferUnits> buffer{};
    const std::u16string text = run.input.text(300);
    TBBUTTONINFOW info = run.input.plain<TBBUTTONINFOW>();
    info.cbSize = run.input.byte() % 8 == 0 ? static_cast<UINT>(run.input.below(sizeof(info))) : sizeof(info);
    if (message == TB_SETBUTTONINFOW) {
        info.pszText = run.input.flag() ? const_cast<LPWSTR>(text.c_str()) : nullptr;
    } else {
        info.pszText = buffer.data();
        info.cchText = static_cast<int>(run.input.below(buffer.size() + 1));
    }
    const WPARAM which = static_cast<WPARAM>(run.input.anyInt());
    return SendMessageW(window, message, which, reinterpret_cast<LPARAM>(&info));
}

LRESULT sendToolbarStrings(WindowRun& run, HWND window, UINT message)
{
    if (run.input.flag()) {
        const LPARAM id = static_cast<LPARAM>(run.input.anyInt());
        return SendMessageW(window, message, reinterpret_cast<WPARAM>(GetModuleHandleW(nullptr)), id);
    }
    // Texts one after another, each terminated, an empty one last.
    std::u16string list;
    for (std::size_t i = run.input.below(5); i > 0; --i) {
        list += run.input.text(60);
        list.push_back(u'\0');
    }
    list.push_back(u'\0');
    return SendMessageW(window, message, 0, reinterpret_cast<LPARAM>(list.c_str()));
}

// TB_GETSTRINGW: the buffer's size in the low word of wParam, the index in the high word.
LRESULT sendToolbarGetString(WindowRun& run, HWND window, UINT message)
{
    std::array<WCHAR, bufferUnits> buffer{};
    const WORD size = static_cast<WORD>(run.input.below(buffer.size() + 1));
    const WORD index = static_cast<WORD>(run.input.below(16));
    return SendMessageW(window, message, MAKEWPARAM(size, index), reinterpret_cast<LPARAM>(buffer.data()));
}

// TB_GETBUTTONTEXTW writes a whole text, as Win32's does: a buffer longer than any text.
LRESULT sendToolbarGetText(WindowRun& run, HWND window, UINT message)
{
    std::array<WCHAR, bufferUnits> buffer{};
    const WPARAM command = static_cast<WPARAM>(run.input.anyInt());
    const bool given = run.input.flag();
    return SendMessageW(window, message, command, given ? reinterpret_cast<LPARAM>(buffer.data()) : 0);
}

// A TOOLINFOW (or TOOLINFOA) whose window is one the run made and whose text is a
// run text, the callback mark, a resource id or an 80-unit buffer to be filled.
template <class Info, class Unit>
LRESULT sendToolInfoOf(WindowRun& run, HWND window, UINT message, Unit* callbackMark)
{
    // One terminated text in storage of 301 units, so that wherever lpszText points the
    // 80 units a reply may fill are there.
    std::array<Unit, 301> text{};
    std::size_t length = 0;
    for (char16_t unit : run.input.text(300))
        text[length++] = static_cast<Unit>(unit > 0xFF && sizeof(Unit) == 1 ? u'?' : unit);
    Info info = run.input.plain<Info>();
    info.cbSize = run.input.byte() % 8 == 0 ? static_cast<UINT>(run.input.below(sizeof(info) + 1)) : sizeof(info);
    info.hwnd = anyMadeWindow(run);
    if (info.uFlags & TTF_IDISHWND)
        info.uId = reinterpret_cast<UINT_PTR>(anyMadeWindow(run));
    info.lpReserved = nullptr;
    switch (run.input.byte() % 4) {
    case 0: info.lpszText = callbackMark; break;
    case 1:
        info.hinst = GetModuleHandleW(nullptr);
        info.lpszText = reinterpret_cast<Unit*>(static_cast<UINT_PTR>(run.input.below(0x10000)));
        break;
    case 2: info.lpszText = nullptr; break;
    default: info.lpszText = text.data(); break;
    }
    WPARAM wParam = static_cast<WPARAM>(run.input.anyInt());
    if (message == TTM_GETTEXTW) {
        info.lpszText = text.data();
        wParam = run.input.below(text.size() + 1);
    }
    return SendMessageW(window, message, wParam, reinterpret_cast<LPARAM>(&info));
}

LRESULT sendNarrowToolInfo(WindowRun& run, HWND window, UINT message)
{
    return sendToolInfoOf<TOOLINFOA, char>(run, window, message, LPSTR_TEXTCALLBACKA);
}

LRESULT sendToolHitTest(WindowRun& run, HWND window, UINT message)
{
    std::array<WCHAR, 80> buffer{};
    TTHITTESTINFOW test = run.input.plain<TTHITTESTINFOW>();
    test.hwnd = anyMadeWindow(run);
    test.ti.cbSize = sizeof(test.ti);
    test.ti.lpszText = buffer.data();
    test.ti.lpReserved = nullptr;
    return SendMessageW(window, message, 0, reinterpret_cast<LPARAM>(&test));
}

LRESULT sendBandInfo(WindowRun& run, HWND window, UINT message)
{
    std::array<WCHAR, bufferUnits> buffer{};
    const std::u16string text = run.input.text(300);
    REBARBANDINFOW band = run.input.plain<REBARBANDINFOW>();
    band.cbSize = run.input.byte() % 8 == 0 ? static_cast<UINT>(run.input.below(sizeof(band) + 1)) : sizeof(band);
    band.hwndChild = anyMadeWindow(run);
    band.hbmBack = nullptr;
    if (message == RB_GETBANDINFOW) {
        band.lpText = buffer.data();
        band.cch = static_cast<UINT>(run.input.below(buffer.size() + 1));
    } else {
        band.lpText = run.input.flag() ? const_cast<LPWSTR>(text.c_str()) : nullptr;
    }
    const WPARAM index = static_cast<WPARAM>(run.input.anyInt());
    return SendMessageW(window, message, index, reinterpret_cast<LPARAM>(&band));
}

LRESULT sendBarInfo(WindowRun& run, HWND window, UINT message)
{
    REBARINFO info{};
    info.cbSize = run.input.byte() % 8 == 0 ? static_cast<UINT>(run.input.below(sizeof(info) + 1)) : sizeof(info);
    info.fMask = run.input.dword();
    info.himl = run.imageLists.empty() ? nullptr : run.imageLists[run.input.below(run.imageLists.size())];
    return SendMessageW(window, message, 0, reinterpret_cast<LPARAM>(&info));
}

} // namespace fuzz
