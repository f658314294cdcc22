// The three controls together in one headless window laid out as the viewer's: a tree
// of a database and its tables on the left, a tab control with three tabs along its
// bottom edge on the right, a status bar with a size grip below. The window is driven
// by clicks and keys, its parent answers the controls' notifications as a frame would,
// and its picture is written to the test output folder as controls_demo.png.
#include "controls/control_registration.h"
#include "host/headless/headless_host.h"
#include "test_parent.h"

#include "commctrl.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using platform::headless::HeadlessHost;

// Builds a small frame with a tree, tabs and a status bar, and tests the loop between them:
// simulated input changes a selection, the control notifies its parent, and onNotify writes the
// result into a status bar part that the test reads back. The constructor registers the classes
// and connects the parent's callbacks; build must then run before any helper that sends messages
// to the controls. The host's queue is run after each input, before results are checked. Geometry
// comes from layout alone, which both build and the parent's WM_SIZE call.
constexpr int treeWidth = 200;
constexpr int barWidth = 4; // the splitter bar between the panes
// Marks the transparent pixels. pictureColour must not return this colour for any drawn letter, or
// those pixels would vanish from the picture.
constexpr COLORREF maskColour = RGB(255, 0, 255);

// 16x16 pictures of a database and a table; '.' is transparent.
constexpr const char* databasePicture[16] = {
    "................", "....########....", "..##llllllll##..", ".#llllllllllll#.",
    ".#llllllllllll#.", ".##llllllllll##.", ".#m##llllll##m#.", ".#mmm######mmm#.",
    ".#mmmmmmmmmmmm#.", ".##mmmmmmmmmm##.", ".#d##mmmmmm##d#.", ".#ddd######ddd#.",
    ".#dddddddddddd#.", "..##dddddddd##..", "....########....", "................",
};
constexpr const char* tablePicture[16] = {
    "................", "................", ".##############.", ".#hhhhhhhhhhhh#.",
    ".#hhhhhhhhhhhh#.", ".#gggggggggggg#.", ".#wwwwgwwwwgww#.", ".#wwwwgwwwwgww#.",
    ".#gggggggggggg#.", ".#wwwwgwwwwgww#.", ".#wwwwgwwwwgww#.", ".#gggggggggggg#.",
    ".#wwwwgwwwwgww#.", ".#wwwwgwwwwgww#.", ".##############.", "................",
};

// The letters are shared by both pictures; only the outline '#' depends on which one is drawn. Any
// letter without a case, '.' included, becomes transparent.
COLORREF pictureColour(char c, bool table)
{
    switch (c) {
    case '#': return table ? RGB(96, 96, 96) : RGB(0, 70, 140);
    case 'l': return RGB(150, 200, 240);
    case 'm': return RGB(70, 140, 210);
    case 'd': return RGB(40, 110, 190);
    case 'h': return RGB(80, 140, 200);
    case 'g': return RGB(170, 170, 170);
    case 'w': return RGB(255, 255, 255);
    default: return maskColour;
    }
}

// Paints both pictures side by side into one 32 by 16 strip, which the image list cuts into
// 16-pixel images: index 0 is the database, index 1 the table. The caller owns the returned list.
HIMAGELIST makeTreeImages()
{
    std::vector<DWORD> pixels(32 * 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x) {
            bool table = x >= 16;
            COLORREF colour = pictureColour((table ? tablePicture : databasePicture)[y][x % 16], table);
            // COLORREF keeps red in its low byte, while a 32-bit bitmap pixel keeps blue there, so
            // the channels are reassembled with full alpha. The database outline RGB(0, 70, 140)
            // becomes 0xFF00468C.
            pixels[static_cast<std::size_t>(y * 32 + x)] =
                0xFF000000u | (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour);
        }
    HIMAGELIST list = ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, 2, 0);
    HBITMAP bitmap = CreateBitmap(32, 16, 1, 32, pixels.data());
    ImageList_AddMasked(list, bitmap, maskColour);
    // The image list holds its own copy of the pixels, so the bitmap can go at once.
    DeleteObject(bitmap);
    return list;
}

// Uses the folder named by the environment variable, or the current directory when it is unset. A
// folder that already exists is no error.
std::string outputPath(const std::string& name)
{
    const char* folder = std::getenv("QUORBELIX_TEST_OUTPUT");
    std::filesystem::path path = folder != nullptr ? folder : ".";
    std::filesystem::create_directories(path);
    return (path / name).string();
}

// The handles stay null until build fills them, and layout and the destructor test for that. The
// host is declared before the parent window, so it is destroyed after it.
class DemoWindowTest : public ::testing::Test {
protected:
    HeadlessHost host;
    TestParent window{600, 400};
    HWND tree = nullptr;
    HWND tabs = nullptr;
    HWND status = nullptr;
    HIMAGELIST treeImages = nullptr;
    HTREEITEM root = nullptr;

    DemoWindowTest()
    {
        platform::controls::registerTreeViewClass();
        platform::controls::registerTabControlClass();
        platform::controls::registerStatusBarClass();
        // Both callbacks capture this, so they may only run while the fixture lives; the
        // destructor detaches them.
        window.answerMessage = [this](UINT message, WPARAM, LPARAM, LRESULT& result) {
            if (message == WM_SIZE)
                layout();
            result = 0;
            return false;
        };
        window.answerNotify = [this](NMHDR& header) { return onNotify(header); };
    }

    // The order matters. The callbacks go first, so that messages sent during destruction no
    // longer reach the fixture. The window goes next and takes its child controls with it. The
    // image list is last, because a tree view uses the list but does not own it.
    ~DemoWindowTest() override
    {
        window.answerMessage = nullptr;
        window.answerNotify = nullptr;
        if (IsWindow(window.window()))
            DestroyWindow(window.window());
        if (treeImages != nullptr)
            ImageList_Destroy(treeImages);
    }

    void build()
    {
        HWND frame = window.window();
        HFONT font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
        status = CreateStatusWindowW(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | SBARS_SIZEGRIP, u"Ready", frame, 59393);
        // Each number is the right edge of a part: part 0 ends at x = 300, and -1 stretches part 1
        // to the bar's end.
        const int parts[] = {300, -1};
        SendMessageW(status, SB_SETPARTS, 2, reinterpret_cast<LPARAM>(parts));

        // The tree and the tabs are created with no size; the layout call at the end of build
        // gives them their place.
        tree = CreateWindowExW(0, WC_TREEVIEWW, u"",
                               WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | TVS_HASLINES |
                                   TVS_LINESATROOT | TVS_SHOWSELALWAYS,
                               0, 0, 0, 0, frame, nullptr, nullptr, nullptr);
        SendMessageW(tree, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
        treeImages = makeTreeImages();
        SendMessageW(tree, TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(treeImages));
        root = insert(TVI_ROOT, u"C:\\Data\\shop.db", 0);
        for (const char16_t* table : {u"customers", u"orders", u"products"})
            insert(root, table, 1);
        // Expanding comes after the inserts, since an item without children has nothing to expand.
        // The clicks on the tables need them visible.
        SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(root));

        tabs = CreateWindowExW(0, WC_TABCONTROLW, u"Tab", WS_CHILD | WS_VISIBLE | TCS_BOTTOM, 0, 0, 0, 0, frame,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(10)), nullptr, nullptr);
        SendMessageW(tabs, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
        for (const char16_t* title : {u"customers", u"orders", u"products"}) {
            TCITEMW item{};
            item.mask = TCIF_TEXT;
            item.pszText = const_cast<WCHAR*>(title);
            // Inserting at the current count appends, so the tab indices follow the title order:
            // customers 0, orders 1, products 2.
            int count = static_cast<int>(SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0));
            SendMessageW(tabs, TCM_INSERTITEMW, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(&item));
        }
        // Called directly because the parent may not get another WM_SIZE once all three controls
        // exist.
        layout();
        SetFocus(tree);
        host.runUntilIdle();
    }

    HTREEITEM insert(HTREEITEM parent, const std::u16string& text, int image)
    {
        TVINSERTSTRUCTW insert{};
        insert.hParent = parent;
        insert.hInsertAfter = TVI_LAST;
        // The selected image is set as well as the normal one. Left out, it would be index 0, and
        // a selected table would show the database picture.
        insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
        insert.item.pszText = const_cast<WCHAR*>(text.c_str());
        insert.item.iImage = image;
        insert.item.iSelectedImage = image;
        return reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
    }

    // As the frame lays out its status bar and the splitter's two panes.
    void layout()
    {
        // A WM_SIZE can arrive before build has made all three controls; there is nothing to
        // arrange until then.
        if (status == nullptr || tree == nullptr || tabs == nullptr)
            return;
        RECT client{};
        GetClientRect(window.window(), &client);
        // On WM_SIZE the status bar places itself in its parent and ignores the size passed. This
        // has to come before its height is measured for the panes.
        SendMessageW(status, WM_SIZE, 0, 0);
        RECT bar{};
        GetWindowRect(status, &bar);
        // Only the bar's height is taken, so its screen coordinates need no mapping.
        const int bottom = client.bottom - (bar.bottom - bar.top);
        MoveWindow(tree, 0, 0, treeWidth, bottom, TRUE);
        // The tabs take what the tree and the splitter leave: in a client 600 wide they start at x
        // = 204 and are 396 wide.
        MoveWindow(tabs, treeWidth + barWidth, 0, client.right - treeWidth - barWidth, bottom, TRUE);
    }

    // The frame's part: the selected table's name and the selected tab in the status bar.
    LRESULT onNotify(NMHDR& header)
    {
        if (header.code == TVN_SELCHANGEDW) {
            // NMHDR is the first member of NMTREEVIEWW, so the header's address is that of the
            // whole structure. The cast is valid only for tree view codes like this one.
            auto& change = reinterpret_cast<NMTREEVIEWW&>(header);
            setStatus(1, textOf(change.itemNew.hItem));
        } else if (header.code == TCN_SELCHANGE) {
            // TCN_SELCHANGE is sent after the selection has moved, so TCM_GETCURSEL already gives
            // the new tab.
            setStatus(0, u"Tab: " + tabText(static_cast<int>(SendMessageW(tabs, TCM_GETCURSEL, 0, 0))));
        }
        return 0;
    }

    void setStatus(UINT part, const std::u16string& text)
    {
        SendMessageW(status, SB_SETTEXTW, part, reinterpret_cast<LPARAM>(text.c_str()));
    }

    std::u16string statusText(UINT part)
    {
        // SB_GETTEXTW takes no buffer length, so a text read here must fit in 127 characters and
        // the terminator.
        WCHAR buffer[128] = {};
        SendMessageW(status, SB_GETTEXTW, part, reinterpret_cast<LPARAM>(buffer));
        return buffer;
    }

    std::u16string textOf(HTREEITEM item)
    {
        WCHAR buffer[64] = {};
        TVITEMW fields{};
        fields.mask = TVIF_TEXT;
        fields.hItem = item;
        fields.pszText = buffer;
        // Bounds the copy to the buffer; longer labels would be cut, which the short names in this
        // test never reach.
        fields.cchTextMax = 64;
        SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&fields));
        return buffer;
    }

    std::u16string tabText(int index)
    {
        WCHAR buffer[64] = {};
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = buffer;
        item.cchTextMax = 64;
        SendMessageW(tabs, TCM_GETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
        return buffer;
    }

    HTREEITEM caret() { return reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CARET, 0)); }

    // Walks the root's direct children in order and returns the first whose label matches exactly,
    // or null when there is none. Callers use the result unchecked, so they must pass a table name
    // that build inserted.
    HTREEITEM child(const std::u16string& text)
    {
        for (auto item = reinterpret_cast<HTREEITEM>(
                 SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(root)));
             item != nullptr;
             item = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(item))))
            if (textOf(item) == text)
                return item;
        return nullptr;
    }

    POINT labelCentre(HTREEITEM item)
    {
        RECT rect{};
        // TVM_GETITEMRECT takes the item handle in the first bytes of the very RECT it then fills.
        // It is copied in with memcpy because a RECT may not be accessed as a handle. TRUE in
        // wParam asks for the label alone, without icon and indent.
        std::memcpy(&rect, &item, sizeof item);
        SendMessageW(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&rect));
        return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    }

    POINT tabCentre(int index)
    {
        RECT rect{};
        SendMessageW(tabs, TCM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rect));
        return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    }
};

TEST_F(DemoWindowTest, TreeTabsAndStatusBarWorkTogetherAndArePictured)
{
    build();
    const RECT client = [&] {
        RECT rect{};
        GetClientRect(window.window(), &rect);
        return rect;
    }();

    // Clicks and keys in the tree; the window shows the selected table's name.
    host.click(tree, labelCentre(child(u"orders")));
    host.runUntilIdle();
    EXPECT_EQ(textOf(caret()), u"orders");
    // Proves the whole path: click, TVN_SELCHANGEDW to the parent, onNotify, then the text in part
    // 1.
    EXPECT_EQ(statusText(1), u"orders");
    host.pressKey(VK_DOWN);
    host.runUntilIdle();
    EXPECT_EQ(textOf(caret()), u"products");
    host.typeText(u"c"); // the first item after the caret starting with c: the root's path
    host.runUntilIdle();
    EXPECT_EQ(caret(), root);
    // Typed letters add up to a prefix while they follow each other quickly. "cu" no longer fits
    // the root, whose path goes on with a colon, so the search moves on to customers.
    host.typeText(u"u");
    host.runUntilIdle();
    EXPECT_EQ(textOf(caret()), u"customers");
    EXPECT_EQ(statusText(1), u"customers");

    // A click on a tab, then Ctrl+Tab in the tab control.
    host.click(tabs, tabCentre(1));
    host.runUntilIdle();
    EXPECT_EQ(SendMessageW(tabs, TCM_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(statusText(0), u"Tab: orders");
    // The click must also have moved the focus, since the Ctrl+Tab below is meant for the tab
    // control.
    EXPECT_EQ(GetFocus(), tabs);
    host.pressKey(VK_TAB, platform::modifierControl);
    host.runUntilIdle();
    EXPECT_EQ(SendMessageW(tabs, TCM_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(statusText(0), u"Tab: products");

    // Back to the tree, whose selection shows in the highlight colour again.
    host.click(tree, labelCentre(child(u"customers")));
    host.runUntilIdle();
    // The pixel check further down depends on this: without focus, TVS_SHOWSELALWAYS keeps the
    // selection visible but not in the highlight colour.
    EXPECT_EQ(GetFocus(), tree);

    // Placement: the bar along the bottom, the tabs along the bottom of their pane.
    RECT bar{};
    GetWindowRect(status, &bar);
    MapWindowPoints(nullptr, window.window(), reinterpret_cast<POINT*>(&bar), 2);
    EXPECT_EQ(bar.bottom, client.bottom);
    EXPECT_EQ(bar.right, client.right);
    RECT tabPane{};
    GetWindowRect(tabs, &tabPane);
    MapWindowPoints(nullptr, window.window(), reinterpret_cast<POINT*>(&tabPane), 2);
    // Holds because layout gives both panes the client height less the bar's height.
    EXPECT_EQ(tabPane.bottom, bar.top);
    POINT selectedTab = tabCentre(2);
    // tabCentre answers in the tab control's own client coordinates, so it is compared with the
    // pane's height: the tab must lie in the lowest quarter, as TCS_BOTTOM asks.
    EXPECT_GT(selectedTab.y, (tabPane.bottom - tabPane.top) * 3 / 4);
    RECT label{};
    HTREEITEM customers = child(u"customers");
    std::memcpy(&label, &customers, sizeof customers);
    SendMessageW(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&label));
    // Samples a point just inside the label's top left corner, to meet the selection's background
    // and not the text.
    EXPECT_EQ(host.pixel(tree, POINT{label.left + 1, label.top + 2}), GetSysColor(COLOR_HIGHLIGHT));

    const std::string path = outputPath("controls_demo.png");
    // An assertion, not an expectation, because file_size throws when the file does not exist. The
    // size limit after it only rules out an empty or cut-off picture.
    ASSERT_TRUE(host.savePng(window.window(), path));
    EXPECT_GT(std::filesystem::file_size(path), 1000u);
}

} // namespace
