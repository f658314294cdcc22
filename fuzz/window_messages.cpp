// The argument builders of the window-operation fuzzer. Every pointer a message
// carries points to storage of the size the message is told (a text buffer of
// cchTextMax units, an array of the count in wParam); values are anything, with the
// edges (0, -1, INT_MAX, INT_MIN) often.
#include "window_fuzz.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <cstdint>
#include <string>

namespace fuzz {

namespace {

// Turns fuzz input into window messages: a builder draws values from the run's input, places what
// the message points to in local storage, sends it and returns the window's answer. SendMessageW
// returns only after the message is handled, so locals last long enough. Structures are filled
// with arbitrary bytes first, and their pointers, sizes and handles are overwritten afterwards.
// Tree items and image lists are remembered in the WindowRun, so later messages can use them
// again, stale or not. Input is read in a fixed order, with at most one read among the arguments
// of a call, so that an input replays identically under different compilers.
constexpr std::size_t textCapacity = 261;

// A text buffer: a zero-terminated text from the input, and how many units a
// message may be told it holds (never more than it has).
struct TextBuffer {
    std::array<WCHAR, textCapacity> units{};
    int told = 0;

    // The text takes at most 260 of the 261 units, so a terminating zero from the array's initial
    // value always remains.
    explicit TextBuffer(FuzzInput& input)
    {
        const std::u16string text = input.text(textCapacity - 1);
        std::copy(text.begin(), text.end(), units.begin());
        // Ranges from 0 to 261 independently of the text's length, so a message may be told of
        // less room than the text occupies, or of none.
        told = static_cast<int>(input.below(textCapacity + 1));
    }
    // The buffer; for a message that only reads the text, now and then the callback
    // marker or null (a message that writes the text is always given the buffer).
    LPWSTR pointer(FuzzInput& input, UINT message)
    {
        // The byte is read before the message is examined, so reading and writing messages consume
        // the same amount of input. For a message that only reads, 0 gives null, 1 the callback
        // marker and 2 to 15 the buffer.
        const std::uint8_t choice = input.byte() % 16;
        if (writesText(message) || choice > 1)
            return units.data();
        return choice == 0 ? nullptr : LPSTR_TEXTCALLBACKW;
    }

    // A message that writes through pszText and is sent with pointer() must be listed here,
    // otherwise it can be handed null or the callback marker as its destination. Tooltip messages
    // are not looked up here; sendToolInfo has its own test.
    static bool writesText(UINT message)
    {
        switch (message) {
        case LVM_GETCOLUMNW:
        case LVM_GETITEMW:
        case LVM_GETITEMTEXTW:
        case HDM_GETITEMW:
        case TCM_GETITEMW:
        case TVM_GETITEMW: return true;
        default: return false;
        }
    }
};

// Negative values keep their sign at full width: -1 becomes a WPARAM with all bits set, which is
// how many controls spell "no item" or "all items".
WPARAM anyWParam(FuzzInput& input)
{
    return static_cast<WPARAM>(static_cast<std::intptr_t>(input.anyInt()));
}

LPARAM anyLParam(FuzzInput& input)
{
    return static_cast<LPARAM>(input.anyInt());
}

// Picks one of the handles made so far, or the fallback about one time in eight. With nothing made
// it returns at once and reads no input, so below() is not asked for an index into an empty list.
template <class T>
T pick(FuzzInput& input, const std::vector<T>& made, T fallback)
{
    if (made.empty() || input.byte() % 8 == 0)
        return fallback;
    return made[input.below(made.size())];
}

HTREEITEM anyTreeItem(WindowRun& run)
{
    // Null and the TVI_ constants are not real items, but a tree view accepts them in certain
    // fields. Using them in the wrong field is part of the test.
    static const HTREEITEM specials[] = {nullptr, TVI_ROOT, TVI_FIRST, TVI_LAST, TVI_SORT};
    // Of the 256 byte values, 0 to 39 give a special value (8 for each of the five; 7 gives 7 % 5
    // = 2, TVI_FIRST), 40 to 47 a forged handle, and the remaining 208 an item the trees returned
    // earlier.
    const std::uint8_t choice = run.input.byte();
    if (choice < 40)
        return specials[choice % std::size(specials)];
    if (choice < 48)
        return reinterpret_cast<HTREEITEM>(static_cast<std::uintptr_t>(run.input.dword()));
    return pick(run.input, run.treeItems, TVI_ROOT);
}

// Handles are never removed when their item is deleted, and duplicates are kept. The limit of 4096
// bounds the list; answers beyond it are dropped.
void keepTreeItem(WindowRun& run, LRESULT answer)
{
    if (answer != 0 && run.treeItems.size() < 4096)
        run.treeItems.push_back(reinterpret_cast<HTREEITEM>(answer));
}

} // namespace

LRESULT sendValues(WindowRun& run, HWND window, UINT message)
{
    // Read in a statement of its own because the lParam is also read from the input, and the order
    // of two reads within one call is unspecified.
    const WPARAM wParam = anyWParam(run.input);
    return SendMessageW(window, message, wParam, anyLParam(run.input));
}

LRESULT sendWParam(WindowRun& run, HWND window, UINT message)
{
    return SendMessageW(window, message, anyWParam(run.input), 0);
}

LRESULT sendRect(WindowRun& run, HWND window, UINT message)
{
    RECT rect = run.input.plain<RECT>();
    return SendMessageW(window, message, anyWParam(run.input), reinterpret_cast<LPARAM>(&rect));
}

LRESULT sendText(WindowRun& run, HWND window, UINT message)
{
    const std::u16string text = run.input.text(300);
    const WPARAM wParam = anyWParam(run.input);
    return SendMessageW(window, message, wParam, reinterpret_cast<LPARAM>(text.c_str()));
}

LRESULT sendTextBuffer(WindowRun& run, HWND window, UINT message)
{
    // Big enough for any text the run can have set (texts are at most 300 units).
    std::array<WCHAR, 1024> buffer{};
    // From 0 to 1024 units, so the size told to the window never exceeds the buffer, and the
    // zero-sized case occurs too.
    const WPARAM size = run.input.below(buffer.size() + 1);
    return SendMessageW(window, message, size, reinterpret_cast<LPARAM>(buffer.data()));
}

LRESULT sendImageList(WindowRun& run, HWND window, UINT message)
{
    HIMAGELIST list = nullptr;
    // An empty list forces creation, so the other branch always has a handle to choose.
    if (run.input.flag() || run.imageLists.empty()) {
        const int size = static_cast<int>(run.input.below(40));
        // Width and height are equal, 0 to 39, and the growth step is 0 to 7. If creation fails,
        // null is sent and nothing is recorded.
        list = ImageList_Create(size, size, ILC_COLOR32 | ILC_MASK, 0, static_cast<int>(run.input.below(8)));
        if (list)
            run.imageLists.push_back(list);
    } else {
        list = run.imageLists[run.input.below(run.imageLists.size())];
        // One time in four the list is destroyed just before it is sent, so the window receives a
        // stale handle. The handle stays in run.imageLists and can be chosen again.
        if (run.input.byte() % 4 == 0)
            ImageList_Destroy(list);
    }
    const WPARAM which = run.input.below(4);
    return SendMessageW(window, message, which, reinterpret_cast<LPARAM>(list));
}

LRESULT sendWindowHandle(WindowRun& run, HWND window, UINT message)
{
    // The window may be the target itself or one already destroyed, since run.windows keeps both.
    HWND other = run.windows.empty() ? nullptr : run.windows[run.input.below(run.windows.size())].handle;
    return SendMessageW(window, message, reinterpret_cast<WPARAM>(other), anyLParam(run.input));
}

LRESULT sendDeviceContext(WindowRun& run, HWND window, UINT message)
{
    // GetDC fails for a stale window; the message then carries a null device context and there is
    // nothing to release.
    HDC dc = GetDC(window);
    const LRESULT answer = SendMessageW(window, message, reinterpret_cast<WPARAM>(dc), anyLParam(run.input));
    if (dc)
        ReleaseDC(window, dc);
    return answer;
}

LRESULT sendFont(WindowRun& run, HWND window, UINT message)
{
    // A stock font is owned by the system and needs no deletion, so this builder has nothing to
    // clean up. The alternative is a forged handle.
    HGDIOBJ font = run.input.flag() ? GetStockObject(DEFAULT_GUI_FONT)
                                    : reinterpret_cast<HGDIOBJ>(static_cast<std::uintptr_t>(run.input.dword()));
    return SendMessageW(window, message, reinterpret_cast<WPARAM>(font), run.input.flag());
}

LRESULT sendListColumn(WindowRun& run, HWND window, UINT message)
{
    TextBuffer text(run.input);
    LVCOLUMNW column = run.input.plain<LVCOLUMNW>();
    // Must follow the plain fill, which leaves arbitrary bytes in the pointer and the size. The
    // mask stays arbitrary and decides which fields the control looks at.
    column.pszText = text.pointer(run.input, message);
    column.cchTextMax = text.told;
    return SendMessageW(window, message, anyWParam(run.input), reinterpret_cast<LPARAM>(&column));
}

LRESULT sendListItem(WindowRun& run, HWND window, UINT message)
{
    TextBuffer text(run.input);
    std::array<UINT, 20> columns{};
    std::array<int, 20> formats{};
    LVITEMW item = run.input.plain<LVITEMW>();
    item.pszText = text.pointer(run.input, message);
    item.cchTextMax = text.told;
    // From 0 to 20, the length of both arrays, so a control that goes through cColumns entries
    // stays inside them.
    item.cColumns = static_cast<UINT>(run.input.below(columns.size() + 1));
    item.puColumns = columns.data();
    item.piColFmt = formats.data();
    return SendMessageW(window, message, anyWParam(run.input), reinterpret_cast<LPARAM>(&item));
}

LRESULT sendHeaderItem(WindowRun& run, HWND window, UINT message)
{
    TextBuffer text(run.input);
    HDITEMW item = run.input.plain<HDITEMW>();
    item.pszText = text.pointer(run.input, message);
    item.cchTextMax = text.told;
    // The type says what pvFilter points to, so the two are fixed together: arbitrary bytes here
    // would be a wild pointer.
    item.pvFilter = nullptr;
    item.type = 0;
    return SendMessageW(window, message, anyWParam(run.input), reinterpret_cast<LPARAM>(&item));
}

LRESULT sendHeaderLayout(WindowRun& run, HWND window, UINT message)
{
    // HDLAYOUT holds only two pointers. The rectangle is the arbitrary input, and the zeroed
    // WINDOWPOS is where the header writes its answer.
    RECT rect = run.input.plain<RECT>();
    WINDOWPOS position{};
    HDLAYOUT layout{&rect, &position};
    return SendMessageW(window, message, 0, reinterpret_cast<LPARAM>(&layout));
}

LRESULT sendTreeInsert(WindowRun& run, HWND window, UINT message)
{
    TextBuffer text(run.input);
    TVINSERTSTRUCTW insert{};
    insert.hParent = anyTreeItem(run);
    insert.hInsertAfter = anyTreeItem(run);
    insert.itemex = run.input.plain<TVITEMEXW>();
    // The fill of itemex overwrites hItem as well, so the handle is chosen after it.
    insert.itemex.hItem = anyTreeItem(run);
    insert.itemex.pszText = text.pointer(run.input, message);
    insert.itemex.cchTextMax = text.told;
    insert.itemex.hwnd = nullptr;
    const LRESULT answer = SendMessageW(window, message, 0, reinterpret_cast<LPARAM>(&insert));
    // A successful insert answers with the new item's handle; recording it gives later tree
    // messages real items to work on. A failed insert answers 0 and is not recorded.
    keepTreeItem(run, answer);
    return answer;
}

LRESULT sendTreeItem(WindowRun& run, HWND window, UINT message)
{
    TextBuffer text(run.input);
    // TVITEMEXW begins with the fields of TVITEMW, so one structure is large enough for messages
    // that take either.
    TVITEMEXW item = run.input.plain<TVITEMEXW>();
    item.hItem = anyTreeItem(run);
    item.pszText = text.pointer(run.input, message);
    item.cchTextMax = text.told;
    item.hwnd = nullptr;
    return SendMessageW(window, message, 0, reinterpret_cast<LPARAM>(&item));
}

LRESULT sendTreeItemHandle(WindowRun& run, HWND window, UINT message)
{
    const WPARAM wParam = anyWParam(run.input);
    const LRESULT answer = SendMessageW(window, message, wParam, reinterpret_cast<LPARAM>(anyTreeItem(run)));
    // The answer is kept only for TVM_GETNEXTITEM, where it is an item handle. A success flag such
    // as 1 would otherwise enter the list as if it were an item.
    if (message == TVM_GETNEXTITEM)
        keepTreeItem(run, answer);
    return answer;
}

LRESULT sendTreeItemRect(WindowRun& run, HWND window, UINT message)
{
    // TVM_GETITEMRECT takes the item in the rectangle's first bytes.
    RECT rect{};
    const HTREEITEM item = anyTreeItem(run);
    static_assert(sizeof rect >= sizeof item);
    // Copied as bytes because RECT may have weaker alignment than a handle. In a 64-bit build the
    // handle fills the first 8 of the rectangle's 16 bytes.
    std::memcpy(&rect, &item, sizeof item);
    return SendMessageW(window, message, run.input.flag(), reinterpret_cast<LPARAM>(&rect));
}

LRESULT sendTabItem(WindowRun& run, HWND window, UINT message)
{
    TextBuffer text(run.input);
    TCITEMW item = run.input.plain<TCITEMW>();
    item.pszText = text.pointer(run.input, message);
    item.cchTextMax = text.told;
    return SendMessageW(window, message, anyWParam(run.input), reinterpret_cast<LPARAM>(&item));
}

LRESULT sendStatusParts(WindowRun& run, HWND window, UINT message)
{
    std::array<int, 300> edges{};
    const std::size_t count = run.input.below(edges.size() + 1);
    // Stops when the input runs out, leaving the remaining edges 0. The count is still sent in
    // full, which the 300-element array covers.
    for (std::size_t i = 0; i < count && !run.input.empty(); ++i)
        edges[i] = run.input.anyInt();
    return SendMessageW(window, message, count, reinterpret_cast<LPARAM>(edges.data()));
}

LRESULT sendStatusGetParts(WindowRun& run, HWND window, UINT message)
{
    std::array<int, 300> edges{};
    const std::size_t count = run.input.below(edges.size() + 1);
    // With a null lParam, SB_GETPARTS only reports the number of parts, so both forms of the call
    // are tried.
    return SendMessageW(window, message, count, run.input.flag() ? reinterpret_cast<LPARAM>(edges.data()) : 0);
}

LRESULT sendStatusText(WindowRun& run, HWND window, UINT message)
{
    const std::u16string text = run.input.text(300);
    // The low byte selects the part and the high byte carries the drawing type, so one arbitrary
    // word covers both. The text is null one time in eight.
    const WPARAM partAndType = run.input.word();
    return SendMessageW(window, message, partAndType, run.input.byte() % 8 ? reinterpret_cast<LPARAM>(text.c_str()) : 0);
}

LRESULT sendStatusGetText(WindowRun& run, HWND window, UINT message)
{
    // SB_GETTEXTW is told no size: the buffer holds the longest text the run can set.
    std::array<WCHAR, 1024> buffer{};
    // Three times in four a part from 0 to 7, which may not exist, otherwise the identifier of the
    // simple-mode text.
    const WPARAM part = run.input.byte() % 4 ? run.input.below(8) : SB_SIMPLEID;
    return SendMessageW(window, message, part, reinterpret_cast<LPARAM>(buffer.data()));
}

LRESULT sendStatusTipText(WindowRun& run, HWND window, UINT message)
{
    std::array<WCHAR, 512> buffer{};
    const WORD part = static_cast<WORD>(run.input.below(8));
    const WORD size = static_cast<WORD>(run.input.below(buffer.size() + 1));
    // The low word is the part and the high word the buffer's size in units: part 3 with size 512
    // gives 0x02000003. The size is at most 512, the length of the buffer.
    return SendMessageW(window, message, static_cast<WPARAM>(part | static_cast<WPARAM>(size) << 16), reinterpret_cast<LPARAM>(buffer.data()));
}

LRESULT sendToolbarButtons(WindowRun& run, HWND window, UINT message)
{
    // TB_ADDBUTTONSW takes a count and an array; TB_INSERTBUTTONW an index and one button.
    // iString is a string index, -1, or a text that lives across the call.
    const std::u16string text = run.input.text(40);
    std::array<TBBUTTON, 8> buttons{};
    // From 1 to 8, so at least one button is filled even for a message that takes a single one.
    const std::size_t count = 1 + run.input.below(buttons.size());
    for (std::size_t i = 0; i < count; ++i) {
        buttons[i] = run.input.plain<TBBUTTON>();
        const std::uint8_t kind = run.input.byte() % 4;
        // Replaces the arbitrary bytes of the fill, which the toolbar could take for a text
        // pointer. Kind 0 is the text shared by the buttons, 1 is -1, and 2 and 3 give an index
        // from 0 to 7.
        buttons[i].iString = kind == 0 ? reinterpret_cast<INT_PTR>(text.c_str())
                                       : (kind == 1 ? -1 : static_cast<INT_PTR>(run.input.below(8)));
    }
    // Only TB_ADDBUTTONSW treats wParam as the array's length, so only there must it match count;
    // otherwise it is an index and may be anything.
    const WPARAM wParam = message == TB_ADDBUTTONSW ? count : static_cast<WPARAM>(static_cast<std::intptr_t>(run.input.anyInt()));
    return SendMessageW(window, message, wParam, reinterpret_cast<LPARAM>(buttons.data()));
}

LRESULT sendToolInfo(WindowRun& run, HWND window, UINT message)
{
    // TTM_GETTEXTW and TTM_GETTOOLINFOW write the text with no size given: the buffer is
    // longer than any text the run sets.
    TextBuffer text(run.input);
    TOOLINFOW info = run.input.plain<TOOLINFOW>();
    info.cbSize = run.input.byte() % 8 ? sizeof info : static_cast<UINT>(run.input.below(sizeof info + 8));
    // Now and then no window: with uId 0 that is the key a tooltip uses for "no tool".
    info.hwnd = run.input.byte() % 16 == 0 ? nullptr : run.windows[run.input.below(run.windows.size())].handle;
    if (info.uFlags & TTF_IDISHWND)
        info.uId = reinterpret_cast<UINT_PTR>(run.windows[run.input.below(run.windows.size())].handle);
    info.hinst = nullptr;
    const bool writes = message == TTM_GETTEXTW || message == TTM_GETTOOLINFOW || message == TTM_ENUMTOOLSW ||
                        message == TTM_GETCURRENTTOOLW;
    info.lpszText = writes || run.input.byte() % 8 ? text.units.data() : LPSTR_TEXTCALLBACKW;
    info.lpReserved = nullptr;
    return SendMessageW(window, message, message == TTM_ENUMTOOLSW ? run.input.below(8) : 0,
                        reinterpret_cast<LPARAM>(&info));
}


LRESULT sendColumnWidth(WindowRun& run, HWND window, UINT message)
{
    const WPARAM column = static_cast<WPARAM>(static_cast<std::intptr_t>(run.input.anyInt()));
    // The width keeps its sign, so the list view's special widths -1 and -2 (the LVSCW_AUTOSIZE
    // values) can reach the control.
    return SendMessageW(window, message, column, run.input.anyInt());
}

LRESULT sendListScroll(WindowRun& run, HWND window, UINT message)
{
    const int dx = run.input.anyInt();
    const int dy = run.input.anyInt();
    // Both distances are signed: a dx of -5 is still -5 when the control converts wParam back to
    // an int.
    return SendMessageW(window, message, static_cast<WPARAM>(static_cast<std::intptr_t>(dx)), dy);
}

namespace {

// A message whose parameter is a pointer needs a builder that supplies storage, as WM_SETTEXT and
// WM_GETTEXT have here; sendValues would pass an arbitrary address. WM_TIMER uses sendWParam
// because its lParam is the address of a callback, which must be null when there is none.
constexpr FuzzedMessage common[] = {
    {WM_SETTEXT, sendText},
    {WM_GETTEXT, sendTextBuffer},
    {WM_GETTEXTLENGTH, sendValues},
    {WM_SETFONT, sendFont},
    {WM_GETFONT, sendValues},
    {WM_SIZE, sendValues},
    {WM_KEYDOWN, sendValues},
    {WM_KEYUP, sendValues},
    {WM_CHAR, sendValues},
    {WM_SYSKEYDOWN, sendValues},
    {WM_MOUSEMOVE, sendValues},
    {WM_LBUTTONDOWN, sendValues},
    {WM_LBUTTONUP, sendValues},
    {WM_LBUTTONDBLCLK, sendValues},
    {WM_RBUTTONDOWN, sendValues},
    {WM_RBUTTONUP, sendValues},
    {WM_MOUSEWHEEL, sendValues},
    {WM_MOUSELEAVE, sendValues},
    {WM_VSCROLL, sendValues},
    {WM_HSCROLL, sendValues},
    {WM_TIMER, sendWParam},
    {WM_SETFOCUS, sendWindowHandle},
    {WM_KILLFOCUS, sendWindowHandle},
    {WM_CAPTURECHANGED, sendWindowHandle},
    {WM_ENABLE, sendValues},
    {WM_SETREDRAW, sendValues},
    {WM_ERASEBKGND, sendDeviceContext},
    {WM_SETCURSOR, sendWindowHandle},
    {WM_NCHITTEST, sendValues},
    {WM_GETDLGCODE, sendValues},
    {WM_SYSCOLORCHANGE, sendValues},
};

} // namespace

std::span<const FuzzedMessage> commonMessages()
{
    // The span refers to a constant array with static storage, so it stays valid for the whole run
    // of the program.
    return common;
}

} // namespace fuzz
