// Text between the platform's UTF-16 and the UTF-8 that pango, GTK and file names
// use: the one conversion of platform/. Pure functions.
// What must hold: every input converts (an unpaired surrogate or an invalid UTF-8
// sequence becomes U+FFFD), and no read goes past the input's length.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// UTF-16 to UTF-8. With `offsets`, offsets[i] is the byte where unit i starts (the
// second unit of a pair starts where its first does) and offsets[size] is the
// output's length: size + 1 entries.
std::string utf8FromUtf16(std::u16string_view text, std::vector<int>* offsets = nullptr);

// UTF-8 to UTF-16; each byte that does not start a valid sequence (overlong forms,
// encoded surrogates and values past U+10FFFF included) becomes one U+FFFD.
std::u16string utf16FromUtf8(std::string_view text);

// The two halves of a UTF-16 surrogate pair.
constexpr bool isHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
constexpr bool isLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// A to Z lowered, every other unit as it is: how Win32 compares class and face names.
constexpr char16_t lowerAscii(char16_t c) { return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c; }

} // namespace platform
