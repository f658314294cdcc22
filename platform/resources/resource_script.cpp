// The string-table, bitmap-file and icon-file helpers of resource_script.h.
// What must hold: every byte registered stays where it is for the life of the
// process (compiled blocks live in a store that only grows), and file bytes are
// read only after their offsets were checked against the size.
#include "resource_script.h"

#include "resources/dib_header.h"

#include <map>
#include <optional>
#include <memory>

namespace platform {

namespace {

// Turns string lists, BMP file images and ICO file images into ResourceEntry records and hands
// them to addResources. String blocks are compiled into words that store() keeps. A bitmap is
// registered in place, inside the caller's file bytes, unless a gap forces a joined copy into
// byteStore(). Icon images also stay in the caller's bytes, while their group directory is built
// here and kept. The caller's bytes must therefore live as long as the resources.
constexpr WORD bitmapType = 2;
constexpr WORD iconType = 3;
constexpr WORD stringType = 6;
constexpr WORD groupIconType = 14;

// Compiled resources, kept as 16-bit words so that string pointers are aligned.
std::vector<std::unique_ptr<std::vector<WORD>>>& store()
{
    // Each block sits behind its own pointer, so growth of the outer vector moves only the
    // pointers and addresses already registered stay good.
    static std::vector<std::unique_ptr<std::vector<WORD>>> blocks;
    return blocks;
}

std::vector<std::unique_ptr<std::vector<BYTE>>>& byteStore()
{
    static std::vector<std::unique_ptr<std::vector<BYTE>>> blocks;
    return blocks;
}

const BYTE* keep(std::vector<BYTE> bytes)
{
    byteStore().push_back(std::make_unique<std::vector<BYTE>>(std::move(bytes)));
    return byteStore().back()->data();
}

// The caller must have checked that four bytes are there. The top byte is widened first, because
// shifting 0x80 or more by 24 bits as an int would reach the sign bit.
DWORD readDword(const BYTE* bytes) { return bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<DWORD>(bytes[3]) << 24); }
WORD readWord(const BYTE* bytes) { return static_cast<WORD>(bytes[0] | (bytes[1] << 8)); }

void putWord(std::vector<BYTE>& out, WORD value)
{
    out.push_back(static_cast<BYTE>(value & 0xFF));
    out.push_back(static_cast<BYTE>(value >> 8));
}

} // namespace

std::vector<std::pair<WORD, std::vector<WORD>>> compileStringTable(std::span<const StringScriptEntry> strings)
{
    std::map<WORD, std::map<WORD, std::u16string>> blocks; // block id -> index -> text
    for (const StringScriptEntry& entry : strings) {
        if (entry.id > 0xFFFF || entry.text == nullptr)
            continue;
        std::u16string text(entry.text);
        if (text.size() > 0xFFFF)
            text.resize(0xFFFF);
        // Sixteen strings share a block and blocks count from 1: id 61215 gives block 61215 / 16 +
        // 1 = 3826, slot 15. A repeated id overwrites the earlier text.
        blocks[static_cast<WORD>(entry.id / 16 + 1)][static_cast<WORD>(entry.id % 16)] = text;
    }
    std::vector<std::pair<WORD, std::vector<WORD>>> result;
    for (const auto& [block, texts] : blocks) {
        std::vector<WORD> words;
        // All sixteen slots are written, since a reader finds a string by stepping over the counts
        // before it. Texts carry no terminator. A block with only "OK" in slot 1 takes 1 + 3 + 14
        // = 18 words.
        for (WORD index = 0; index < 16; ++index) {
            auto found = texts.find(index);
            if (found == texts.end()) {
                words.push_back(0);
                continue;
            }
            words.push_back(static_cast<WORD>(found->second.size()));
            words.insert(words.end(), found->second.begin(), found->second.end());
        }
        result.emplace_back(block, std::move(words));
    }
    return result;
}

void addStringTable(HINSTANCE module, WORD language, std::span<const StringScriptEntry> strings)
{
    std::vector<ResourceEntry> entries;
    for (auto& [block, words] : compileStringTable(strings)) {
        store().push_back(std::make_unique<std::vector<WORD>>(std::move(words)));
        const std::vector<WORD>& kept = *store().back();
        entries.push_back(ResourceEntry{stringType, block, language, reinterpret_cast<const BYTE*>(kept.data()),
                                        static_cast<DWORD>(kept.size() * sizeof(WORD))});
    }
    addResources(module, entries.data(), entries.size());
}

bool addBitmapFile(HINSTANCE module, WORD id, WORD language, const BYTE* file, std::size_t size)
{
    constexpr std::size_t fileHeader = 14;
    if (file == nullptr || size < fileHeader + 40 || file[0] != 'B' || file[1] != 'M')
        return false;
    DWORD bitsOffset = readDword(file + 10);
    const BYTE* info = file + fileHeader;
    std::optional<DibHeader> header = readDibHeader(info, size - fileHeader);
    if (!header)
        return false;
    // Used as the distance from the info header to the end of the colour table. If it is 40,
    // pixels at file offset 54 are used in place; at 56, two gap bytes are dropped below.
    std::size_t tableEnd = header->rows;
    if (bitsOffset < fileHeader + tableEnd || bitsOffset > size)
        return false;
    const BYTE* packed = info;
    std::size_t packedSize = size - fileHeader;
    if (bitsOffset != fileHeader + tableEnd) {
        // A gap between the colour table and the rows: close it.
        std::vector<BYTE> bytes(info, info + tableEnd);
        bytes.insert(bytes.end(), file + bitsOffset, file + size);
        packedSize = bytes.size();
        packed = keep(std::move(bytes));
    }
    ResourceEntry entry{bitmapType, id, language, packed, static_cast<DWORD>(packedSize)};
    addResources(module, &entry, 1);
    return true;
}

bool addIconFile(HINSTANCE module, WORD groupId, WORD firstIconId, WORD language, const BYTE* file, std::size_t size)
{
    if (file == nullptr || size < 6 || readWord(file) != 0 || readWord(file + 2) != 1)
        return false;
    std::size_t count = readWord(file + 4);
    if (count == 0 || 6 + count * 16 > size || firstIconId + count - 1 > 0xFFFF)
        return false;
    std::vector<ResourceEntry> entries;
    std::vector<BYTE> group;
    putWord(group, 0);
    putWord(group, 1);
    putWord(group, static_cast<WORD>(count));
    for (std::size_t i = 0; i < count; ++i) {
        const BYTE* entry = file + 6 + i * 16;
        DWORD bytes = readDword(entry + 8);
        DWORD offset = readDword(entry + 12);
        // Compared by subtraction because offset + bytes could wrap in 32 bits. One bad image
        // refuses the whole file, since registration waits until after the loop.
        if (bytes == 0 || offset > size || bytes > size - offset)
            return false;
        auto iconId = static_cast<WORD>(firstIconId + i);
        // A file entry has 16 bytes, a group entry 14: the 4-byte file offset gives way to the
        // 2-byte icon id. Two images make a group of 6 + 2 * 14 = 34 bytes.
        group.insert(group.end(), entry, entry + 12); // size, colours, planes, bit count, byte count
        putWord(group, iconId);
        entries.push_back(ResourceEntry{iconType, iconId, language, file + offset, bytes});
    }
    // Read before the move below, which leaves group empty.
    auto groupSize = static_cast<DWORD>(group.size());
    entries.push_back(ResourceEntry{groupIconType, groupId, language, keep(std::move(group)), groupSize});
    addResources(module, entries.data(), entries.size());
    return true;
}

} // namespace platform
