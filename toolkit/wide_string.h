// Text of the interface in the platform's wide unit: WCHAR, whatever type the
// platform's headers give it, and strings of it. The table data below speaks
// char16_t; both are 16-bit UTF-16 units, so a text crosses between the two with
// asWide and asUnits and is never re-encoded.
#pragma once

#include "windows.h"

#include <string>

using WideString = std::basic_string<WCHAR>;

static_assert(sizeof(WCHAR) == sizeof(char16_t), "the interface's text unit is 16 bits wide");

inline const WCHAR* asWide(const char16_t* text) { return reinterpret_cast<const WCHAR*>(text); }
inline const char16_t* asUnits(const WCHAR* text) { return reinterpret_cast<const char16_t*>(text); }
