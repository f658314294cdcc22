// Test support for the dialog layer: a headless host per test, an owner window that
// records the commands and notifications it gets and lets a test answer any message,
// and a dialog procedure that hands each message to the running test.
#pragma once

#include "commdlg.h"
#include "host/headless/headless_host.h"
#include "win_dialogs.h"
#include "windows.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace dialogtest {

struct Command {
    WORD id;
    WORD code;
    HWND control;
};

// A handler answers a message itself when it returns a value.
using Handler = std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)>;
// A dialog handler returns the dialog procedure's result; nullopt is FALSE.
using DialogHandler = std::function<std::optional<INT_PTR>(HWND, UINT, WPARAM, LPARAM)>;

class DialogTest : public ::testing::Test {
protected:
    DialogTest();
    ~DialogTest() override;

    // A visible overlapped window at `rect` (screen), recording what reaches it.
    HWND createOwner(RECT rect = RECT{100, 100, 700, 500});
    HWND createChildOf(HWND parent, LPCWSTR className, LPCWSTR text, DWORD style, RECT rect, int id);

    // The dialog procedure of the dialogs a test makes: every message goes to `onDialog`.
    static INT_PTR CALLBACK dialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    // The module of the program's resources (dialog 100 ...).
    static HINSTANCE programModule();

    // Runs `action` when the next modal loop waits (in order with other steps).
    void step(std::function<void()> action);
    // Writes the top-level window's picture to the test output when the test has failed.
    void keepPictureOnFailure(HWND topLevel, const std::string& name);

    platform::headless::HeadlessHost host;
    Handler onOwner;
    DialogHandler onDialog;
    std::vector<Command> commands;      // WM_COMMAND reaching the owner
    std::vector<UINT> dialogMessages;   // every message the dialog procedure saw

private:
    static LRESULT CALLBACK ownerProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    std::vector<std::pair<HWND, std::string>> pictures;
};

// The text of a window.
std::u16string textOf(HWND window);
RECT windowRect(HWND window);
RECT clientRectInParent(HWND window);

} // namespace dialogtest
