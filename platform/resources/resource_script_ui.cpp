// Compilers of the menu, accelerator, toolbar-layout, version and manifest tables
// into their binary resource formats, and the store that keeps compiled bytes alive
// for the module's resource table.
// What must hold: every length field counts exactly the bytes it covers, and the
// bytes of a registered resource never move or die while the process runs.
#include "resource_script_ui.h"

#include "resource_script_ui_bytes.h"

#include <cassert>
#include <map>
#include <memory>
#include <tuple>

namespace platform {

namespace {

// Menu flags as a template stores them.
constexpr WORD popupFlag = 0x0010;     // MF_POPUP
constexpr WORD endFlag = 0x0080;       // MF_END
constexpr WORD scriptMenuFlags = 0x0001 | 0x0002 | 0x0008 | 0x0020 | 0x0040 | 0x0100 | 0x4000;

// Writes one level depth first: a popup's items follow its text directly, before its next sibling.
// No level carries a count, so a reader relies on the end flag of the last item, and an empty
// level would have nowhere to put it.
void putMenuLevel(ResourceWriter& out, std::span<const MenuScriptItem> items)
{
    assert(!items.empty() && "a menu level needs at least one item");
    for (std::size_t i = 0; i < items.size(); ++i) {
        const MenuScriptItem& item = items[i];
        assert((item.flags & ~scriptMenuFlags) == 0 && "MF_POPUP and MF_END are derived, not given");
        // The mask also works where assert is compiled out, so a table cannot inject the two
        // structural flags.
        WORD flags = static_cast<WORD>(item.flags & scriptMenuFlags);
        // A last item that is itself a popup carries both flags, 0x0090 when it has no others; the
        // end flag then closes its own level, not the submenu's.
        if (i + 1 == items.size())
            flags |= endFlag;
        // A popup has no id word in this format, so item.id is ignored here.
        if (!item.popup.empty()) {
            out.word(static_cast<WORD>(flags | popupFlag));
            out.text(item.text);
            putMenuLevel(out, item.popup);
        } else {
            out.word(flags);
            // Null text makes a separator: with no flags set and not in last place, it is three
            // zero words, for flags, id and the terminator of the empty text.
            out.word(item.text == nullptr ? 0 : item.id);
            out.text(item.text);
        }
    }
}

// A node of the version tree: wLength, wValueLength, wType, key, value, children,
// each part after the key aligned on 32 bits from the start of the resource.
struct VersionNode {
    std::u16string key;
    std::vector<BYTE> value;
    WORD valueLength = 0; // in bytes for binary values, in WCHARs for text
    WORD type = 1;        // 1 text, 0 binary
    std::vector<VersionNode> children;
};

void putVersionNode(ResourceWriter& out, const VersionNode& node)
{
    // Padding goes in before start is taken, so it counts in the parent's length and not in this
    // node's.
    out.alignTo4();
    std::size_t start = out.size();
    out.word(0); // wLength, patched below
    out.word(node.valueLength);
    out.word(node.type);
    out.text(node.key.c_str());
    out.alignTo4();
    out.bytes(node.value);
    for (const VersionNode& child : node.children)
        putVersionNode(out, child);
    // Patched only after the children are written, so the length spans the whole subtree. The
    // Translation node has 6 header bytes and a 24-byte key, is padded from 30 to 32, and ends at
    // 36 with its 4-byte value. The field has 16 bits, so a node must stay under 65536 bytes.
    out.patchWord(start, static_cast<WORD>(out.size() - start));
}

std::vector<BYTE> textValue(const WCHAR* text)
{
    ResourceWriter value;
    value.text(text);
    return value.take();
}

// Counts the terminator so that it agrees with the bytes of textValue: "1, 0, 0, 1" gives 11 units
// for 22 bytes, and null or empty text gives 1.
WORD textLength(const WCHAR* text)
{
    std::size_t length = 0;
    if (text != nullptr)
        while (text[length] != 0)
            ++length;
    return static_cast<WORD>(length + 1);
}

// Makes one pass over the source, so the ampersand of an inserted entity is not escaped again.
// Null appends nothing. Bytes above 0x7F go through unchanged and must already be UTF-8, as the
// manifest's XML declaration says.
void appendEscaped(std::string& out, const char* text)
{
    for (const char* c = text; c != nullptr && *c != 0; ++c) {
        switch (*c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += *c;
        }
    }
}

void appendIdentity(std::string& out, const char* indent, std::span<const XmlAttributeScript> attributes)
{
    out += indent;
    out += "<assemblyIdentity";
    for (const XmlAttributeScript& attribute : attributes) {
        out += ' ';
        // Only the value is escaped; the name goes in raw and must be a valid XML name.
        out += attribute.name;
        out += "=\"";
        appendEscaped(out, attribute.value);
        out += '"';
    }
    out += "/>\n";
}

// Compiled bytes per (module, type, id, language), never freed: a pointer handed
// out by LoadResource stays valid even when the resource is registered again with
// other contents.
using StoreKey = std::tuple<HINSTANCE, WORD, WORD, WORD>;

// Never destroyed: the resource table may be read until the very end of the process.
std::map<StoreKey, std::vector<std::unique_ptr<const std::vector<BYTE>>>>& compiledStore()
{
    static auto* store = new std::map<StoreKey, std::vector<std::unique_ptr<const std::vector<BYTE>>>>;
    return *store;
}

void addCompiled(HINSTANCE module, WORD type, WORD id, WORD language, std::vector<BYTE> bytes)
{
    auto& versions = compiledStore()[StoreKey{module, type, id, language}];
    // Compared with the newest version only: registering A, B and A again keeps three blocks,
    // while A twice keeps one and registers the same address.
    if (versions.empty() || *versions.back() != bytes)
        versions.push_back(std::make_unique<const std::vector<BYTE>>(std::move(bytes)));
    const std::vector<BYTE>& kept = *versions.back();
    ResourceEntry entry{type, id, language, kept.data(), static_cast<DWORD>(kept.size())};
    addResources(module, &entry, 1);
}

} // namespace

std::vector<BYTE> compileMenuTemplate(std::span<const MenuScriptItem> items)
{
    ResourceWriter out;
    out.word(0); // version
    out.word(0); // header size
    putMenuLevel(out, items);
    return out.take();
}

std::vector<BYTE> compileAcceleratorTable(std::span<const AcceleratorScript> entries)
{
    assert(!entries.empty() && "an accelerator table needs at least one entry");
    ResourceWriter out;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        WORD flags = entries[i].flags;
        // The table stores no count, so this bit on the last entry is what ends it.
        if (i + 1 == entries.size())
            flags |= 0x80;
        out.word(flags);
        out.word(entries[i].key);
        out.word(entries[i].command);
        // Fills the entry to 8 bytes; fourteen entries make 112.
        out.word(0);
    }
    return out.take();
}

std::vector<BYTE> compileToolbarLayout(const ToolbarScript& toolbar)
{
    ResourceWriter out;
    out.word(1);
    out.word(toolbar.imageWidth);
    out.word(toolbar.imageHeight);
    out.word(static_cast<WORD>(toolbar.commands.size()));
    for (WORD command : toolbar.commands)
        out.word(command);
    return out.take();
}

std::vector<BYTE> compileVersionInfo(const VersionScript& version)
{
    ResourceWriter fixed;
    auto high = [](const std::array<WORD, 4>& v) { return (static_cast<DWORD>(v[0]) << 16) | v[1]; };
    auto low = [](const std::array<WORD, 4>& v) { return (static_cast<DWORD>(v[2]) << 16) | v[3]; };
    fixed.dword(0xFEEF04BD); // signature
    fixed.dword(0x00010000); // structure version 1.0
    fixed.dword(high(version.fileVersion));
    fixed.dword(low(version.fileVersion));
    fixed.dword(high(version.productVersion));
    fixed.dword(low(version.productVersion));
    fixed.dword(version.fileFlagsMask);
    fixed.dword(version.fileFlags);
    fixed.dword(version.fileOS);
    fixed.dword(version.fileType);
    fixed.dword(version.fileSubtype);
    fixed.dword(version.fileDateMS);
    fixed.dword(version.fileDateLS);

    VersionNode table{version.stringBlock, {}, 0, 1, {}};
    for (const VersionStringScript& string : version.strings)
        table.children.push_back(VersionNode{string.key, textValue(string.value), textLength(string.value), 1, {}});
    // The braces copy table, so its strings must be in place before this line.
    VersionNode strings{u"StringFileInfo", {}, 0, 1, {table}};

    ResourceWriter translation;
    translation.word(version.translationLanguage);
    translation.word(version.translationCodePage);
    VersionNode var{u"Translation", translation.take(), 4, 0, {}};
    VersionNode vars{u"VarFileInfo", {}, 0, 1, {var}};

    std::vector<BYTE> fixedBytes = fixed.take();
    // Taken before the bytes move into root; thirteen doublewords give 52.
    auto fixedSize = static_cast<WORD>(fixedBytes.size());
    VersionNode root{u"VS_VERSION_INFO", std::move(fixedBytes), fixedSize, 0, {strings, vars}};
    ResourceWriter out;
    // root starts at offset 0, so alignment in out is alignment from the resource's start. Its
    // header and key take 6 + 32 = 38 bytes, and the fixed block lies at 40 to 91.
    putVersionNode(out, root);
    return out.take();
}

std::string compileManifest(const ManifestScript& manifest)
{
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
    out += "<assembly xmlns=\"urn:schemas-microsoft-com:asm.v1\" manifestVersion=\"1.0\">\n";
    appendIdentity(out, "  ", manifest.identity);
    out += "  <description>";
    appendEscaped(out, manifest.description);
    out += "</description>\n";
    for (const ManifestDependencyScript& dependency : manifest.dependencies) {
        out += "  <dependency>\n    <dependentAssembly>\n";
        appendIdentity(out, "      ", dependency.identity);
        out += "    </dependentAssembly>\n  </dependency>\n";
    }
    out += "</assembly>\n";
    return out;
}

// Like its siblings below, this compiles afresh on each call and lets addCompiled decide whether
// to keep the result or reuse equal bytes already stored under the same module, type, id and
// language.
void addMenuResource(HINSTANCE module, WORD id, WORD language, std::span<const MenuScriptItem> items)
{
    addCompiled(module, menuResourceType, id, language, compileMenuTemplate(items));
}

void addAcceleratorResource(HINSTANCE module, WORD id, WORD language, std::span<const AcceleratorScript> entries)
{
    addCompiled(module, acceleratorResourceType, id, language, compileAcceleratorTable(entries));
}

void addDialogResource(HINSTANCE module, WORD id, WORD language, const DialogScript& dialog)
{
    addCompiled(module, dialogResourceType, id, language, compileDialogTemplate(dialog));
}

void addToolbarResource(HINSTANCE module, WORD id, WORD language, const ToolbarScript& toolbar)
{
    addCompiled(module, toolbarResourceType, id, language, compileToolbarLayout(toolbar));
}

void addVersionResource(HINSTANCE module, WORD id, WORD language, const VersionScript& version)
{
    addCompiled(module, versionResourceType, id, language, compileVersionInfo(version));
}

void addManifestResource(HINSTANCE module, WORD id, WORD language, const ManifestScript& manifest)
{
    std::string text = compileManifest(manifest);
    // Begin and end must come from one string, hence the local above. No terminator is stored; the
    // entry's size delimits the text.
    addCompiled(module, manifestResourceType, id, language, std::vector<BYTE>(text.begin(), text.end()));
}

} // namespace platform
