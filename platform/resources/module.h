// Modules and their resource tables. The program is one module; its handle is what
// GetModuleHandleW(nullptr) answers and what a null HINSTANCE means to the loaders.
// What must hold: an entry's bytes live as long as the module, and its HRSRC stays
// valid until the entry is replaced.
#pragma once

#include "resource_table.h"
#include "win_types.h"

#include <span>

namespace platform {

// The process's own module, made on first use.
HINSTANCE programModule();

// The entry an HRSRC names, or null for a stale or forged handle.
const ResourceEntry* findResourceEntry(HRSRC resource);

// The entry of (type, id) in a module, language chosen as FindResourceW does;
// null module means the program's.
const ResourceEntry* findResource(HINSTANCE module, WORD type, WORD id);

// An integer id from a MAKEINTRESOURCEW value or a "#123" string; false otherwise.
bool resourceId(LPCWSTR name, WORD& id);

} // namespace platform
