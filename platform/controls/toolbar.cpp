// ToolbarWindow32: a row of buttons with images from bitmaps (TB_ADDBITMAP: 16 by 15 by
// default, light grey 192,192,192 transparent) or an image list, texts from its string
// pool or their own, and separators. With TBSTYLE_TOOLTIPS it makes its tooltip at
// creation and announces it (NM_TOOLTIPSCREATED); the tooltip's notifications go on to the
// toolbar's notification window unchanged, so TTN_GETDISPINFOW reaches the parent with the
// command id.
// Serves TB_BUTTONSTRUCTSIZE, TB_ADDBITMAP, TB_ADDBUTTONSW, TB_INSERTBUTTONW, TB_DELETEBUTTON,
// TB_GETBUTTON, TB_BUTTONCOUNT, TB_COMMANDTOINDEX, TB_SETCMDID, TB_ENABLEBUTTON, TB_CHECKBUTTON,
// TB_PRESSBUTTON, TB_HIDEBUTTON, TB_INDETERMINATE, TB_MARKBUTTON, TB_ISBUTTON*, TB_GETSTATE/
// TB_SETSTATE, TB_GETBITMAP, TB_SETBITMAPSIZE, TB_SETBUTTONSIZE/TB_GETBUTTONSIZE, TB_AUTOSIZE,
// TB_GETITEMRECT, TB_GETRECT, TB_GETMAXSIZE, TB_HITTEST, TB_GETHOTITEM/TB_SETHOTITEM,
// TB_SETBUTTONINFOW/TB_GETBUTTONINFOW, TB_GETBUTTONTEXTW, TB_ADDSTRINGW, TB_GETSTRINGW,
// TB_MAPACCELERATORW, TB_SETDRAWTEXTFLAGS, TB_SETEXTENDEDSTYLE/TB_GETEXTENDEDSTYLE,
// TB_GETTOOLTIPS/TB_SETTOOLTIPS, TB_SETPARENT, the image-list messages, TB_SETINDENT,
// TB_GETPADDING/TB_SETPADDING, TB_SETSTYLE/TB_GETSTYLE, TB_GETROWS, WM_SETFONT/WM_GETFONT.
// What must hold: every handler that sends (painting, input, hot item) stops when the
// toolbar was destroyed by the answer; the layout runs after every change that moves buttons.
// Call flow: toolbarProcedure -> dispatch -> on* handlers -> layout -> syncTools;
// WM_PAINT -> paint (toolbar_paint.cpp); mouse -> relayToTooltip + toolbar_input.cpp.
#include "controls/toolbar.h"

#include "base/text_conversion.h"
#include "controls/control_kit.h"
#include "controls/control_registration.h"
#include "controls/control_state.h"
#include "controls/notify.h"
#include "windowsx.h"

#include <algorithm>
#include <cstring>

namespace platform::controls::toolbar {

// Pixels of exactly this colour become the mask when `onAddBitmap` adds a bitmap. Lists given
// through TB_SETIMAGELIST keep their own masks and are not touched by it.
constexpr COLORREF bitmapMaskColour = RGB(192, 192, 192);

// Read from the window on each call rather than cached, so a style changed through TB_SETSTYLE or
// directly with SetWindowLongW takes effect at the next question.
DWORD styleOf(const Toolbar& bar) { return static_cast<DWORD>(GetWindowLongW(bar.window, GWL_STYLE)); }

// The guard before an index is cast to `std::size_t`: a negative index such as the -1 of
// `indexOfCommand` would otherwise turn into a huge position.
bool validIndex(const Toolbar& bar, int index) { return index >= 0 && index < static_cast<int>(bar.buttons.size()); }

// Linear search in button order. When two buttons share a command id the first one answers, and
// the later one can be reached only by index.
int indexOfCommand(const Toolbar& bar, int command)
{
    for (std::size_t i = 0; i < bar.buttons.size(); ++i)
        if (bar.buttons[i].command == command)
            return static_cast<int>(i);
    // Callers either test for this or pass it on to a function that checks `validIndex`, as
    // TB_GETRECT does through `onGetItemRect`.
    return -1;
}

// The button's own text wins over the pool. Null means no text at all, so callers have to test the
// result; the pointer leads into `bar` and lasts only until the button or the pool changes.
const std::u16string* textOf(const Toolbar& bar, const Button& button)
{
    if (!button.text.empty())
        return &button.text;
    // The pool may be shorter than the index asks for, since buttons can be added before their
    // strings. Such a button counts as having no text until the pool has grown far enough.
    if (button.stringIndex >= 0 && static_cast<std::size_t>(button.stringIndex) < bar.strings.size())
        return &bar.strings[static_cast<std::size_t>(button.stringIndex)];
    return nullptr;
}

// A list set by the application hides the one built from bitmaps, which stays in `ownedImages` and
// is used again once TB_SETIMAGELIST passes null.
HIMAGELIST imageListOf(const Toolbar& bar) { return bar.images != nullptr ? bar.images : bar.ownedImages; }

// The target set with TB_SETPARENT, or the real parent while none is set. It is looked up at each
// use, so a change applies from the next notification on.
HWND notifyWindow(const Toolbar& bar)
{
    return bar.notifyTarget != nullptr ? bar.notifyTarget : GetParent(bar.window);
}

// Sends synchronously and returns the target's answer. `header` has to be the first member of the
// larger notification structure, because the receiver gets only its address and casts it back. The
// target may destroy the toolbar while it answers, so callers must look at `bar.destroyed` before
// going on.
LRESULT notify(Toolbar& bar, NMHDR& header, UINT code)
{
    header.hwndFrom = bar.window;
    header.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(bar.window));
    header.code = code;
    HWND target = notifyWindow(bar);
    if (target == nullptr)
        return 0;
    return SendMessageW(target, WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
}

void invalidate(Toolbar& bar)
{
    if (!bar.destroyed)
        InvalidateRect(bar.window, nullptr, TRUE);
}

// Repaints one button's last laid-out rectangle. That is enough for a change of look only; a
// change that moves neighbours needs `relayout`.
void invalidateButton(Toolbar& bar, int index)
{
    if (!bar.destroyed && validIndex(bar, index))
        InvalidateRect(bar.window, &bar.buttons[static_cast<std::size_t>(index)].rect, TRUE);
}

namespace {

// After any change that can move buttons.
void relayout(Toolbar& bar)
{
    // The layout comes first because the tools and the repaint that follow have to match the new
    // positions.
    layout(bar);
    // A hot index may now be past the end, or name a separator or a hidden button, none of which
    // can be hot. It is reset directly here, not through `setHotItem`.
    if (bar.hot >= 0 && (!validIndex(bar, bar.hot) || isSeparator(bar.buttons[static_cast<std::size_t>(bar.hot)]) ||
                         !isVisible(bar.buttons[static_cast<std::size_t>(bar.hot)])))
        bar.hot = -1;
    if (bar.pressed >= 0 && !validIndex(bar, bar.pressed))
        bar.pressed = -1;
    syncTools(bar);
    invalidate(bar);
}

// --- buttons ----------------------------------------------------------------------------

Button buttonFrom(const TBBUTTON& given)
{
    Button button;
    // The command, state and style are taken as given; nothing here checks that the id is unique
    // or the image exists.
    button.image = given.iBitmap;
    button.command = given.idCommand;
    button.state = given.fsState;
    button.style = given.fsStyle;
    button.data = given.dwData;
    // A small value indexes the string pool; anything else points at the button's own text.
    if (given.iString >= 0 && given.iString <= 0xFFFF) {
        // For example 2 means the third string of the pool. It is not checked against the pool
        // here; `textOf` does that at each use.
        button.stringIndex = given.iString;
    } else if (given.iString != -1 && given.iString != 0) {
        // The characters are copied into the button, so the caller may release its buffer after
        // the message. The index is set to -1 so that only this text counts.
        button.text = reinterpret_cast<LPCWSTR>(given.iString);
        button.stringIndex = -1;
    }
    return button;
}


// Serves both adding and inserting: TB_ADDBUTTONSW passes -1 for the end. A null array is refused
// before anything changes.
LRESULT onInsertButtons(Toolbar& bar, int at, std::size_t count, const TBBUTTON* array)
{
    if (array == nullptr)
        return FALSE;
    // A position outside 0 to size means append, so inserting at 99 into a bar of four buttons
    // puts the new one at index 4.
    if (at < 0 || at > static_cast<int>(bar.buttons.size()))
        at = static_cast<int>(bar.buttons.size());
    // The buttons are converted into a separate vector first, so the bar itself changes in a
    // single insertion.
    std::vector<Button> added;
    added.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        added.push_back(buttonFrom(array[i]));
    bar.buttons.insert(bar.buttons.begin() + at, added.begin(), added.end());
    // Keeps the hot index on the same button. With `hot` 3, inserting two buttons at 1 makes it 5;
    // inserting at 4 leaves it at 3. This must precede `relayout`, which checks the index against
    // the new array.
    if (bar.hot >= at)
        bar.hot += static_cast<int>(count);
    relayout(bar);
    return TRUE;
}

// Removes the button and moves the remembered indexes along, so that they keep naming the same
// buttons or become -1.
LRESULT onDeleteButton(Toolbar& bar, int index)
{
    if (!validIndex(bar, index))
        return FALSE;
    // The press is forgotten before the capture is released, because ReleaseCapture sends
    // WM_CAPTURECHANGED straight back to this window and `onCaptureChanged` then runs with the
    // button still in the array.
    if (bar.pressed == index) {
        bar.pressed = -1;
        if (GetCapture() == bar.window)
            ReleaseCapture();
    }
    bar.buttons.erase(bar.buttons.begin() + index);
    // With `hot` 4, deleting index 2 gives 3, deleting index 4 gives -1, and deleting index 6
    // leaves it alone.
    if (bar.hot == index)
        bar.hot = -1;
    else if (bar.hot > index)
        --bar.hot;
    // Equality was dealt with above, so only a pressed button behind the deleted one is left to
    // shift.
    if (bar.pressed > index)
        --bar.pressed;
    relayout(bar);
    return TRUE;
}

LRESULT onGetButton(const Toolbar& bar, int index, TBBUTTON* out)
{
    if (!validIndex(bar, index) || out == nullptr)
        return FALSE;
    const Button& button = bar.buttons[static_cast<std::size_t>(index)];
    *out = TBBUTTON{};
    out->iBitmap = button.image;
    out->idCommand = button.command;
    out->fsState = button.state;
    out->fsStyle = button.style;
    out->dwData = button.data;
    // Mirrors `buttonFrom`: a pool index, or a pointer to the button's own text. The pointer is
    // lent, not a copy for the caller, and can become invalid as soon as the text or the button
    // array changes.
    out->iString = button.text.empty() ? button.stringIndex : reinterpret_cast<INT_PTR>(button.text.c_str());
    return TRUE;
}

// TB_ENABLEBUTTON and its kin: one state bit of the button with `command`.
LRESULT onSetStateBit(Toolbar& bar, int command, BYTE bit, bool on)
{
    int index = indexOfCommand(bar, command);
    if (index < 0)
        return FALSE;
    Button& button = bar.buttons[static_cast<std::size_t>(index)];
    // Only the one bit changes. From an enabled button's 0x04, setting TBSTATE_CHECKED (0x01)
    // gives 0x05, and clearing TBSTATE_ENABLED from that gives 0x01.
    BYTE state = on ? static_cast<BYTE>(button.state | bit) : static_cast<BYTE>(button.state & ~bit);
    // An unchanged state counts as success but skips the repaint, so programs that refresh their
    // buttons repeatedly cause no flicker.
    if (state == button.state)
        return TRUE;
    button.state = state;
    // Hiding or showing shifts the buttons after this one, hence the full layout, which also drops
    // the hot index if this button vanished. The other bits alter only the button's look.
    if (bit == TBSTATE_HIDDEN) {
        relayout(bar);
    } else {
        // A disabled button must not stay highlighted under the pointer.
        if (bit == TBSTATE_ENABLED && !on && bar.hot == index)
            bar.hot = -1;
        invalidateButton(bar, index);
    }
    return TRUE;
}

// Three answers: TRUE, FALSE, and -1 for an unknown command. Since -1 also counts as true in a
// plain condition, callers that may ask for absent buttons have to compare.
LRESULT onIsStateBit(const Toolbar& bar, int command, BYTE bit)
{
    int index = indexOfCommand(bar, command);
    if (index < 0)
        return -1;
    return (bar.buttons[static_cast<std::size_t>(index)].state & bit) ? TRUE : FALSE;
}

LRESULT onSetState(Toolbar& bar, int command, BYTE state)
{
    int index = indexOfCommand(bar, command);
    if (index < 0)
        return FALSE;
    Button& button = bar.buttons[static_cast<std::size_t>(index)];
    // The exclusive or leaves the bits that differ. Going from 0x04 to 0x0C leaves 0x08,
    // TBSTATE_HIDDEN, so the buttons move; going from 0x04 to 0x05 leaves 0x01 and a repaint is
    // enough.
    const bool moves = ((button.state ^ state) & TBSTATE_HIDDEN) != 0;
    button.state = state;
    if (!(state & TBSTATE_ENABLED) && bar.hot == index)
        bar.hot = -1;
    if (moves)
        relayout(bar);
    else
        invalidateButton(bar, index);
    return TRUE;
}

// --- images -------------------------------------------------------------------------

LRESULT onAddBitmap(Toolbar& bar, WPARAM count, const TBADDBITMAP* add)
{
    // The common controls' built-in bitmaps are not supplied, so asking for them fails like a
    // missing structure.
    if (add == nullptr || add->hInst == HINST_COMMCTRL)
        return -1;
    HBITMAP bitmap = nullptr;
    bool loaded = false;
    if (add->hInst != nullptr) {
        // With an instance, `nID` is a resource number and has to fit in 16 bits; without one it
        // is a bitmap handle, which may be larger.
        if (add->nID > 0xFFFF)
            return -1;
        bitmap = LoadBitmapW(add->hInst, MAKEINTRESOURCEW(static_cast<WORD>(add->nID)));
        loaded = true;
    } else {
        bitmap = reinterpret_cast<HBITMAP>(add->nID);
    }
    if (bitmap == nullptr)
        return -1;
    // Made at the first bitmap, with the image size in force then; `onSetBitmapSize` refuses
    // another size once images are in. `count` only sets the initial room, capped at 256, and the
    // list grows by 4 beyond it.
    if (bar.ownedImages == nullptr)
        bar.ownedImages = ImageList_Create(bar.bitmapSize.cx, bar.bitmapSize.cy, ILC_COLOR32 | ILC_MASK,
                                           static_cast<int>(std::min<WPARAM>(count, 256)), 4);
    // Read before adding, because it becomes the answer: with 5 images present, a bitmap 64 pixels
    // wide at 16 per image takes indexes 5 to 8 and the caller is told 5.
    const int first = ImageList_GetImageCount(bar.ownedImages);
    const int added = ImageList_AddMasked(bar.ownedImages, bitmap, bitmapMaskColour);
    // The image list has copied the pixels, so a bitmap loaded here can go, even when adding
    // failed. A handle passed in by the caller remains the caller's to delete.
    if (loaded)
        DeleteObject(bitmap);
    if (added < 0)
        return -1;
    relayout(bar);
    return first;
}

LRESULT onSetBitmapSize(Toolbar& bar, LPARAM size)
{
    // The halves are read as signed numbers, so 0xFFFF becomes -1 and is refused below rather than
    // taken as 65535 pixels.
    const int width = static_cast<SHORT>(LOWORD(static_cast<DWORD_PTR>(size)));
    const int height = static_cast<SHORT>(HIWORD(static_cast<DWORD_PTR>(size)));
    if (width < 0 || height < 0)
        return FALSE;
    if (bar.ownedImages != nullptr && ImageList_GetImageCount(bar.ownedImages) > 0 &&
        (width != bar.bitmapSize.cx || height != bar.bitmapSize.cy))
        return FALSE; // the images already added have their size
    bar.bitmapSize = SIZE{width, height};
    if (bar.ownedImages != nullptr) {
        ImageList_Destroy(bar.ownedImages);
        bar.ownedImages = nullptr;
    }
    relayout(bar);
    return TRUE;
}

// Shared by the normal, disabled and hot lists; `slot` refers to the member of `bar` to change.
// The previous list is handed back and not destroyed, because these lists belong to the
// application.
LRESULT replaceList(Toolbar& bar, HIMAGELIST& slot, LPARAM list)
{
    HIMAGELIST previous = slot;
    slot = reinterpret_cast<HIMAGELIST>(list);
    int width = 0;
    int height = 0;
    // Comparing addresses tells whether the normal list is being set. Only that one decides the
    // image size; the disabled and hot lists are expected to match it, and passing null keeps the
    // last size.
    if (&slot == &bar.images && slot != nullptr && ImageList_GetIconSize(slot, &width, &height))
        bar.bitmapSize = SIZE{width, height};
    relayout(bar);
    return reinterpret_cast<LRESULT>(previous);
}

// --- texts --------------------------------------------------------------------------

LRESULT onAddString(Toolbar& bar, WPARAM instance, LPARAM lParam)
{
    // The index the first new string will get, which the caller then uses as `iString` of its
    // buttons.
    const int first = static_cast<int>(bar.strings.size());
    if (instance != 0) {
        if (static_cast<UINT_PTR>(lParam) > 0xFFFF)
            return -1;
        const WCHAR* text = nullptr;
        // With a length of 0 LoadStringW copies nothing and stores a pointer to the resource
        // itself. That text need not be terminated, so the returned length has to be used to build
        // the string.
        int length = LoadStringW(reinterpret_cast<HINSTANCE>(instance), static_cast<UINT>(lParam),
                                 reinterpret_cast<LPWSTR>(&text), 0);
        if (length <= 0 || text == nullptr)
            return -1;
        bar.strings.emplace_back(text, static_cast<std::size_t>(length));
        return first;
    }
    auto* list = reinterpret_cast<LPCWSTR>(lParam);
    if (list == nullptr)
        return -1;
    // Strings one after another, each terminated; an empty one ends the list.
    while (*list != 0) {
        std::u16string text(list);
        // Steps over the text and its terminator. For "Open", "Save" and the closing empty string
        // it advances by 5 twice and then stops. The size has to be read before the text is moved
        // into the pool.
        list += text.size() + 1;
        bar.strings.push_back(std::move(text));
    }
    relayout(bar);
    return first;
}

// Returns the number of characters without the terminator. Without a buffer it is the full length,
// so a caller can ask for the size first; with one it is what was copied.
LRESULT copyText(const std::u16string& text, LPWSTR buffer, std::size_t capacity)
{
    if (buffer == nullptr || capacity == 0)
        return static_cast<LRESULT>(text.size());
    // One place is kept for the terminator: "Save" into a capacity of 3 writes "Sa" and returns 2.
    // The test above matters here, as a capacity of 0 would wrap around in the subtraction.
    std::size_t count = std::min(text.size(), capacity - 1);
    std::memcpy(buffer, text.data(), count * sizeof(WCHAR));
    buffer[count] = 0;
    return static_cast<LRESULT>(count);
}

// TB_MAPACCELERATORW: the first enabled, visible button whose text marks `key` with '&'.
LRESULT onMapAccelerator(const Toolbar& bar, WPARAM key, UINT* command)
{
    if (command == nullptr)
        return FALSE;
    const char16_t wanted = platform::lowerAscii(static_cast<char16_t>(key));
    for (const Button& button : bar.buttons) {
        const std::u16string* text = textOf(bar, button);
        // Skipped buttons do not use up the key: a later enabled button with the same mark still
        // gets it.
        if (text == nullptr || isSeparator(button) || !isVisible(button) || !(button.state & TBSTATE_ENABLED))
            continue;
        // Stops one short of the end, so a trailing '&' marks nothing and the look at the next
        // character stays inside the text.
        for (std::size_t i = 0; i + 1 < text->size(); ++i) {
            if ((*text)[i] != u'&')
                continue;
            // A doubled '&' stands for a literal one. Both are stepped over, so "Cut && &Paste"
            // answers to P and not to the space or the second '&'.
            if ((*text)[i + 1] == u'&') {
                ++i;
                continue;
            }
            if (platform::lowerAscii((*text)[i + 1]) == wanted) {
                *command = static_cast<UINT>(button.command);
                return TRUE;
            }
            // Only the first real mark of a text counts; after a mismatch the search goes on with
            // the next button.
            break;
        }
    }
    return FALSE;
}

// Finds the button for both info messages. `which` is an index with TBIF_BYINDEX and a command id
// otherwise. On failure it returns null and leaves `*index` alone; the pointer holds only while
// the button array is unchanged.
Button* buttonByInfo(Toolbar& bar, WPARAM which, const TBBUTTONINFOW* info, int* index)
{
    // A structure smaller than this one is refused, since its later members would lie outside the
    // caller's memory. A larger one is accepted.
    if (info == nullptr || info->cbSize < sizeof(TBBUTTONINFOW))
        return nullptr;
    int found = (info->dwMask & TBIF_BYINDEX) ? static_cast<int>(which) : indexOfCommand(bar, static_cast<int>(which));
    if (!validIndex(bar, found))
        return nullptr;
    *index = found;
    return &bar.buttons[static_cast<std::size_t>(found)];
}

// Fills only the members named in `dwMask` and returns the button's index, so a result of 0 is a
// success and -1 the failure.
LRESULT onGetButtonInfo(Toolbar& bar, WPARAM which, TBBUTTONINFOW* info)
{
    int index = -1;
    Button* button = buttonByInfo(bar, which, info, &index);
    if (button == nullptr)
        return -1;
    if (info->dwMask & TBIF_COMMAND)
        info->idCommand = button->command;
    if (info->dwMask & TBIF_IMAGE)
        info->iImage = button->image;
    if (info->dwMask & TBIF_STATE)
        info->fsState = button->state;
    if (info->dwMask & TBIF_STYLE)
        info->fsStyle = button->style;
    if (info->dwMask & TBIF_LPARAM)
        info->lParam = button->data;
    // This is the width from the last layout, while setting TBIF_SIZE stores `fixedWidth`. The two
    // members are separate.
    if (info->dwMask & TBIF_SIZE)
        info->cx = static_cast<WORD>(button->rect.right - button->rect.left);
    // The text goes into the caller's buffer, cut to `cchText`. A button without text yields an
    // empty string, so the buffer does not keep old contents.
    if ((info->dwMask & TBIF_TEXT) && info->pszText != nullptr && info->cchText > 0) {
        const std::u16string* text = textOf(bar, *button);
        copyText(text != nullptr ? *text : std::u16string(), info->pszText, static_cast<std::size_t>(info->cchText));
    }
    return index;
}

LRESULT onSetButtonInfo(Toolbar& bar, WPARAM which, const TBBUTTONINFOW* info)
{
    int index = -1;
    Button* button = buttonByInfo(bar, which, info, &index);
    if (button == nullptr)
        return FALSE;
    if (info->dwMask & TBIF_COMMAND)
        button->command = info->idCommand;
    if (info->dwMask & TBIF_IMAGE)
        button->image = info->iImage;
    if (info->dwMask & TBIF_STATE)
        button->state = info->fsState;
    if (info->dwMask & TBIF_STYLE)
        button->style = info->fsStyle;
    if (info->dwMask & TBIF_LPARAM)
        button->data = info->lParam;
    if (info->dwMask & TBIF_SIZE)
        button->fixedWidth = info->cx;
    if (info->dwMask & TBIF_TEXT) {
        // Null or a small resource-style number in place of a pointer clears the text. The pool
        // index is dropped too, as `textOf` would otherwise fall back to the pool string when the
        // new text is empty.
        button->text = info->pszText != nullptr && !IS_INTRESOURCE(info->pszText) ? info->pszText : u"";
        button->stringIndex = -1;
    }
    // Runs whatever the mask was, because text, width, style and the hidden bit can all move
    // buttons.
    relayout(bar);
    return TRUE;
}

// A hidden button has no place in the row, so it is refused like a bad index, and `*rect` is left
// untouched.
LRESULT onGetItemRect(const Toolbar& bar, int index, RECT* rect)
{
    if (!validIndex(bar, index) || rect == nullptr || !isVisible(bar.buttons[static_cast<std::size_t>(index)]))
        return FALSE;
    *rect = bar.buttons[static_cast<std::size_t>(index)].rect;
    return TRUE;
}

// --- tooltip ------------------------------------------------------------------------

void createTooltip(Toolbar& bar)
{
    registerTooltipClass();
    bar.tooltip = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, TOOLTIPS_CLASSW, nullptr,
                                  WS_POPUP | TTS_ALWAYSTIP, 0, 0, 0, 0, bar.window, nullptr, nullptr, nullptr);
    // Recorded before the parent is told, so that during NM_TOOLTIPSCREATED it can already query
    // or replace the tooltip, and `onDestroy` can clean up if the toolbar is destroyed there. If
    // creation failed, the toolbar goes on without one.
    bar.ownsTooltip = bar.tooltip != nullptr;
    if (bar.tooltip == nullptr)
        return;
    NMTOOLTIPSCREATED created{};
    created.hwndToolTips = bar.tooltip;
    notify(bar, created.hdr, NM_TOOLTIPSCREATED);
}

LRESULT onSetTooltips(Toolbar& bar, HWND tooltip)
{
    // Only a tooltip the toolbar made itself is destroyed, and not when the same window is handed
    // back in.
    if (bar.ownsTooltip && bar.tooltip != tooltip && IsWindow(bar.tooltip))
        DestroyWindow(bar.tooltip);
    // Destroying a window sends messages, and a handler may have destroyed the toolbar meanwhile.
    if (bar.destroyed)
        return 0;
    bar.ownsTooltip = false;
    bar.tooltip = tooltip;
    // The ids describe the tools in the previous tooltip. They are cleared before `syncTools` so
    // that it does not take them as present in the new one.
    bar.toolIds.clear();
    syncTools(bar);
    return 0;
}

// The tooltip's notifications (TTN_GETDISPINFOW, TTN_SHOW, TTN_POP) go on unchanged.
LRESULT onNotify(Toolbar& bar, WPARAM wParam, LPARAM lParam)
{
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    // Notifications from windows other than the current tooltip are answered with 0 and go no
    // further.
    if (header == nullptr || bar.tooltip == nullptr || header->hwndFrom != bar.tooltip)
        return 0;
    HWND target = notifyWindow(bar);
    // The target's answer is returned to the tooltip, and the header still names the tooltip, not
    // the toolbar, as the sender.
    return target != nullptr ? SendMessageW(target, WM_NOTIFY, wParam, lParam) : 0;
}

// --- window messages ------------------------------------------------------------------

LRESULT onCreate(Toolbar& bar)
{
    // A stock font, so nothing has to delete it. WM_SETFONT replaces it later and follows the same
    // order: font, text height, layout.
    bar.font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    updateTextHeight(bar);
    layout(bar);
    if (styleOf(bar) & TBSTYLE_TOOLTIPS) {
        createTooltip(bar);
        // The parent may have destroyed the toolbar while answering NM_TOOLTIPSCREATED. Returning
        // -1 from WM_CREATE makes the creation fail, so the caller gets no dead handle.
        if (bar.destroyed)
            return -1;
    }
    fitToParent(bar);
    return 0;
}

// Releases only what the toolbar created: its own tooltip and the list built from bitmaps. Lists
// and tooltips supplied by the application stay alive. The members are cleared so that messages
// arriving later find no stale handles.
void onDestroy(Toolbar& bar)
{
    if (bar.ownsTooltip && IsWindow(bar.tooltip))
        DestroyWindow(bar.tooltip);
    bar.tooltip = nullptr;
    if (bar.ownedImages != nullptr)
        ImageList_Destroy(bar.ownedImages);
    bar.ownedImages = nullptr;
}

// WM_PAINT passes null and WM_PRINTCLIENT the caller's device context, so screen and printed
// output come from the same `paint`.
LRESULT onPaintMessage(Toolbar& bar, HDC given)
{
    return paintOrPrint(bar.window, given, [&](HDC dc, const RECT& area) { paint(bar, dc, area); });
}

LRESULT onMouse(Toolbar& bar, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The tooltip sees the event before the toolbar acts on it. The relay can run foreign code,
    // hence the check for destruction before the buttons are touched.
    relayToTooltip(bar, message, wParam, lParam);
    if (bar.destroyed)
        return 0;
    switch (message) {
    case WM_MOUSEMOVE: onMouseMove(bar, pointOf(lParam)); break;
    case WM_LBUTTONDOWN:
    // The class has CS_DBLCLKS, so the second press of a quick pair arrives as a double click
    // instead of WM_LBUTTONDOWN. Treating both alike keeps fast repeated clicks from being lost.
    case WM_LBUTTONDBLCLK: onButtonDown(bar, pointOf(lParam)); break;
    case WM_LBUTTONUP: onButtonUp(bar, pointOf(lParam)); break;
    default: break;
    }
    return 0;
}

LRESULT onButtonMessage(Toolbar& bar, UINT message, WPARAM wParam, LPARAM lParam)
{
    const int command = static_cast<int>(wParam);
    // Only the low word carries the flag, so leftover high bits do not turn it on.
    const bool on = LOWORD(static_cast<DWORD_PTR>(lParam)) != 0;
    switch (message) {
    case TB_ENABLEBUTTON: return onSetStateBit(bar, command, TBSTATE_ENABLED, on);
    case TB_CHECKBUTTON: return onSetStateBit(bar, command, TBSTATE_CHECKED, on);
    case TB_PRESSBUTTON: return onSetStateBit(bar, command, TBSTATE_PRESSED, on);
    case TB_HIDEBUTTON: return onSetStateBit(bar, command, TBSTATE_HIDDEN, on);
    case TB_INDETERMINATE: return onSetStateBit(bar, command, TBSTATE_INDETERMINATE, on);
    case TB_MARKBUTTON: return onSetStateBit(bar, command, TBSTATE_MARKED, on);
    case TB_ISBUTTONENABLED: return onIsStateBit(bar, command, TBSTATE_ENABLED);
    case TB_ISBUTTONCHECKED: return onIsStateBit(bar, command, TBSTATE_CHECKED);
    case TB_ISBUTTONPRESSED: return onIsStateBit(bar, command, TBSTATE_PRESSED);
    case TB_ISBUTTONHIDDEN: return onIsStateBit(bar, command, TBSTATE_HIDDEN);
    case TB_ISBUTTONINDETERMINATE: return onIsStateBit(bar, command, TBSTATE_INDETERMINATE);
    case TB_ISBUTTONHIGHLIGHTED: return onIsStateBit(bar, command, TBSTATE_MARKED);
    case TB_GETSTATE: {
        int index = indexOfCommand(bar, command);
        // An unknown command gives -1, which no real state can be confused with, as the state is
        // an unsigned byte.
        return index < 0 ? -1 : bar.buttons[static_cast<std::size_t>(index)].state;
    }
    case TB_SETSTATE: return onSetState(bar, command, static_cast<BYTE>(LOWORD(static_cast<DWORD_PTR>(lParam))));
    default: return 0;
    }
}

// The range takes in every message number between its ends, and `dispatch` asks here before its
// own switch. A message added within the range therefore has to be handled in `onButtonMessage`; a
// case in `dispatch` would not be reached.
bool isButtonMessage(UINT message)
{
    return (message >= TB_ENABLEBUTTON && message <= TB_ISBUTTONHIGHLIGHTED) || message == TB_GETSTATE ||
           message == TB_SETSTATE;
}

// Takes an index, unlike most messages here that change a button. The button keeps its place, so
// no layout is needed, but the tools follow the command ids and must be brought up to date.
LRESULT onSetCommandId(Toolbar& bar, int index, int command)
{
    if (!validIndex(bar, index))
        return FALSE;
    bar.buttons[static_cast<std::size_t>(index)].command = command;
    syncTools(bar);
    return TRUE;
}

LRESULT onGetButtonText(Toolbar& bar, int command, LPWSTR buffer)
{
    int index = indexOfCommand(bar, command);
    if (index < 0)
        return -1;
    const std::u16string* text = textOf(bar, bar.buttons[static_cast<std::size_t>(index)]);
    const std::u16string empty;
    const std::u16string& value = text != nullptr ? *text : empty;
    // The message carries no buffer size, so the capacity is always just enough for the whole
    // text. The caller must provide that much room, usually by asking with a null buffer first and
    // adding one for the terminator.
    return copyText(value, buffer, value.size() + 1);
}

LRESULT onSetDrawTextFlags(Toolbar& bar, UINT mask, UINT flags)
{
    UINT previous = bar.drawTextFlags;
    bar.drawTextMask = mask;
    // Bits outside the mask keep their value: flags 0x24 with mask 0x03 and new flags 0x01 give
    // 0x25, and the caller gets 0x24 back.
    bar.drawTextFlags = (bar.drawTextFlags & ~bar.drawTextMask) | (flags & bar.drawTextMask);
    invalidate(bar);
    return static_cast<LRESULT>(previous);
}

LRESULT onSetExtendedStyle(Toolbar& bar, WPARAM wParam, DWORD style)
{
    DWORD previous = bar.extendedStyle;
    // A mask of 0 means all bits. From 0x09, mask 0x08 with style 0 gives 0x01, while mask 0 with
    // style 0 clears everything.
    DWORD mask = wParam != 0 ? static_cast<DWORD>(wParam) : 0xFFFFFFFF;
    bar.extendedStyle = (bar.extendedStyle & ~mask) | (style & mask);
    relayout(bar);
    return static_cast<LRESULT>(previous);
}

LRESULT dispatch(Toolbar& bar, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Taken before any handler runs, so the closing DefWindowProcW call does not depend on what a
    // handler did to `bar`.
    HWND window = bar.window;
    if (isButtonMessage(message))
        return onButtonMessage(bar, message, wParam, lParam);
    switch (message) {
    case WM_CREATE: return onCreate(bar);
    // Breaks out rather than returns, so the default procedure sees the message as well.
    case WM_DESTROY: onDestroy(bar); break;
    case TB_BUTTONSTRUCTSIZE:
        return 0; // arrays are always of this platform's TBBUTTON (see the header)
    case TB_ADDBITMAP: return onAddBitmap(bar, wParam, reinterpret_cast<const TBADDBITMAP*>(lParam));
    case TB_ADDBUTTONSW:
        return onInsertButtons(bar, -1, wParam, reinterpret_cast<const TBBUTTON*>(lParam));
    case TB_INSERTBUTTONW:
        return onInsertButtons(bar, static_cast<int>(wParam), 1, reinterpret_cast<const TBBUTTON*>(lParam));
    case TB_DELETEBUTTON: return onDeleteButton(bar, static_cast<int>(wParam));
    case TB_GETBUTTON: return onGetButton(bar, static_cast<int>(wParam), reinterpret_cast<TBBUTTON*>(lParam));
    case TB_BUTTONCOUNT: return static_cast<LRESULT>(bar.buttons.size());
    case TB_COMMANDTOINDEX: return indexOfCommand(bar, static_cast<int>(wParam));
    case TB_SETCMDID: return onSetCommandId(bar, static_cast<int>(wParam), static_cast<int>(lParam));
    case TB_GETBITMAP: {
        int index = indexOfCommand(bar, static_cast<int>(wParam));
        return index < 0 ? -1 : bar.buttons[static_cast<std::size_t>(index)].image;
    }
    case TB_SETBITMAPSIZE: return onSetBitmapSize(bar, lParam);
    case TB_SETBUTTONSIZE:
        // Signed halves clamped at 0: 0xFFFF reads as -1 and becomes 0. The request is stored
        // apart from `buttonSize`, the size in effect that TB_GETBUTTONSIZE reports.
        bar.requestedButtonSize = SIZE{std::max<int>(0, static_cast<SHORT>(LOWORD(static_cast<DWORD_PTR>(lParam)))),
                                       std::max<int>(0, static_cast<SHORT>(HIWORD(static_cast<DWORD_PTR>(lParam))))};
        relayout(bar);
        return TRUE;
    case TB_GETBUTTONSIZE:
        return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(bar.buttonSize.cx), static_cast<WORD>(bar.buttonSize.cy)));
    case TB_AUTOSIZE:
        layout(bar);
        fitToParent(bar);
        return 0;
    case TB_GETITEMRECT: return onGetItemRect(bar, static_cast<int>(wParam), reinterpret_cast<RECT*>(lParam));
    case TB_GETRECT:
        return onGetItemRect(bar, indexOfCommand(bar, static_cast<int>(wParam)), reinterpret_cast<RECT*>(lParam));
    case TB_GETMAXSIZE:
        if (auto* size = reinterpret_cast<SIZE*>(lParam)) {
            *size = maximumSize(bar);
            return TRUE;
        }
        return FALSE;
    case TB_HITTEST: {
        auto* point = reinterpret_cast<const POINT*>(lParam);
        return point != nullptr ? hitTestResult(bar, *point) : -1;
    }
    case TB_GETHOTITEM: return bar.hot;
    case TB_SETHOTITEM: return setHotItem(bar, static_cast<int>(wParam), HICF_OTHER);
    case TB_GETBUTTONINFOW: return onGetButtonInfo(bar, wParam, reinterpret_cast<TBBUTTONINFOW*>(lParam));
    case TB_SETBUTTONINFOW: return onSetButtonInfo(bar, wParam, reinterpret_cast<const TBBUTTONINFOW*>(lParam));
    case TB_GETBUTTONTEXTW:
        return onGetButtonText(bar, static_cast<int>(wParam), reinterpret_cast<LPWSTR>(lParam));
    case TB_ADDSTRINGW: return onAddString(bar, wParam, lParam);
    case TB_GETSTRINGW: {
        // Both values are packed in `wParam`: 0x00020010 asks for string 2 with room for 16
        // characters, terminator included.
        std::size_t index = HIWORD(wParam);
        if (index >= bar.strings.size())
            return -1;
        return copyText(bar.strings[index], reinterpret_cast<LPWSTR>(lParam), LOWORD(wParam));
    }
    case TB_MAPACCELERATORW: return onMapAccelerator(bar, wParam, reinterpret_cast<UINT*>(lParam));
    case TB_SETDRAWTEXTFLAGS:
        return onSetDrawTextFlags(bar, static_cast<UINT>(wParam), static_cast<UINT>(lParam));
    case TB_SETEXTENDEDSTYLE: return onSetExtendedStyle(bar, wParam, static_cast<DWORD>(lParam));
    case TB_GETEXTENDEDSTYLE: return static_cast<LRESULT>(bar.extendedStyle);
    case TB_GETTOOLTIPS: return reinterpret_cast<LRESULT>(bar.tooltip);
    case TB_SETTOOLTIPS: return onSetTooltips(bar, reinterpret_cast<HWND>(wParam));
    case TB_SETPARENT: {
        // Read before the change, so the caller gets the window that received notifications until
        // now, even if that was just the parent. Only the notifications move; the toolbar stays a
        // child of the same window.
        HWND previous = notifyWindow(bar);
        bar.notifyTarget = reinterpret_cast<HWND>(wParam);
        return reinterpret_cast<LRESULT>(previous);
    }
    case TB_SETIMAGELIST: return replaceList(bar, bar.images, lParam);
    case TB_GETIMAGELIST: return reinterpret_cast<LRESULT>(imageListOf(bar));
    case TB_SETDISABLEDIMAGELIST: return replaceList(bar, bar.disabledImages, lParam);
    case TB_GETDISABLEDIMAGELIST: return reinterpret_cast<LRESULT>(bar.disabledImages);
    case TB_SETHOTIMAGELIST: return replaceList(bar, bar.hotImages, lParam);
    case TB_GETHOTIMAGELIST: return reinterpret_cast<LRESULT>(bar.hotImages);
    case TB_SETINDENT:
        bar.indent = std::max(0, static_cast<int>(wParam));
        relayout(bar);
        return TRUE;
    case TB_GETPADDING:
        return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(bar.padding.cx), static_cast<WORD>(bar.padding.cy)));
    case TB_SETPADDING: {
        // Saved before the new padding overwrites it, in the same packed form that TB_GETPADDING
        // returns.
        LRESULT previous = MAKELONG(static_cast<WORD>(bar.padding.cx), static_cast<WORD>(bar.padding.cy));
        bar.padding = SIZE{LOWORD(static_cast<DWORD_PTR>(lParam)), HIWORD(static_cast<DWORD_PTR>(lParam))};
        relayout(bar);
        return previous;
    }
    case TB_SETSTYLE:
        // The style has to be on the window before the layout runs, since `styleOf` reads it from
        // there.
        SetWindowLongW(window, GWL_STYLE, static_cast<LONG>(lParam));
        relayout(bar);
        return 0;
    case TB_GETSTYLE: return static_cast<LRESULT>(styleOf(bar));
    case TB_GETROWS: return 1;
    case TB_SETROWS:
    case TB_SETBUTTONWIDTH:
    case TB_SETMAXTEXTROWS: return TRUE;
    case TB_GETTEXTROWS: return 1;
    case WM_SETFONT:
        bar.font = reinterpret_cast<HFONT>(wParam);
        // The text height belongs to the font, so it is renewed before the buttons are laid out
        // again. The font remains the application's.
        updateTextHeight(bar);
        relayout(bar);
        return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(bar.font);
    case WM_SIZE:
        fitToParent(bar);
        invalidate(bar);
        return 0;
    case WM_NOTIFY: return onNotify(bar, wParam, lParam);
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP: return onMouse(bar, message, wParam, lParam);
    case WM_MOUSELEAVE: onMouseLeave(bar); return 0;
    case WM_CAPTURECHANGED: onCaptureChanged(bar); return 0;
    case WM_PAINT: return onPaintMessage(bar, nullptr);
    case WM_PRINTCLIENT: return onPaintMessage(bar, reinterpret_cast<HDC>(wParam));
    case WM_ERASEBKGND: return 1; // WM_PAINT fills every pixel
    default: break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT CALLBACK toolbarProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return stateProcedure<Toolbar>(window, message, wParam, lParam, dispatch);
}

} // namespace

} // namespace platform::controls::toolbar

namespace platform::controls {

// Has to run before a toolbar window is created. The tooltip class is registered here and again in
// `createTooltip`, so repeated registration must stay harmless.
void registerToolbarClass()
{
    registerTooltipClass(); // every TBSTYLE_TOOLTIPS toolbar makes one
    registerControlClass({TOOLBARCLASSNAMEW, toolbar::toolbarProcedure, CS_DBLCLKS, COLOR_BTNFACE});
}

} // namespace platform::controls
