// Reading a DIB header: where masks, colour table and rows lie for each header size
// and format, and which headers are refused because their parts do not fit.
#include "resources/dib_header.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

struct HeaderCase {
    const char* name;
    DWORD size;
    WORD bitCount;
    DWORD compression;
    DWORD coloursUsed;
    std::size_t available; // bytes readable from the header's start
    bool refused;
    std::size_t masks, table, tableEntries, rows;
};

// The 40 bytes of the fields, then zeros up to `available`, in a heap block of exactly
// that size so that a read past it is caught by the sanitizer build.
std::unique_ptr<BYTE[]> headerBytes(const HeaderCase& c)
{
    std::vector<BYTE> fields(40, 0);
    auto put = [&](std::size_t at, DWORD value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            fields[at + i] = static_cast<BYTE>(value >> (8 * i));
    };
    put(0, c.size, 4);
    put(4, 2, 4);
    put(8, 2, 4);
    put(12, 1, 2);
    put(14, c.bitCount, 2);
    put(16, c.compression, 4);
    put(32, c.coloursUsed, 4);
    auto block = std::make_unique<BYTE[]>(c.available);
    std::memset(block.get(), 0, c.available);
    std::memcpy(block.get(), fields.data(), std::min<std::size_t>(c.available, fields.size()));
    return block;
}

TEST(DibHeader, PartsLieWhereTheHeaderSaysAndWhatDoesNotFitIsRefused)
{
    constexpr DWORD rgb = 0;
    constexpr DWORD bitfields = 3;
    const HeaderCase cases[] = {
        {"fourBits", 40, 4, rgb, 0, 40 + 64, false, 0, 40, 16, 104},
        {"eightBitsShortTable", 40, 8, rgb, 4, 56, false, 0, 40, 4, 56},
        {"tableCountCappedAtTheFormat", 40, 4, rgb, 300, 104, false, 0, 40, 16, 104},
        {"twentyFourBitsHaveNoTable", 40, 24, rgb, 0, 40, false, 0, 40, 0, 40},
        {"masksAfterAFortyByteHeader", 40, 32, bitfields, 0, 52, false, 40, 52, 0, 52},
        {"masksInsideAVersionFiveHeader", 124, 32, bitfields, 0, 124, false, 40, 124, 0, 124},
        {"fewerThanFortyBytes", 40, 24, rgb, 0, 39, true, 0, 0, 0, 0},
        {"sizeFieldUnderForty", 12, 24, rgb, 0, 40, true, 0, 0, 0, 0},
        {"sizeFieldPastTheBytes", 124, 24, rgb, 0, 100, true, 0, 0, 0, 0},
        {"tablePastTheBytes", 40, 8, rgb, 0, 40 + 1023, true, 0, 0, 0, 0},
        {"masksPastTheBytes", 40, 32, bitfields, 0, 51, true, 0, 0, 0, 0},
        {"headerEndingInsideItsMasks", 44, 32, bitfields, 0, 100, true, 0, 0, 0, 0},
        {"headerEndingJustBeforeTheirEnd", 51, 32, bitfields, 0, 100, true, 0, 0, 0, 0},
    };
    for (const HeaderCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<BYTE[]> bytes = headerBytes(c);
        std::optional<platform::DibHeader> header = platform::readDibHeader(bytes.get(), c.available);
        ASSERT_EQ(header.has_value(), !c.refused);
        if (!header)
            continue;
        EXPECT_EQ(header->size, c.size);
        EXPECT_EQ(header->width, 2);
        EXPECT_EQ(header->bitCount, c.bitCount);
        EXPECT_EQ(header->masks, c.masks);
        EXPECT_EQ(header->table, c.table);
        EXPECT_EQ(header->tableEntries, c.tableEntries);
        EXPECT_EQ(header->rows, c.rows);
    }
    EXPECT_FALSE(platform::readDibHeader(nullptr, 100).has_value()) << "no bytes at all";
}

} // namespace
