// The command bar: a superclass of the toolbar that shows a menu's top-level items as
// flat text buttons and drops their popups, by mouse, by Alt or F10 and the arrow
// keys, and by mnemonics (underlined while the keyboard drives it). While a popup is
// open, Left/Right and the pointer over another button move to that button's popup
// (seen through the menu loop's message filter). Items whose command ids are buttons
// of an attached toolbar resource show that button's image.
// What must hold: it owns the menu it was given and destroys it with its window; the
// popups' WM_INITMENUPOPUP and WM_MENUSELECT and the chosen item's WM_COMMAND reach the
// parent as from a menu; Alt+Space is left to the system menu.
// The keys that drive it are taken as the thread's queue hands them out (a
// WH_GETMESSAGE hook), whichever window of the parent has the focus: Win32 sends the
// SC_KEYMENU of Alt, F10 or Alt+letter to the window that had the key, not to the
// parent, so the parent's WM_SYSCOMMAND alone would miss them.
//   button press / queued Alt, F10, Alt+letter / SC_KEYMENU -> trackPopups(index)
//     -> TrackPopupMenuEx -> filter hook (MSGF_MENU): hop -> EndMenu -> next popup
#pragma once

#include "toolkit/wide_string.h"
#include "toolkit/window_object.h"

#include "windows.h"
#include "commctrl.h"

#include <string>
#include <utility>
#include <vector>

class CommandBar : public WindowObject {
public:
    ~CommandBar() override;

    // Shows `menu`'s top-level items as buttons; the bar owns the menu from now on.
    bool attachMenu(HMENU menu);
    // Gives the menu items whose ids are buttons of toolbar resource `resourceId` the
    // images of its bitmap (16 by 15, light grey transparent).
    bool loadImages(UINT resourceId);

    bool processWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId = 0) override;
    WindowClass& windowClass() override;

    HMENU menu = nullptr;
    HIMAGELIST menuImages = nullptr;
    // Command id and image index of every item that shows an image.
    std::vector<std::pair<UINT, int>> commandImages;

    // The button whose popup is open, or -1.
    int openButton() const { return trackedButton; }
    // Whether the keyboard drives the bar (a hot button, underlines shown).
    bool keyboardMode() const { return keyboardDriven; }

private:
    void removeButtons();
    int buttonCount() const;
    int buttonAt(POINT screen) const;
    int buttonOfMnemonic(WCHAR key) const;
    void trackPopups(int button, bool byKeyboard);
    void enterKeyboardMode(int hotButton);
    void leaveKeyboardMode();
    void showUnderlines(bool show);
    bool onKeyDown(WPARAM key);
    void giveImagesTo(HMENU popup);
    HBITMAP imageBitmap(int image);
    bool onMenuFilter(MSG& message);
    bool onSystemCommand(WPARAM wParam, LPARAM lParam);
    bool onQueuedKey(const MSG& message);

    static LRESULT CALLBACK menuFilterHook(int code, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK queuedKeyHook(int code, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK parentProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void hookParent();
    void unhookParent();

    // The window the bar was made for: it gets the popups' messages and its keyboard
    // menu requests come here, even after a rebar has adopted the bar.
    HWND hookedParent = nullptr;
    WNDPROC parentOriginal = nullptr;
    int trackedButton = -1;
    int hopTo = -1;
    bool hopByKeyboard = false;
    int openLevels = 0;
    bool hotItemIsPopup = false;
    bool keyboardDriven = false;
    // Alt went down and nothing else came since: its release alone drives the bar.
    bool altAlone = false;
    bool f10Down = false;
    HWND focusBeforeKeyboard = nullptr;
    std::vector<WideString> buttonTexts;
    std::vector<HBITMAP> itemBitmaps;
};
