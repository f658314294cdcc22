// Writes a module's resource table as a .res file (see windows_resource_file.h).
#include "windows_resource_file.h"

#include <cstring>

namespace {

constexpr WORD manifestType = 24;
constexpr WORD moveablePureDiscardable = 0x1030;

// Identifies one resource by its numbers alone. The enumeration callbacks fill a list of these
// first, and windowsResources fetches the data in a second pass, so the enumeration order becomes
// the output order.
struct Entry {
    WORD type;
    WORD name;
    WORD language;
};

// With an integer identifier the pointer's value is the number itself, not an address, so it is
// cast and must not be dereferenced.
WORD idOf(LPCWSTR value) { return static_cast<WORD>(reinterpret_cast<ULONG_PTR>(value)); }

// Innermost of three nested enumerations: types, then names, then languages. param carries the
// address of the caller's vector unchanged through each level, and returning TRUE keeps the
// enumeration going.
BOOL CALLBACK addLanguage(HMODULE, LPCWSTR type, LPCWSTR name, WORD language, LONG_PTR param)
{
    reinterpret_cast<std::vector<Entry>*>(param)->push_back({idOf(type), idOf(name), language});
    return TRUE;
}

BOOL CALLBACK addName(HMODULE module, LPCWSTR type, LPWSTR name, LONG_PTR param)
{
    EnumResourceLanguagesW(module, type, name, addLanguage, param);
    return TRUE;
}

BOOL CALLBACK addType(HMODULE module, LPWSTR type, LONG_PTR param)
{
    EnumResourceNamesW(module, type, addName, param);
    return TRUE;
}

class ResourceFileWriter {
public:
    void dword(DWORD value)
    {
        word(static_cast<WORD>(value & 0xFFFF));
        word(static_cast<WORD>(value >> 16));
    }
    void word(WORD value)
    {
        bytes.push_back(static_cast<std::uint8_t>(value & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(value >> 8));
    }
    // Appends a 32-byte header, the data and zero padding. The size field counts the data without
    // padding: 5 bytes are recorded as 5 but followed by 3 zeros, so the next header starts on a
    // 4-byte boundary.
    void entry(WORD type, WORD name, WORD language, const std::string& data)
    {
        dword(static_cast<DWORD>(data.size()));
        dword(32); // header size: two ordinals keep it fixed
        // 0xFFFF marks the word after it as a number rather than the start of a text name.
        word(0xFFFF);
        word(type);
        word(0xFFFF);
        word(name);
        dword(0); // data version
        word(type == 0 ? 0 : moveablePureDiscardable);
        word(language);
        dword(0); // version
        dword(0); // characteristics
        bytes.insert(bytes.end(), data.begin(), data.end());
        while (bytes.size() % 4 != 0)
            bytes.push_back(0);
    }
    std::vector<std::uint8_t> bytes;
};

// Replaces the quoted value after each occurrence of the key, whatever its length; a value with no
// closing quote ends the search and leaves the rest as it was.
std::string withArchitecture(std::string manifest, const std::string& architecture)
{
    const std::string key = "processorArchitecture=\"";
    for (std::size_t at = manifest.find(key); at != std::string::npos; at = manifest.find(key, at)) {
        at += key.size();
        std::size_t end = manifest.find('"', at);
        if (end == std::string::npos)
            break;
        manifest.replace(at, end - at, architecture);
        at += architecture.size();
    }
    return manifest;
}

} // namespace

std::vector<WindowsResource> windowsResources(HMODULE module, const std::string& architecture)
{
    std::vector<Entry> entries;
    EnumResourceTypesW(module, addType, reinterpret_cast<LONG_PTR>(&entries));
    std::vector<WindowsResource> resources;
    for (const Entry& entry : entries) {
        HRSRC found = FindResourceExW(module, MAKEINTRESOURCEW(entry.type), MAKEINTRESOURCEW(entry.name), entry.language);
        HGLOBAL loaded = found != nullptr ? LoadResource(module, found) : nullptr;
        const void* data = loaded != nullptr ? LockResource(loaded) : nullptr;
        DWORD size = found != nullptr ? SizeofResource(module, found) : 0;
        std::string bytes(static_cast<std::size_t>(size), '\0');
        // A resource that cannot be found has size 0 here, so it stays in the result with empty
        // bytes.
        if (data != nullptr && size > 0)
            std::memcpy(bytes.data(), data, size);
        if (entry.type == manifestType && !architecture.empty())
            bytes = withArchitecture(bytes, architecture);
        resources.push_back({entry.type, entry.name, entry.language, std::move(bytes)});
    }
    return resources;
}

std::vector<std::uint8_t> windowsResourceFile(const std::vector<WindowsResource>& resources)
{
    ResourceFileWriter out;
    // A .res file opens with an empty entry of type 0, which marks the 32-bit format.
    out.entry(0, 0, 0, {});
    for (const WindowsResource& resource : resources)
        out.entry(resource.type, resource.name, resource.language, resource.bytes);
    return out.bytes;
}

// For example, type 24, name 1, language 1033 gives "24-1-1033.bin". The script refers to data
// files by this same name, so both must change together.
std::string windowsResourceDataName(const WindowsResource& resource)
{
    return std::to_string(resource.type) + "-" + std::to_string(resource.name) + "-" + std::to_string(resource.language) +
           ".bin";
}

std::string windowsResourceScript(const std::vector<WindowsResource>& resources, const std::string& dataFolder)
{
    std::string script = "// The program's resources, each read raw from its data file.\n";
    for (const WindowsResource& resource : resources) {
        // LANGUAGE governs the statements after it, so it precedes its resource. Language 1033
        // (0x409) splits into primary 9 and sublanguage 1.
        script += "LANGUAGE " + std::to_string(PRIMARYLANGID(resource.language)) + ", " +
                  std::to_string(SUBLANGID(resource.language)) + "\n";
        script += std::to_string(resource.name) + " " + std::to_string(resource.type) + " \"" + dataFolder + "/" +
                  windowsResourceDataName(resource) + "\"\n";
    }
    return script;
}
