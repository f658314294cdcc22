// The module's resource table: entries of (type, id, language) holding bytes in
// the Win32 binary resource formats. res/ fills it at start; FindResourceW,
// LoadStringW, LoadBitmapW, LoadImageW, LoadMenuW ... read it.
#pragma once

#include "win_types.h"

#include <cstddef>

namespace platform {

struct ResourceEntry {
    WORD type;     // RT_* number (RT_BITMAP 2, RT_STRING 6, ..., 241 toolbar)
    WORD id;       // resource id; for RT_STRING the block number (id / 16 + 1)
    WORD language; // 0x0409, or 0 for neutral
    const BYTE* data;
    DWORD size;
};

// Adds entries to a module's table. The bytes must outlive the module (static data
// or storage the caller keeps). A later entry with the same type, id and language
// replaces the earlier one.
void addResources(HINSTANCE module, const ResourceEntry* entries, std::size_t count);

} // namespace platform
