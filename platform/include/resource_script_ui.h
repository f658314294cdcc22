// Declarative tables for the user-interface resources and their compilers into the
// Win32 binary formats: menus (plain MENU template), accelerator tables
// (ACCELTABLEENTRY), dialogs (plain DLGTEMPLATE with DLGITEMTEMPLATEs), toolbar
// layouts (type 241), version information (VS_VERSIONINFO) and manifests (UTF-8 XML).
// What must hold: the compiled bytes are exactly the documented layouts, so the
// platform's loaders (LoadMenuW, LoadAcceleratorsW, the dialog manager,
// FindResourceW readers) read them as they would read a compiled resource script.
#pragma once

#include "resource_table.h"
#include "win_types.h"

#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform {

// Resource type numbers of these formats.
constexpr WORD menuResourceType = 4;         // RT_MENU
constexpr WORD dialogResourceType = 5;       // RT_DIALOG
constexpr WORD acceleratorResourceType = 9;  // RT_ACCELERATOR
constexpr WORD versionResourceType = 16;     // RT_VERSION
constexpr WORD manifestResourceType = 24;    // RT_MANIFEST
constexpr WORD toolbarResourceType = 241;    // the toolkit's toolbar layout

// ---- menus ----------------------------------------------------------------

// One item of a menu bar or popup. A null text makes a separator; a non-empty
// popup makes an item that opens that popup (its id is not stored). flags may hold
// MF_GRAYED, MF_DISABLED, MF_CHECKED, MF_MENUBARBREAK, MF_MENUBREAK, MF_OWNERDRAW
// and MF_HELP; MF_POPUP and MF_END are derived and must not be given.
struct MenuScriptItem {
    const WCHAR* text = nullptr;
    WORD id = 0;
    WORD flags = 0;
    std::span<const MenuScriptItem> popup{};
};

// A plain MENU template: header (version 0, offset 0), then the items of each level
// in order, the last of a level carrying MF_END; a separator is written as flags 0,
// id 0 and an empty text.
std::vector<BYTE> compileMenuTemplate(std::span<const MenuScriptItem> items);

// ---- accelerators -----------------------------------------------------------

// flags: FVIRTKEY, FNOINVERT, FSHIFT, FCONTROL, FALT; key: a virtual-key code
// with FVIRTKEY, otherwise a character.
struct AcceleratorScript {
    BYTE flags;
    WORD key;
    WORD command;
};

// ACCELTABLEENTRY records of 8 bytes (flags, key, command, padding), the last one
// with 0x80 added to its flags. The table must not be empty.
std::vector<BYTE> compileAcceleratorTable(std::span<const AcceleratorScript> entries);

// ---- dialogs ----------------------------------------------------------------

// The predefined control classes' atoms in a dialog template.
constexpr WORD dialogButtonAtom = 0x0080;
constexpr WORD dialogEditAtom = 0x0081;
constexpr WORD dialogStaticAtom = 0x0082;
constexpr WORD dialogListBoxAtom = 0x0083;
constexpr WORD dialogScrollBarAtom = 0x0084;
constexpr WORD dialogComboBoxAtom = 0x0085;

// One control; positions and sizes in dialog units. The id is written as 16 bits,
// so -1 (no id) reads back as 0xFFFF. className names a class without an atom, in
// which case classAtom is 0.
struct DialogControlScript {
    WORD classAtom;
    int id;
    short x, y, width, height;
    DWORD style;
    const WCHAR* text = nullptr;
    DWORD exStyle = 0;
    const WCHAR* className = nullptr;
};

// A dialog; the font is written only when style holds DS_SETFONT (0x40). The
// template names no menu and no class of its own.
struct DialogScript {
    DWORD style;
    DWORD exStyle;
    short x, y, width, height;
    const WCHAR* caption;
    WORD pointSize;
    const WCHAR* typeface;
    std::span<const DialogControlScript> controls;
};

// A plain DLGTEMPLATE followed by its DWORD-aligned DLGITEMTEMPLATEs (no creation
// data).
std::vector<BYTE> compileDialogTemplate(const DialogScript& dialog);

// A dialog template read back, as the dialog manager needs it. Ordinals are kept
// as numbers (a class or text given as 0xFFFF + ordinal).
struct DialogTemplateControl {
    DWORD style = 0;
    DWORD exStyle = 0;
    short x = 0, y = 0, width = 0, height = 0;
    WORD id = 0;
    WORD classAtom = 0;          // non-zero when the class was given by atom
    std::u16string className;    // otherwise the class name
    WORD textOrdinal = 0;        // non-zero when the text was given as an ordinal
    std::u16string text;
    std::vector<BYTE> creationData;
};

struct DialogTemplateContents {
    DWORD style = 0;
    DWORD exStyle = 0;
    short x = 0, y = 0, width = 0, height = 0;
    WORD menuOrdinal = 0;
    std::u16string menuName;
    WORD classAtom = 0;
    std::u16string className;
    std::u16string caption;
    bool hasFont = false;
    WORD pointSize = 0;
    std::u16string typeface;
    std::vector<DialogTemplateControl> controls;
};

// Reads a plain dialog template of `size` bytes; nullopt when it is cut short, is
// the extended form (DLGTEMPLATEEX) or holds an unterminated text. Never reads
// past `size`.
std::optional<DialogTemplateContents> readDialogTemplate(const BYTE* bytes, std::size_t size);

// ---- toolbar layout -----------------------------------------------------------

// Command ids of the buttons in order, 0 for a separator.
struct ToolbarScript {
    WORD imageWidth;
    WORD imageHeight;
    std::span<const WORD> commands;
};

// Little-endian 16-bit words: version 1, image width, image height, item count,
// then the items.
std::vector<BYTE> compileToolbarLayout(const ToolbarScript& toolbar);

// ---- version information --------------------------------------------------------

struct VersionStringScript {
    const WCHAR* key;
    const WCHAR* value; // may be empty
};

struct VersionScript {
    std::array<WORD, 4> fileVersion;    // major, minor, build, revision
    std::array<WORD, 4> productVersion;
    DWORD fileFlagsMask;
    DWORD fileFlags;
    DWORD fileOS;
    DWORD fileType;
    DWORD fileSubtype;
    DWORD fileDateMS;
    DWORD fileDateLS;
    const WCHAR* stringBlock;           // e.g. u"040904b0"
    std::span<const VersionStringScript> strings;
    WORD translationLanguage;
    WORD translationCodePage;
};

// VS_VERSIONINFO with its VS_FIXEDFILEINFO, one StringFileInfo holding one string
// table, and a VarFileInfo holding one Translation pair. Each value text is written
// with its terminator, and its wValueLength counts the terminator.
std::vector<BYTE> compileVersionInfo(const VersionScript& version);

// ---- manifest -----------------------------------------------------------------------

struct XmlAttributeScript {
    const char* name;
    const char* value;
};

struct ManifestDependencyScript {
    std::span<const XmlAttributeScript> identity; // of the dependent assembly
};

// An assembly manifest: assemblyIdentity, description, then one dependency element
// per entry, attributes in the order given.
struct ManifestScript {
    std::span<const XmlAttributeScript> identity;
    const char* description;
    std::span<const ManifestDependencyScript> dependencies;
};

// The manifest as UTF-8 XML: declaration (version 1.0, UTF-8, standalone yes), then
// <assembly xmlns="urn:schemas-microsoft-com:asm.v1" manifestVersion="1.0">.
// Attribute values and text are escaped.
std::string compileManifest(const ManifestScript& manifest);

// ---- registration ---------------------------------------------------------------------

// Compile and add to a module's resource table. The compiled bytes are kept for the
// life of the process; registering the same contents again reuses them.
void addMenuResource(HINSTANCE module, WORD id, WORD language, std::span<const MenuScriptItem> items);
void addAcceleratorResource(HINSTANCE module, WORD id, WORD language, std::span<const AcceleratorScript> entries);
void addDialogResource(HINSTANCE module, WORD id, WORD language, const DialogScript& dialog);
void addToolbarResource(HINSTANCE module, WORD id, WORD language, const ToolbarScript& toolbar);
void addVersionResource(HINSTANCE module, WORD id, WORD language, const VersionScript& version);
void addManifestResource(HINSTANCE module, WORD id, WORD language, const ManifestScript& manifest);

} // namespace platform
