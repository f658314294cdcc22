// The toolkit tests' own resources, apart from the program's: menu 128 (File, Edit,
// View, Help), toolbar layout 128 with its bitmap of eight 16 by 15 images on light
// grey, and the strings the frame's prompts, tooltips and status bar show.
#pragma once

#include "windows.h"

inline constexpr WORD testFrameResource = 128;
inline constexpr WORD testIdleText = 57345;

void registerToolkitTestResources(HINSTANCE module);
