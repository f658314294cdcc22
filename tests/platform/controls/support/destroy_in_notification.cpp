// The destroy-inside-each-notification check: one learning run, then one run per
// chosen send with the parent destroying the control inside it.
#include "destroy_in_notification.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>

const std::vector<UINT> watchedParentMessages = {WM_CONTEXTMENU, WM_DRAWITEM, WM_MEASUREITEM, WM_GETMINMAXINFO};

std::string describe(const ParentSend& send)
{
    std::string text = send.message == WM_NOTIFY    ? "WM_NOTIFY code " + std::to_string(static_cast<int>(send.code))
                       : send.message == WM_COMMAND ? "WM_COMMAND code " + std::to_string(send.code)
                                                    : "message " + std::to_string(send.message);
    if (send.stage != 0)
        text += " stage " + std::to_string(send.stage);
    return text;
}

ParentSend notification(int code, DWORD stage) { return ParentSend{WM_NOTIFY, static_cast<UINT>(code), stage}; }

ParentSend parentMessage(UINT message) { return ParentSend{message, 0, 0}; }

std::string testNameOf(const std::string& name)
{
    std::string result;
    bool upper = true;
    for (char c : name) {
        bool alphanumeric = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!alphanumeric) {
            upper = true;
            continue;
        }
        result.push_back(upper && c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
        upper = false;
    }
    return result;
}

namespace {

// The control and its children: notifications from any of them are the control's.
// The control, its children and the popups it made (a toolbar's tooltip): on a fresh
// parent every popup owned by the parent's top-level window came with the control, as
// Win32 gives a popup made under a child window that child's top-level window as owner.
std::set<HWND> familyOf(HWND control)
{
    std::set<HWND> family{control};
    for (HWND child = GetWindow(control, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
        family.insert(child);
    HWND root = GetAncestor(control, GA_ROOT);
    for (HWND top = GetTopWindow(nullptr); top != nullptr; top = GetWindow(top, GW_HWNDNEXT)) {
        HWND owner = GetWindow(top, GW_OWNER);
        if (owner != nullptr && (owner == control || (owner == root && root != control)))
            family.insert(top);
    }
    return family;
}

bool watched(UINT message)
{
    return message == WM_NOTIFY || message == WM_COMMAND ||
           std::find(watchedParentMessages.begin(), watchedParentMessages.end(), message) != watchedParentMessages.end();
}

// The send a message is, or nothing when it does not come from the family. Messages
// that do not name their sender (WM_GETMINMAXINFO, WM_MEASUREITEM) count while the
// control lives.
std::optional<ParentSend> sendOf(const std::set<HWND>& family, bool controlLives, UINT message, WPARAM wParam,
                                 LPARAM lParam)
{
    if (!watched(message))
        return std::nullopt;
    if (message == WM_CONTEXTMENU && family.count(reinterpret_cast<HWND>(wParam)) == 0)
        return std::nullopt;
    if (message == WM_DRAWITEM && family.count(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)->hwndItem) == 0)
        return std::nullopt;
    if ((message == WM_GETMINMAXINFO || message == WM_MEASUREITEM) && !controlLives)
        return std::nullopt;
    if (message == WM_NOTIFY) {
        const auto& header = *reinterpret_cast<const NMHDR*>(lParam);
        if (family.count(header.hwndFrom) == 0)
            return std::nullopt;
        DWORD stage = header.code == static_cast<UINT>(NM_CUSTOMDRAW)
                          ? reinterpret_cast<const NMCUSTOMDRAW*>(lParam)->dwDrawStage
                          : 0;
        return ParentSend{message, header.code, stage};
    }
    if (message == WM_COMMAND) {
        if (family.count(reinterpret_cast<HWND>(lParam)) == 0)
            return std::nullopt;
        return ParentSend{message, HIWORD(wParam), 0};
    }
    return ParentSend{message, 0, 0};
}

struct RunResult {
    std::vector<ParentSend> sends;
    bool destroyedInside = false;
    std::vector<ParentSend> lateSends; // from the control after DestroyWindow returned
    bool controlAlive = false;
    bool parentAlive = false;
};

// One run on a fresh parent and control; with `destroyAt`, the parent destroys the
// control inside that arrival (the n-th of that send, counting from 0).
RunResult runOnce(platform::headless::HeadlessHost& host, const DestroyCase& row,
                  std::optional<std::pair<ParentSend, int>> destroyAt)
{
    // The pointer starts away from the parent so every run sees the same moves.
    host.moveMouse(POINT{1270, 1010});
    host.runUntilIdle();
    RunResult result;
    TestParent parent;
    HWND control = row.create(parent);
    EXPECT_NE(control, nullptr) << row.name;
    if (control == nullptr)
        return result;
    host.runUntilIdle();
    std::set<HWND> family = familyOf(control);
    std::map<std::pair<UINT, std::pair<UINT, DWORD>>, int> arrivals;
    bool destroying = false;
    bool destroyed = false;
    parent.answerMessage = [&](UINT message, WPARAM wParam, LPARAM lParam, LRESULT&) {
        std::optional<ParentSend> send = sendOf(family, !destroyed, message, wParam, lParam);
        if (!send || destroying)
            return false;
        if (destroyed) {
            result.lateSends.push_back(*send);
            return false;
        }
        result.sends.push_back(*send);
        int arrival = arrivals[{send->message, {send->code, send->stage}}]++;
        if (destroyAt && destroyAt->first == *send && destroyAt->second == arrival) {
            destroying = true;
            DestroyWindow(control);
            destroying = false;
            destroyed = true;
            result.destroyedInside = !IsWindow(control);
        }
        return false;
    };
    parent.answerNotify = [&](NMHDR& header) { return row.answer ? row.answer(header) : 0; };
    DestroyPath path{host, parent, control};
    row.act(path);
    host.runUntilIdle();
    result.controlAlive = IsWindow(control) != FALSE;
    result.parentAlive = IsWindow(parent.window()) != FALSE;
    parent.answerMessage = nullptr;
    parent.answerNotify = nullptr;
    return result;
}

} // namespace

std::vector<ParentSend> runDestroyInEveryNotification(platform::headless::HeadlessHost& host, const DestroyCase& row)
{
    RunResult learning = runOnce(host, row, std::nullopt);
    EXPECT_TRUE(learning.controlAlive) << row.name << ": the path destroyed the control by itself";
    for (const ParentSend& wanted : row.reaches) {
        bool reached = std::any_of(learning.sends.begin(), learning.sends.end(), [&](const ParentSend& send) {
            return send.message == wanted.message && send.code == wanted.code &&
                   (wanted.stage == 0 || send.stage == wanted.stage);
        });
        EXPECT_TRUE(reached) << row.name << ": the path never sent " << describe(wanted);
    }
    // The first and the last arrival of each distinct send.
    std::map<std::pair<UINT, std::pair<UINT, DWORD>>, int> counts;
    std::vector<ParentSend> distinct;
    for (const ParentSend& send : learning.sends)
        if (counts[{send.message, {send.code, send.stage}}]++ == 0)
            distinct.push_back(send);
    for (const ParentSend& send : distinct) {
        int count = counts[{send.message, {send.code, send.stage}}];
        std::vector<int> arrivals{0};
        if (count > 1)
            arrivals.push_back(count - 1);
        for (int arrival : arrivals) {
            RunResult run = runOnce(host, row, std::make_pair(send, arrival));
            std::string where = row.name + ", destroyed in " + describe(send) + " arrival " + std::to_string(arrival);
            EXPECT_TRUE(run.destroyedInside) << where << ": that send did not come again";
            EXPECT_FALSE(run.controlAlive) << where;
            EXPECT_TRUE(run.parentAlive) << where;
            for (const ParentSend& late : run.lateSends)
                ADD_FAILURE() << where << ": the control sent " << describe(late) << " after it was destroyed";
        }
    }
    return learning.sends;
}
