// A top-level window for control tests: it records every notification and command
// its children send (a copy of the NMHDR fields and of the whole structure's first
// bytes), and lets a test answer them. Notifications are kept in arrival order.
#pragma once

#include "commctrl.h"
#include "host/headless/headless_host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <map>
#include <vector>

struct RecordedNotification {
    HWND from;
    UINT_PTR id;
    int code;
    std::vector<BYTE> bytes; // the notification structure as it arrived (see TestParent)
};

struct RecordedCommand {
    WORD id;
    WORD code;
    HWND control;
};

class TestParent {
public:
    // A visible top-level window with a client area of the given size at (0, 0) on
    // the headless screen. The headless host must be installed first.
    explicit TestParent(int clientWidth = 800, int clientHeight = 600);
    ~TestParent();
    TestParent(const TestParent&) = delete;
    TestParent& operator=(const TestParent&) = delete;

    HWND window() const { return handle; }

    // How many bytes of the notifications with `code` to keep (from the NMHDR on):
    // the size of the structure that code carries, e.g. sizeof(NMLISTVIEW) for
    // LVN_ITEMCHANGED. Codes not named keep only their NMHDR.
    void recordSize(int code, std::size_t size) { recordSizes[code] = size; }

    // Answers a notification; without it every notification is answered with 0.
    std::function<LRESULT(NMHDR&)> answerNotify;
    // Answers any other message first; return true with `result` set to take it.
    std::function<bool(UINT, WPARAM, LPARAM, LRESULT& result)> answerMessage;

    std::vector<RecordedNotification> notifications;
    std::vector<RecordedCommand> commands;

    // Notifications with this code, in arrival order.
    std::vector<RecordedNotification> withCode(int code) const;
    int count(int code) const;
    // The last notification with this code, read back as T (needs recordSize(code, sizeof(T))).
    template <class T>
    T last(int code) const
    {
        T value{};
        for (auto it = notifications.rbegin(); it != notifications.rend(); ++it)
            if (it->code == code) {
                std::size_t size = it->bytes.size() < sizeof(T) ? it->bytes.size() : sizeof(T);
                std::copy(it->bytes.begin(), it->bytes.begin() + static_cast<std::ptrdiff_t>(size),
                          reinterpret_cast<BYTE*>(&value));
                break;
            }
        return value;
    }
    void clear();

private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // `window` rather than `handle`: messages arrive before CreateWindowExW has returned.
    LRESULT onMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    HWND handle = nullptr;
    std::map<int, std::size_t> recordSizes;
};

// The base of a control test: a fresh headless host for each test, which destroys
// whatever windows the test leaves. Tests register the classes they use.
class ControlTest : public ::testing::Test {
protected:
    platform::headless::HeadlessHost host;
};
