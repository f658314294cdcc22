// The header of a device-independent bitmap and where its parts lie: one reading for
// the resource compiler (bitmap files) and gdi (resource bitmaps, icon images, a
// caller's BITMAPINFO).
// What must hold: every field is read only after its bytes are known to be there, and
// a header whose parts do not fit the bytes it comes in is refused, not read past.
#pragma once

#include "win_types.h"

#include <cstddef>
#include <optional>

namespace platform {

struct DibHeader {
    DWORD size = 0; // the header's own size field (40 or more)
    LONG width = 0;
    LONG height = 0; // negative: top-down rows
    WORD bitCount = 0;
    DWORD compression = 0;
    DWORD coloursUsed = 0;
    // Offsets from the header's first byte. BI_BITFIELDS masks (three DWORDs) follow a
    // 40-byte header and lie inside a larger one; `masks` is 0 without BI_BITFIELDS.
    std::size_t masks = 0;
    std::size_t table = 0;        // the colour table (bitCount <= 8)
    std::size_t tableEntries = 0; // biClrUsed, or 2^bitCount when that is 0 or more
    std::size_t rows = 0;         // just past the table: where packed rows start
};

// The header at the start of `bytes`, of which `available` are readable. Fails when
// fewer than 40 bytes are there, the size field is under 40, the header with its masks
// and colour table does not fit `available`, or a BI_BITFIELDS header ends inside its
// masks (41 to 51 bytes). Formats and dimensions are the caller's to judge.
std::optional<DibHeader> readDibHeader(const BYTE* bytes, std::size_t available);

} // namespace platform
