// The .res file of the program's resources, read back with a reader of its own: it
// opens with the empty entry of a 32-bit .res, holds every resource the platform's
// loaders see exactly once with the same bytes (the manifest naming the target's
// architecture instead), each entry on a 32-bit boundary, and nothing else.
#include "res/program_resources.h"
#include "windows_resource_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Parses the written .res bytes back into entries and compares them with what the resource
// functions return for the same type, name and language. Three nested enumeration callbacks count
// the registered resources, which gives the number of entries to expect. Two further tests check
// the resource list before it is written: the manifest without an architecture, and the script
// lines that name each data file. The fixture registers the resources before each test, because
// both sides of the comparison read them from the running module.
struct ReadEntry {
    WORD type = 0;
    WORD name = 0;
    WORD language = 0;
    WORD memoryFlags = 0;
    std::string bytes;
};

// Low byte first. The caller must have made sure that four bytes are there. The top byte is
// widened before its shift to keep clear of the sign bit of int.
DWORD dwordAt(const std::vector<std::uint8_t>& file, std::size_t at)
{
    return file[at] | (file[at + 1] << 8) | (file[at + 2] << 16) | (static_cast<DWORD>(file[at + 3]) << 24);
}
WORD wordAt(const std::vector<std::uint8_t>& file, std::size_t at)
{
    return static_cast<WORD>(file[at] | (file[at + 1] << 8));
}

// Entries with ordinal types and names, as this file holds; a text name fails the test.
std::vector<ReadEntry> readResourceFile(const std::vector<std::uint8_t>& file)
{
    std::vector<ReadEntry> entries;
    std::size_t at = 0;
    while (at < file.size()) {
        EXPECT_EQ(at % 4, 0u) << "an entry starts on a 32-bit boundary";
        EXPECT_LE(at + 32, file.size());
        // The expectation above only records a failure, so this break is what keeps the header
        // reads inside the file.
        if (at + 32 > file.size())
            break;
        DWORD dataSize = dwordAt(file, at);
        DWORD headerSize = dwordAt(file, at + 4);
        EXPECT_EQ(headerSize, 32u);
        // 0xFFFF announces a number instead of a text. With both type and name as numbers the
        // header is exactly 32 bytes, and the fixed offsets below are valid only then.
        EXPECT_EQ(wordAt(file, at + 8), 0xFFFF) << "ordinal type";
        EXPECT_EQ(wordAt(file, at + 12), 0xFFFF) << "ordinal name";
        ReadEntry entry;
        entry.type = wordAt(file, at + 10);
        entry.name = wordAt(file, at + 14);
        entry.memoryFlags = wordAt(file, at + 20);
        entry.language = wordAt(file, at + 22);
        EXPECT_LE(at + headerSize + dataSize, file.size());
        if (at + headerSize + dataSize > file.size())
            break;
        entry.bytes.assign(reinterpret_cast<const char*>(file.data()) + at + headerSize, dataSize);
        entries.push_back(entry);
        // The stored sizes leave out the padding. 32 header bytes with 5 data bytes make 37, so
        // the next entry starts 40 bytes on.
        at += (headerSize + dataSize + 3) & ~std::size_t{3};
    }
    return entries;
}

// Here the type comes before the name, the order FindResourceExW uses. A missing resource is
// reported and gives an empty string, so the caller's comparison can go on.
std::string loaded(WORD type, WORD name, WORD language)
{
    HRSRC found = FindResourceExW(nullptr, MAKEINTRESOURCEW(type), MAKEINTRESOURCEW(name), language);
    EXPECT_NE(found, nullptr) << type << "/" << name << "/" << language;
    if (found == nullptr)
        return {};
    const char* data = static_cast<const char*>(LockResource(LoadResource(nullptr, found)));
    return std::string(data, SizeofResource(nullptr, found));
}

// The count travels through all three levels as a pointer in the LONG_PTR. Only this innermost
// level adds to it, so a resource in two languages counts twice. Returning TRUE continues the
// enumeration.
BOOL CALLBACK countLanguage(HMODULE, LPCWSTR, LPCWSTR, WORD, LONG_PTR count)
{
    ++*reinterpret_cast<int*>(count);
    return TRUE;
}
BOOL CALLBACK countName(HMODULE module, LPCWSTR type, LPWSTR name, LONG_PTR count)
{
    return EnumResourceLanguagesW(module, type, name, countLanguage, count);
}
BOOL CALLBACK countType(HMODULE module, LPWSTR type, LONG_PTR count)
{
    return EnumResourceNamesW(module, type, countName, count);
}

class WindowsResourceFile : public ::testing::Test {
protected:
    void SetUp() override { registerProgramResources(GetModuleHandleW(nullptr)); }
};

TEST_F(WindowsResourceFile, HoldsEveryResourceOnceWithTheBytesTheLoadersRead)
{
    std::vector<ReadEntry> entries = readResourceFile(windowsResourceFile(windowsResources(nullptr, "amd64")));
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries[0].type, 0);
    EXPECT_EQ(entries[0].name, 0);
    EXPECT_TRUE(entries[0].bytes.empty()) << "a 32-bit .res opens with the empty entry";
    // The empty entry belongs to the file format and is not a resource, so it must go before the
    // count and the lookups.
    entries.erase(entries.begin());

    int registered = 0;
    EnumResourceTypesW(nullptr, countType, reinterpret_cast<LONG_PTR>(&registered));
    EXPECT_EQ(static_cast<int>(entries.size()), registered);

    // Equal counts alone would let a duplicate hide a missing resource, so every triple must also
    // be new.
    std::set<std::tuple<WORD, WORD, WORD>> seen;
    std::set<WORD> types;
    for (const ReadEntry& entry : entries) {
        EXPECT_TRUE(seen.insert({entry.type, entry.name, entry.language}).second) << "entry written twice";
        types.insert(entry.type);
        std::string expected = loaded(entry.type, entry.name, entry.language);
        if (entry.type == 24) {
            EXPECT_NE(entry.bytes.find("processorArchitecture=\"amd64\""), std::string::npos);
            EXPECT_EQ(entry.bytes.find("x86"), std::string::npos);
            std::string back = entry.bytes;
            // Puts x86 back at each place, and the manifest names its architecture twice.
            // Searching on from the same offset is enough, because the replacement cannot form a
            // new match.
            for (std::size_t at = back.find("amd64"); at != std::string::npos; at = back.find("amd64", at))
                back.replace(at, 5, "x86");
            EXPECT_EQ(back, expected) << "the manifest differs only in its architecture";
        } else {
            EXPECT_EQ(entry.bytes, expected) << "type " << entry.type << " name " << entry.name;
        }
    }
    // bitmaps, icons, menu, dialog, strings, accelerators, icon group, version, manifest, toolbar
    EXPECT_EQ(types, (std::set<WORD>{2, 3, 4, 5, 6, 9, 14, 16, 24, 241}));
}

TEST_F(WindowsResourceFile, WithoutAnArchitectureTheManifestIsKeptAsItIs)
{
    for (const WindowsResource& resource : windowsResources(nullptr, "")) {
        if (resource.type == 24) {
            EXPECT_EQ(resource.bytes, loaded(24, resource.name, resource.language));
        }
    }
}

TEST_F(WindowsResourceFile, TheScriptNamesEachResourceByNumberLanguageAndDataFile)
{
    std::vector<WindowsResource> resources = windowsResources(nullptr, "");
    std::string script = windowsResourceScript(resources, "data");
    for (const WindowsResource& resource : resources) {
        // The script splits the language id: the low ten bits are the primary language, the rest
        // the sublanguage. 0x0409 gives "LANGUAGE 9, 1", and neutral 0 gives "LANGUAGE 0, 0".
        std::string line = "LANGUAGE " + std::to_string(resource.language & 0x3FF) + ", " +
                           std::to_string(resource.language >> 10) + "\n" + std::to_string(resource.name) + " " +
                           std::to_string(resource.type) + " \"data/" + windowsResourceDataName(resource) + "\"\n";
        EXPECT_NE(script.find(line), std::string::npos) << line;
    }
}

} // namespace
