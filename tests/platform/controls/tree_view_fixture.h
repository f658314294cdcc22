// A tree view on the headless host under the recording test parent, with a small
// image list of three solid 16x16 images (red, green, blue) and helpers that read the
// tree back through its messages. On failure the window's PNG is written to the test
// output folder.
#pragma once

#include "controls/control_registration.h"
#include "host/headless/headless_host.h"
#include "test_parent.h"

#include "commctrl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace treeviewtest {

// Passed as the child's menu handle, so it returns as idFrom in the notification headers that the
// tests compare with it.
constexpr int treeId = 21;
// The database tree's style: lines at the root, selection kept without focus, no buttons.
constexpr DWORD viewerStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | TVS_HASLINES |
                              TVS_LINESATROOT | TVS_SHOWSELALWAYS;
// The index here is the image index in the list: an item inserted with image 1 shows the green
// square.
constexpr COLORREF imageColours[3] = {RGB(255, 0, 0), RGB(0, 160, 0), RGB(0, 0, 255)};

// An unset variable means the current directory. Creating a folder that already exists is no
// error, so each call may repeat it.
inline std::string outputPath(const std::string& name)
{
    const char* folder = std::getenv("QUORBELIX_TEST_OUTPUT");
    std::filesystem::path path = folder != nullptr ? folder : ".";
    std::filesystem::create_directories(path);
    return (path / name).string();
}

// Three solid images side by side, one per entry of `imageColours`.
inline HIMAGELIST makeImages()
{
    HIMAGELIST list = ImageList_Create(16, 16, ILC_COLOR32, 3, 0);
    std::vector<DWORD> pixels(48 * 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 48; ++x) {
            // Each image is 16 columns wide, so column 17 gives 17 / 16 = 1 and takes the green.
            COLORREF colour = imageColours[x / 16];
            // A COLORREF keeps red in its low byte while a 32-bit bitmap pixel keeps blue there,
            // so the channels are repacked. RGB(0, 160, 0) becomes 0xFF00A000, with full alpha
            // because the list is ILC_COLOR32.
            pixels[static_cast<std::size_t>(y * 48 + x)] =
                0xFF000000u | (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour);
        }
    HBITMAP bitmap = CreateBitmap(48, 16, 1, 32, pixels.data());
    // The list cuts the 48-pixel strip into three images by its own width of 16 and keeps a copy,
    // which is why the bitmap can be deleted straight afterwards.
    ImageList_Add(list, bitmap, nullptr);
    DeleteObject(bitmap);
    return list;
}

// The host is declared before the parent, so it is constructed first and destroyed last, and the
// parent's window has a host for its lifetime.
class TreeViewTest : public ::testing::Test {
protected:
    platform::headless::HeadlessHost host;
    TestParent parent{400, 300};
    HWND tree = nullptr;
    HIMAGELIST images = nullptr;

    // The class must be registered before create() asks for it by name. The payload sizes are set
    // here too, before a tree can send anything, because the tests read these codes back as full
    // structures.
    TreeViewTest()
    {
        platform::controls::registerTreeViewClass();
        for (UINT code : {TVN_SELCHANGINGW, TVN_SELCHANGEDW, TVN_ITEMEXPANDINGW, TVN_ITEMEXPANDEDW, TVN_DELETEITEMW})
            parent.recordSize(static_cast<int>(code), sizeof(NMTREEVIEWW));
        parent.recordSize(static_cast<int>(TVN_KEYDOWN), sizeof(NMTVKEYDOWN));
    }

    // The order matters: the picture needs a living window, destroying the parent takes its child
    // trees with it, and the image list goes last because a tree view uses its list without owning
    // it.
    ~TreeViewTest() override
    {
        if (::testing::Test::HasFailure() && tree != nullptr && IsWindow(parent.window())) {
            const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
            host.savePng(parent.window(), outputPath(std::string("tree_") + info->name() + ".png"));
        }
        if (IsWindow(parent.window()))
            DestroyWindow(parent.window());
        if (images != nullptr)
            ImageList_Destroy(images);
    }

    // A second call makes another tree under the same parent and moves `tree` to it. The earlier
    // tree lives on until the parent is destroyed, and both share one image list.
    HWND create(DWORD style = viewerStyle, int width = 200, int height = 150, bool withImages = true)
    {
        tree = CreateWindowExW(0, WC_TREEVIEWW, u"", style, 0, 0, width, height, parent.window(),
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(treeId)), nullptr, nullptr);
        EXPECT_NE(tree, nullptr);
        SendMessageW(tree, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), TRUE);
        if (withImages) {
            if (images == nullptr)
                images = makeImages();
            SendMessageW(tree, TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(images));
        }
        return tree;
    }

    // The item structure has a non-const text pointer, hence the cast. The text need only live for
    // the call, as the control keeps its own copy.
    HTREEITEM insert(HTREEITEM parentItem, HTREEITEM after, const std::u16string& text, int image = 1,
                     int selectedImage = 1, LPARAM param = 0)
    {
        TVINSERTSTRUCTW insert{};
        insert.hParent = parentItem;
        insert.hInsertAfter = after;
        insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM;
        insert.item.pszText = const_cast<WCHAR*>(text.c_str());
        insert.item.iImage = image;
        insert.item.iSelectedImage = selectedImage;
        insert.item.lParam = param;
        return reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
    }

    // What the database tree's refill does: a root with image 0 and children with image 1.
    HTREEITEM fill(const std::u16string& rootText, const std::vector<std::u16string>& children, bool expand = true)
    {
        // Emptying the tree first lets a test call this twice, and announces the old items to the
        // parent. Expansion has to wait for the children, since an item without children refuses
        // to expand.
        SendMessageW(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
        HTREEITEM root = insert(TVI_ROOT, TVI_LAST, rootText, 0, 0);
        for (const std::u16string& child : children)
            insert(root, TVI_LAST, child);
        if (expand)
            SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(root));
        return root;
    }

    HTREEITEM next(UINT code, HTREEITEM item = nullptr)
    {
        return reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, code, reinterpret_cast<LPARAM>(item)));
    }

    HTREEITEM caret() { return next(TVGN_CARET); }

    std::u16string textOf(HTREEITEM item)
    {
        WCHAR buffer[256] = {};
        TVITEMW fields{};
        fields.mask = TVIF_TEXT;
        fields.hItem = item;
        fields.pszText = buffer;
        fields.cchTextMax = 256;
        if (!SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&fields)))
            return u"<none>";
        return buffer;
    }

    std::vector<std::u16string> childTexts(HTREEITEM parentItem)
    {
        std::vector<std::u16string> texts;
        for (HTREEITEM item = next(TVGN_CHILD, parentItem); item != nullptr; item = next(TVGN_NEXT, item))
            texts.push_back(textOf(item));
        return texts;
    }

    // The match is exact, case included, and the first of several equal labels wins. Without a
    // match the result is null.
    HTREEITEM childNamed(HTREEITEM parentItem, const std::u16string& text)
    {
        for (HTREEITEM item = next(TVGN_CHILD, parentItem); item != nullptr; item = next(TVGN_NEXT, item))
            if (textOf(item) == text)
                return item;
        return nullptr;
    }

    bool isExpanded(HTREEITEM item)
    {
        return (SendMessageW(tree, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item), TVIS_EXPANDED) &
                TVIS_EXPANDED) != 0;
    }

    RECT labelRect(HTREEITEM item)
    {
        RECT rect{};
        // The message takes the item handle in the first bytes of the same RECT it then fills.
        // Copying the bytes avoids writing a pointer through a structure aligned for LONG. TRUE
        // asks for the label alone, not the full row.
        std::memcpy(&rect, &item, sizeof item);
        EXPECT_TRUE(SendMessageW(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&rect)));
        return rect;
    }

    POINT labelCentre(HTREEITEM item)
    {
        RECT rect = labelRect(item);
        return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    }

    COLORREF pixel(POINT point)
    {
        // Pending paint work has to run first, or the pixel could show the state before the last
        // change.
        host.runUntilIdle();
        return host.pixel(tree, point);
    }

    template <class T>
    std::vector<T> all(UINT code) const
    {
        std::vector<T> found;
        for (const RecordedNotification& record : parent.withCode(static_cast<int>(code))) {
            T value{};
            // The smaller of the two sizes is copied, so a short record leaves the rest of the
            // value zero and a long one is cut. T must be a plain structure for this copy.
            std::memcpy(&value, record.bytes.data(), std::min(sizeof(T), record.bytes.size()));
            found.push_back(value);
        }
        return found;
    }

    // Unlike all(), this keeps each recorded code in order, so comparing it with a list also
    // catches unexpected notifications in between.
    std::vector<int> codes() const
    {
        std::vector<int> found;
        for (const RecordedNotification& record : parent.notifications)
            found.push_back(record.code);
        return found;
    }
};

} // namespace treeviewtest
