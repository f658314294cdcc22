// The toolkit tests' resources; see toolkit_resources.h.
#include "toolkit_resources.h"

#include "resource_script.h"
#include "resource_script_ui.h"

#include <cstdint>
#include <vector>

namespace {

using platform::MenuScriptItem;

constexpr WORD englishUS = 0x0409;
constexpr WORD fileNew = 57600;
constexpr WORD fileOpen = 57601;
constexpr WORD fileSave = 57603;
constexpr WORD fileSaveAs = 57604;
constexpr WORD filePrint = 57607;
constexpr WORD editCopy = 57634;
constexpr WORD editCut = 57635;
constexpr WORD editPaste = 57637;
constexpr WORD editUndo = 57643;
constexpr WORD appAbout = 57664;
constexpr WORD appExit = 57665;
constexpr WORD viewToolbar = 59392;
constexpr WORD viewStatusBar = 59393;

constexpr MenuScriptItem fileMenu[] = {
    {u"&New", fileNew}, {u"&Open...", fileOpen}, {u"&Save", fileSave}, {u"Save &As...", fileSaveAs},
    {},                 {u"&Print...", filePrint}, {},                 {u"E&xit", appExit},
};
constexpr MenuScriptItem editMenu[] = {
    {u"&Undo", editUndo}, {}, {u"Cu&t", editCut}, {u"&Copy", editCopy}, {u"&Paste", editPaste},
};
constexpr MenuScriptItem viewMenu[] = {{u"&Toolbar", viewToolbar}, {u"&Status Bar", viewStatusBar}};
constexpr MenuScriptItem helpMenu[] = {{u"&About...", appAbout}};
// A popup has command id 0 and refers to its item array, so the arrays above must be defined
// first.
constexpr MenuScriptItem mainMenu[] = {
    {u"&File", 0, 0, fileMenu},
    {u"&Edit", 0, 0, editMenu},
    {u"&View", 0, 0, viewMenu},
    {u"&Help", 0, 0, helpMenu},
};

// The eight non-zero entries must match toolbarImages, since each button takes the next image of
// the strip and the zeros take none. FramePartsTest repeats this order in its expected ids.
constexpr WORD toolbarCommands[] = {fileNew, fileOpen, fileSave, 0, editCut, editCopy, editPaste, 0, filePrint, appAbout};
constexpr int toolbarImages = 8;
constexpr int imageWidth = 16;
constexpr int imageHeight = 15;

// The part before the line feed is the status bar prompt, the part after it the tooltip. 61185 has
// no line feed on purpose: it serves both the prompt for Move and the case of a tooltip with no
// short name.
constexpr platform::StringScriptEntry strings[] = {
    {testIdleText, u"Open an sqlite3 file then choose a table in TreeView by double click"},
    {fileNew, u"Create a new document\nNew"},
    {fileOpen, u"Open an existing document\nOpen"},
    {61185, u"Change the window position"},
};

// Appends the lowest `size` bytes of the value, low byte first, and drops the rest: 54 in four
// bytes becomes 54, 0, 0, 0.
void putLittleEndian(std::vector<BYTE>& bytes, std::uint32_t value, int size)
{
    for (int index = 0; index < size; ++index)
        bytes.push_back(static_cast<BYTE>(value >> (8 * index)));
}

// A 24-bit .bmp file of the strip: each image a square of its own colour on light grey.
std::vector<BYTE> toolbarBitmapFile()
{
    constexpr int width = imageWidth * toolbarImages;
    // Bitmap rows are padded to a multiple of four bytes. Here 128 pixels take 384 bytes, already
    // a multiple, so the padding loop below adds nothing until the strip's width changes.
    constexpr int rowBytes = (width * 3 + 3) / 4 * 4;
    // The file header is 14 bytes and the info header 40, so the pixels begin at byte 54.
    constexpr int headerBytes = 14 + 40;
    std::vector<BYTE> file;
    file.push_back('B');
    file.push_back('M');
    // The size of the whole file: 54 + 384 * 15 = 5814 bytes.
    putLittleEndian(file, headerBytes + rowBytes * imageHeight, 4);
    putLittleEndian(file, 0, 4);
    putLittleEndian(file, headerBytes, 4);
    putLittleEndian(file, 40, 4);
    putLittleEndian(file, width, 4);
    putLittleEndian(file, imageHeight, 4); // bottom-up
    putLittleEndian(file, 1, 2);
    putLittleEndian(file, 24, 2);
    // Six zero fields fill the info header up to its 40 bytes; a zero compression field means
    // plain uncompressed pixels.
    for (int field = 0; field < 6; ++field)
        putLittleEndian(file, 0, 4);
    for (int y = 0; y < imageHeight; ++y) {
        for (int x = 0; x < width; ++x) {
            int image = x / imageWidth;
            // The square spans columns 3 to 12 and rows 3 to 11 of each image. The margin of three
            // is the same above and below, so the bottom-up row order does not shift it.
            bool inSquare = x % imageWidth >= 3 && x % imageWidth < 13 && y >= 3 && y < 12;
            std::uint32_t colour = inSquare ? 0x202020u * static_cast<std::uint32_t>(image + 1) : 0xC0C0C0u;
            putLittleEndian(file, colour, 3); // blue, green, red
        }
        for (int pad = width * 3; pad < rowBytes; ++pad)
            file.push_back(0);
    }
    return file;
}

} // namespace

void registerToolkitTestResources(HINSTANCE module)
{
    platform::addMenuResource(module, testFrameResource, englishUS, mainMenu);
    platform::addToolbarResource(module, testFrameResource, englishUS, {imageWidth, imageHeight, toolbarCommands});
    platform::addStringTable(module, englishUS, strings);
    // Built on the first call and reused afterwards, although the frame tests call this function
    // again in each SetUp.
    static const std::vector<BYTE> bitmap = toolbarBitmapFile(); // the table keeps pointers into it
    platform::addBitmapFile(module, testFrameResource, englishUS, bitmap.data(), bitmap.size());
}
