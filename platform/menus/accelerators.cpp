// Accelerator tables behind HACCEL values: loaded from ACCELTABLEENTRY resources or
// created from ACCEL arrays, copied out, and used to turn key-down messages into
// commands.
// What must hold: a key matches only when Shift, Ctrl and Alt are each down exactly
// when the entry asks for them, so Ctrl+C never fires for Ctrl+Shift+C.
#include "win_menus.h"

#include "base/handle_table.h"
#include "resource_script_ui.h"
#include "resources/resource_script_ui_bytes.h"
#include "win_resources.h"
#include "win_user.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace platform {
namespace {

struct AcceleratorTable {
    std::vector<ACCEL> entries;
};

// Never destroyed, like the menu table: tables alive at exit stay reachable.
HandleTable<AcceleratorTable>& acceleratorTables()
{
    static auto* table = new HandleTable<AcceleratorTable>(HandleKind::accelerator);
    return *table;
}

HACCEL newTable(std::vector<ACCEL> entries)
{
    auto* table = new AcceleratorTable{std::move(entries)};
    return reinterpret_cast<HACCEL>(acceleratorTables().add(table));
}

constexpr WORD lastEntryFlag = 0x80;
constexpr BYTE entryFlags = FVIRTKEY | FNOINVERT | FSHIFT | FCONTROL | FALT;

bool keyIsDown(int key) { return (GetKeyState(key) & 0x8000) != 0; }

} // namespace
} // namespace platform

HACCEL WINAPI LoadAcceleratorsW(HINSTANCE module, LPCWSTR name)
{
    HRSRC resource = FindResourceW(module, name, MAKEINTRESOURCEW(platform::acceleratorResourceType));
    if (resource == nullptr)
        return nullptr;
    const auto* bytes = static_cast<const BYTE*>(LockResource(LoadResource(module, resource)));
    platform::ResourceReader in(bytes, SizeofResource(module, resource));
    std::vector<ACCEL> entries;
    for (;;) {
        WORD flags = in.word();
        WORD key = in.word();
        WORD command = in.word();
        in.word(); // padding
        if (!in.ok())
            break; // a table without its end mark keeps the whole entries read so far
        entries.push_back(ACCEL{static_cast<BYTE>(flags & platform::entryFlags), key, command});
        if (flags & platform::lastEntryFlag)
            break;
    }
    if (entries.empty())
        return nullptr;
    return platform::newTable(std::move(entries));
}

HACCEL WINAPI CreateAcceleratorTableW(LPACCEL entries, int count)
{
    if (entries == nullptr || count <= 0)
        return nullptr;
    return platform::newTable(std::vector<ACCEL>(entries, entries + count));
}

BOOL WINAPI DestroyAcceleratorTable(HACCEL handle)
{
    platform::AcceleratorTable* table = platform::acceleratorTables().find(handle);
    if (table == nullptr)
        return FALSE;
    platform::acceleratorTables().remove(handle);
    delete table;
    return TRUE;
}

int WINAPI CopyAcceleratorTableW(HACCEL handle, LPACCEL destination, int count)
{
    platform::AcceleratorTable* table = platform::acceleratorTables().find(handle);
    if (table == nullptr)
        return 0;
    int size = static_cast<int>(table->entries.size());
    if (destination == nullptr)
        return size;
    int copied = std::clamp(count, 0, size);
    std::copy_n(table->entries.begin(), copied, destination);
    return copied;
}

int WINAPI TranslateAcceleratorW(HWND window, HACCEL handle, MSG* message)
{
    platform::AcceleratorTable* table = platform::acceleratorTables().find(handle);
    if (table == nullptr || message == nullptr || !IsWindow(window))
        return 0;
    if (message->message != WM_KEYDOWN && message->message != WM_SYSKEYDOWN)
        return 0;
    bool shift = platform::keyIsDown(VK_SHIFT);
    bool control = platform::keyIsDown(VK_CONTROL);
    bool alt = platform::keyIsDown(VK_MENU);
    for (const ACCEL& entry : table->entries) {
        if (!(entry.fVirt & FVIRTKEY) || entry.key != message->wParam)
            continue;
        if (((entry.fVirt & FSHIFT) != 0) != shift || ((entry.fVirt & FCONTROL) != 0) != control ||
            ((entry.fVirt & FALT) != 0) != alt)
            continue;
        SendMessageW(window, WM_COMMAND, MAKEWPARAM(entry.cmd, 1), 0);
        return 1;
    }
    return 0;
}
