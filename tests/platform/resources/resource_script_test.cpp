// The resource-script compilers write the documented binary layouts byte for byte,
// and the readers of those layouts (LoadMenuW's template parser, the dialog-template
// reader) reject every cut-short copy without reading past it.
#include "menus/menu_objects.h"
#include "resource_script_ui.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::MenuScriptItem;

// Little-endian words of a byte vector, for writing expected layouts readably.
std::vector<BYTE> words(std::initializer_list<unsigned> values)
{
    std::vector<BYTE> bytes;
    for (unsigned value : values) {
        // The low byte goes first, so 57600 (0xE100) becomes 00 E1. The casts keep only bits 0 to
        // 15, so a double word has to be passed as two values, low half first.
        bytes.push_back(static_cast<BYTE>(value & 0xFF));
        bytes.push_back(static_cast<BYTE>(value >> 8));
    }
    return bytes;
}

// The second entry has neither text nor id, and that emptiness alone makes it a separator. It sits
// last on purpose, so the end mark has to land on a separator.
constexpr MenuScriptItem samplePopup[] = {
    {u"B", 5},
    {},
};
// The first item owns the popup above and the second is a grayed command with id 7. Together they
// cover nesting, flags and the end of a level at both depths.
constexpr MenuScriptItem sampleMenu[] = {
    {u"&A", 0, 0, samplePopup},
    {u"C", 7, MF_GRAYED},
};

TEST(MenuTemplate, IsAPlainTemplateWithEndMarksAndSeparatorsAsEmptyItems)
{
    // Each level carries its own end mark, on its last item only. The popup item "&A" has no
    // MF_END because "C" follows it at the same level, while "C" combines its gray flag with the
    // mark. The whole template is 17 words, or 34 bytes.
    std::vector<BYTE> expected = words({
        0, 0,                        // header: version 0, no extra header bytes
        MF_POPUP, '&', 'A', 0,       // popup: flags, text; no id
        0, 5, 'B', 0,                //   item: flags, id, text
        MF_END, 0, 0,                //   separator, last of its level
        MF_GRAYED | MF_END, 7, 'C', 0, // last top-level item
    });
    EXPECT_EQ(platform::compileMenuTemplate(sampleMenu), expected);
}

// This sends the compiler's output through the parser and inspects the result with ordinary menu
// calls. Compiler and parser therefore have to agree with each other, as well as with the expected
// bytes in the test above.
TEST(MenuTemplate, LoadsBackIntoPopupsItemsAndSeparators)
{
    std::vector<BYTE> bytes = platform::compileMenuTemplate(sampleMenu);
    HMENU menu = platform::loadMenuTemplate(bytes.data(), bytes.size());
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(GetMenuItemCount(menu), 2);
    HMENU popup = GetSubMenu(menu, 0);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(GetMenuItemCount(popup), 2);
    EXPECT_EQ(GetMenuItemID(popup, 0), 5u);
    // The separator is looked up by position, since it was written with id 0 and has no command of
    // its own to search for.
    EXPECT_EQ(GetMenuState(popup, 1, MF_BYPOSITION), MF_SEPARATOR);
    EXPECT_EQ(GetMenuState(menu, 7, MF_BYCOMMAND), MF_GRAYED);
    // An item that opens a popup has no command id, so the query answers -1, seen here as an
    // unsigned value.
    EXPECT_EQ(GetMenuItemID(menu, 0), 0xFFFFFFFFu);
    EXPECT_TRUE(DestroyMenu(menu));
    // Destroying the bar takes its popups with it, so the handle fetched earlier must be dead
    // afterwards.
    EXPECT_FALSE(IsMenu(popup));
}

TEST(MenuTemplate, EveryCutShortCopyAndTheExtendedFormAreRejected)
{
    std::vector<BYTE> bytes = platform::compileMenuTemplate(sampleMenu);
    // Sizes 0 to 33 are tried against the 34-byte template, so the cut falls inside the header,
    // flags, ids and texts in turn, and also between whole items. The last cut removes just one
    // byte of the final terminator.
    for (std::size_t size = 0; size < bytes.size(); ++size) {
        // A copy on the heap of exactly `size` bytes, so that reading past it is
        // caught by the address sanitizer.
        std::vector<BYTE> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size));
        EXPECT_EQ(platform::loadMenuTemplate(cut.data(), cut.size()), nullptr) << "size " << size;
    }
    std::vector<BYTE> extended = bytes;
    // Only the low byte of the version word changes. The rest is still the template that loads in
    // the test above, so a rejection can come only from the version check.
    extended[0] = 1; // MENUEX_TEMPLATE_HEADER version
    EXPECT_EQ(platform::loadMenuTemplate(extended.data(), extended.size()), nullptr);
}

TEST(AcceleratorTable, EntriesAreEightBytesWithTheLastOneMarked)
{
    const platform::AcceleratorScript entries[] = {
        {FVIRTKEY | FCONTROL, 'N', 57600},
        {FVIRTKEY | FSHIFT, 0x2E, 57635},
    };
    // Each entry is four words: flags, key, command and a zero word that fills it up to eight
    // bytes. The 0x80 bit is added by the compiler to the last entry and does not appear in the
    // script, so callers don't mark the end themselves.
    std::vector<BYTE> expected = words({
        FVIRTKEY | FCONTROL, 'N', 57600, 0,
        FVIRTKEY | FSHIFT | 0x80, 0x2E, 57635, 0,
    });
    EXPECT_EQ(platform::compileAcceleratorTable(entries), expected);
}

TEST(ToolbarLayout, IsVersionSizeCountAndCommandWords)
{
    const WORD commands[] = {57600, 0, 57664};
    // The count 3 comes from the length of the command list, and the 0 entry in the middle is
    // counted and written like any other command.
    EXPECT_EQ(platform::compileToolbarLayout({16, 15, commands}), words({1, 16, 15, 3, 57600, 0, 57664}));
}

// The three controls differ where the layout does: a plain button, a control with id -1, and one
// whose class is given by name. In the third, atom 0 says that the name at the end applies, and
// the null text has to be stored as an empty string.
constexpr platform::DialogControlScript sampleControls[] = {
    {platform::dialogButtonAtom, 1, 10, 20, 50, 14, 0x50010001, u"OK"},
    {platform::dialogStaticAtom, -1, 1, 2, 3, 4, 0x50000001, u"ab"},
    {0, 9, 0, 0, 8, 8, 0x50000000, nullptr, 0x200, u"Cls"},
};
// The style includes bit 0x40, which decides whether the point size and typeface are written. The
// font test below clears just that bit.
constexpr platform::DialogScript sampleDialog{
    0x80C800C0, 0, -1, 2, 187, 102, u"Hi", 8, u"MS", sampleControls,
};

TEST(DialogTemplate, HeaderFontAndDwordAlignedItemsAreTheDocumentedLayout)
{
    std::vector<BYTE> bytes = platform::compileDialogTemplate(sampleDialog);
    // A 32-bit style is written low word first, so 0x80C800C0 appears as 0x00C0, 0x80C8. The 18
    // words here make up the 36 header bytes used as an offset below.
    std::vector<BYTE> header = words({
        0x00C0, 0x80C8, 0, 0,         // style, extended style
        3, 0xFFFF, 2, 187, 102,       // control count, x = -1, y, cx, cy
        0, 0,                         // no menu, standard class
        'H', 'i', 0,                  // caption
        8, 'M', 'S', 0,               // point size, typeface
    });
    ASSERT_GE(bytes.size(), header.size() + 2);
    EXPECT_EQ(std::vector<BYTE>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(header.size())), header);
    // 36 bytes of header, so the first item starts right there, on a DWORD boundary.
    std::vector<BYTE> firstItem = words({
        0x0001, 0x5001, 0, 0,         // style, extended style
        10, 20, 50, 14, 1,            // x, y, cx, cy, id
        0xFFFF, 0x0080,               // the Button atom
        'O', 'K', 0,                  // text
        0,                            // no creation data
    });
    EXPECT_EQ(std::vector<BYTE>(bytes.begin() + 36, bytes.begin() + 36 + static_cast<std::ptrdiff_t>(firstItem.size())),
              firstItem);
    // That item ends at 66: the second starts padded to 68.
    EXPECT_EQ(bytes[66], 0);
    EXPECT_EQ(bytes[67], 0);
    EXPECT_EQ(bytes[68], 0x01);
    EXPECT_EQ(bytes[69], 0x00);
}

TEST(DialogTemplate, ReadsBackEveryField)
{
    std::vector<BYTE> bytes = platform::compileDialogTemplate(sampleDialog);
    std::optional<platform::DialogTemplateContents> dialog = platform::readDialogTemplate(bytes.data(), bytes.size());
    ASSERT_TRUE(dialog.has_value());
    // The values checked are those that are easy to lose on the way: a negative coordinate must
    // come back signed, while the control id -1 comes back as the unsigned word 0xFFFF.
    EXPECT_EQ(dialog->style, 0x80C800C0u);
    EXPECT_EQ(dialog->x, -1);
    EXPECT_EQ(dialog->width, 187);
    EXPECT_EQ(dialog->caption, u"Hi");
    EXPECT_TRUE(dialog->hasFont);
    EXPECT_EQ(dialog->pointSize, 8);
    EXPECT_EQ(dialog->typeface, u"MS");
    ASSERT_EQ(dialog->controls.size(), 3u);
    EXPECT_EQ(dialog->controls[0].classAtom, 0x0080);
    EXPECT_EQ(dialog->controls[0].text, u"OK");
    EXPECT_EQ(dialog->controls[1].id, 0xFFFF);
    EXPECT_EQ(dialog->controls[1].classAtom, 0x0082);
    EXPECT_EQ(dialog->controls[1].x, 1);
    EXPECT_EQ(dialog->controls[1].height, 4);
    // Atom 0 tells the caller to use the class name instead. The two ways of naming a class stay
    // apart in what is read back.
    EXPECT_EQ(dialog->controls[2].classAtom, 0);
    EXPECT_EQ(dialog->controls[2].className, u"Cls");
    EXPECT_EQ(dialog->controls[2].text, u"");
    EXPECT_EQ(dialog->controls[2].exStyle, 0x200u);
}

TEST(DialogTemplate, WithoutSetFontNoFontIsWrittenOrRead)
{
    platform::DialogScript plain = sampleDialog;
    // Without the bit, the point size and typeface drop out and the header shrinks from 36 to 28
    // bytes. Reading the last control's class name correctly shows that the reader skipped the
    // font as well and did not take item bytes for one.
    plain.style &= ~0x40u;
    std::vector<BYTE> withFont = platform::compileDialogTemplate(sampleDialog);
    std::vector<BYTE> bytes = platform::compileDialogTemplate(plain);
    EXPECT_LT(bytes.size(), withFont.size());
    std::optional<platform::DialogTemplateContents> dialog = platform::readDialogTemplate(bytes.data(), bytes.size());
    ASSERT_TRUE(dialog.has_value());
    EXPECT_FALSE(dialog->hasFont);
    ASSERT_EQ(dialog->controls.size(), 3u);
    EXPECT_EQ(dialog->controls[2].className, u"Cls");
}

TEST(DialogTemplate, EveryCutShortCopyAndTheExtendedFormAreRejected)
{
    std::vector<BYTE> bytes = platform::compileDialogTemplate(sampleDialog);
    // Every shorter size must fail, even one byte less than the whole. This also means nothing
    // optional may follow the last control: padding written there could let a slightly cut copy
    // pass as complete.
    for (std::size_t size = 0; size < bytes.size(); ++size) {
        std::vector<BYTE> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size));
        EXPECT_FALSE(platform::readDialogTemplate(cut.data(), cut.size()).has_value()) << "size " << size;
    }
    // Here the mark is put in front of an otherwise valid template, because its two words take the
    // place where a plain template keeps its style. The reader must recognise the pair before
    // treating it as a style.
    std::vector<BYTE> extended = words({1, 0xFFFF});
    extended.insert(extended.end(), bytes.begin(), bytes.end());
    EXPECT_FALSE(platform::readDialogTemplate(extended.data(), extended.size()).has_value());
}

TEST(Manifest, EscapesAttributeValuesAndText)
{
    // The value holds all four characters that need escaping in an attribute. The ampersand has to
    // be replaced without touching the ones that escaping adds, or the quote would come out as
    // &amp;quot; and fail the search below.
    const platform::XmlAttributeScript identity[] = {{"name", "a&b\"<c>"}};
    std::string xml = platform::compileManifest({identity, "x < y & z", {}});
    EXPECT_NE(xml.find("<assemblyIdentity name=\"a&amp;b&quot;&lt;c&gt;\"/>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<description>x &lt; y &amp; z</description>"), std::string::npos) << xml;
    // The third member is left empty, and an empty list must leave the element out altogether.
    EXPECT_EQ(xml.find("<dependency>"), std::string::npos);
}

} // namespace
