// What the toolbar, tooltip and rebar tests share: the program's resources in the
// module, a toolbar built from toolbar resource 128 and bitmap 128 as the frame builds
// it, and the pictures of a failing test.
#pragma once

#include "controls/control_registration.h"
#include "host/headless/headless_host.h"
#include "res/program_resources.h"
#include "test_parent.h"

#include "commctrl.h"
#include "win_resources.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace bars {

constexpr WORD mainFrame = 128;
constexpr UINT toolbarId = 59392;
// The frame's toolbar style: WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN |
// TBSTYLE_FLAT | TBSTYLE_TOOLTIPS | CCS_NODIVIDER | CCS_NOPARENTALIGN | CCS_NORESIZE.
constexpr DWORD viewerToolbarStyle = 0x5600094C;
// The command bar's: TBSTYLE_LIST | TBSTYLE_FLAT, no tooltips.
constexpr DWORD commandBarStyle = 0x5600184C;
// The frame's rebar: RBS_AUTOSIZE | RBS_BANDBORDERS | RBS_VARHEIGHT | CCS_NODIVIDER.
constexpr DWORD viewerRebarStyle = 0x56002640;

inline std::string outputPath(const std::string& name)
{
    const char* folder = std::getenv("QUORBELIX_TEST_OUTPUT");
    std::filesystem::path path = folder != nullptr ? folder : ".";
    std::filesystem::create_directories(path);
    return (path / name).string();
}

// The command ids of toolbar resource 128, 0 for a separator, read through FindResourceW.
inline std::vector<WORD> resourceToolbarItems()
{
    HMODULE module = GetModuleHandleW(nullptr);
    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(mainFrame), MAKEINTRESOURCEW(241));
    std::vector<WORD> items;
    if (found == nullptr)
        return items;
    const auto* words = static_cast<const WORD*>(LockResource(LoadResource(module, found)));
    const DWORD size = SizeofResource(module, found);
    if (words == nullptr || size < 8)
        return items;
    const std::size_t count = std::min<std::size_t>(words[3], (size - 8) / 2);
    items.assign(words + 4, words + 4 + count);
    return items;
}

// A toolbar child of `parent` built from the resource the way the frame builds it: each
// non-zero item an enabled button with the next image of bitmap 128, each zero a separator.
inline HWND createResourceToolbar(HWND parent, DWORD style = viewerToolbarStyle, UINT id = toolbarId)
{
    HWND bar = CreateWindowExW(0, TOOLBARCLASSNAMEW, nullptr, style, 0, 0, 500, 30, parent,
                               reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
    if (bar == nullptr)
        return nullptr;
    SendMessageW(bar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    SendMessageW(bar, TB_SETBITMAPSIZE, 0, MAKELPARAM(16, 15));
    TBADDBITMAP bitmap{GetModuleHandleW(nullptr), mainFrame};
    SendMessageW(bar, TB_ADDBITMAP, 8, reinterpret_cast<LPARAM>(&bitmap));
    std::vector<TBBUTTON> buttons;
    int image = 0;
    for (WORD item : resourceToolbarItems()) {
        TBBUTTON button{};
        button.iString = -1;
        if (item == 0) {
            button.fsStyle = BTNS_SEP;
        } else {
            button.iBitmap = image++;
            button.idCommand = item;
            button.fsState = TBSTATE_ENABLED;
        }
        buttons.push_back(button);
    }
    SendMessageW(bar, TB_ADDBUTTONSW, buttons.size(), reinterpret_cast<LPARAM>(buttons.data()));
    return bar;
}

inline RECT itemRect(HWND bar, int index)
{
    RECT rect{};
    SendMessageW(bar, TB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rect));
    return rect;
}

inline POINT centreOf(const RECT& rect) { return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2}; }

// The base of the bars' tests: a fresh headless host, the program's resources and the
// classes, a recording parent; the parent's picture is written when a test fails.
class BarsTest : public ::testing::Test {
public:
    platform::headless::HeadlessHost host;
    TestParent parent{600, 400};

    BarsTest()
    {
        registerProgramResources(GetModuleHandleW(nullptr));
        platform::controls::registerToolbarClass();
        platform::controls::registerTooltipClass();
        platform::controls::registerRebarClass();
    }

    ~BarsTest() override
    {
        if (::testing::Test::HasFailure() && IsWindow(parent.window())) {
            const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
            host.savePng(parent.window(), outputPath(std::string("bars_") + info->name() + ".png"));
        }
        parent.answerNotify = nullptr;
        parent.answerMessage = nullptr;
    }

    // Every pixel of `rect` (in `window`'s client coordinates) after the queue ran.
    std::vector<COLORREF> pixels(HWND window, const RECT& rect)
    {
        host.runUntilIdle();
        std::vector<COLORREF> found;
        for (LONG y = rect.top; y < rect.bottom; ++y)
            for (LONG x = rect.left; x < rect.right; ++x)
                found.push_back(host.pixel(window, POINT{x, y}));
        return found;
    }
};

} // namespace bars
