// Window-manager hints from a top-level window's styles: what the window manager is
// asked to offer (resize, minimise, maximise, close) and the dialog type. Used to fail:
// every window was offered everything, so the About box could be maximised to the whole
// screen and minimised on its own.
#include "host/gtk/window_hints.h"

#include "windows.h"

#include <gtest/gtest.h>

namespace {

using platform::gtk::WindowHints;

TEST(GtkWindowHints, FollowTheStyles)
{
    struct Case {
        const char* name;
        DWORD style;
        const char16_t* className;
        WindowHints hints; // resize, minimize, maximize, close, dialog
    };
    const Case cases[] = {
        {"the frame", WS_OVERLAPPEDWINDOW, u"QbFrame", {true, true, true, true, false}},
        {"the About box (DS_MODALFRAME, the dialog class)", 0x80C800C0, u"#32770", {false, false, false, true, true}},
        {"DS_MODALFRAME of another class", WS_POPUP | WS_CAPTION | DS_MODALFRAME, u"QbPanel",
         {false, false, false, false, true}},
        {"the dialog class without DS_MODALFRAME", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, u"#32770",
         {true, false, false, true, true}},
        {"a captioned popup", WS_POPUP | WS_CAPTION, u"QbPanel", {false, false, false, false, false}},
        {"sizable with a minimise box", WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX, u"QbTool",
         {true, true, false, true, false}},
        {"fixed size with a maximise box", WS_CAPTION | WS_SYSMENU | WS_MAXIMIZEBOX, u"QbTool",
         {false, false, true, true, false}},
    };
    for (const Case& each : cases) {
        const WindowHints hints = platform::gtk::windowHintsOf(each.style, each.className);
        EXPECT_EQ(hints.resize, each.hints.resize) << each.name;
        EXPECT_EQ(hints.minimize, each.hints.minimize) << each.name;
        EXPECT_EQ(hints.maximize, each.hints.maximize) << each.name;
        EXPECT_EQ(hints.close, each.hints.close) << each.name;
        EXPECT_EQ(hints.dialog, each.hints.dialog) << each.name;
    }
}

} // namespace
