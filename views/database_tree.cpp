// The database tree; see database_tree.h.
#include "views/database_tree.h"

#include "data/text_converter.h"
#include "res/resource_ids.h"
#include "toolkit/app_module.h"
#include "toolkit/reflection.h"
#include "views/auto_tab.h"
#include "views/control_text.h"
#include "views/table_view.h"

#include <memory>
#include <string>
#include <utility>

namespace {

// Turns a tree-view control into the list of a database's tables and the starting point for table
// pages. refill rebuilds the items from the connection's table listing. onDoubleClick goes the
// other way, from a mouse position to an item, to its text, to a new page created with the
// connection's handle, which the tab window then takes over. WM_DESTROY closes the connection if
// it is still open and frees the image list.
constexpr int fileImage = 0;
constexpr int tableImage = 1;

} // namespace

WindowClass& DatabaseTree::windowClass()
{
    static WindowClass treeClass = [] {
        WindowClass description;
        description.baseName = WC_TREEVIEWW;
        return description;
    }();
    return treeClass;
}

bool DatabaseTree::processWindowMessage(HWND handle, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                        DWORD mapId)
{
    if (mapId != 0)
        return false;
    switch (message) {
    case WM_CREATE:
        // The tree control sets itself up in its own WM_CREATE handling, so that has to run before
        // setUpImages sends it a message.
        defaultWindowProcedure(message, wParam, lParam);
        setUpImages();
        result = 0;
        return true;
    case WM_DESTROY:
        onDestroy();
        result = 0;
        return true;
    case WM_LBUTTONDBLCLK:
        onDoubleClick(lParam);
        result = 0;
        return true;
    default:
        return defaultReflectionHandler(handle, message, wParam, lParam, result);
    }
}

void DatabaseTree::setUpImages()
{
    treeImages = ImageList_Create(16, 16, ILC_MASK, 2, 0);
    HBITMAP pictures = LoadBitmapW(appModule.instance(), MAKEINTRESOURCEW(resourceIds::treeBitmap));
    // Splits the bitmap into pictures 16 pixels wide, with white as the transparent colour. The
    // list keeps its own copy, so the bitmap can be deleted straight away.
    ImageList_AddMasked(treeImages, pictures, 0xFFFFFF);
    DeleteObject(pictures);
    SendMessageW(window, TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(treeImages));
}

void DatabaseTree::onDestroy()
{
    if (database.handle() != nullptr)
        database.closeConnection();
    // A tree view does not destroy the image list it was given, so that is done here.
    if (treeImages != nullptr && ImageList_Destroy(treeImages))
        treeImages = nullptr;
}

HTREEITEM DatabaseTree::insertItem(HTREEITEM parent, const WCHAR* text, int image)
{
    WideString copy = text;
    TVINSERTSTRUCTW insert{};
    insert.hParent = parent;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    insert.item.pszText = copy.data();
    insert.item.iImage = image;
    insert.item.iSelectedImage = image;
    return reinterpret_cast<HTREEITEM>(SendMessageW(window, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
}

bool DatabaseTree::refill(const WCHAR* path)
{
    SendMessageW(window, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
    HTREEITEM root = insertItem(TVI_ROOT, path, fileImage);
    const DatabaseConnection::TableListing listing = database.readTableListing();
    if (listing.read)
        for (const std::string& name : listing.names)
            insertItem(root, asWide(textConverter.toWide(name.c_str())), tableImage);
    // Expanding works only on an item that has children, so it comes after the tables are
    // inserted.
    SendMessageW(window, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(root));
    return listing.read;
}

WideString DatabaseTree::itemText(HTREEITEM item) const
{
    // A name of 300 units fills the first buffer of 256 with 255 and a terminator, which counts as
    // cut off; the retry with 512 returns it whole.
    return readWholeText([&](WCHAR* buffer, int units) {
        TVITEMW query{};
        query.mask = TVIF_TEXT;
        query.hItem = item;
        query.pszText = buffer;
        query.cchTextMax = units;
        SendMessageW(window, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&query));
    });
}

void DatabaseTree::onDoubleClick(LPARAM lParam)
{
    TVHITTESTINFO hit{};
    // Mouse coordinates are signed 16-bit values: without the casts, 0xFFFF would become 65535
    // instead of -1.
    hit.pt = POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    auto item = reinterpret_cast<HTREEITEM>(SendMessageW(window, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
    if (item == nullptr || tabWindow == nullptr)
        return;
    WideString text = itemText(item);
    auto page = std::make_unique<TableView>(database.handle(), textConverter.toNarrow(asUnits(text.c_str())), "*", "",
                                            "");
    // A page whose window failed is dropped here: a tab without its page would break
    // the tab window's one-to-one order.
    if (page->create(tabWindow->window, defaultWindowRect, text.c_str(), TableView::pageStyle, 0) == nullptr)
        return;
    // Has to come before addPage, whose argument moves the page pointer away.
    SendMessageW(page->window, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), TRUE);
    tabWindow->addPage(std::move(page), text);
}
