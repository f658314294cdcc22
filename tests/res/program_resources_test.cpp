// The program's resources as the platform's loaders give them: the menu, the
// accelerators, the strings, the toolbar layout, the bitmaps (and what their image
// lists make of them), the icon, the About dialog, the manifest and the version block.
// Each table below is what the user sees or a later layer relies on.
#include "picture_decoding.h"
#include "res/program_resources.h"
#include "resource_script_ui.h"

#include <commctrl.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks the registered resources against literal tables, both through the loading functions and
// as raw bytes. The fixture registers them once, and after that the tests only read, so they need
// no order among themselves. Menu, accelerators and strings go through their loaders. Toolbar
// layout, bitmaps, icons, dialog, manifest and version block are fetched as bytes and compared
// directly or parsed first, and bitmaps and icons are also loaded as handles. Command ids tie the
// tables together: 57600 is a menu item, an accelerator, a prompt and a toolbar button, so a
// changed id has to change in each.
constexpr WORD englishUS = 0x0409;

class ProgramResources : public testing::Test {
protected:
    // Runs once, before the first test of the suite, because no lookup below can find anything
    // until the resources are registered.
    static void SetUpTestSuite() { registerProgramResources(GetModuleHandleW(nullptr)); }

    static HINSTANCE module() { return GetModuleHandleW(nullptr); }

    // Takes the type before the id, while FindResourceW wants the name first, hence the swapped
    // arguments inside. A missing resource gives an empty vector, so callers check the size or the
    // parse result before they index into it. The result is a copy, and the locked pointer needs
    // no release.
    static std::vector<BYTE> resourceBytes(WORD type, WORD id)
    {
        HRSRC resource = FindResourceW(module(), MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(type));
        if (resource == nullptr)
            return {};
        const auto* bytes = static_cast<const BYTE*>(LockResource(LoadResource(module(), resource)));
        return std::vector<BYTE>(bytes, bytes + SizeofResource(module(), resource));
    }
};

// Finds the item by position, because separators and popup titles have no useful id to search by.
std::u16string itemText(HMENU menu, int position)
{
    WCHAR buffer[128] = {};
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_STRING;
    info.dwTypeData = buffer;
    // Going in, this is the room in the buffer in characters, terminator included. Coming out, it
    // is the length of the text without the terminator, which is what sizes the returned string.
    info.cch = 128;
    GetMenuItemInfoW(menu, static_cast<UINT>(position), TRUE, &info);
    return std::u16string(buffer, info.cch);
}

// ---- menu 128 ----

struct MenuEntry {
    const char16_t* text; // null: a separator
    UINT id;
};

struct PopupEntry {
    const char16_t* text;
    std::vector<MenuEntry> items;
};

TEST_F(ProgramResources, MenuHoldsThePopupsItemsIdsAndTexts)
{
    // The tab inside a text splits the label from the shortcut shown at the right edge. It is
    // plain text: the key itself works only through the accelerator table, so the two must be kept
    // in step by hand.
    const PopupEntry expected[] = {
        {u"&File",
         {{u"&New\tCtrl+N", 57600}, {u"&Open...\tCtrl+O", 57601}, {u"&Save\tCtrl+S", 57603},
          {u"Save &As...", 57604}, {nullptr, 0}, {u"&Print...\tCtrl+P", 57607}, {u"Print Pre&view", 57609},
          {u"P&rint Setup...", 57606}, {nullptr, 0}, {u"E&xit", 57665}}},
        {u"&Edit",
         {{u"&Undo\tCtrl+Z", 57643}, {nullptr, 0}, {u"Cu&t\tCtrl+X", 57635}, {u"&Copy\tCtrl+C", 57634},
          {u"&Paste\tCtrl+V", 57637}}},
        {u"&View", {{u"&Toolbar", 59392}, {u"&Status Bar", 59393}}},
        {u"&Help", {{u"&About quorbelix...", 57664}}},
    };
    HMENU menu = LoadMenuW(module(), MAKEINTRESOURCEW(128));
    // The fatal checks on handles and counts come before the loops, since the loops index the
    // expected table by the same positions.
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(GetMenuItemCount(menu), 4);
    for (int p = 0; p < 4; ++p) {
        const PopupEntry& popupEntry = expected[p];
        // Copies each 16-bit unit into a char for the trace message, which is lossless here
        // because the four popup titles are plain ASCII.
        SCOPED_TRACE(std::string(popupEntry.text, popupEntry.text + std::char_traits<char16_t>::length(popupEntry.text)));
        EXPECT_EQ(itemText(menu, p), popupEntry.text);
        HMENU popup = GetSubMenu(menu, p);
        ASSERT_NE(popup, nullptr);
        ASSERT_EQ(GetMenuItemCount(popup), static_cast<int>(popupEntry.items.size()));
        for (int i = 0; i < GetMenuItemCount(popup); ++i) {
            SCOPED_TRACE(i);
            const MenuEntry& item = popupEntry.items[static_cast<std::size_t>(i)];
            UINT state = GetMenuState(popup, static_cast<UINT>(i), MF_BYPOSITION);
            if (item.text == nullptr) {
                // A separator is judged by its state alone. The null text and id 0 in its table
                // row are placeholders that are not compared.
                EXPECT_EQ(state, MF_SEPARATOR);
                continue;
            }
            // MF_STRING is 0, so equality means that no flag bit at all is set, where a bit test
            // could not show that.
            EXPECT_EQ(state, MF_STRING) << "no item is grayed, checked or special in the resource";
            EXPECT_EQ(GetMenuItemID(popup, i), item.id);
            EXPECT_EQ(itemText(popup, i), item.text);
        }
    }
    // A menu that is not attached to a window has to be destroyed by its owner. Destroying the bar
    // takes its popups along, so they are not destroyed one by one.
    EXPECT_TRUE(DestroyMenu(menu));
}

// ---- accelerators 128 ----

TEST_F(ProgramResources, AcceleratorsAreTheFourteenVirtualKeyEntriesInOrder)
{
    // Letter keys are virtual key codes, which equal the capital ASCII letters, so 'N' needs no
    // VK_ name. Several commands have two entries: 57643 answers to both Ctrl+Z and Alt+Backspace,
    // and 57637 to Ctrl+V and Shift+Insert.
    const ACCEL expected[] = {
        {FVIRTKEY | FCONTROL, 'N', 57600}, {FVIRTKEY | FCONTROL, 'O', 57601},
        {FVIRTKEY | FCONTROL, 'S', 57603}, {FVIRTKEY | FCONTROL, 'P', 57607},
        {FVIRTKEY | FCONTROL, 'Z', 57643}, {FVIRTKEY | FCONTROL, 'X', 57635},
        {FVIRTKEY | FCONTROL, 'C', 57634}, {FVIRTKEY | FCONTROL, 'V', 57637},
        {FVIRTKEY | FALT, VK_BACK, 57643}, {FVIRTKEY | FSHIFT, VK_DELETE, 57635},
        {FVIRTKEY | FCONTROL, VK_INSERT, 57634}, {FVIRTKEY | FSHIFT, VK_INSERT, 57637},
        {FVIRTKEY, VK_F6, 57680}, {FVIRTKEY | FSHIFT, VK_F6, 57681},
    };
    HACCEL table = LoadAcceleratorsW(module(), MAKEINTRESOURCEW(128));
    ASSERT_NE(table, nullptr);
    // With a null buffer the call returns the number of entries. Asking first makes a longer table
    // fail here, where the copy below would just cut it to 14.
    ASSERT_EQ(CopyAcceleratorTableW(table, nullptr, 0), 14);
    ACCEL loaded[14];
    ASSERT_EQ(CopyAcceleratorTableW(table, loaded, 14), 14);
    for (int i = 0; i < 14; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(loaded[i].fVirt, expected[i].fVirt);
        EXPECT_EQ(loaded[i].key, expected[i].key);
        EXPECT_EQ(loaded[i].cmd, expected[i].cmd);
    }
    EXPECT_TRUE(DestroyAcceleratorTable(table));
}

// ---- string table ----

TEST_F(ProgramResources, StringsHoldTheTitleIdleTextPromptsAndSystemTexts)
{
    // In the command prompts the newline divides the long status bar sentence from the short name
    // after it. The title, the idle text and the entries from 61184 on have one part only.
    const struct {
        UINT id;
        const char16_t* text;
    } expected[] = {
        {128, u"quorbelix"},
        {57345, u"Open an sqlite3 file then choose a table in TreeView by double click"},
        {57600, u"Create a new document\nNew"},
        {57601, u"Open an existing document\nOpen"},
        {57602, u"Close the active document\nClose"},
        {57603, u"Save the active document\nSave"},
        {57604, u"Save the active document with a new name\nSave As"},
        {57605, u"Change the printing options\nPage Setup"},
        {57606, u"Change the printer and printing options\nPrint Setup"},
        {57607, u"Print the active document\nPrint"},
        {57609, u"Display full pages\nPrint Preview"},
        {57632, u"Erase the selection\nErase"},
        {57633, u"Erase everything\nErase All"},
        {57634, u"Copy the selection and put it on the Clipboard\nCopy"},
        {57635, u"Cut the selection and put it on the Clipboard\nCut"},
        {57636, u"Find the specified text\nFind"},
        {57637, u"Insert Clipboard contents\nPaste"},
        {57640, u"Repeat the last action\nRepeat"},
        {57641, u"Replace specific text with different text\nReplace"},
        {57642, u"Select the entire document\nSelect All"},
        {57643, u"Undo the last action\nUndo"},
        {57644, u"Redo the previously undone action\nRedo"},
        {57648, u"Open another window for the active document\nNew Window"},
        {57649, u"Arrange icons at the bottom of the window\nArrange Icons"},
        {57650, u"Arrange windows so they overlap\nCascade Windows"},
        {57651, u"Arrange windows as non-overlapping tiles\nTile Windows"},
        {57652, u"Arrange windows as non-overlapping tiles\nTile Windows"},
        {57653, u"Split the active window into panes\nSplit"},
        {57664, u"Display program information, version number and copyright\nAbout"},
        {57665, u"Quit the application; prompts to save documents\nExit"},
        {57680, u"Switch to the next window pane\nNext Pane"},
        {57681, u"Switch back to the previous window pane\nPrevious Pane"},
        {59392, u"Show or hide the toolbar\nToggle ToolBar"},
        {59393, u"Show or hide the status bar\nToggle StatusBar"},
        {61184, u"Change the window size"},
        {61185, u"Change the window position"},
        {61186, u"Reduce the window to an icon"},
        {61187, u"Enlarge the window to full size"},
        {61188, u"Switch to the next document window"},
        {61189, u"Switch to the previous document window"},
        {61190, u"Close the active window and prompts to save the documents"},
        {61202, u"Restore the window to normal size"},
        {61203, u"Activate Task List"},
        {61215, u"Activate this window"},
        {61402, u"Open this document"},
    };
    for (const auto& string : expected) {
        SCOPED_TRACE(string.id);
        WCHAR buffer[256];
        int length = LoadStringW(module(), string.id, buffer, 256);
        // LoadStringW returns the length without the terminator, and 0 for a missing id, which
        // then compares as an empty string and fails. The max keeps a negative result from turning
        // into a huge size.
        EXPECT_EQ(std::u16string(buffer, static_cast<std::size_t>(std::max(length, 0))), string.text);
    }
    // Ids between them hold nothing: a prompt for them shows as empty.
    WCHAR buffer[16];
    // String resources are stored in blocks of 16 ids, and each of these ids shares its block with
    // strings that exist. 57608, for example, lies in the block 57600 to 57615. So this checks
    // empty slots inside stored blocks, not blocks that are absent.
    for (UINT absent : {57608u, 57645u, 59394u, 61191u})
        EXPECT_EQ(LoadStringW(module(), absent, buffer, 16), 0) << absent;
}

// ---- toolbar layout 128 and languages ----

TEST_F(ProgramResources, ToolbarLayoutIsTheTwentyEightDocumentedBytes)
{
    // Layout: version 1, button size 16 by 15, item count 10, then ten items where 0 is a
    // separator. That makes 14 words, or 28 bytes. The eight nonzero ids match the eight images in
    // bitmap 128, so adding a button here needs another image there.
    const WORD words[] = {1, 16, 15, 10, 57600, 57601, 57603, 0, 57635, 57634, 57637, 0, 57607, 57664};
    std::vector<BYTE> expected;
    for (WORD word : words) {
        // Low byte first, as the resource stores it: 57600 is 0xE100 and becomes 00 E1.
        expected.push_back(static_cast<BYTE>(word & 0xFF));
        expected.push_back(static_cast<BYTE>(word >> 8));
    }
    EXPECT_EQ(resourceBytes(platform::toolbarResourceType, 128), expected);
}

// Looks each resource up twice, in English and in German. The English lookup has to succeed for
// the neutral ones too, so it relies on the search falling back to neutral.
TEST_F(ProgramResources, EveryResourceHasItsLanguage)
{
    // Strings are looked up by block, not by string id. String 128 is in block 128 / 16 + 1 = 9,
    // and that is the one string block checked here.
    const struct {
        WORD type, id;
        bool neutral;
    } resources[] = {
        {4, 128, false},  {9, 128, false}, {241, 128, false}, {2, 128, false}, {2, 201, true},
        {2, 202, true},   {14, 128, false}, {3, 1, false},    {3, 2, false},   {5, 100, false},
        {6, 128 / 16 + 1, false}, {24, 1, false}, {16, 1, false},
    };
    for (const auto& resource : resources) {
        SCOPED_TRACE(testing::Message() << "type " << resource.type << " id " << resource.id);
        EXPECT_NE(FindResourceExW(module(), MAKEINTRESOURCEW(resource.type), MAKEINTRESOURCEW(resource.id), englishUS),
                  nullptr);
        // German finds only what is neutral: the rest is English (United States) alone.
        bool foundForGerman = FindResourceExW(module(), MAKEINTRESOURCEW(resource.type),
                                              MAKEINTRESOURCEW(resource.id), 0x0407) != nullptr;
        EXPECT_EQ(foundForGerman, resource.neutral);
    }
}

// ---- bitmaps ----

struct BitmapUse {
    WORD id;
    int width, height, bitsPerPixel, paletteSize;
    int imageWidth, imageHeight, imageCount; // as the program's image list takes them
    // The colour that the image list turns into its mask. A pixel of exactly this colour becomes
    // transparent, and a near shade stays visible.
    COLORREF ground;
};

// Compares two independent readings of each bitmap. The test's own decoder gives the expected
// colours, and the image list is drawn over a probe colour to show which pixels its mask lets
// through.
TEST_F(ProgramResources, BitmapsHaveTheirFormatAndTheirImageListsClearOnlyTheGround)
{
    // The image count follows from the widths: 128 / 16 = 8, 48 / 16 = 3 and 24 / 8 = 3. Bitmap
    // 202 is 9 rows high but its images take 8, so its last row is not compared.
    const BitmapUse uses[] = {
        {128, 128, 15, 4, 16, 16, 15, 8, RGB(192, 192, 192)}, // command bar images
        {201, 48, 16, 8, 256, 16, 16, 3, RGB(255, 255, 255)}, // tree images
        {202, 24, 9, 4, 16, 8, 8, 3, RGB(255, 255, 255)},     // header sort marks: top 8 rows
    };
    const COLORREF probe = RGB(255, 0, 255); // drawn under the images; no picture uses it
    for (const BitmapUse& use : uses) {
        SCOPED_TRACE(use.id);
        std::vector<BYTE> dib = resourceBytes(2, use.id);
        std::optional<pictureTest::DecodedImage> decoded = pictureTest::decodeDib(dib.data(), dib.size());
        ASSERT_TRUE(decoded.has_value());
        EXPECT_EQ(decoded->width, use.width);
        EXPECT_EQ(decoded->height, use.height);
        EXPECT_EQ(decoded->bitsPerPixel, use.bitsPerPixel);
        EXPECT_EQ(decoded->palette.size(), static_cast<std::size_t>(use.paletteSize));

        HBITMAP bitmap = LoadBitmapW(module(), MAKEINTRESOURCEW(use.id));
        ASSERT_NE(bitmap, nullptr);
        BITMAP info{};
        ASSERT_NE(GetObjectW(bitmap, sizeof info, &info), 0);
        EXPECT_EQ(info.bmWidth, use.width);
        EXPECT_EQ(info.bmHeight, use.height);

        HIMAGELIST list = ImageList_Create(use.imageWidth, use.imageHeight, ILC_MASK, use.imageCount, 0);
        ASSERT_NE(list, nullptr);
        // Returns the index of the first image added, which is 0 for a new list and -1 on failure.
        // The list splits the strip by its own image width, and the count on the next line
        // confirms that.
        EXPECT_EQ(ImageList_AddMasked(list, bitmap, use.ground), 0);
        EXPECT_EQ(ImageList_GetImageCount(list), use.imageCount);
        // The list holds its own copy of the pixels, so the bitmap can go before anything is
        // drawn.
        DeleteObject(bitmap);

        HDC screen = GetDC(nullptr);
        HDC dc = CreateCompatibleDC(screen);
        // Made compatible with the screen, not with the memory DC. A new memory DC holds a
        // monochrome bitmap, and a canvas matched to it would have no colours to compare.
        HBITMAP canvas = CreateCompatibleBitmap(screen, use.imageWidth, use.imageHeight);
        ReleaseDC(nullptr, screen);
        HGDIOBJ old = SelectObject(dc, canvas);
        HBRUSH probeBrush = CreateSolidBrush(probe);
        RECT all{0, 0, use.imageWidth, use.imageHeight};
        for (int image = 0; image < use.imageCount; ++image) {
            // Painted again for every image. Otherwise the transparent pixels of one image would
            // show what the image before it left there.
            FillRect(dc, &all, probeBrush);
            ASSERT_TRUE(ImageList_Draw(list, image, dc, 0, 0, ILD_NORMAL));
            int wrong = 0;
            for (int y = 0; y < use.imageHeight; ++y)
                for (int x = 0; x < use.imageWidth; ++x) {
                    // Moves from the image's own column to the column in the strip. Image 2 of
                    // bitmap 201 at x = 5 is column 2 * 16 + 5 = 37. Rows need no shift, because
                    // the decoder puts the top row first.
                    pictureTest::Rgb c = decoded->colour(image * use.imageWidth + x, y);
                    COLORREF source = RGB(c.red, c.green, c.blue);
                    // For bitmap 201 a white source pixel must show the probe colour, and a pixel
                    // of another colour must show itself. This catches both a mask that clears too
                    // much and one that clears too little.
                    COLORREF wanted = source == use.ground ? probe : source;
                    // Mismatches are counted, so a bad image gives one failure with a total and
                    // not one for each pixel.
                    wrong += GetPixel(dc, x, y) == wanted ? 0 : 1;
                }
            EXPECT_EQ(wrong, 0) << "image " << image << ": pixels not as the mask says";
        }
        DeleteObject(probeBrush);
        // The canvas must be out of the DC before it is deleted, because a bitmap cannot be
        // deleted while it is selected.
        SelectObject(dc, old);
        DeleteObject(canvas);
        DeleteDC(dc);
        ImageList_Destroy(list);
    }
}

// ---- icon group 128 ----

TEST_F(ProgramResources, IconGroupNamesA32And16PixelSixteenColourIcon)
{
    std::vector<BYTE> group = resourceBytes(14, 128);
    // A 6-byte header and two 14-byte entries make 34 bytes. The size has to be exact, since the
    // word reader below does no range check of its own.
    ASSERT_EQ(group.size(), 6u + 2 * 14);
    auto word = [&](std::size_t at) { return static_cast<unsigned>(group[at] | (group[at + 1] << 8)); };
    EXPECT_EQ(word(2), 1u); // icons
    ASSERT_EQ(word(4), 2u);
    const int sizes[] = {32, 16};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(sizes[i]);
        // Entries start at 6 and 20. The icon id is the word at entry + 12, so the last read
        // covers bytes 32 and 33, the end of the group.
        std::size_t entry = 6 + 14 * static_cast<std::size_t>(i);
        EXPECT_EQ(group[entry], sizes[i]);
        EXPECT_EQ(group[entry + 1], sizes[i]);
        EXPECT_EQ(group[entry + 2], 16); // colours
        EXPECT_EQ(word(entry + 6), 4u);  // bits per pixel
        // In a resource group an entry ends with the id of a separate icon resource, where a .ico
        // file has an offset. The id is followed from here to fetch the picture itself.
        WORD id = static_cast<WORD>(word(entry + 12));
        EXPECT_EQ(id, i + 1);
        std::vector<BYTE> image = resourceBytes(3, id);
        // The flag tells the decoder that the header's height covers colours and mask together, so
        // the 32 pixel icon stores 64 and must decode to 32.
        std::optional<pictureTest::DecodedImage> decoded = pictureTest::decodeDib(image.data(), image.size(), true);
        ASSERT_TRUE(decoded.has_value());
        EXPECT_EQ(decoded->width, sizes[i]);
        EXPECT_EQ(decoded->height, sizes[i]);
        EXPECT_EQ(decoded->bitsPerPixel, 4);
        HANDLE icon = LoadImageW(module(), MAKEINTRESOURCEW(128), IMAGE_ICON, sizes[i], sizes[i], 0);
        EXPECT_NE(icon, nullptr);
        // Loaded without LR_SHARED, so the icon belongs to the test and has to be destroyed.
        DestroyIcon(static_cast<HICON>(icon));
    }
}

// ---- dialog 100 ----

TEST_F(ProgramResources, AboutDialogTemplateHasItsStyleSizeFontAndControls)
{
    std::vector<BYTE> bytes = resourceBytes(5, 100);
    std::optional<platform::DialogTemplateContents> dialog = platform::readDialogTemplate(bytes.data(), bytes.size());
    ASSERT_TRUE(dialog.has_value());
    EXPECT_EQ(dialog->style, 0x80C800C0u);
    EXPECT_EQ(dialog->exStyle, 0u);
    EXPECT_EQ(dialog->x, 0);
    EXPECT_EQ(dialog->y, 0);
    // Sizes and positions in a dialog template are dialog units, which scale with the font checked
    // below. They are not pixels.
    EXPECT_EQ(dialog->width, 187);
    EXPECT_EQ(dialog->height, 102);
    EXPECT_EQ(dialog->caption, u"About Quorbelix");
    EXPECT_TRUE(dialog->hasFont);
    EXPECT_EQ(dialog->pointSize, 8);
    EXPECT_EQ(dialog->typeface, u"MS Sans Serif");
    EXPECT_EQ(dialog->menuOrdinal, 0);
    EXPECT_TRUE(dialog->menuName.empty());
    EXPECT_TRUE(dialog->className.empty());

    const struct {
        // Standard window classes are stored as an atom instead of a name: 0x0080 is the button
        // class and 0x0082 the static class, as the BS_ and SS_ styles in the rows show.
        WORD classAtom, id;
        short x, y, width, height;
        DWORD style;
        const char16_t* text;
    } controls[] = {
        {0x0080, 1, 130, 81, 50, 14, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, u"OK"},
        {0x0082, 0xFFFF, 25, 14, 78, 75, WS_CHILD | WS_VISIBLE | WS_GROUP | SS_CENTER,
         u"Open an sqlite3 file\nChoose a table in TreeView and DoubleClick\n\nShows a ListView in virtual mode\n"
         u"on an Sqlite table\n-*-Kestrand-*-"},
        {0x0080, 0xFFFF, 7, 7, 115, 88, WS_CHILD | WS_VISIBLE | BS_GROUPBOX, u""},
    };
    ASSERT_EQ(dialog->controls.size(), 3u);
    // Controls are matched by position, not by id, because the text and the group box share the id
    // 0xFFFF. The order matters in itself, since the dialog creates its controls, and so its tab
    // order, in template order.
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const platform::DialogTemplateControl& control = dialog->controls[i];
        EXPECT_EQ(control.classAtom, controls[i].classAtom);
        EXPECT_EQ(control.id, controls[i].id);
        EXPECT_EQ(control.x, controls[i].x);
        EXPECT_EQ(control.y, controls[i].y);
        EXPECT_EQ(control.width, controls[i].width);
        EXPECT_EQ(control.height, controls[i].height);
        EXPECT_EQ(control.style, controls[i].style);
        EXPECT_EQ(control.exStyle, 0u);
        EXPECT_EQ(control.text, controls[i].text);
        EXPECT_TRUE(control.creationData.empty());
    }
}

// ---- manifest ----

TEST_F(ProgramResources, ManifestNamesTheProgramAndDependsOnCommonControlsSix)
{
    std::vector<BYTE> bytes = resourceBytes(24, 1);
    // Takes the full resource size, so a trailing zero or a changed line break would fail the
    // comparison as surely as a changed name.
    std::string xml(bytes.begin(), bytes.end());
    EXPECT_EQ(xml,
              "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
              "<assembly xmlns=\"urn:schemas-microsoft-com:asm.v1\" manifestVersion=\"1.0\">\n"
              "  <assemblyIdentity version=\"1.0.0.0\" processorArchitecture=\"x86\" name=\"quorbelix\" "
              "type=\"win32\"/>\n"
              "  <description>quorbelix Application</description>\n"
              "  <dependency>\n"
              "    <dependentAssembly>\n"
              "      <assemblyIdentity type=\"win32\" name=\"Microsoft.Windows.Common-Controls\" "
              "version=\"6.0.0.0\" processorArchitecture=\"x86\" publicKeyToken=\"6595b64144ccf1df\" "
              "language=\"*\"/>\n"
              "    </dependentAssembly>\n"
              "  </dependency>\n"
              "</assembly>\n");
}

// ---- version block ----

// One node of a version resource, read with the layout's own length fields.
struct VersionNode {
    // The length covers the whole node with its children, but not the padding after it. The value
    // length counts 16-bit characters when type is 1 and bytes when it is 0.
    std::size_t start = 0, length = 0, valueLength = 0, type = 0;
    std::u16string key;
    std::size_t value = 0;  // offset of the value
    std::size_t children = 0; // offset of the first child (after the value)
};

// Rounds up to a multiple of four: 38 becomes 40, and 40 stays. Offsets count from the start of
// the resource, where the root node begins, so they keep the alignment the layout asks for.
std::size_t align4(std::size_t offset) { return (offset + 3) & ~std::size_t{3}; }

// Reads one node's header, key and value position. False means that the header, the node or its
// value does not fit, and then the node may be only partly filled.
bool readNode(const std::vector<BYTE>& bytes, std::size_t start, VersionNode& node)
{
    auto word = [&](std::size_t at) { return static_cast<std::size_t>(bytes[at] | (bytes[at + 1] << 8)); };
    // The three header words take 6 bytes, so this has to pass before the first word is read.
    if (start + 6 > bytes.size())
        return false;
    node.start = start;
    node.length = word(start);
    node.valueLength = word(start + 2);
    node.type = word(start + 4);
    // A length under 6 could not even hold the header. Refusing it also means that each node
    // accepted by the caller's loop moves the offset forward.
    if (node.length < 6 || start + node.length > bytes.size())
        return false;
    std::size_t at = start + 6;
    node.key.clear();
    while (at + 2 <= start + node.length && word(at) != 0) {
        node.key.push_back(static_cast<char16_t>(word(at)));
        at += 2;
    }
    // Here the offset is at the key's terminator, so 2 more bytes pass it. For the root, 15 key
    // characters end at 6 + 30 = 36, giving 38, aligned to 40. Its 52 value bytes then put the
    // first child at 92.
    node.value = align4(at + 2);
    std::size_t valueBytes = node.type == 1 ? node.valueLength * 2 : node.valueLength;
    node.children = align4(node.value + valueBytes);
    // Tests the unpadded end of the value, because a last node's length stops there. The aligned
    // child offset may lie past the end of such a node.
    return node.value + valueBytes <= start + node.length;
}

// Steps over siblings by their aligned lengths. A node without children gives an empty list, since
// its child offset is already at or past its end. An unreadable child ends the walk, and the count
// checks in the test then show the shortfall.
std::vector<VersionNode> childrenOf(const std::vector<BYTE>& bytes, const VersionNode& parent)
{
    std::vector<VersionNode> children;
    for (std::size_t at = parent.children; at < parent.start + parent.length;) {
        VersionNode child;
        if (!readNode(bytes, at, child))
            break;
        children.push_back(child);
        at = align4(child.start + child.length);
    }
    return children;
}

TEST_F(ProgramResources, VersionBlockHasItsFixedPartStringsAndTranslation)
{
    std::vector<BYTE> bytes = resourceBytes(16, 1);
    auto dword = [&](std::size_t at) {
        // The top byte is widened to DWORD before the shift, because shifting it by 24 as a signed
        // int could reach the sign bit.
        return static_cast<DWORD>(bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) |
                                  (static_cast<DWORD>(bytes[at + 3]) << 24));
    };
    VersionNode root;
    ASSERT_TRUE(readNode(bytes, 0, root));
    EXPECT_EQ(root.length, bytes.size());
    EXPECT_EQ(root.key, u"VS_VERSION_INFO");
    ASSERT_EQ(root.valueLength, 52u);
    const DWORD fixed[] = {0xFEEF04BD, 0x00010000, 0x00010000, 0x00000001, 0x00010000, 0x00000001,
                           0x3F,       0,          4,          1,          0,          0,          0};
    for (std::size_t i = 0; i < 13; ++i)
        EXPECT_EQ(dword(root.value + 4 * i), fixed[i]) << "fixed field " << i;

    std::vector<VersionNode> blocks = childrenOf(bytes, root);
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[0].key, u"StringFileInfo");
    std::vector<VersionNode> tables = childrenOf(bytes, blocks[0]);
    ASSERT_EQ(tables.size(), 1u);
    // The key spells the language and then the code page in hexadecimal. The translation value at
    // the end holds the same pair with the language in the low word, so the two have to change
    // together.
    EXPECT_EQ(tables[0].key, u"040904b0");
    const std::pair<const char16_t*, const char16_t*> strings[] = {
        {u"FileDescription", u"Sqlite3 viewer"}, {u"FileVersion", u"1, 0, 0, 1"},
        {u"InternalName", u"Quorbelix"},         {u"LegalTrademarks", u""},
        {u"OriginalFilename", u"quorbelix.exe"}, {u"PrivateBuild", u""},
        {u"ProductName", u"quorbelix Module"},   {u"ProductVersion", u"1, 0, 0, 1"},
        {u"SpecialBuild", u""},
    };
    std::vector<VersionNode> entries = childrenOf(bytes, tables[0]);
    ASSERT_EQ(entries.size(), 9u);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(entries[i].key, strings[i].first);
        EXPECT_EQ(entries[i].type, 1u);
        std::u16string value;
        // Reads up to the terminator and ignores the stored length, so that the length can be
        // checked on its own. An empty value such as PrivateBuild must still have length 1.
        for (std::size_t at = entries[i].value; bytes[at] != 0 || bytes[at + 1] != 0; at += 2)
            value.push_back(static_cast<char16_t>(bytes[at] | (bytes[at + 1] << 8)));
        EXPECT_EQ(value, strings[i].second);
        EXPECT_EQ(entries[i].valueLength, value.size() + 1) << "value length counts the terminator";
    }
    EXPECT_EQ(blocks[1].key, u"VarFileInfo");
    std::vector<VersionNode> vars = childrenOf(bytes, blocks[1]);
    ASSERT_EQ(vars.size(), 1u);
    EXPECT_EQ(vars[0].key, u"Translation");
    // Type 0 marks a binary value, so the length 4 on the next line counts bytes.
    EXPECT_EQ(vars[0].type, 0u);
    ASSERT_EQ(vars[0].valueLength, 4u);
    EXPECT_EQ(dword(vars[0].value), 0x04B00409u); // language 0x0409, code page 1200
}

} // namespace
