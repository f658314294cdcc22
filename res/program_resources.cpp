// The program's resources as constant tables: menu 128, accelerators 128, toolbar
// layout 128, the string table, dialog 100, the manifest and the version block, and
// the embedded bitmaps and icon. Data only: every text, id, order and flag here is
// what the program shows and relies on, so a change is a change of the program.
#include "res/program_resources.h"

#include "program_version.h" // generated in the build folder
#include "res/resource_ids.h"
#include "resource_script.h"
#include "resource_script_ui.h"
#include "win_dialogs.h"
#include "win_menus.h"
#include "win_user.h"

#include <cstddef>

namespace programPictures {
// The arrays are declared without a bound, so sizeof cannot give their length here. Without
// extern, a const at namespace scope would be local to this file and would not link to its
// definition elsewhere.
extern const unsigned char toolbarBitmap[];
extern const std::size_t toolbarBitmapSize;
extern const unsigned char treeBitmap[];
extern const std::size_t treeBitmapSize;
extern const unsigned char sortMarkBitmap[];
extern const std::size_t sortMarkBitmapSize;
extern const unsigned char applicationIcon[];
extern const std::size_t applicationIconSize;
} // namespace programPictures

namespace {

using namespace resourceIds;
using platform::AcceleratorScript;
using platform::DialogControlScript;
using platform::MenuScriptItem;

// Sublanguage 1 shifted left by 10 plus primary language 9 gives 0x409. The version block spells
// the same number again in its "040904b0" key, so the two must change together.
constexpr WORD englishUS = 0x0409;
constexpr WORD neutral = 0x0000;

// ---- menu 128 ----

constexpr MenuScriptItem fileMenu[] = {
    {u"&New\tCtrl+N", fileNew},
    {u"&Open...\tCtrl+O", fileOpen},
    {u"&Save\tCtrl+S", fileSave},
    {u"Save &As...", fileSaveAs},
    {},
    {u"&Print...\tCtrl+P", filePrint},
    {u"Print Pre&view", filePrintPreview},
    {u"P&rint Setup...", filePrintSetup},
    {},
    {u"E&xit", appExit},
};

// The text after the tab is display only; the key works because the accelerator table below
// carries the same command id. Changing a shortcut therefore means editing both tables, as with
// "Ctrl+Z" here and {ctrl, 'Z', editUndo} there. The empty entry is a separator.
constexpr MenuScriptItem editMenu[] = {
    {u"&Undo\tCtrl+Z", editUndo},
    {},
    {u"Cu&t\tCtrl+X", editCut},
    {u"&Copy\tCtrl+C", editCopy},
    {u"&Paste\tCtrl+V", editPaste},
};

constexpr MenuScriptItem viewMenu[] = {
    {u"&Toolbar", viewToolbar},
    {u"&Status Bar", viewStatusBar},
};

constexpr MenuScriptItem helpMenu[] = {
    {u"&About quorbelix...", appAbout},
};

// These four entries open a submenu and send no command, hence id 0. They point at the arrays
// above, which must therefore be declared first.
constexpr MenuScriptItem mainMenu[] = {
    {u"&File", 0, 0, fileMenu},
    {u"&Edit", 0, 0, editMenu},
    {u"&View", 0, 0, viewMenu},
    {u"&Help", 0, 0, helpMenu},
};

// ---- accelerators 128 ----

constexpr BYTE ctrl = FVIRTKEY | FCONTROL;
// FVIRTKEY makes the key beside the flags a virtual-key code. For letters that code equals the
// capital letter's character, so 'N' works, whereas 'n' is 0x6E, the code of the numeric keypad's
// decimal key.
constexpr BYTE alt = FVIRTKEY | FALT;
constexpr BYTE shift = FVIRTKEY | FSHIFT;

// Several keys may carry one command: editUndo answers to Ctrl+Z and to Alt+Backspace, and cut,
// copy and paste have an Insert or Delete form as well. Modifiers must match exactly, which keeps
// plain F6 (nextPane) apart from Shift+F6 (previousPane).
constexpr AcceleratorScript accelerators[] = {
    {ctrl, 'N', fileNew},
    {ctrl, 'O', fileOpen},
    {ctrl, 'S', fileSave},
    {ctrl, 'P', filePrint},
    {ctrl, 'Z', editUndo},
    {ctrl, 'X', editCut},
    {ctrl, 'C', editCopy},
    {ctrl, 'V', editPaste},
    {alt, VK_BACK, editUndo},
    {shift, VK_DELETE, editCut},
    {ctrl, VK_INSERT, editCopy},
    {shift, VK_INSERT, editPaste},
    {FVIRTKEY, VK_F6, nextPane},
    {shift, VK_F6, previousPane},
};

// ---- toolbar layout 128: the eight buttons take the eight images of bitmap 128 ----

constexpr WORD toolbarCommands[] = {
    fileNew, fileOpen, fileSave, 0, editCut, editCopy, editPaste, 0, filePrint, appAbout,
};

// ---- string table ----

constexpr platform::StringScriptEntry strings[] = {
    {mainFrame, u"quorbelix"},
    {idleText, u"Open an sqlite3 file then choose a table in TreeView by double click"},
    // Prompts: status bar text, a line feed, then the toolbar's short name.
    {fileNew, u"Create a new document\nNew"},
    {fileOpen, u"Open an existing document\nOpen"},
    {fileClose, u"Close the active document\nClose"},
    {fileSave, u"Save the active document\nSave"},
    {fileSaveAs, u"Save the active document with a new name\nSave As"},
    {filePageSetup, u"Change the printing options\nPage Setup"},
    {filePrintSetup, u"Change the printer and printing options\nPrint Setup"},
    {filePrint, u"Print the active document\nPrint"},
    {filePrintPreview, u"Display full pages\nPrint Preview"},
    {editClear, u"Erase the selection\nErase"},
    {editClearAll, u"Erase everything\nErase All"},
    {editCopy, u"Copy the selection and put it on the Clipboard\nCopy"},
    {editCut, u"Cut the selection and put it on the Clipboard\nCut"},
    {editFind, u"Find the specified text\nFind"},
    {editPaste, u"Insert Clipboard contents\nPaste"},
    {editRepeat, u"Repeat the last action\nRepeat"},
    {editReplace, u"Replace specific text with different text\nReplace"},
    {editSelectAll, u"Select the entire document\nSelect All"},
    {editUndo, u"Undo the last action\nUndo"},
    {editRedo, u"Redo the previously undone action\nRedo"},
    {windowNew, u"Open another window for the active document\nNew Window"},
    {windowArrange, u"Arrange icons at the bottom of the window\nArrange Icons"},
    {windowCascade, u"Arrange windows so they overlap\nCascade Windows"},
    {windowTileHorizontal, u"Arrange windows as non-overlapping tiles\nTile Windows"},
    {windowTileVertical, u"Arrange windows as non-overlapping tiles\nTile Windows"},
    {windowSplit, u"Split the active window into panes\nSplit"},
    {appAbout, u"Display program information, version number and copyright\nAbout"},
    {appExit, u"Quit the application; prompts to save documents\nExit"},
    {nextPane, u"Switch to the next window pane\nNext Pane"},
    {previousPane, u"Switch back to the previous window pane\nPrevious Pane"},
    {viewToolbar, u"Show or hide the toolbar\nToggle ToolBar"},
    {viewStatusBar, u"Show or hide the status bar\nToggle StatusBar"},
    // The system menu (0xF000 + 16k shows string 61184 + k) and the special ranges.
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

// ---- dialog 100, the About box ----

constexpr DialogControlScript aboutControls[] = {
    {platform::dialogButtonAtom, IDOK, 130, 81, 50, 14, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, u"OK"},
    {platform::dialogStaticAtom, -1, 25, 14, 78, 75, WS_CHILD | WS_VISIBLE | WS_GROUP | SS_CENTER,
     u"Open an sqlite3 file\n"
     u"Choose a table in TreeView and DoubleClick\n"
     u"\n"
     u"Shows a ListView in virtual mode\n"
     u"on an Sqlite table\n"
     u"-*-Kestrand-*-"},
    {platform::dialogButtonAtom, -1, 7, 7, 115, 88, WS_CHILD | WS_VISIBLE | BS_GROUPBOX},
};

// DS_SETFONT is what makes compileDialogTemplate write the 8 and the typeface; readDialogTemplate
// tests the same bit to know that they are there. Position and size are in dialog units, which
// scale with that font. Control ids of -1 become 0xFFFF when cut to a WORD.
constexpr platform::DialogScript aboutDialogScript{
    DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    0,
    0, 0, 187, 102,
    u"About Quorbelix",
    8, u"MS Sans Serif",
    aboutControls,
};

// ---- manifest ----

constexpr platform::XmlAttributeScript programIdentity[] = {
    {"version", "1.0.0.0"},
    {"processorArchitecture", "x86"},
    {"name", "quorbelix"},
    {"type", "win32"},
};

// With this dependency Windows loads version 6 of the common controls, which draws with visual
// styles, instead of the older system one. The attributes identify the assembly together, so a
// changed version, token or architecture names another one.
constexpr platform::XmlAttributeScript commonControlsIdentity[] = {
    {"type", "win32"},
    {"name", "Microsoft.Windows.Common-Controls"},
    {"version", "6.0.0.0"},
    {"processorArchitecture", "x86"},
    {"publicKeyToken", "6595b64144ccf1df"},
    {"language", "*"},
};

constexpr platform::ManifestDependencyScript manifestDependencies[] = {{commonControlsIdentity}};

constexpr platform::ManifestScript manifestScript{programIdentity, "quorbelix Application", manifestDependencies};

// ---- version block ----

constexpr platform::VersionStringScript versionStrings[] = {
    {u"FileDescription", u"Sqlite3 viewer"},
    {u"FileVersion", QUORBELIX_VERSION_TEXT},
    {u"InternalName", u"Quorbelix"},
    {u"LegalTrademarks", u""},
    {u"OriginalFilename", u"quorbelix.exe"},
    {u"PrivateBuild", u""},
    {u"ProductName", u"quorbelix Module"},
    {u"ProductVersion", QUORBELIX_VERSION_TEXT},
    {u"SpecialBuild", u""},
};

constexpr DWORD windows32System = 4; // VOS__WINDOWS32
constexpr DWORD applicationFile = 1; // VFT_APP

// The numeric versions come from the same generated header as the version texts above. 0x3F tells
// which flag bits are meaningful, and the 0 after it that none is set. The key "040904b0" is
// language and code page in hexadecimal: 0409 is englishUS, 04b0 is 1200. The last two fields
// repeat that pair as numbers, and readers build the path to the strings from it, so key and pair
// must agree.
constexpr platform::VersionScript versionScript{
    {QUORBELIX_VERSION_PARTS},
    {QUORBELIX_VERSION_PARTS},
    0x3F,
    0,
    windows32System,
    applicationFile,
    0,
    0,
    0,
    u"040904b0",
    versionStrings,
    englishUS,
    1200,
};

} // namespace

// A resource is found by module, type, id and language, so 128 can serve menu, accelerators,
// toolbar layout, bitmap and icon group side by side. A program links either this definition or
// the empty one in res/windows_module_resources.cpp; both together would define the function
// twice.
void registerProgramResources(HINSTANCE module)
{
    platform::addMenuResource(module, mainFrame, englishUS, mainMenu);
    platform::addAcceleratorResource(module, mainFrame, englishUS, accelerators);
    // Ten entries, two of them 0, leave eight buttons for the eight images: filePrint, at index 8,
    // is the seventh button.
    platform::addToolbarResource(module, mainFrame, englishUS, {16, 15, toolbarCommands});
    // No table id is given because the entries carry their own. Windows stores strings in blocks
    // of 16, numbered id / 16 + 1, so fileNew, 57600, is the first slot of block 3601.
    platform::addStringTable(module, englishUS, strings);
    platform::addDialogResource(module, aboutDialog, englishUS, aboutDialogScript);
    // Windows looks for an executable's process manifest under id 1, and for the version block
    // under id 1 too, so neither number is free to choose.
    platform::addManifestResource(module, manifest, englishUS, manifestScript);
    platform::addVersionResource(module, version, englishUS, versionScript);

    platform::addBitmapFile(module, mainFrame, englishUS, programPictures::toolbarBitmap,
                            programPictures::toolbarBitmapSize);
    platform::addBitmapFile(module, treeBitmap, neutral, programPictures::treeBitmap, programPictures::treeBitmapSize);
    platform::addBitmapFile(module, sortMarkBitmap, neutral, programPictures::sortMarkBitmap,
                            programPictures::sortMarkBitmapSize);
    // Two ids are needed: mainFrame names the icon group, by which an icon is loaded, and
    // largeIcon the image inside it.
    platform::addIconFile(module, mainFrame, largeIcon, englishUS, programPictures::applicationIcon,
                          programPictures::applicationIconSize);
}
