// The program's resources: one call puts the menu, accelerators, strings, dialog,
// toolbar layout, bitmaps, icon, manifest and version block into a module's
// resource table. The program calls it at start; tests call it in their set-up.
// Calling it again is harmless: the same entries are registered again.
#pragma once

#include "windows.h"

void registerProgramResources(HINSTANCE module);
