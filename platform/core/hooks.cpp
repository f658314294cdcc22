// The UI thread's hooks: SetWindowsHookExW, UnhookWindowsHookEx, CallNextHookEx and
// CallMsgFilterW, for WH_MSGFILTER, WH_GETMESSAGE and WH_CBT's window creation.
// What must hold: a chain is walked by id, never by position, so a hook procedure that
// unhooks itself or any other hook while it runs leaves the walk well defined; an
// HHOOK is only ever compared with live ids, never followed.
#include "core/core_internal.h"
#include "core/procedure_barrier.h"

namespace platform::core {

namespace {

HHOOK handleOf(std::uint64_t id) { return reinterpret_cast<HHOOK>(static_cast<std::uintptr_t>(id)); }

const Hook* findHook(HHOOK handle)
{
    for (const Hook& hook : state().hooks)
        if (handleOf(hook.id) == handle)
            return &hook;
    return nullptr;
}

// The newest hook of `type` installed before `below`, or null.
const Hook* nextHookBelow(int type, std::uint64_t below)
{
    const Hook* best = nullptr;
    for (const Hook& hook : state().hooks)
        if (hook.type == type && hook.id < below && (best == nullptr || hook.id > best->id))
            best = &hook;
    return best;
}

LRESULT callFrom(int type, std::uint64_t below, int code, WPARAM wParam, LPARAM lParam)
{
    const Hook* hook = nextHookBelow(type, below);
    if (hook == nullptr)
        return 0;
    State& windowing = state();
    HOOKPROC procedure = hook->procedure;
    windowing.hookCalls.push_back(HookCall{hook->id, type});
    struct Pop {
        State& windowing;
        ~Pop() { windowing.hookCalls.pop_back(); }
    } pop{windowing};
    ApiScope scope;
    // lParam is the caller's to vouch for (CallNextHookEx passes on what it was given): not read here.
    return behindBarrier("hook procedure", 0, [&] { return procedure(code, wParam, lParam); });
}

bool knownType(int type) { return type == WH_MSGFILTER || type == WH_GETMESSAGE || type == WH_CBT; }

} // namespace

LRESULT callHooks(int type, int code, WPARAM wParam, LPARAM lParam)
{
    return callFrom(type, UINT64_MAX, code, wParam, lParam);
}

} // namespace platform::core

using namespace platform;
using namespace platform::core;

HHOOK SetWindowsHookExW(int hookType, HOOKPROC procedure, HINSTANCE, DWORD threadId)
{
    if (!onUiThread())
        return nullptr;
    if (!knownType(hookType)) {
        SetLastError(ERROR_INVALID_HOOK_FILTER);
        return nullptr;
    }
    if (procedure == nullptr) {
        SetLastError(ERROR_INVALID_FILTER_PROC);
        return nullptr;
    }
    if (threadId != 0 && threadId != GetCurrentThreadId()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    State& windowing = state();
    std::uint64_t id = windowing.nextHookId++;
    windowing.hooks.push_back(Hook{id, hookType, procedure});
    return handleOf(id);
}

BOOL UnhookWindowsHookEx(HHOOK handle)
{
    if (!onUiThread())
        return FALSE;
    auto& hooks = state().hooks;
    for (auto it = hooks.begin(); it != hooks.end(); ++it)
        if (handleOf(it->id) == handle) {
            hooks.erase(it);
            return TRUE;
        }
    SetLastError(ERROR_INVALID_HOOK_HANDLE);
    return FALSE;
}

LRESULT CallNextHookEx(HHOOK handle, int code, WPARAM wParam, LPARAM lParam)
{
    if (!onUiThread())
        return 0;
    const State& windowing = state();
    // The hook named, while it lives; otherwise the one running now (it may have unhooked itself).
    if (const Hook* hook = findHook(handle))
        return callFrom(hook->type, hook->id, code, wParam, lParam);
    if (windowing.hookCalls.empty())
        return 0;
    HookCall current = windowing.hookCalls.back();
    return callFrom(current.type, current.id, code, wParam, lParam);
}

BOOL CallMsgFilterW(LPMSG message, int code)
{
    if (!onUiThread() || message == nullptr)
        return FALSE;
    return callHooks(WH_MSGFILTER, code, 0, reinterpret_cast<LPARAM>(message)) != 0 ? TRUE : FALSE;
}
