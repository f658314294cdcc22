// The plain dialog template (DLGTEMPLATE and DLGITEMTEMPLATE): compiled from a
// dialog table, and read back for the dialog manager.
// What must hold: every item starts on a 32-bit boundary from the template's start;
// the reader accepts only what it can read completely within the given size.
#include "resource_script_ui.h"

#include "resource_script_ui_bytes.h"

namespace platform {

namespace {

constexpr DWORD setFontStyle = 0x40; // DS_SETFONT

// A menu, class or text field: 0 for none, 0xFFFF then an ordinal, or a text.
void readNameOrOrdinal(ResourceReader& in, WORD& ordinal, std::u16string& name)
{
    ResourceReader peek = in;
    WORD first = peek.word();
    if (!peek.ok()) {
        in.word(); // fails the reader
        return;
    }
    if (first == 0xFFFF) {
        in.word();
        ordinal = in.word();
    } else {
        name = in.text();
    }
}

} // namespace

std::vector<BYTE> compileDialogTemplate(const DialogScript& dialog)
{
    ResourceWriter out;
    out.dword(dialog.style);
    out.dword(dialog.exStyle);
    out.word(static_cast<WORD>(dialog.controls.size()));
    out.word(static_cast<WORD>(dialog.x));
    out.word(static_cast<WORD>(dialog.y));
    out.word(static_cast<WORD>(dialog.width));
    out.word(static_cast<WORD>(dialog.height));
    out.word(0); // no menu
    out.word(0); // the standard dialog class
    out.text(dialog.caption);
    if (dialog.style & setFontStyle) {
        out.word(dialog.pointSize);
        out.text(dialog.typeface);
    }
    for (const DialogControlScript& control : dialog.controls) {
        out.alignTo4();
        out.dword(control.style);
        out.dword(control.exStyle);
        out.word(static_cast<WORD>(control.x));
        out.word(static_cast<WORD>(control.y));
        out.word(static_cast<WORD>(control.width));
        out.word(static_cast<WORD>(control.height));
        out.word(static_cast<WORD>(control.id));
        if (control.className != nullptr) {
            out.text(control.className);
        } else {
            out.word(0xFFFF);
            out.word(control.classAtom);
        }
        out.text(control.text);
        out.word(0); // no creation data
    }
    return out.take();
}

std::optional<DialogTemplateContents> readDialogTemplate(const BYTE* bytes, std::size_t size)
{
    ResourceReader in(bytes, size);
    DialogTemplateContents dialog;
    {
        ResourceReader peek = in;
        WORD version = peek.word();
        WORD signature = peek.word();
        if (peek.ok() && version == 1 && signature == 0xFFFF)
            return std::nullopt; // DLGTEMPLATEEX
    }
    dialog.style = in.dword();
    dialog.exStyle = in.dword();
    WORD count = in.word();
    dialog.x = in.signedWord();
    dialog.y = in.signedWord();
    dialog.width = in.signedWord();
    dialog.height = in.signedWord();
    readNameOrOrdinal(in, dialog.menuOrdinal, dialog.menuName);
    readNameOrOrdinal(in, dialog.classAtom, dialog.className);
    dialog.caption = in.text();
    if (dialog.style & setFontStyle) {
        dialog.hasFont = true;
        dialog.pointSize = in.word();
        dialog.typeface = in.text();
    }
    for (WORD i = 0; i < count && in.ok(); ++i) {
        in.alignTo4();
        DialogTemplateControl control;
        control.style = in.dword();
        control.exStyle = in.dword();
        control.x = in.signedWord();
        control.y = in.signedWord();
        control.width = in.signedWord();
        control.height = in.signedWord();
        control.id = in.word();
        readNameOrOrdinal(in, control.classAtom, control.className);
        readNameOrOrdinal(in, control.textOrdinal, control.text);
        // A non-zero first word of the creation data is its size in bytes,
        // that word included.
        WORD extra = in.word();
        std::size_t dataSize = extra > 2 ? extra - 2u : 0u;
        if (!in.ok() || dataSize > in.remaining())
            return std::nullopt;
        control.creationData.assign(bytes + in.offset(), bytes + in.offset() + dataSize);
        in.skip(dataSize);
        dialog.controls.push_back(std::move(control));
    }
    if (!in.ok())
        return std::nullopt;
    return dialog;
}

} // namespace platform
