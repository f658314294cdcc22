// The one text path between the UTF-16 interface and the database: unit for byte
// (ISO 8859-1) through two fixed buffers, plus the UTF-8 form used only for file names.
// Every result of toNarrow/toWide lies inside its buffer and is zero-terminated.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

class TextConverter {
public:
    static constexpr std::size_t bufferUnits = 1500;

    constexpr TextConverter() noexcept = default;
    TextConverter(const TextConverter&) = delete;
    TextConverter& operator=(const TextConverter&) = delete;

    // Each unit below 256 becomes the byte of that value; a unit above U+00FF, which
    // has no such byte, becomes '?'. Null gives the empty text. The result is this
    // object's buffer, valid until the next toNarrow; texts of 1500 units or more are
    // cut to their first 1499.
    const char* toNarrow(const char16_t* text) noexcept;

    // Each byte becomes the unit of the same value. Null gives the empty text. The
    // result is valid until the next toWide and is cut like toNarrow's.
    const char16_t* toWide(const char* text) noexcept;

private:
    char narrowBuffer[bufferUnits] = {};
    char16_t wideBuffer[bufferUnits] = {};
};

extern constinit TextConverter textConverter;

// The UTF-8 form of a UTF-16 text, surrogate pairs decoded; nothing when the text holds
// an unpaired surrogate. Null gives the empty text. SQLite reads file names as UTF-8,
// so this is the form a chosen path must reach it in.
std::optional<std::string> toUtf8(const char16_t* text);
