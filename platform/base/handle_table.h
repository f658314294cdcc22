// A table of checked handles: every handle value the platform hands out names a
// slot, a kind and a generation, so a stale, forged or wrong-kind value is found
// missing in constant time and never reaches freed memory.
// Invariant: a slot's generation changes whenever its object is removed, so the
// old value can never match again (until 2^32 reuses of that one slot).
#pragma once

#include <cstdint>
#include <vector>

namespace platform {

// Kinds share no values: an HMENU passed as an HWND is simply not found.
enum class HandleKind : std::uint8_t {
    window = 1,
    gdiObject = 2,
    deviceContext = 3,
    menu = 4,
    accelerator = 5,
    icon = 6,
    imageList = 7,
    treeItem = 8,
    resource = 9,
    module = 10,
};

template <class Object>
class HandleTable {
public:
    explicit HandleTable(HandleKind kind) : kind(kind) {}

    // Stores the object (not owned) and returns its new handle value, never 0.
    std::uintptr_t add(Object* object)
    {
        std::uint32_t slot;
        if (!freeSlots.empty()) {
            slot = freeSlots.back();
            freeSlots.pop_back();
        } else {
            slot = static_cast<std::uint32_t>(entries.size());
            entries.push_back(Entry{});
        }
        entries[slot].object = object;
        return encode(slot, entries[slot].generation);
    }

    // The object of a live handle of this table's kind, or null.
    Object* find(std::uintptr_t value) const
    {
        std::uint32_t slot;
        if (!decode(value, slot))
            return nullptr;
        return entries[slot].object;
    }

    template <class Handle>
    Object* find(Handle handle) const
    {
        return find(reinterpret_cast<std::uintptr_t>(handle));
    }

    // Forgets a handle; later lookups of its value fail. Returns false when the
    // value was not live.
    bool remove(std::uintptr_t value)
    {
        std::uint32_t slot;
        if (!decode(value, slot) || entries[slot].object == nullptr)
            return false;
        entries[slot].object = nullptr;
        ++entries[slot].generation;
        freeSlots.push_back(slot);
        return true;
    }

    template <class Handle>
    bool remove(Handle handle)
    {
        return remove(reinterpret_cast<std::uintptr_t>(handle));
    }

    std::size_t liveCount() const { return entries.size() - freeSlots.size(); }

    // Calls visit(object) for every live object, in slot order.
    template <class Visit>
    void forEach(Visit visit) const
    {
        for (const Entry& entry : entries)
            if (entry.object != nullptr)
                visit(entry.object);
    }

private:
    struct Entry {
        Object* object = nullptr;
        std::uint32_t generation = 1;
    };

    // Layout: bits 0-23 slot + 1, bits 24-31 kind, bits 32-63 generation.
    // On a 32-bit build the generation is dropped and only slot and kind check.
    std::uintptr_t encode(std::uint32_t slot, std::uint32_t generation) const
    {
        std::uint64_t value = (static_cast<std::uint64_t>(generation) << 32) |
                              (static_cast<std::uint64_t>(kind) << 24) | (slot + 1);
        return static_cast<std::uintptr_t>(value);
    }

    bool decode(std::uintptr_t value, std::uint32_t& slot) const
    {
        std::uint64_t bits = value;
        std::uint32_t slotPlusOne = static_cast<std::uint32_t>(bits & 0xFFFFFF);
        if (slotPlusOne == 0 || ((bits >> 24) & 0xFF) != static_cast<std::uint64_t>(kind))
            return false;
        slot = slotPlusOne - 1;
        if (slot >= entries.size() || entries[slot].object == nullptr)
            return false;
        if constexpr (sizeof(std::uintptr_t) >= 8)
            if (static_cast<std::uint32_t>(bits >> 32) != entries[slot].generation)
                return false;
        return true;
    }

    HandleKind kind;
    std::vector<Entry> entries;
    std::vector<std::uint32_t> freeSlots;
};

} // namespace platform
