// The toolbar resource (type 241) read once for every part that shows its buttons:
// the frame's toolbar and the command bar's menu images.
// What must hold: a resource shorter than its header, of another version than 1, or
// shorter than the item count it gives reads as missing; nothing past its end is read.
#pragma once

#include "windows.h"

#include <vector>

inline constexpr WORD toolbarResourceType = 241;

struct ToolbarResource {
    int imageWidth = 0;
    int imageHeight = 0;
    // Command ids in button order; 0 stands for a separator.
    std::vector<WORD> items;
};

// Reads toolbar resource `resourceId` of `instance`; false when it is missing or malformed.
bool readToolbarResource(HINSTANCE instance, UINT resourceId, ToolbarResource& resource);
