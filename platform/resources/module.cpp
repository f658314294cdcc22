// The module table and the kernel32 module and resource calls: GetModuleHandleW,
// FindResourceW, FindResourceExW, LoadResource, LockResource, SizeofResource, the
// EnumResource* calls, and LoadStringW over RT_STRING blocks.
// What must hold: handles are checked (a stale HRSRC or HINSTANCE fails), lookups
// are one map search, and no string read goes past its block's bytes.
#include "resources/module.h"

#include "base/handle_table.h"
#include "win_kernel.h"
#include "win_resources.h"

#include <bit>
#include <cstring>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

// LoadStringW copies block bytes straight into WCHARs, or hands out a pointer into them, without
// swapping; that yields the right text only if the host stores the low byte first. The length
// words are put together byte by byte and do not depend on this.
static_assert(std::endian::native == std::endian::little, "resource bytes are read as little-endian UTF-16");

namespace platform {

namespace {

struct StoredEntry {
    ResourceEntry entry;
    HRSRC handle = nullptr;
};

// The order of the outer map matters: keys sort by type and then by id, and the enumeration calls
// rely on one type's entries lying side by side.
struct Module {
    HINSTANCE handle = nullptr;
    // (type, id) -> language -> entry
    std::map<std::pair<WORD, WORD>, std::map<WORD, std::unique_ptr<StoredEntry>>> entries;
};

// A function-local static is built on the first call, so both tables can be used even from another
// file's static initialisers.
HandleTable<Module>& moduleTable()
{
    static HandleTable<Module> table(HandleKind::module);
    return table;
}

HandleTable<StoredEntry>& resourceTable()
{
    static HandleTable<StoredEntry> table(HandleKind::resource);
    return table;
}

Module& program()
{
    static Module module;
    // The module enters the table on the first call only; later calls see its handle set and leave
    // the table alone.
    if (module.handle == nullptr)
        module.handle = reinterpret_cast<HINSTANCE>(moduleTable().add(&module));
    return module;
}

Module* findModule(HINSTANCE handle)
{
    // program() runs before the null test so that the program's module is already registered when
    // a handle is looked up.
    Module& own = program();
    if (handle == nullptr)
        return &own;
    return moduleTable().find(handle);
}

// Neutral first, then US English, then whatever language comes first.
const StoredEntry* pickLanguage(const std::map<WORD, std::unique_ptr<StoredEntry>>& languages, WORD wanted)
{
    if (languages.empty())
        return nullptr;
    // A specific language tries the exact id, then the lowest id with the same primary language,
    // then neutral, and otherwise fails. Wanted 0x0C07 with 0x0407 and 0x0409 stored gives 0x0407,
    // as both have primary part 0x07; with only 0x0409 stored it gives null.
    if (wanted != 0) {
        auto exact = languages.find(wanted);
        if (exact != languages.end())
            return exact->second.get();
        for (const auto& [language, entry] : languages)
            if (PRIMARYLANGID(language) == PRIMARYLANGID(wanted))
                return entry.get();
        auto neutral = languages.find(0);
        return neutral != languages.end() ? neutral->second.get() : nullptr;
    }
    // With no language asked for, a non-empty map always yields something: the first three ids
    // have primary part 0 (neutral), and after 0x0409 the lowest stored id is taken.
    for (WORD preferred : {WORD{0}, WORD{0x0400}, WORD{0x0800}, WORD{0x0409}}) {
        auto found = languages.find(preferred);
        if (found != languages.end())
            return found->second.get();
    }
    return languages.begin()->second.get();
}

const StoredEntry* find(Module& module, WORD type, WORD id, WORD language)
{
    auto found = module.entries.find({type, id});
    if (found == module.entries.end())
        return nullptr;
    return pickLanguage(found->second, language);
}

} // namespace

HINSTANCE programModule() { return program().handle; }

void addResources(HINSTANCE moduleHandle, const ResourceEntry* entries, std::size_t count)
{
    Module* module = findModule(moduleHandle);
    if (module == nullptr || (entries == nullptr && count > 0))
        return;
    for (std::size_t i = 0; i < count; ++i) {
        const ResourceEntry& entry = entries[i];
        auto& slot = module->entries[{entry.type, entry.id}][entry.language];
        // Adding the same type, id and language again replaces the entry. The old handle must
        // leave the table before the assignment below frees the StoredEntry, or the table would
        // keep a pointer to freed memory.
        if (slot)
            resourceTable().remove(slot->handle);
        slot = std::make_unique<StoredEntry>();
        slot->entry = entry;
        slot->handle = reinterpret_cast<HRSRC>(resourceTable().add(slot.get()));
    }
}

// The result points into the module's own StoredEntry, so it must not be kept across an
// addResources call that replaces that entry.
const ResourceEntry* findResourceEntry(HRSRC resource)
{
    StoredEntry* stored = resourceTable().find(resource);
    return stored != nullptr ? &stored->entry : nullptr;
}

const ResourceEntry* findResource(HINSTANCE moduleHandle, WORD type, WORD id)
{
    Module* module = findModule(moduleHandle);
    if (module == nullptr)
        return nullptr;
    const StoredEntry* stored = find(*module, type, id, 0);
    return stored != nullptr ? &stored->entry : nullptr;
}

bool resourceId(LPCWSTR name, WORD& id)
{
    if (name == nullptr)
        return false;
    // Id 0 is refused in both forms, so a zero result never reaches a lookup.
    if (IS_INTRESOURCE(name)) {
        id = static_cast<WORD>(reinterpret_cast<ULONG_PTR>(name));
        return id != 0;
    }
    if (name[0] != u'#' || name[1] == 0)
        return false;
    unsigned value = 0;
    for (const WCHAR* digit = name + 1; *digit != 0; ++digit) {
        if (*digit < u'0' || *digit > u'9')
            return false;
        // Checking after each digit keeps the sum from overflowing: value is at most 65535 before
        // the step, so at most 655359 after it. "#65535" passes, "#65536" fails on its last digit,
        // and "#0010" gives 10.
        value = value * 10 + (*digit - u'0');
        if (value > 0xFFFF)
            return false;
    }
    id = static_cast<WORD>(value);
    return id != 0;
}

} // namespace platform

using namespace platform;

// Any name at all fails, as only the program's module can be asked for, and only by null.
HMODULE GetModuleHandleW(LPCWSTR moduleName)
{
    if (moduleName == nullptr)
        return programModule();
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
}

HRSRC WINAPI FindResourceExW(HMODULE moduleHandle, LPCWSTR type, LPCWSTR name, WORD language)
{
    Module* module = findModule(moduleHandle);
    WORD typeId = 0;
    WORD id = 0;
    if (module == nullptr || !resourceId(type, typeId) || !resourceId(name, id))
        return nullptr;
    const StoredEntry* stored = find(*module, typeId, id, language);
    return stored != nullptr ? stored->handle : nullptr;
}

// The two calls take type and name in opposite orders, hence the swap; language 0 selects the
// default order in pickLanguage.
HRSRC WINAPI FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type) { return FindResourceExW(module, type, name, 0); }

// The HGLOBAL of a resource is its HRSRC value: checked again by LockResource.
HGLOBAL WINAPI LoadResource(HMODULE module, HRSRC resource)
{
    if (findModule(module) == nullptr || findResourceEntry(resource) == nullptr)
        return nullptr;
    return reinterpret_cast<HGLOBAL>(resource);
}

LPVOID WINAPI LockResource(HGLOBAL data)
{
    const ResourceEntry* entry = findResourceEntry(reinterpret_cast<HRSRC>(data));
    // The cast only serves the LPVOID signature: the caller gets the entry's own bytes, not a
    // copy.
    return entry != nullptr ? const_cast<BYTE*>(entry->data) : nullptr;
}

DWORD WINAPI SizeofResource(HMODULE module, HRSRC resource)
{
    const ResourceEntry* entry = findModule(module) != nullptr ? findResourceEntry(resource) : nullptr;
    return entry != nullptr ? entry->size : 0;
}

// LoadResource allocates nothing, so there is nothing to release and the handle goes on working.
BOOL WINAPI FreeResource(HGLOBAL) { return FALSE; }

namespace {

// Runs `visit` on each key in order over a copy of the keys, so that a procedure
// changing the module cannot disturb the walk; FALSE with `missing` when there is none.
template <class Key, class Visit>
BOOL enumerateKeys(const std::vector<Key>& keys, DWORD missing, Visit visit)
{
    if (keys.empty()) {
        SetLastError(missing);
        return FALSE;
    }
    for (const Key& key : keys)
        if (!visit(key)) {
            // A procedure that returns FALSE makes the whole call fail; the error code tells this
            // from an empty list.
            SetLastError(ERROR_RESOURCE_ENUM_USER_STOP);
            return FALSE;
        }
    return TRUE;
}

} // namespace

BOOL WINAPI EnumResourceTypesW(HMODULE moduleHandle, ENUMRESTYPEPROCW procedure, LONG_PTR param)
{
    Module* module = findModule(moduleHandle);
    if (module == nullptr || procedure == nullptr) {
        SetLastError(module == nullptr ? ERROR_MOD_NOT_FOUND : ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::vector<WORD> types;
    // Equal types are adjacent, so comparing with the last one pushed removes duplicates: keys
    // (3,1), (3,2), (6,1) give 3, 6.
    for (const auto& [key, languages] : module->entries)
        if (types.empty() || types.back() != key.first)
            types.push_back(key.first);
    // The procedure receives the real handle even when the caller passed null.
    HMODULE handle = module->handle;
    return enumerateKeys(types, ERROR_RESOURCE_TYPE_NOT_FOUND,
                         [&](WORD type) { return procedure(handle, MAKEINTRESOURCEW(type), param); });
}

BOOL WINAPI EnumResourceNamesW(HMODULE moduleHandle, LPCWSTR type, ENUMRESNAMEPROCW procedure, LONG_PTR param)
{
    Module* module = findModule(moduleHandle);
    WORD typeId = 0;
    if (module == nullptr || procedure == nullptr || !resourceId(type, typeId)) {
        SetLastError(module == nullptr ? ERROR_MOD_NOT_FOUND : ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::vector<WORD> names;
    // Id 0 is the smallest WORD, so the search lands on the type's first entry, and the walk ends
    // where the next type begins.
    for (auto found = module->entries.lower_bound({typeId, 0}); found != module->entries.end() && found->first.first == typeId;
         ++found)
        names.push_back(found->first.second);
    HMODULE handle = module->handle;
    return enumerateKeys(names, ERROR_RESOURCE_TYPE_NOT_FOUND, [&](WORD name) {
        return procedure(handle, MAKEINTRESOURCEW(typeId), MAKEINTRESOURCEW(name), param);
    });
}

BOOL WINAPI EnumResourceLanguagesW(HMODULE moduleHandle, LPCWSTR type, LPCWSTR name, ENUMRESLANGPROCW procedure,
                                   LONG_PTR param)
{
    Module* module = findModule(moduleHandle);
    WORD typeId = 0;
    WORD nameId = 0;
    if (module == nullptr || procedure == nullptr || !resourceId(type, typeId) || !resourceId(name, nameId)) {
        SetLastError(module == nullptr ? ERROR_MOD_NOT_FOUND : ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::vector<WORD> languages;
    // An unknown pair leaves the list empty, which enumerateKeys reports as a missing name.
    auto found = module->entries.find({typeId, nameId});
    if (found != module->entries.end())
        for (const auto& [language, entry] : found->second)
            languages.push_back(language);
    HMODULE handle = module->handle;
    return enumerateKeys(languages, ERROR_RESOURCE_NAME_NOT_FOUND, [&](WORD language) {
        return procedure(handle, MAKEINTRESOURCEW(typeId), MAKEINTRESOURCEW(nameId), language, param);
    });
}

int WINAPI LoadStringW(HINSTANCE instance, UINT id, LPWSTR buffer, int bufferSize)
{
    if (buffer == nullptr || bufferSize < 0 || id > 0xFFFF)
        return 0;
    // Clearing first leaves an empty string on every later failure. With size 0 the buffer is a
    // pointer slot, and a failure leaves it untouched.
    if (bufferSize > 0)
        buffer[0] = 0;
    // Blocks are numbered from 1: id 100 is string 4 of block 7 (100 / 16 + 1, 100 % 16).
    const ResourceEntry* block = findResource(instance, 6, static_cast<WORD>(id / 16 + 1));
    if (block == nullptr || block->data == nullptr)
        return 0;
    // A block is 16 strings, each a 16-bit length and that many UTF-16 units.
    std::size_t offset = 0;
    std::size_t size = block->size;
    const BYTE* bytes = block->data;
    // Strings have no index, so each earlier one is stepped over by its length: lengths 3 and 0
    // put the third string at 8 + 2 = 10. A corrupt length may carry offset past the end, but the
    // check before the next read catches it.
    for (UINT index = 0; index < id % 16; ++index) {
        if (offset + 2 > size)
            return 0;
        offset += 2 + 2 * static_cast<std::size_t>(bytes[offset] | (bytes[offset + 1] << 8));
    }
    if (offset + 2 > size)
        return 0;
    std::size_t length = bytes[offset] | (bytes[offset + 1] << 8);
    // The whole text must fit: at offset 10, length 5 needs a block of at least 22 bytes. An empty
    // string answers 0, just like a missing one.
    if (length == 0 || offset + 2 + 2 * length > size)
        return 0;
    const BYTE* text = bytes + offset + 2;
    // Size 0 stores a pointer to the text inside the block instead of copying; it has no
    // terminator, so the caller must use the returned length, as LoadStringA does. An odd address
    // cannot be handed out as a WCHAR pointer and is refused.
    if (bufferSize == 0) {
        if (reinterpret_cast<ULONG_PTR>(text) % alignof(WCHAR) != 0)
            return 0;
        *reinterpret_cast<const WCHAR**>(buffer) = reinterpret_cast<const WCHAR*>(text);
        return static_cast<int>(length);
    }
    // bufferSize is at least 1 here, so the subtraction cannot go negative; one unit is kept for
    // the terminator. Length 10 into size 8 copies 7, and size 1 copies none. memcpy also copes
    // with text at an odd address.
    std::size_t copied = length < static_cast<std::size_t>(bufferSize - 1) ? length : static_cast<std::size_t>(bufferSize - 1);
    std::memcpy(buffer, text, copied * sizeof(WCHAR));
    buffer[copied] = 0;
    return static_cast<int>(copied);
}
