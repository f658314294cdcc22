// What the window-operation fuzzer shares with its table of window classes: the state
// of one run (the input, every window and tree item it made, live or destroyed, the
// image lists) and the shape of a table entry. A message generator builds arguments
// of the sizes the message takes (structures, buffers and counts that match) from
// the input, so that every fault found is the window's, never the harness's.
#pragma once

#include "fuzz_input.h"

#include "commctrl.h"
#include "windows.h"

#include <deque>
#include <span>
#include <vector>

namespace fuzz {

struct WindowRun;

// Sends one message to window with arguments built from the run's input; returns
// what the window answered.
using MessageGenerator = LRESULT (*)(WindowRun& run, HWND window, UINT message);

struct FuzzedMessage {
    UINT message;
    MessageGenerator generate;
};

// One window class: its name, the styles worth trying (one is picked, then bits of the
// input are added) and the messages of its own with their generators.
struct FuzzedWindowClass {
    const WCHAR* name;
    std::span<const DWORD> styles;
    std::span<const FuzzedMessage> messages;
};

// Every class the fuzzer creates, including plain windows of its own class.
std::span<const FuzzedWindowClass> fuzzedWindowClasses();

// The class of the plain windows (DefWindowProcW, records nothing).
inline constexpr WCHAR plainClassName[] = u"QuorbelixFuzzPlain";

struct MadeWindow {
    HWND handle;
    int classIndex; // into fuzzedWindowClasses(), -1 for the top-level parent
};

struct WindowRun {
    FuzzInput& input;
    // Destroyed ones stay: stale handles are tried too. A deque, as callbacks add windows
    // while an operation holds one of them.
    std::deque<MadeWindow> windows;
    std::vector<HTREEITEM> treeItems;  // every item a tree answered with, deleted ones too
    std::vector<HIMAGELIST> imageLists; // destroyed ones too
    std::vector<HWND> destroyInNotify; // windows the parent destroys at their next notification
    std::vector<HMENU> menus;          // popup menus made for tracking, destroyed ones too
};

// The index in fuzzedWindowClasses() of the class window belongs to; -1 for others.
int classIndexOf(HWND window);

// Builders for the modal operations (modal_builders.cpp). A dialog template in the plain
// DLGTEMPLATE form, complete as its counts say, items of the table's classes and of
// Button and Static by atom, in DWORD-aligned storage.
std::vector<DWORD> dialogTemplate(FuzzInput& input);
// A popup menu of strings, separators and submenus (two levels at most), kept in run.menus.
HMENU popupMenu(WindowRun& run, int depth = 0);

// Argument builders shared by the generators (window_messages.cpp).
LRESULT sendValues(WindowRun& run, HWND window, UINT message);
LRESULT sendWParam(WindowRun& run, HWND window, UINT message); // lParam 0
LRESULT sendRect(WindowRun& run, HWND window, UINT message);
LRESULT sendText(WindowRun& run, HWND window, UINT message);
LRESULT sendTextBuffer(WindowRun& run, HWND window, UINT message);
LRESULT sendImageList(WindowRun& run, HWND window, UINT message);
LRESULT sendWindowHandle(WindowRun& run, HWND window, UINT message);
LRESULT sendDeviceContext(WindowRun& run, HWND window, UINT message);
LRESULT sendFont(WindowRun& run, HWND window, UINT message);
// lParam points to a T filled from the input: for structures without pointers.
template <class T>
LRESULT sendPlain(WindowRun& run, HWND window, UINT message)
{
    T value = run.input.plain<T>();
    const WPARAM wParam = static_cast<WPARAM>(run.input.anyInt());
    return SendMessageW(window, message, wParam, reinterpret_cast<LPARAM>(&value));
}

LRESULT sendListColumn(WindowRun& run, HWND window, UINT message);
LRESULT sendListItem(WindowRun& run, HWND window, UINT message);
LRESULT sendHeaderItem(WindowRun& run, HWND window, UINT message);
LRESULT sendHeaderLayout(WindowRun& run, HWND window, UINT message);
LRESULT sendTreeInsert(WindowRun& run, HWND window, UINT message);
LRESULT sendTreeItem(WindowRun& run, HWND window, UINT message);
LRESULT sendTreeItemHandle(WindowRun& run, HWND window, UINT message);
LRESULT sendTreeItemRect(WindowRun& run, HWND window, UINT message);
LRESULT sendTabItem(WindowRun& run, HWND window, UINT message);
LRESULT sendStatusParts(WindowRun& run, HWND window, UINT message);
LRESULT sendStatusGetParts(WindowRun& run, HWND window, UINT message);
LRESULT sendStatusText(WindowRun& run, HWND window, UINT message);
LRESULT sendStatusGetText(WindowRun& run, HWND window, UINT message);
LRESULT sendStatusTipText(WindowRun& run, HWND window, UINT message);
LRESULT sendToolbarButtons(WindowRun& run, HWND window, UINT message);
LRESULT sendToolInfo(WindowRun& run, HWND window, UINT message);
// More toolbar, tooltip and rebar structures (bar_messages.cpp).
LRESULT sendToolbarBitmap(WindowRun& run, HWND window, UINT message);
LRESULT sendToolbarButtonInfo(WindowRun& run, HWND window, UINT message);
LRESULT sendToolbarStrings(WindowRun& run, HWND window, UINT message);
LRESULT sendToolbarGetString(WindowRun& run, HWND window, UINT message);
LRESULT sendToolbarGetText(WindowRun& run, HWND window, UINT message);
LRESULT sendNarrowToolInfo(WindowRun& run, HWND window, UINT message);
LRESULT sendToolHitTest(WindowRun& run, HWND window, UINT message);
LRESULT sendBandInfo(WindowRun& run, HWND window, UINT message);
LRESULT sendBarInfo(WindowRun& run, HWND window, UINT message);

LRESULT sendListScroll(WindowRun& run, HWND window, UINT message);
LRESULT sendColumnWidth(WindowRun& run, HWND window, UINT message);

// The messages every window gets (text, font, sizes, input messages, focus, painting).
std::span<const FuzzedMessage> commonMessages();

} // namespace fuzz
