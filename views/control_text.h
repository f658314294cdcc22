// Reads an item's text from a control whole, however long: the buffer grows until
// the text the control gives back leaves room to spare.
#pragma once

#include "toolkit/wide_string.h"

#include <string>
#include <vector>

// `read(buffer, units)` asks the control for the text into `buffer` of `units` units
// (terminator included) and returns nothing; the text is whole once it is shorter than
// units - 1.
template <class Read>
WideString readWholeText(Read read)
{
    std::vector<WCHAR> buffer(256);
    for (;;) {
        buffer.assign(buffer.size(), TEXT('\0'));
        read(buffer.data(), static_cast<int>(buffer.size()));
        WideString text(buffer.data());
        if (text.size() + 1 < buffer.size() || buffer.size() >= (std::size_t{1} << 20))
            return text;
        buffer.resize(buffer.size() * 2);
    }
}
