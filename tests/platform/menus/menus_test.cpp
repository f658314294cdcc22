// Menu objects: items found by position and by command (through submenus), the
// item info round trip, check/enable/default state as the update-UI and the command
// bar use them, and handles that fail once their menu is destroyed.
#include "win_menus.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The value -1 takes in the menu calls that return UINT or DWORD. Calls that return int or BOOL
// are compared with a plain -1 instead.
constexpr UINT notFound = 0xFFFFFFFFu;

// A bar with a File popup (New 10, separator, Exit 11) and a View popup (Toolbar 20).
class MenuFixture : public testing::Test {
protected:
    // Appending with MF_POPUP hands each popup to the bar, so from then on the bar's destruction
    // covers all three menus.
    void SetUp() override
    {
        bar = CreateMenu();
        file = CreatePopupMenu();
        view = CreatePopupMenu();
        ASSERT_TRUE(AppendMenuW(file, MF_STRING, 10, u"&New\tCtrl+N"));
        ASSERT_TRUE(AppendMenuW(file, MF_SEPARATOR, 0, nullptr));
        ASSERT_TRUE(AppendMenuW(file, MF_STRING, 11, u"E&xit"));
        ASSERT_TRUE(AppendMenuW(view, MF_STRING, 20, u"&Toolbar"));
        ASSERT_TRUE(AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), u"&File"));
        ASSERT_TRUE(AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(view), u"&View"));
    }
    // DestroyMenu works down through attached submenus, so only the bar is destroyed here. A test
    // that detaches a popup has to destroy it itself.
    void TearDown() override { DestroyMenu(bar); }

    std::u16string text(HMENU menu, UINT item, BOOL byPosition)
    {
        WCHAR buffer[64] = {};
        MENUITEMINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_STRING;
        info.dwTypeData = buffer;
        info.cch = 64;
        if (!GetMenuItemInfoW(menu, item, byPosition, &info))
            return u"<none>";
        return std::u16string(buffer, info.cch);
    }

    HMENU bar = nullptr, file = nullptr, view = nullptr;
};

TEST_F(MenuFixture, ItemsAnswerByPositionAndPopupsGiveTheirSubmenus)
{
    EXPECT_EQ(GetMenuItemCount(bar), 2);
    EXPECT_EQ(GetSubMenu(bar, 0), file);
    EXPECT_EQ(GetSubMenu(bar, 1), view);
    EXPECT_EQ(GetSubMenu(bar, 2), nullptr);
    EXPECT_EQ(GetSubMenu(file, 0), nullptr);
    EXPECT_EQ(GetMenuItemID(bar, 0), notFound); // a popup has no command id
    EXPECT_EQ(GetMenuItemID(file, 2), 11u);
    EXPECT_EQ(GetMenuItemID(file, 3), notFound);
    EXPECT_EQ(GetMenuItemID(file, -1), notFound);
    EXPECT_EQ(text(bar, 1, TRUE), u"&View");
    EXPECT_EQ(text(file, 0, TRUE), u"&New\tCtrl+N");
}

// Only the bar's handle is passed, yet 20 lives in View and 11 in File. A lookup by position stays
// within the menu it is given.
TEST_F(MenuFixture, ByCommandSearchesThroughSubmenus)
{
    EXPECT_EQ(text(bar, 20, FALSE), u"&Toolbar");
    EXPECT_EQ(text(bar, 11, FALSE), u"E&xit");
    EXPECT_EQ(text(bar, 99, FALSE), u"<none>");
    EXPECT_EQ(GetMenuState(bar, 99, MF_BYCOMMAND), notFound);
}

TEST_F(MenuFixture, StateFlagsOfItemsAndPopups)
{
    EXPECT_EQ(GetMenuState(file, 1, MF_BYPOSITION), MF_SEPARATOR);
    // File holds three items, so the result is 0x0300 combined with the popup flag in the low
    // byte.
    EXPECT_EQ(GetMenuState(bar, 0, MF_BYPOSITION), (3u << 8) | MF_POPUP); // item count in the high byte
    // The return value is the state before the call, so the same call made twice answers unchecked
    // and then checked.
    EXPECT_EQ(CheckMenuItem(bar, 20, MF_BYCOMMAND | MF_CHECKED), MF_UNCHECKED);
    EXPECT_EQ(CheckMenuItem(bar, 20, MF_BYCOMMAND | MF_CHECKED), MF_CHECKED);
    EXPECT_EQ(GetMenuState(view, 20, MF_BYCOMMAND), MF_CHECKED);
    EXPECT_EQ(EnableMenuItem(file, 0, MF_BYPOSITION | MF_GRAYED), static_cast<BOOL>(MF_ENABLED));
    // The item was grayed by position through File and is read by command through the bar: both
    // routes must reach the same item.
    EXPECT_EQ(GetMenuState(bar, 10, MF_BYCOMMAND), MF_GRAYED);
    EXPECT_EQ(EnableMenuItem(bar, 10, MF_ENABLED), static_cast<BOOL>(MF_GRAYED));
    EXPECT_EQ(CheckMenuItem(bar, 99, MF_CHECKED), notFound);
    // This call returns BOOL, so a missing item gives a signed -1 rather than notFound.
    EXPECT_EQ(EnableMenuItem(bar, 99, MF_GRAYED), -1);
}

TEST_F(MenuFixture, ItemInfoRoundTripsEveryField)
{
    HMENU extra = CreatePopupMenu();
    // An arbitrary value that is only stored and compared, never drawn or deleted.
    auto bitmap = reinterpret_cast<HBITMAP>(std::uintptr_t{0x1234});
    MENUITEMINFOW set{};
    set.cbSize = sizeof set;
    set.fMask = MIIM_STATE | MIIM_ID | MIIM_STRING | MIIM_FTYPE | MIIM_BITMAP | MIIM_DATA | MIIM_SUBMENU;
    set.fType = MFT_RADIOCHECK;
    set.fState = MFS_CHECKED | MFS_GRAYED;
    set.wID = 42;
    set.dwTypeData = const_cast<LPWSTR>(u"Renamed");
    set.hbmpItem = bitmap;
    set.dwItemData = 77;
    // Once attached, extra belongs to the bar's tree and goes with it in TearDown, so the test
    // does not destroy it.
    set.hSubMenu = extra;
    ASSERT_TRUE(SetMenuItemInfoW(bar, 11, FALSE, &set));

    WCHAR buffer[32];
    MENUITEMINFOW get{};
    get.cbSize = sizeof get;
    get.fMask = set.fMask;
    get.dwTypeData = buffer;
    get.cch = 32;
    // The set call changed the id from 11 to 42, so the item is read back by its position in File,
    // which did not change.
    ASSERT_TRUE(GetMenuItemInfoW(file, 2, TRUE, &get));
    EXPECT_EQ(get.fType, MFT_RADIOCHECK);
    EXPECT_EQ(get.fState, MFS_CHECKED | MFS_GRAYED);
    EXPECT_EQ(get.wID, 42u);
    EXPECT_EQ(std::u16string(buffer, get.cch), u"Renamed");
    EXPECT_EQ(get.hbmpItem, bitmap);
    EXPECT_EQ(get.dwItemData, 77u);
    EXPECT_EQ(get.hSubMenu, extra);
}

TEST_F(MenuFixture, SetItemInfoChangesOnlyTheMaskedFields)
{
    MENUITEMINFOW set{};
    set.cbSize = sizeof set;
    set.fMask = MIIM_STATE; // what the update-UI sends when a popup opens
    set.fState = MFS_CHECKED;
    // MIIM_ID is not in the mask, so this id must be ignored and the item must still answer to 20
    // below.
    set.wID = 999;
    ASSERT_TRUE(SetMenuItemInfoW(bar, 20, FALSE, &set));
    EXPECT_EQ(GetMenuItemID(view, 0), 20u);
    EXPECT_EQ(text(view, 0, TRUE), u"&Toolbar");
    EXPECT_EQ(GetMenuState(view, 0, MF_BYPOSITION), MF_CHECKED);

    set.fMask = MIIM_SUBMENU;
    set.hSubMenu = reinterpret_cast<HMENU>(std::uintptr_t{0xDEAD}); // not a menu: rejected, nothing changes
    EXPECT_FALSE(SetMenuItemInfoW(bar, 20, FALSE, &set));
    EXPECT_EQ(GetMenuState(view, 0, MF_BYPOSITION), MF_CHECKED);
}

TEST_F(MenuFixture, TextCopiesCutAtTheBufferAndReportLengths)
{
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_STRING;
    ASSERT_TRUE(GetMenuItemInfoW(file, 0, TRUE, &info)); // no buffer: the length
    // The tab counts as one character: 4 for "&New", 1 for the tab and 6 for "Ctrl+N".
    EXPECT_EQ(info.cch, 11u);
    WCHAR small[5];
    info.dwTypeData = small;
    // The capacity includes the terminating null, so five units hold four characters, and the
    // reported length leaves the null out.
    info.cch = 5;
    ASSERT_TRUE(GetMenuItemInfoW(file, 0, TRUE, &info));
    EXPECT_EQ(info.cch, 4u);
    EXPECT_EQ(std::u16string(small), u"&New");
}

TEST_F(MenuFixture, OneDefaultItemAtATime)
{
    EXPECT_EQ(GetMenuDefaultItem(file, FALSE, 0), notFound);
    ASSERT_TRUE(SetMenuDefaultItem(file, 10, FALSE));
    EXPECT_EQ(GetMenuDefaultItem(file, FALSE, 0), 10u);
    // The last argument makes 2 a position, which is Exit (id 11). Setting it must also clear the
    // default from item 10.
    ASSERT_TRUE(SetMenuDefaultItem(file, 2, TRUE));
    EXPECT_EQ(GetMenuDefaultItem(file, TRUE, 0), 2u);
    // MF_STRING is zero, so this expects no state flags at all.
    EXPECT_EQ(GetMenuState(file, 10, MF_BYCOMMAND), MF_STRING); // no longer the default
    EXPECT_EQ(GetMenuState(file, 11, MF_BYCOMMAND), MF_DEFAULT);

    EnableMenuItem(file, 11, MF_GRAYED);
    // A grayed default is passed over unless GMDI_USEDISABLED is given; the item keeps its default
    // mark, as the next call shows.
    EXPECT_EQ(GetMenuDefaultItem(file, FALSE, 0), notFound);
    EXPECT_EQ(GetMenuDefaultItem(file, FALSE, GMDI_USEDISABLED), 11u);

    ASSERT_TRUE(SetMenuDefaultItem(file, notFound, FALSE)); // -1: none
    EXPECT_EQ(GetMenuDefaultItem(file, FALSE, GMDI_USEDISABLED), notFound);
    EXPECT_FALSE(SetMenuDefaultItem(file, 99, FALSE));
}

TEST_F(MenuFixture, InsertByPositionAndByCommand)
{
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_ID | MIIM_STRING;
    info.wID = 12;
    info.dwTypeData = const_cast<LPWSTR>(u"Open");
    ASSERT_TRUE(InsertMenuItemW(bar, 11, FALSE, &info)); // before Exit, inside File
    EXPECT_EQ(GetMenuItemID(file, 2), 12u);
    EXPECT_EQ(GetMenuItemID(file, 3), 11u);
    // Only the id changes; the mask and the text "Open" are reused for the next insertions.
    info.wID = 13;
    ASSERT_TRUE(InsertMenuItemW(view, 100, TRUE, &info)); // past the end: appended
    EXPECT_EQ(GetMenuItemID(view, 1), 13u);
    // A position past the end appends, but an unknown command id gives no place to insert, so the
    // call fails.
    EXPECT_FALSE(InsertMenuItemW(bar, 99, FALSE, &info));
}

TEST_F(MenuFixture, DeleteDestroysTheSubmenuAndRemoveKeepsIt)
{
    // Removing only detaches View, so the bar no longer owns it and the test destroys it at the
    // end. File is still at position 0 for the delete that follows.
    ASSERT_TRUE(RemoveMenu(bar, 1, MF_BYPOSITION));
    EXPECT_EQ(GetMenuItemCount(bar), 1);
    EXPECT_TRUE(IsMenu(view));
    ASSERT_TRUE(DeleteMenu(bar, 0, MF_BYPOSITION));
    EXPECT_FALSE(IsMenu(file));
    EXPECT_EQ(GetMenuItemCount(bar), 0);
    DestroyMenu(view);
}

TEST_F(MenuFixture, DestroyedMenusAndTheirSubmenusFailEveryCall)
{
    ASSERT_TRUE(DestroyMenu(bar));
    for (HMENU dead : {bar, file, view}) {
        EXPECT_FALSE(IsMenu(dead));
        EXPECT_EQ(GetMenuItemCount(dead), -1);
        EXPECT_EQ(GetMenuItemID(dead, 0), notFound);
        EXPECT_EQ(GetSubMenu(dead, 0), nullptr);
        EXPECT_EQ(GetMenuState(dead, 0, MF_BYPOSITION), notFound);
        EXPECT_EQ(CheckMenuItem(dead, 0, MF_BYPOSITION | MF_CHECKED), notFound);
        EXPECT_FALSE(AppendMenuW(dead, MF_STRING, 1, u"x"));
        EXPECT_FALSE(SetMenuDefaultItem(dead, 0, TRUE));
        EXPECT_FALSE(DestroyMenu(dead));
    }
    // Keeps TearDown from passing the destroyed handle to DestroyMenu again.
    bar = nullptr;
    // A handle of another kind is not a menu either.
    EXPECT_FALSE(IsMenu(reinterpret_cast<HMENU>(std::uintptr_t{0x0501000001})));
    HMENU other = CreateMenu();
    EXPECT_FALSE(AppendMenuW(other, MF_POPUP, 0x0501000001, u"x")) << "a popup must be a live menu";
    DestroyMenu(other);
}

// A null destination asks for the number of entries; otherwise the copy stops at the smaller of
// the given count and the table's size. The copied array starts zeroed, so a cmd of 0 in its
// second element shows that a copy of one entry wrote no further.
TEST(AcceleratorObjects, CreateCopyAndDestroy)
{
    ACCEL entries[] = {{FVIRTKEY | FCONTROL, 'N', 57600}, {FVIRTKEY, 0x75, 57680}};
    HACCEL table = CreateAcceleratorTableW(entries, 2);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(CopyAcceleratorTableW(table, nullptr, 0), 2);
    ACCEL copied[3] = {};
    EXPECT_EQ(CopyAcceleratorTableW(table, copied, 1), 1);
    EXPECT_EQ(copied[0].cmd, 57600);
    EXPECT_EQ(copied[1].cmd, 0);
    EXPECT_EQ(CopyAcceleratorTableW(table, copied, 3), 2);
    EXPECT_EQ(copied[1].key, 0x75);
    EXPECT_TRUE(DestroyAcceleratorTable(table));
    EXPECT_FALSE(DestroyAcceleratorTable(table));
    // A destroyed table reports no entries, and an empty table cannot be created in the first
    // place.
    EXPECT_EQ(CopyAcceleratorTableW(table, nullptr, 0), 0);
    EXPECT_EQ(CreateAcceleratorTableW(entries, 0), nullptr);
}

} // namespace
