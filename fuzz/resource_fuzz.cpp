// Resource bytes through every reader of the resource table: bitmaps (loaded, made a
// DIB section, added to an image list and drawn), icon groups and their icons (each
// size chosen, drawn), menus (walked item by item), accelerator tables (copied out),
// string blocks (every id, every buffer size) and dialog templates. The input is a
// list of records: type, id, length, bytes. Nothing may be read outside the bytes.
#include "fuzz_input.h"

#include "commctrl.h"
#include "resource_script_ui.h"
#include "resource_table.h"
#include "resources/module.h"
#include "windows.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

namespace {

// The input picks one by remainder: a word of 9 gives 9 % 7 = 2, an icon group. The switch in
// LLVMFuzzerTestOneInput tests the same numbers, so a type added here is stored but not read until
// it has a case there.
constexpr WORD recordTypes[] = {2 /*RT_BITMAP*/, 3 /*RT_ICON*/,   14 /*RT_GROUP_ICON*/, 4 /*RT_MENU*/,
                                9 /*RT_ACCELERATOR*/, 6 /*RT_STRING*/, 5 /*RT_DIALOG*/};
constexpr WORD language = 0x0409;

struct Record {
    WORD type;
    WORD id;
    std::vector<BYTE> bytes;
};

// The module keeps pointers to resource bytes, so the bytes of one input live until the
// next input has replaced every entry it made with an empty one.
class ResourceStore {
public:
    // Empties the old entries while held still owns their bytes, then takes the new records and
    // registers pointers into them; freeing first would leave the module with dangling pointers.
    // For the same reason held must not change until the next call. Keys are kept for good, at
    // most 7 types times 8 ids.
    void replace(std::vector<Record> records)
    {
        // Static, because the module still holds this address after the call returns.
        static constexpr BYTE nothing = 0;
        for (const auto& [type, id] : keys) {
            const platform::ResourceEntry empty{type, id, language, &nothing, 0};
            platform::addResources(programModule(), &empty, 1);
        }
        held = std::move(records);
        for (const Record& record : held) {
            keys.emplace(record.type, record.id);
            const platform::ResourceEntry entry{record.type, record.id, language, record.bytes.data(),
                                                static_cast<DWORD>(record.bytes.size())};
            platform::addResources(programModule(), &entry, 1);
        }
    }
    const std::vector<Record>& records() const { return held; }

private:
    static HINSTANCE programModule() { return platform::programModule(); }
    std::set<std::pair<WORD, WORD>> keys;
    std::vector<Record> held;
};

std::vector<Record> readRecords(FuzzInput& input)
{
    std::vector<Record> records;
    // The empty check ends the list: past its end the input gives zeros, which would otherwise
    // make records up to the limit of 16.
    while (!input.empty() && records.size() < 16) {
        Record record;
        record.type = recordTypes[input.below(std::size(recordTypes))];
        // Ids run from 1 to 8 (a byte of 9 gives 2), few enough for an icon group to name an icon
        // of the same input. Never 0, which readStrings relies on.
        record.id = static_cast<WORD>(1 + input.byte() % 8);
        // At most 4095 bytes, and fewer when the input ends first: a length of 100 with 40 bytes
        // left gives 40.
        const auto bytes = input.bytes(input.word() % 4096);
        record.bytes.assign(bytes.begin(), bytes.end());
        records.push_back(std::move(record));
    }
    return records;
}

void drawBitmap(HBITMAP bitmap, HDC dc)
{
    for (const int size : {16, 24}) {
        HIMAGELIST list = ImageList_Create(size, size, ILC_COLOR32 | ILC_MASK, 0, 4);
        // Answers the first new image's index, 0 in this new list, or -1 on failure, when the loop
        // below draws nothing.
        const int added = ImageList_AddMasked(list, bitmap, RGB(192, 192, 192));
        for (int index = 0; index <= added; ++index)
            ImageList_Draw(list, index, dc, 0, 0, ILD_NORMAL);
        ImageList_Destroy(list);
    }
    HDC source = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(source, bitmap);
    BitBlt(dc, 0, 0, 64, 64, source, 0, 0, SRCCOPY);
    // The caller deletes the bitmap next, and a bitmap still selected into a DC cannot be deleted.
    SelectObject(source, old);
    DeleteDC(source);
}

void readBitmap(WORD id, HDC dc)
{
    if (HBITMAP bitmap = LoadBitmapW(nullptr, MAKEINTRESOURCEW(id))) {
        drawBitmap(bitmap, dc);
        DeleteObject(bitmap);
    }
    for (const UINT flags : {LR_CREATEDIBSECTION, LR_LOADTRANSPARENT | LR_LOADMAP3DCOLORS}) {
        HANDLE image = LoadImageW(nullptr, MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0, flags);
        if (image) {
            drawBitmap(static_cast<HBITMAP>(image), dc);
            DeleteObject(image);
        }
    }
}

void readIconGroup(WORD id, HDC dc)
{
    const std::pair<int, int> sizes[] = {{16, 16}, {32, 32}, {0, 0}, {48, 20}};
    for (const auto& [width, height] : sizes) {
        const UINT flags = width == 0 ? LR_DEFAULTSIZE : LR_DEFAULTCOLOR;
        HANDLE icon = LoadImageW(nullptr, MAKEINTRESOURCEW(id), IMAGE_ICON, width, height, flags);
        if (icon) {
            DrawIconEx(dc, 0, 0, static_cast<HICON>(icon), 0, 0, 0, nullptr, DI_NORMAL);
            DestroyIcon(static_cast<HICON>(icon));
        }
    }
    // LoadIconW gives a shared icon, which the caller must not destroy.
    if (HICON shared = LoadIconW(nullptr, MAKEINTRESOURCEW(id)))
        DrawIcon(dc, 4, 4, shared);
}

// The root has depth 0 and depth 8 is the last one entered, so at most nine levels are walked,
// with 256 items of each menu.
void walkMenu(HMENU menu, int depth)
{
    const int count = GetMenuItemCount(menu);
    for (int position = 0; position < count && position < 256; ++position) {
        std::array<WCHAR, 64> text{};
        MENUITEMINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_ID | MIIM_STATE | MIIM_SUBMENU | MIIM_FTYPE | MIIM_STRING;
        info.dwTypeData = text.data();
        // GetMenuItemInfoW writes the text's length back into cch, so each item starts with a
        // fresh structure.
        info.cch = static_cast<UINT>(text.size());
        GetMenuItemInfoW(menu, static_cast<UINT>(position), TRUE, &info);
        GetMenuItemID(menu, position);
        GetMenuState(menu, static_cast<UINT>(position), MF_BYPOSITION);
        if (HMENU sub = GetSubMenu(menu, position); sub && depth < 8)
            walkMenu(sub, depth + 1);
    }
}

void readMenu(WORD id)
{
    if (HMENU menu = LoadMenuW(nullptr, MAKEINTRESOURCEW(id))) {
        walkMenu(menu, 0);
        DestroyMenu(menu);
    }
}

void readAccelerators(WORD id)
{
    HACCEL table = LoadAcceleratorsW(nullptr, MAKEINTRESOURCEW(id));
    if (!table)
        return;
    const int count = CopyAcceleratorTableW(table, nullptr, 0);
    // One entry more than the count, so that the copy of one entry below has storage even for an
    // empty table.
    std::vector<ACCEL> entries(static_cast<std::size_t>(count > 0 ? count : 0) + 1);
    CopyAcceleratorTableW(table, entries.data(), count);
    CopyAcceleratorTableW(table, entries.data(), 1);
    DestroyAcceleratorTable(table);
}

void readStrings(WORD block)
{
    std::array<WCHAR, 300> buffer{};
    for (UINT index = 0; index < 16; ++index) {
        // Block 1 holds ids 0 to 15, block 3 ids 32 to 47.
        const UINT id = (block - 1u) * 16u + index;
        const WCHAR* readOnly = nullptr;
        // With size 0, LoadStringW stores a pointer to the resource's own text, which need not be
        // terminated, so the argument is the address of a pointer.
        LoadStringW(nullptr, id, reinterpret_cast<LPWSTR>(&readOnly), 0);
        for (const int size : {1, 2, 7, static_cast<int>(buffer.size())})
            LoadStringW(nullptr, id, buffer.data(), size);
    }
}

void readDialog(const std::vector<BYTE>& bytes)
{
    const auto contents = platform::readDialogTemplate(bytes.data(), bytes.size());
    if (contents)
        for (const auto& control : contents->controls)
            static_cast<void>(control.creationData.size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Static so that the bytes outlive this call: the module's pointers into them stay until the
    // next input.
    static ResourceStore store;
    FuzzInput input(data, size);
    store.replace(readRecords(input));
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP target = CreateCompatibleBitmap(dc, 64, 64);
    HGDIOBJ old = SelectObject(dc, target);
    // Every record is registered before the first is read, so an icon group can find icons that
    // come later in the input.
    for (const Record& record : store.records()) {
        switch (record.type) {
        case 2: readBitmap(record.id, dc); break;
        case 14: readIconGroup(record.id, dc); break;
        case 4: readMenu(record.id); break;
        case 9: readAccelerators(record.id); break;
        case 6: readStrings(record.id); break;
        case 5: readDialog(record.bytes); break;
        default: break; // RT_ICON: read through its group
        }
    }
    SelectObject(dc, old);
    DeleteObject(target);
    DeleteDC(dc);
    return 0;
}
