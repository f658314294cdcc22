// The command bar; see command_bar.h.
#include "toolkit/command_bar.h"

#include "toolkit/app_module.h"
#include "toolkit/toolbar_resource.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

namespace {

// The parent window carries the bar's pointer under this name, which is how parentProcedure finds
// its bar.
constexpr WCHAR ownerProperty[] = TEXT("quorbelix.commandBar");
// Pixels of this grey in the toolbar picture become the transparent part of each image.
constexpr COLORREF imageGround = RGB(192, 192, 192);
constexpr int imageWidth = 16;
constexpr int imageHeight = 15;
// Button ids: the bar's buttons are its menu's positions, offset so that none is 0.
constexpr int firstButtonId = 1;

// The bar whose popup the menu loop on this thread is running.
thread_local CommandBar* trackingBar = nullptr;
// Set only while trackPopups has a popup open.
thread_local HHOOK menuHook = nullptr;
// The bars of this thread's windows, which watch the keys its queue hands out.
thread_local std::vector<CommandBar*> keyboardBars;
// One hook serves all bars of the thread: the first bar to hook its parent installs it and the
// last to unhook removes it.
thread_local HHOOK queuedKeyHookHandle = nullptr;

// Finds the letter after the first single '&', or 0 when there is none. A doubled '&' stands for
// the character itself and is skipped as a pair: "A&&&B" gives 'B'. A lone '&' at the end counts
// for nothing.
WCHAR mnemonicOf(const WideString& text)
{
    for (std::size_t index = 0; index + 1 < text.size(); ++index) {
        if (text[index] != TEXT('&'))
            continue;
        if (text[index + 1] != TEXT('&'))
            return text[index + 1];
        ++index;
    }
    return 0;
}

// Folds A to Z only; other letters are compared as they are.
WCHAR lowered(WCHAR unit) { return unit >= TEXT('A') && unit <= TEXT('Z') ? static_cast<WCHAR>(unit + 32) : unit; }

} // namespace

CommandBar::~CommandBar()
{
    // A menu does not free the bitmaps set on its items, so the bar keeps and deletes them.
    for (HBITMAP bitmap : itemBitmaps)
        DeleteObject(bitmap);
    if (menuImages != nullptr)
        ImageList_Destroy(menuImages);
}

WindowClass& CommandBar::windowClass()
{
    static WindowClass barClass = [] {
        WindowClass description;
        description.name = TEXT("WTL_CommandBar");
        // Built on the system's toolbar class, so messages the bar does not handle itself get the
        // toolbar's behaviour.
        description.baseName = TOOLBARCLASSNAMEW;
        return description;
    }();
    return barClass;
}

int CommandBar::buttonCount() const { return static_cast<int>(SendMessageW(window, TB_BUTTONCOUNT, 0, 0)); }

void CommandBar::removeButtons()
{
    // From the last to the first, so that a deletion never shifts a button still to be deleted.
    for (int index = buttonCount(); index > 0; --index)
        SendMessageW(window, TB_DELETEBUTTON, static_cast<WPARAM>(index - 1), 0);
    buttonTexts.clear();
}

// Takes ownership of the menu: it is destroyed when another replaces it or when the window goes.
// Attaching the same handle again only rebuilds the buttons, and null leaves the bar empty.
// Without a window the answer is false and the menu is not taken.
bool CommandBar::attachMenu(HMENU attached)
{
    if (window == nullptr)
        return false;
    removeButtons();
    if (menu != nullptr && menu != attached)
        DestroyMenu(menu);
    menu = attached;
    if (menu == nullptr)
        return true;
    // The toolbar has to know the structure's size before buttons are added.
    SendMessageW(window, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    int count = GetMenuItemCount(menu);
    // Sized once, before the loop, because the buttons point into these strings until they are
    // added; growing the vector meanwhile could move them. A failed count of -1 is treated as 0.
    buttonTexts.resize(static_cast<std::size_t>(count > 0 ? count : 0));
    std::vector<TBBUTTON> buttons;
    for (int index = 0; index < count; ++index) {
        // Holds 127 characters and the terminator; a longer item text is cut. Zeroed, so an item
        // whose text cannot be read gives an empty button.
        std::array<WCHAR, 128> text{};
        MENUITEMINFOW item{};
        item.cbSize = sizeof item;
        item.fMask = MIIM_STRING;
        item.dwTypeData = text.data();
        item.cch = static_cast<UINT>(text.size());
        GetMenuItemInfoW(menu, static_cast<UINT>(index), TRUE, &item);
        buttonTexts[static_cast<std::size_t>(index)] = text.data();
        TBBUTTON button{};
        button.iBitmap = I_IMAGENONE;
        button.idCommand = firstButtonId + index;
        button.fsState = TBSTATE_ENABLED;
        button.fsStyle = BTNS_BUTTON | BTNS_AUTOSIZE | BTNS_SHOWTEXT;
        button.iString = reinterpret_cast<INT_PTR>(buttonTexts[static_cast<std::size_t>(index)].c_str());
        buttons.push_back(button);
    }
    SendMessageW(window, TB_ADDBUTTONSW, buttons.size(), reinterpret_cast<LPARAM>(buttons.data()));
    showUnderlines(false);
    SendMessageW(window, TB_AUTOSIZE, 0, 0);
    return true;
}

// Reads the pictures and which command each belongs to; the menus get them later, when a popup
// opens. When the resource cannot be read, nothing has changed.
bool CommandBar::loadImages(UINT resourceId)
{
    HINSTANCE instance = appModule.instance();
    ToolbarResource resource;
    if (!readToolbarResource(instance, resourceId, resource))
        return false;
    if (menuImages == nullptr) {
        menuImages = ImageList_Create(imageWidth, imageHeight, ILC_COLOR32 | ILC_MASK, 8, 8);
        HBITMAP strip = LoadBitmapW(instance, MAKEINTRESOURCEW(resourceId));
        // The image list copies the strip and cuts it into images of 16 pixels, so the strip can
        // be deleted at once.
        ImageList_AddMasked(menuImages, strip, imageGround);
        DeleteObject(strip);
    }
    commandImages.clear();
    int image = 0;
    // A 0 is a separator and has no picture in the strip, so it does not advance the count: items
    // 10, 0, 20 give 10 image 0 and 20 image 1.
    for (WORD command : resource.items) {
        if (command != 0)
            commandImages.emplace_back(command, image++);
    }
    return true;
}

// Returns a new bitmap that the caller must delete, or null when none could be made.
HBITMAP CommandBar::imageBitmap(int image)
{
    // A 32-bit picture with alpha: the mask's ground is transparent.
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = imageWidth;
    // A negative height puts the top row first in memory.
    info.bmiHeader.biHeight = -imageHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC screen = GetDC(nullptr);
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ReleaseDC(nullptr, screen);
    if (bitmap == nullptr || bits == nullptr)
        return nullptr;
    auto* pixels = static_cast<DWORD*>(bits);
    HDC memory = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    // Drawn twice, on black and on white: where the two agree the image is opaque.
    std::vector<DWORD> onWhite(imageWidth * imageHeight);
    RECT all{0, 0, imageWidth, imageHeight};
    FillRect(memory, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    ImageList_Draw(menuImages, image, memory, 0, 0, ILD_TRANSPARENT);
    std::memcpy(onWhite.data(), pixels, onWhite.size() * sizeof(DWORD));
    FillRect(memory, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    ImageList_Draw(menuImages, image, memory, 0, 0, ILD_TRANSPARENT);
    // The bitmap has to leave the device context before the context is deleted and a menu draws
    // with it.
    SelectObject(memory, previous);
    DeleteDC(memory);
    for (std::size_t index = 0; index < onWhite.size(); ++index) {
        // The top byte is no part of the colour and is masked off. A red pixel reads 0xFF0000 on
        // both grounds and becomes 0xFFFF0000; a transparent one reads 0xFFFFFF and 0, differs,
        // and becomes 0.
        bool opaque = (onWhite[index] & 0xFFFFFF) == (pixels[index] & 0xFFFFFF);
        pixels[index] = opaque ? (pixels[index] | 0xFF000000) : 0;
    }
    return bitmap;
}

// Runs each time a popup opens. An item that already has a bitmap is passed over, so reopening a
// menu makes no second copy, and commands this popup lacks are skipped.
void CommandBar::giveImagesTo(HMENU popup)
{
    if (menuImages == nullptr)
        return;
    for (const auto& [command, image] : commandImages) {
        MENUITEMINFOW item{};
        item.cbSize = sizeof item;
        item.fMask = MIIM_BITMAP;
        if (!GetMenuItemInfoW(popup, command, FALSE, &item) || item.hbmpItem != nullptr)
            continue;
        HBITMAP bitmap = imageBitmap(image);
        if (bitmap == nullptr)
            continue;
        itemBitmaps.push_back(bitmap);
        item.hbmpItem = bitmap;
        SetMenuItemInfoW(popup, command, FALSE, &item);
    }
}

// Takes screen coordinates, as menu messages carry them, and answers -1 off the bar. TB_HITTEST is
// negative when no button is hit, hence the range test.
int CommandBar::buttonAt(POINT screen) const
{
    POINT client = screen;
    ScreenToClient(window, &client);
    RECT bar{};
    GetClientRect(window, &bar);
    if (!PtInRect(&bar, client))
        return -1;
    auto index = static_cast<int>(SendMessageW(window, TB_HITTEST, 0, reinterpret_cast<LPARAM>(&client)));
    return index >= 0 && index < buttonCount() ? index : -1;
}

// The first match wins, and case does not matter: 'f' and 'F' both find "&File".
int CommandBar::buttonOfMnemonic(WCHAR key) const
{
    for (std::size_t index = 0; index < buttonTexts.size(); ++index) {
        WCHAR mnemonic = mnemonicOf(buttonTexts[index]);
        if (mnemonic != 0 && lowered(mnemonic) == lowered(key))
            return static_cast<int>(index);
    }
    return -1;
}

void CommandBar::showUnderlines(bool show)
{
    // The first value names the bits to change and the second their new state, so other text flags
    // stay as they are.
    SendMessageW(window, TB_SETDRAWTEXTFLAGS, DT_HIDEPREFIX, show ? 0 : DT_HIDEPREFIX);
    InvalidateRect(window, nullptr, TRUE);
}

// Shows one popup per pass; TrackPopupMenuEx returns only when it has closed. Meanwhile
// onMenuFilter may have named a neighbour in hopTo, which the next pass opens. With popup 1 of 3
// open, the Right key sets hopTo to 2, and the loop goes on there by keyboard. A hopTo of -1 ends
// it.
void CommandBar::trackPopups(int button, bool byKeyboard)
{
    // Kept apart from the object, so that the tests after the popup can ask whether the window
    // still exists.
    HWND self = window;
    CommandBar* outer = trackingBar;
    while (button >= 0 && button < buttonCount() && IsWindow(self)) {
        HMENU popup = GetSubMenu(menu, button);
        if (popup == nullptr)
            break;
        trackedButton = button;
        hopTo = -1;
        openLevels = 0;
        hotItemIsPopup = false;
        SendMessageW(window, TB_PRESSBUTTON, static_cast<WPARAM>(firstButtonId + button), TRUE);
        RECT rect{};
        SendMessageW(window, TB_GETITEMRECT, static_cast<WPARAM>(button), reinterpret_cast<LPARAM>(&rect));
        MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&rect), 2);
        // The popup must not cover its own button, even where lack of room makes the system place
        // it elsewhere.
        TPMPARAMS exclude{sizeof exclude, rect};
        trackingBar = this;
        menuHook = SetWindowsHookExW(WH_MSGFILTER, menuFilterHook, nullptr, GetCurrentThreadId());
        if (byKeyboard)
            PostMessageW(self, WM_KEYDOWN, VK_DOWN, 0); // the loop then highlights the first item
        TrackPopupMenuEx(popup, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_VERTICAL | TPM_LEFTBUTTON, rect.left, rect.bottom,
                         self, &exclude);
        UnhookWindowsHookEx(menuHook);
        menuHook = nullptr;
        trackingBar = outer;
        // Messages handled while the popup was open may have destroyed the bar. No member is
        // touched between the popup's return and this test.
        if (!IsWindow(self))
            return;
        SendMessageW(window, TB_PRESSBUTTON, static_cast<WPARAM>(firstButtonId + button), FALSE);
        trackedButton = -1;
        button = hopTo;
        byKeyboard = hopByKeyboard;
    }
    // Keyboard mode lasts across hops from popup to popup and ends when none follows.
    if (keyboardDriven)
        leaveKeyboardMode();
}

// Sees the messages of the menu's own loop before the menu does. TRUE swallows the message.
LRESULT CALLBACK CommandBar::menuFilterHook(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == MSGF_MENU && trackingBar != nullptr && lParam != 0 &&
        trackingBar->onMenuFilter(*reinterpret_cast<MSG*>(lParam)))
        return TRUE;
    return CallNextHookEx(menuHook, code, wParam, lParam);
}

bool CommandBar::onMenuFilter(MSG& message)
{
    int count = buttonCount();
    switch (message.message) {
    case WM_MOUSEMOVE: {
        int over = buttonAt(message.pt);
        // Over its own button or off the bar, the pointer belongs to the open menu.
        if (over < 0 || over == trackedButton)
            return false;
        hopTo = over;
        hopByKeyboard = false;
        EndMenu();
        return true;
    }
    case WM_LBUTTONDOWN: {
        int over = buttonAt(message.pt);
        if (over < 0)
            return false;
        // A press on the open popup's own button closes it; a press on another button moves there.
        hopTo = over == trackedButton ? -1 : over;
        EndMenu();
        return true;
    }
    case WM_KEYDOWN:
        // With a submenu open, the arrows belong to the menu. The test for 0 also protects the
        // remainders below.
        if (count == 0 || openLevels > 1)
            return false;
        if (message.wParam == VK_LEFT) {
            // Adding the count first keeps the value from going negative: from button 0 of 4, (0 +
            // 4 - 1) % 4 gives 3.
            hopTo = (trackedButton + count - 1) % count;
        } else if (message.wParam == VK_RIGHT && !hotItemIsPopup) {
            hopTo = (trackedButton + 1) % count;
        } else {
            return false;
        }
        hopByKeyboard = true;
        EndMenu();
        return true;
    default:
        return false;
    }
}

void CommandBar::enterKeyboardMode(int hotButton)
{
    if (buttonCount() == 0)
        return;
    keyboardDriven = true;
    // Read before SetFocus, or it would name the bar itself.
    focusBeforeKeyboard = GetFocus();
    SetFocus(window);
    SendMessageW(window, TB_SETHOTITEM, static_cast<WPARAM>(hotButton), 0);
    showUnderlines(true);
}

void CommandBar::leaveKeyboardMode()
{
    // Cleared first, so that the WM_KILLFOCUS caused by handing back the focus finds nothing left
    // to do.
    keyboardDriven = false;
    SendMessageW(window, TB_SETHOTITEM, static_cast<WPARAM>(-1), 0);
    showUnderlines(false);
    // The focus goes back only if the bar still has it; if it has moved elsewhere, it stays there.
    if (GetFocus() == window && focusBeforeKeyboard != nullptr && IsWindow(focusBeforeKeyboard))
        SetFocus(focusBeforeKeyboard);
    focusBeforeKeyboard = nullptr;
}

bool CommandBar::onKeyDown(WPARAM key)
{
    if (!keyboardDriven)
        return false;
    int count = buttonCount();
    auto hot = static_cast<int>(SendMessageW(window, TB_GETHOTITEM, 0, 0));
    switch (key) {
    case VK_LEFT:
        SendMessageW(window, TB_SETHOTITEM, static_cast<WPARAM>((hot + count - 1) % count), 0);
        return true;
    case VK_RIGHT:
        SendMessageW(window, TB_SETHOTITEM, static_cast<WPARAM>((hot + 1) % count), 0);
        return true;
    case VK_DOWN:
    case VK_UP:
    case VK_RETURN:
        // With no button highlighted, the first popup opens.
        trackPopups(hot < 0 ? 0 : hot, true);
        return true;
    case VK_ESCAPE:
    case VK_MENU:
    case VK_F10:
        leaveKeyboardMode();
        return true;
    default:
        return false;
    }
}

// Serves both the parent's WM_SYSCOMMAND and the keys taken from the queue. No character toggles
// keyboard mode, a letter opens its popup, and false leaves the command to the caller. The low
// four bits of the command are the system's own and are masked off.
bool CommandBar::onSystemCommand(WPARAM wParam, LPARAM lParam)
{
    if ((wParam & 0xFFF0) != SC_KEYMENU || menu == nullptr)
        return false;
    if (lParam == 0) {
        if (keyboardDriven)
            leaveKeyboardMode();
        else
            enterKeyboardMode(0);
        return true;
    }
    if (lParam == TEXT(' '))
        return false; // the system menu
    int button = buttonOfMnemonic(static_cast<WCHAR>(lParam));
    if (button < 0)
        return false;
    if (!keyboardDriven)
        enterKeyboardMode(button);
    trackPopups(button, true);
    return true;
}

// Alt pressed and released alone and F10 toggle the keyboard mode, Alt+letter opens
// that mnemonic's popup; each is taken from the queue (true), so that no SC_KEYMENU
// follows. Anything else between Alt's press and release makes it a modifier.
bool CommandBar::onQueuedKey(const MSG& message)
{
    // Keys count only for windows under the bar's own top-level parent, not while a popup is open,
    // and not while the parent is disabled, as it is under a modal dialog.
    if (menu == nullptr || hookedParent == nullptr || trackedButton >= 0 || message.hwnd == nullptr ||
        GetAncestor(message.hwnd, GA_ROOT) != hookedParent || !IsWindowEnabled(hookedParent))
        return false;
    // Bit 30 tells that the key was already down, so this is an automatic repeat.
    bool repeat = (message.lParam & (1 << 30)) != 0;
    switch (message.message) {
    case WM_SYSKEYDOWN:
        if (message.wParam == VK_MENU) {
            // Only a fresh press sets the flag. After Alt and another key, further repeats of Alt
            // leave it false.
            altAlone = altAlone || !repeat;
            return false;
        }
        altAlone = false;
        // Shift+F10 is the system's key for a context menu and passes through.
        if (message.wParam == VK_F10 && (GetKeyState(VK_SHIFT) & 0x8000) == 0) {
            f10Down = true;
            return true;
        }
        return false;
    case WM_SYSKEYUP:
        if (message.wParam == VK_MENU && altAlone) {
            altAlone = false;
            return onSystemCommand(SC_KEYMENU, 0);
        }
        // Acts on release, and only if the press was taken here as well.
        if (message.wParam == VK_F10 && f10Down) {
            f10Down = false;
            return onSystemCommand(SC_KEYMENU, 0);
        }
        return false;
    case WM_SYSCHAR:
        altAlone = false;
        return message.wParam != TEXT(' ') && onSystemCommand(SC_KEYMENU, static_cast<LPARAM>(message.wParam));
    case WM_KEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        altAlone = false;
        return false;
    default:
        return false;
    }
}

LRESULT CALLBACK CommandBar::queuedKeyHook(int code, WPARAM wParam, LPARAM lParam)
{
    // A peek that leaves the message in the queue will see it again; acting only on removal
    // handles each key once.
    if (code == HC_ACTION && wParam == PM_REMOVE) {
        auto& message = *reinterpret_cast<MSG*>(lParam);
        // A key can open a popup and run its loop, in which bars may come and go. The loop
        // therefore walks a copy and checks that each bar is still listed before using it.
        for (CommandBar* bar : std::vector<CommandBar*>(keyboardBars))
            if (std::find(keyboardBars.begin(), keyboardBars.end(), bar) != keyboardBars.end() &&
                bar->onQueuedKey(message)) {
                // This hook cannot withhold a message, only change it, so a key that was taken
                // becomes one that does nothing.
                message.message = WM_NULL;
                break;
            }
    }
    return CallNextHookEx(queuedKeyHookHandle, code, wParam, lParam);
}

LRESULT CALLBACK CommandBar::parentProcedure(HWND parent, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* bar = reinterpret_cast<CommandBar*>(GetPropW(parent, ownerProperty));
    if (bar == nullptr)
        return DefWindowProcW(parent, message, wParam, lParam);
    // Copied before the calls below, which may unhook the bar or let it go.
    WNDPROC original = bar->parentOriginal;
    if (message == WM_SYSCOMMAND && bar->onSystemCommand(wParam, lParam))
        return 0;
    if (message == WM_NCDESTROY)
        bar->unhookParent();
    return CallWindowProcW(original, parent, message, wParam, lParam);
}

void CommandBar::hookParent()
{
    HWND parent = GetParent(window);
    if (parent == nullptr || hookedParent != nullptr)
        return;
    hookedParent = parent;
    // Set before the procedure is exchanged, so that the first message through parentProcedure
    // already finds its bar.
    SetPropW(parent, ownerProperty, reinterpret_cast<HANDLE>(this));
    parentOriginal = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(parent, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CommandBar::parentProcedure)));
    if (keyboardBars.empty())
        queuedKeyHookHandle = SetWindowsHookExW(WH_GETMESSAGE, &CommandBar::queuedKeyHook, nullptr, GetCurrentThreadId());
    keyboardBars.push_back(this);
}

// Reached from the bar's WM_DESTROY and from the parent's WM_NCDESTROY, whichever comes first; the
// second call finds no parent and returns.
void CommandBar::unhookParent()
{
    if (hookedParent == nullptr)
        return;
    if (IsWindow(hookedParent)) {
        // Put back only while ours is still the outermost procedure; otherwise this would cut off
        // one installed later.
        if (GetWindowLongPtrW(hookedParent, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&CommandBar::parentProcedure))
            SetWindowLongPtrW(hookedParent, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(parentOriginal));
        RemovePropW(hookedParent, ownerProperty);
    }
    hookedParent = nullptr;
    keyboardBars.erase(std::remove(keyboardBars.begin(), keyboardBars.end(), this), keyboardBars.end());
    if (keyboardBars.empty() && queuedKeyHookHandle != nullptr) {
        UnhookWindowsHookEx(queuedKeyHookHandle);
        queuedKeyHookHandle = nullptr;
    }
}

bool CommandBar::processWindowMessage(HWND, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                      DWORD mapId)
{
    if (mapId != 0)
        return false;
    HWND parent = hookedParent;
    switch (message) {
    case MN_GETHMENU: result = reinterpret_cast<LRESULT>(menu); return true; // read as a menu bar
    case WM_CREATE:
        // The toolbar's own creation runs first, so the parent is hooked only when that did not
        // fail with -1.
        result = defaultWindowProcedure(message, wParam, lParam);
        if (result != -1)
            hookParent();
        return true;
    case WM_DESTROY:
        unhookParent();
        if (menu != nullptr)
            DestroyMenu(menu);
        menu = nullptr;
        // The menu is gone, but the toolbar still has to handle the message.
        return false;
    case WM_LBUTTONDOWN: {
        // Signed, because a point can lie at negative coordinates.
        POINT screen{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        ClientToScreen(window, &screen);
        int button = buttonAt(screen);
        if (button < 0)
            return false;
        trackPopups(button, false);
        result = 0;
        return true;
    }
    case WM_KEYDOWN:
        if (!onKeyDown(wParam))
            return false;
        result = 0;
        return true;
    case WM_KILLFOCUS:
        // An open popup keeps the mode, and trackPopups ends it. Otherwise the focus is already on
        // its way elsewhere, so the mode ends here without handing it back as leaveKeyboardMode
        // does.
        if (keyboardDriven && trackedButton < 0) {
            keyboardDriven = false;
            SendMessageW(window, TB_SETHOTITEM, static_cast<WPARAM>(-1), 0);
            showUnderlines(false);
        }
        return false;
    case WM_INITMENUPOPUP:
        ++openLevels;
        // The bar owns the popups, so their messages arrive here and are passed to the parent. The
        // images are set first, so the parent finds them in place.
        giveImagesTo(reinterpret_cast<HMENU>(wParam));
        result = SendMessageW(parent, message, wParam, lParam);
        return true;
    case WM_UNINITMENUPOPUP:
        if (openLevels > 0)
            --openLevels;
        return false;
    case WM_MENUSELECT:
        // Flags of 0xFFFF announce that the menu closed. They contain the MF_POPUP bit too, so
        // they are ruled out separately.
        hotItemIsPopup = (HIWORD(wParam) & MF_POPUP) != 0 && HIWORD(wParam) != 0xFFFF;
        result = SendMessageW(parent, message, wParam, lParam);
        return true;
    case WM_COMMAND:
        // A command from a menu has no control handle; one with a handle is left to the default
        // handling.
        if (lParam != 0)
            return false;
        result = SendMessageW(parent, message, wParam, lParam);
        return true;
    default:
        return false;
    }
}
