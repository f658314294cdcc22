// Helpers with which the program's resource data fills its module's table in the
// Win32 binary formats: a string table given as {id, text} pairs compiled into
// RT_STRING blocks of 16, a .bmp file registered as RT_BITMAP (its file header
// stripped), and an .ico file registered as RT_GROUP_ICON plus one RT_ICON per image.
// What must hold: the bytes handed in outlive the module (static data); compiled
// bytes are kept by these helpers for the life of the process.
#pragma once

#include "resource_table.h"
#include "win_types.h"

#include <cstddef>
#include <span>
#include <vector>

namespace platform {

struct StringScriptEntry {
    UINT id;           // 0 to 65535
    const WCHAR* text; // zero-terminated; an empty text stores no string
};

// The RT_STRING blocks of `strings`: block b holds ids 16(b-1) to 16(b-1)+15, each a
// 16-bit length and that many UTF-16 units. Returns (block id, bytes) pairs in
// block order; a later duplicate id replaces an earlier one.
std::vector<std::pair<WORD, std::vector<WORD>>> compileStringTable(std::span<const StringScriptEntry> strings);

// Compiles and adds a string table. A null module is the program's.
void addStringTable(HINSTANCE module, WORD language, std::span<const StringScriptEntry> strings);

// Registers the packed DIB inside a .bmp file. False (nothing added) when the bytes
// are not a BMP file with a readable header.
bool addBitmapFile(HINSTANCE module, WORD id, WORD language, const BYTE* file, std::size_t size);

// Registers an .ico file: its images as RT_ICON firstIconId, firstIconId + 1, ...
// and their directory as RT_GROUP_ICON groupId. False (nothing added) when the
// directory or an image lies outside the bytes.
bool addIconFile(HINSTANCE module, WORD groupId, WORD firstIconId, WORD language, const BYTE* file, std::size_t size);

} // namespace platform
