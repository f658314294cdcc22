// The handle table: a removed, forged or wrong-kind value is never found, slots are
// reused under a new generation, and forEach sees only live objects.
#include "base/handle_table.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using platform::HandleKind;
using platform::HandleTable;

// Checks that a handle leads to its object only while that object is registered, and only in the
// table that issued it. Handles are plain integers whose bits carry a slot and a generation, so
// the tests can alter them directly to make forgeries. The table stores pointers to the tests'
// local objects, which outlive their use.
TEST(HandleTable, ALiveHandleFindsItsObjectAndNoneIsZero)
{
    HandleTable<int> table(HandleKind::window);
    int first = 1;
    int second = 2;
    std::uintptr_t a = table.add(&first);
    std::uintptr_t b = table.add(&second);
    EXPECT_NE(a, 0u);
    EXPECT_NE(b, 0u);
    EXPECT_NE(a, b);
    EXPECT_EQ(table.find(a), &first);
    EXPECT_EQ(table.find(b), &second);
    EXPECT_EQ(table.find(std::uintptr_t{0}), nullptr);
    EXPECT_EQ(table.liveCount(), 2u);
}

TEST(HandleTable, ARemovedHandleStaysDeadAfterItsSlotIsReused)
{
    HandleTable<int> table(HandleKind::menu);
    int first = 1;
    int second = 2;
    std::uintptr_t old = table.add(&first);
    EXPECT_TRUE(table.remove(old));
    EXPECT_EQ(table.find(old), nullptr);
    EXPECT_FALSE(table.remove(old)) << "removing twice fails";
    // With one slot freed, the new object takes it over. The old value must still miss, or a stale
    // handle would silently reach the second object.
    std::uintptr_t reused = table.add(&second);
    EXPECT_NE(reused, old) << "the slot comes back under a new generation";
    EXPECT_EQ(table.find(old), nullptr);
    EXPECT_EQ(table.find(reused), &second);
    EXPECT_EQ(table.liveCount(), 1u);
}

TEST(HandleTable, ForgedAndWrongKindValuesAreNotFound)
{
    HandleTable<int> windows(HandleKind::window);
    HandleTable<int> menus(HandleKind::menu);
    int object = 7;
    std::uintptr_t window = windows.add(&object);
    // Both tables hold the same object as their first entry, so only the kind can make the two
    // handles miss in each other's table.
    std::uintptr_t menu = menus.add(&object);
    EXPECT_EQ(menus.find(window), nullptr) << "a window handle passed as a menu";
    EXPECT_EQ(windows.find(menu), nullptr);
    // Each value changes one part of a real handle: the next slot, one bit above the slot, or the
    // low 24 bits cleared. The last has every bit set, so its slot lies far beyond the single one
    // in use and the lookup must not index with it.
    const std::uintptr_t forged[] = {
        window + 1,                                   // a slot never handed out
        window ^ (std::uintptr_t{1} << 40),           // another generation
        window & ~std::uintptr_t{0xFFFFFF},           // slot bits zero
        ~std::uintptr_t{0},
    };
    for (std::uintptr_t value : forged)
        EXPECT_EQ(windows.find(value), nullptr) << std::hex << value;
}

TEST(HandleTable, ForEachVisitsLiveObjectsInSlotOrder)
{
    HandleTable<int> table(HandleKind::gdiObject);
    int objects[3] = {10, 20, 30};
    std::uintptr_t handles[3];
    for (int i = 0; i < 3; ++i)
        handles[i] = table.add(&objects[i]);
    // Removing the middle entry leaves a gap, which the visit must skip without stopping: 10 and
    // 30 are seen, in that order.
    table.remove(handles[1]);
    std::vector<int> seen;
    table.forEach([&](int* object) { seen.push_back(*object); });
    EXPECT_EQ(seen, (std::vector<int>{10, 30}));
}

} // namespace
