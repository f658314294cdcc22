// Reading a DIB header with every field's bytes checked first (ResourceReader).
#include "resources/dib_header.h"

#include "resources/resource_script_ui_bytes.h"
#include "win_gdi.h"

#include <algorithm>

namespace platform {

std::optional<DibHeader> readDibHeader(const BYTE* bytes, std::size_t available)
{
    constexpr std::size_t coreFields = 40;
    constexpr std::size_t masksEnd = coreFields + 3 * sizeof(DWORD);
    // The fields are read in file order and reader.ok() is asked once, before any value is used.
    ResourceReader reader(bytes, available);
    DibHeader header;
    header.size = reader.dword();
    header.width = static_cast<LONG>(reader.dword());
    header.height = static_cast<LONG>(reader.dword());
    reader.word(); // planes
    header.bitCount = reader.word();
    header.compression = reader.dword();
    reader.skip(3 * sizeof(DWORD)); // image size, resolution
    header.coloursUsed = reader.dword();
    reader.dword(); // colours important
    if (!reader.ok() || header.size < coreFields || header.size > available)
        return std::nullopt;
    header.table = header.size;
    if (header.compression == BI_BITFIELDS) {
        // The masks end at byte 52, so a header is either exactly 40 bytes with the masks behind
        // it, or at least 52 with them inside.
        if (header.size != coreFields && header.size < masksEnd)
            return std::nullopt;
        header.masks = coreFields;
        // A 40-byte header puts the table at 52, a 108-byte one at 108.
        header.table = std::max<std::size_t>(header.size, masksEnd);
    }
    if (header.bitCount <= 8) {
        // At 8 bits, a count of 0 or 300 gives 256 entries and a count of 16 gives 16. The cap
        // also keeps the sum below small.
        std::size_t most = std::size_t{1} << header.bitCount;
        header.tableEntries = header.coloursUsed == 0 || header.coloursUsed > most ? most : header.coloursUsed;
    }
    // Table entries take 4 bytes each: a 40-byte header with 256 colours has its rows at 1064.
    header.rows = header.table + header.tableEntries * 4;
    if (header.rows > available)
        return std::nullopt;
    return header;
}

} // namespace platform
