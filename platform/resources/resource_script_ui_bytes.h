// Little-endian writing and bounds-checked reading of resource bytes, shared by the
// resource-script compilers and the dialog-template reader.
// What must hold: the reader never touches a byte at or past its end; a read past
// the end fails and leaves the reader failed.
#pragma once

#include "win_types.h"

#include <cstddef>
#include <string>
#include <vector>

namespace platform {

class ResourceWriter {
public:
    void byte(BYTE value) { data.push_back(value); }
    void word(WORD value)
    {
        data.push_back(static_cast<BYTE>(value & 0xFF));
        data.push_back(static_cast<BYTE>(value >> 8));
    }
    void dword(DWORD value)
    {
        word(static_cast<WORD>(value & 0xFFFF));
        word(static_cast<WORD>(value >> 16));
    }
    // UTF-16 units and a terminator; a null text writes the terminator only.
    void text(const WCHAR* value)
    {
        for (const WCHAR* c = value; c != nullptr && *c != 0; ++c)
            word(static_cast<WORD>(*c));
        word(0);
    }
    void bytes(const std::vector<BYTE>& value) { data.insert(data.end(), value.begin(), value.end()); }
    void alignTo4()
    {
        while (data.size() % 4 != 0)
            data.push_back(0);
    }
    void patchWord(std::size_t offset, WORD value)
    {
        data[offset] = static_cast<BYTE>(value & 0xFF);
        data[offset + 1] = static_cast<BYTE>(value >> 8);
    }
    std::size_t size() const { return data.size(); }
    std::vector<BYTE> take() { return std::move(data); }

private:
    std::vector<BYTE> data;
};

class ResourceReader {
public:
    ResourceReader(const BYTE* bytes, std::size_t size) : bytes(bytes), size(bytes == nullptr ? 0 : size) {}

    bool ok() const { return !failed; }
    std::size_t offset() const { return position; }
    std::size_t remaining() const { return failed ? 0 : size - position; }

    WORD word()
    {
        if (!need(2))
            return 0;
        WORD value = static_cast<WORD>(bytes[position] | (bytes[position + 1] << 8));
        position += 2;
        return value;
    }
    DWORD dword()
    {
        DWORD low = word();
        DWORD high = word();
        return low | (high << 16);
    }
    short signedWord() { return static_cast<short>(word()); }
    // UTF-16 units up to a terminator, which is consumed; fails when none is found.
    std::u16string text()
    {
        std::u16string value;
        for (;;) {
            WORD unit = word();
            if (failed || unit == 0)
                return value;
            value.push_back(static_cast<WCHAR>(unit));
        }
    }
    void skip(std::size_t count)
    {
        if (need(count))
            position += count;
    }
    void alignTo4()
    {
        std::size_t padding = (4 - position % 4) % 4;
        // Trailing padding may be missing at the very end of the data.
        if (padding <= size - position)
            position += padding;
        else
            position = size;
    }

private:
    bool need(std::size_t count)
    {
        if (failed || size - position < count) {
            failed = true;
            return false;
        }
        return true;
    }

    const BYTE* bytes;
    std::size_t size;
    std::size_t position = 0;
    bool failed = false;
};

} // namespace platform
