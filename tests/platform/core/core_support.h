// Test support for the core: a headless host per test, and a window class whose
// procedure records every message it gets (by window name, the name being the
// window text given at creation) and lets a test answer any message itself.
#pragma once

#include "host/headless/headless_host.h"
#include "windows.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace coretest {

inline constexpr const char16_t* recordingClass = u"QbRecording";
inline constexpr const char16_t* recordingDoubleClickClass = u"QbRecordingDbl";

struct Entry {
    std::string window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// A handler answers a message instead of DefWindowProcW when it returns a value.
using Handler = std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)>;

class Recorder {
public:
    static Recorder& instance();

    void clear() { entries.clear(); }
    const std::vector<Entry>& all() const { return entries; }
    // "name:WM_CREATE" for every recorded message among `messages`, in order.
    std::vector<std::string> trace(std::initializer_list<UINT> messages) const;
    // How many times `window` got `message`.
    int count(const std::string& window, UINT message) const;
    // The last entry of `message` to `window`, if any.
    std::optional<Entry> last(const std::string& window, UINT message) const;

    void setHandler(const std::string& window, Handler handler) { handlers[window] = std::move(handler); }
    void clearHandlers() { handlers.clear(); names.clear(); }
    std::string nameOf(HWND window) const;

    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

private:
    std::vector<Entry> entries;
    std::map<std::string, Handler> handlers;
    std::map<HWND, std::string> names;
};

std::string messageName(UINT message);

class CoreTest : public ::testing::Test {
protected:
    CoreTest();
    ~CoreTest() override;

    HWND createTop(const char16_t* name, RECT rect, DWORD style = WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                   DWORD exStyle = 0, const char16_t* className = recordingClass);
    HWND createChild(HWND parent, const char16_t* name, int id, RECT rect,
                     DWORD style = WS_CHILD | WS_VISIBLE, DWORD exStyle = 0,
                     const char16_t* className = recordingClass);
    // Writes the window's picture next to the test output when the test has failed.
    void keepPictureOnFailure(HWND topLevel, const std::string& name);

    platform::headless::HeadlessHost host;
    Recorder& recorder = Recorder::instance();
};

} // namespace coretest
