// What the view tests start from: a headless host, the module with the program's
// resources, the common controls, a scratch folder for databases, and a top-level
// window that reflects its children's notifications back to them, as the frame does.
#pragma once

#include "sqlite_fixture.h"
#include "host/headless/headless_host.h"
#include "toolkit/app_module.h"
#include "toolkit/reflection.h"
#include "toolkit/window_object.h"

#include "commctrl.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

class ReflectingFrame : public WindowObject {
public:
    bool processWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD) override
    {
        return reflectNotifications(window, message, wParam, lParam, result);
    }
    WindowClass& windowClass() override;
};

class ViewsTest : public ::testing::Test {
protected:
    ViewsTest();
    ~ViewsTest() override;
    // Destroys the windows while the test's objects still live.
    void TearDown() override;

    std::unique_ptr<platform::headless::HeadlessHost> host;
    ScratchFolder scratch;
    ReflectingFrame frame;
};

// The text of list cell (row, column) as the list would draw it.
std::u16string cellTextOf(HWND list, int row, int column);
