// The re-entrancy check every window that notifies must pass: its parent destroys it
// inside each notification one path (paint, mouse, keyboard, a message) makes it send.
// What must hold for each such send: the control is gone, the parent lives, nothing
// more comes from the control once DestroyWindow has returned, and (under the
// sanitizer build) no freed state is read.
//
// Usage. A row names a control, how to make it and one path through it:
//
//   DestroyCase{"tab: click on a tab",
//               [](TestParent& parent) { return makeTabs(parent); },   // under `parent`, filled
//               [](DestroyPath& path) { path.host.click(path.control, POINT{60, 10}); },
//               {notification(TCN_SELCHANGING), notification(TCN_SELCHANGE)}, // it must reach these
//               nullptr};                                              // the parent's answers, or null for 0
//
// runDestroyInEveryNotification(host, row) runs the path once to learn what the parent
// receives, then once more for the first and for the last arrival of each distinct
// send (NM_CUSTOMDRAW counts once per draw stage), on a fresh parent and control each
// time, destroying the control inside that send. It returns the sends of the learning
// run, so a test can check that the path reached what it is about.
//
// The rows of the common controls are in controlDestroyCases()
// (destroy_in_notification_cases.cpp, compiled into controls_common_tests): add a
// control's rows there. A program of another library (menus, dialogs) links
// controls_test_support and runs its own table through the same function.
#pragma once

#include "test_parent.h"

#include <functional>
#include <ostream>
#include <string>
#include <vector>

// One message the parent received from the control (or one of its children, such as
// a list view's header).
struct ParentSend {
    UINT message; // WM_NOTIFY, WM_COMMAND or another of watchedParentMessages
    UINT code;    // NMHDR::code, WM_COMMAND's notification code, 0 for the others
    DWORD stage;  // NM_CUSTOMDRAW's dwDrawStage, 0 for the others
    bool operator==(const ParentSend&) const = default;
};
std::string describe(const ParentSend& send);
// A WM_NOTIFY send with `code` (any draw stage), and a send of another message.
ParentSend notification(int code, DWORD stage = 0);
ParentSend parentMessage(UINT message);

// Messages besides WM_NOTIFY and WM_COMMAND that count as sends of the control.
extern const std::vector<UINT> watchedParentMessages;

struct DestroyPath {
    platform::headless::HeadlessHost& host;
    TestParent& parent;
    HWND control;
};

struct DestroyCase {
    std::string name;
    // Makes the control under the parent (size, items, focus) and returns it.
    std::function<HWND(TestParent& parent)> create;
    // Drives one path through the control; pumping the queue is part of it.
    std::function<void(DestroyPath& path)> act;
    // Sends the path must make, so that a row cannot pass by sending nothing.
    std::vector<ParentSend> reaches;
    // How the parent answers a notification, e.g. custom draw asking for every stage.
    std::function<LRESULT(NMHDR& header)> answer = nullptr;
};

// Runs the check above with gtest assertions; returns the learning run's sends.
std::vector<ParentSend> runDestroyInEveryNotification(platform::headless::HeadlessHost& host, const DestroyCase& row);

// A gtest name part made of a row's name (letters and digits only).
std::string testNameOf(const std::string& name);
inline void PrintTo(const DestroyCase& row, std::ostream* out) { *out << row.name; }

// The rows of the common controls (destroy_in_notification_cases.cpp).
const std::vector<DestroyCase>& controlDestroyCases();
