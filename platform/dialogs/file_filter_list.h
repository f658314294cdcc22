// The Open dialog's filter list: lpstrFilter's pairs of zero-terminated texts (a
// name, then its patterns separated by ';'), ended by an empty text. Pure functions.
// What must hold: nothing is read past the view given; a list cut short, or a name
// without patterns, gives the complete pairs before it and nothing more.
#pragma once

#include "core/host.h"
#include "win_types.h"

#include <string_view>
#include <vector>

namespace platform::dialogs {

// The most units of a filter list looked at: Win32 gives the list no length.
constexpr std::size_t filterListLimit = 32768;

// The units of a filter list up to and including the empty text that ends it (or
// `limit` units when none ends it sooner). 0 for a null list.
std::size_t filterListLength(const WCHAR* list, std::size_t limit = filterListLimit);

// The filters in order. Patterns are trimmed of spaces, empty ones dropped; a pair
// whose patterns are all empty is dropped.
std::vector<FileTypeFilter> parseFilterList(std::u16string_view list);

} // namespace platform::dialogs
