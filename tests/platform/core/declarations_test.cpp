// Declarations the layers above build on, checked against their documented Win32 values:
// the reflected-message numbers, the owner-draw item structures, the hook codes.
#include "core_support.h"

namespace coretest {
namespace {

static_assert(OCM__BASE == 0x2000, "reflection adds 0x2000");
static_assert(OCM_COMMAND == 0x2111 && OCM_NOTIFY == 0x204E && OCM_DRAWITEM == 0x202B);
static_assert(OCM_CTLCOLORSTATIC == 0x2138 && OCM_CTLCOLOR == 0x2019 && OCM_PARENTNOTIFY == 0x2210);
static_assert(OCM_HSCROLL == 0x2114 && OCM_VSCROLL == 0x2115 && OCM_COMPAREITEM == 0x2039 && OCM_DELETEITEM == 0x202D);
static_assert(WH_MSGFILTER == -1 && WH_GETMESSAGE == 3 && HC_ACTION == 0);
static_assert(MSGF_DIALOGBOX == 0 && MSGF_MESSAGEBOX == 1 && MSGF_MENU == 2 && MSGF_SCROLLBAR == 5);
static_assert(WPF_RESTORETOMAXIMIZED == 2);

TEST(Declarations, OwnerDrawItemStructuresCarryTheirFields)
{
    COMPAREITEMSTRUCT compare{ODT_LISTBOX, 7, nullptr, 1, 10, 2, 20, 0x0409};
    DELETEITEMSTRUCT removed{ODT_LISTBOX, 7, 3, nullptr, 30};
    EXPECT_EQ(compare.itemData2 - compare.itemData1, 10u);
    EXPECT_EQ(compare.dwLocaleId, 0x0409u);
    EXPECT_EQ(removed.itemID, 3u);
    EXPECT_EQ(removed.itemData, 30u);
}

} // namespace
} // namespace coretest
