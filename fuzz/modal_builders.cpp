// What the window fuzzer's modal operations run on: dialog templates and popup menus
// built from the input. A template is always complete as its own counts and terminators
// say (the caller's memory holds all of it, as Win32 asks), so a fault found through one
// is the dialog manager's; what varies is every value inside it.
#include "window_fuzz.h"

#include <cstring>
#include <string>

namespace fuzz {

namespace {

constexpr WORD buttonAtom = 0x0080;
constexpr WORD staticAtom = 0x0082;
constexpr std::size_t itemsPerDialog = 6;
constexpr int itemsPerMenu = 8;

class TemplateWriter {
public:
    void word(WORD value) { words.push_back(value); }
    void dword(DWORD value)
    {
        word(static_cast<WORD>(value & 0xFFFF));
        word(static_cast<WORD>(value >> 16));
    }
    void text(const std::u16string& value)
    {
        for (char16_t unit : value)
            word(unit);
        word(0);
    }
    // A name where a name or an ordinal may stand: a first unit of 0xFFFF would mark an ordinal.
    void name(std::u16string value)
    {
        if (!value.empty() && value.front() == 0xFFFF)
            value.front() = u'?';
        text(value);
    }
    void alignTo4()
    {
        if (words.size() % 2 != 0)
            word(0);
    }
    std::vector<DWORD> take() const
    {
        std::vector<DWORD> aligned((words.size() + 1) / 2, 0);
        std::memcpy(aligned.data(), words.data(), words.size() * sizeof(WORD));
        return aligned;
    }

private:
    std::vector<WORD> words;
};

short anyCoordinate(FuzzInput& input)
{
    if (input.byte() % 8 == 0)
        return static_cast<short>(input.word()); // the edges of a short too
    return static_cast<short>(input.below(300));
}

DWORD dialogStyle(FuzzInput& input)
{
    static constexpr DWORD styles[] = {
        WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
        WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_CENTER,
        WS_POPUP | WS_BORDER | DS_SETFONT | DS_NOFAILCREATE,
        WS_CHILD | DS_CONTROL | DS_SETFONT,
        WS_OVERLAPPEDWINDOW | DS_CENTERMOUSE,
    };
    DWORD style = styles[input.below(std::size(styles))];
    if (input.byte() % 8 == 0)
        style ^= input.dword(); // any bit, WS_VISIBLE and WS_CHILD included
    return style;
}

// An item's class: Button or Static by atom, or a table class by name (now and then a
// name no class has, which fails the item and, without DS_NOFAILCREATE, the dialog).
void itemClass(TemplateWriter& out, FuzzInput& input)
{
    const std::uint8_t choice = input.byte() % 8;
    if (choice < 3) {
        out.word(0xFFFF);
        out.word(choice == 0 ? buttonAtom : choice == 1 ? staticAtom : static_cast<WORD>(0x0080 + input.below(6)));
        return;
    }
    const auto classes = fuzzedWindowClasses();
    out.name(choice == 7 ? input.text(12) : std::u16string(classes[input.below(classes.size())].name));
}

void item(TemplateWriter& out, FuzzInput& input)
{
    out.alignTo4();
    static constexpr DWORD styles[] = {WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON,
                                       WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_GROUP,
                                       WS_CHILD | WS_VISIBLE | SS_LEFT, WS_CHILD | BS_AUTOCHECKBOX | WS_TABSTOP};
    DWORD style = styles[input.below(std::size(styles))];
    if (input.byte() % 8 == 0)
        style ^= input.dword() & 0x0000FFFF; // the class's own bits
    out.dword(style);
    out.dword(input.flag() ? WS_EX_CLIENTEDGE : 0);
    for (int i = 0; i < 4; ++i)
        out.word(static_cast<WORD>(anyCoordinate(input)));
    static constexpr WORD ids[] = {IDOK, IDCANCEL, IDYES, 100, 0xFFFF};
    out.word(input.byte() % 4 == 0 ? input.word() : ids[input.below(std::size(ids))]);
    itemClass(out, input);
    if (input.byte() % 8 == 0) {
        out.word(0xFFFF); // a resource ordinal as the text (an icon for SS_ICON)
        out.word(input.word());
    } else {
        out.name(input.text(24));
    }
    const std::size_t extra = input.byte() % 8 == 0 ? input.below(8) : 0;
    out.word(static_cast<WORD>(extra == 0 ? 0 : extra * 2 + 2)); // its size with this word
    for (std::size_t i = 0; i < extra; ++i)
        out.word(input.word());
}

} // namespace

std::vector<DWORD> dialogTemplate(FuzzInput& input)
{
    TemplateWriter out;
    const DWORD style = dialogStyle(input);
    out.dword(style);
    out.dword(input.byte() % 8 == 0 ? input.dword() : 0);
    const WORD count = static_cast<WORD>(input.below(itemsPerDialog + 1));
    out.word(count);
    for (int i = 0; i < 4; ++i)
        out.word(static_cast<WORD>(anyCoordinate(input)));
    out.word(0);                                                      // no menu
    out.text(input.byte() % 16 == 0 ? std::u16string(WC_DIALOG) : u""); // the class
    out.text(input.text(30));                                         // the caption
    if (style & DS_SETFONT) {
        out.word(input.byte() % 8 == 0 ? input.word() : static_cast<WORD>(input.below(20)));
        out.text(input.flag() ? u"Sans" : input.text(16));
    }
    for (WORD i = 0; i < count; ++i)
        item(out, input);
    return out.take();
}

HMENU popupMenu(WindowRun& run, int depth)
{
    FuzzInput& input = run.input;
    HMENU menu = CreatePopupMenu();
    if (menu == nullptr)
        return nullptr;
    run.menus.push_back(menu);
    const int count = static_cast<int>(input.below(itemsPerMenu + 1));
    for (int i = 0; i < count; ++i) {
        const std::uint8_t kind = input.byte() % 8;
        static constexpr UINT states[] = {MF_STRING, MF_GRAYED, MF_CHECKED, MF_DEFAULT, MF_MENUBREAK, MF_DISABLED};
        const UINT state = states[input.below(std::size(states))];
        if (kind == 0) {
            AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        } else if (kind == 1 && depth < 2) {
            HMENU submenu = popupMenu(run, depth + 1);
            const std::u16string text = input.text(16);
            AppendMenuW(menu, MF_POPUP | state, reinterpret_cast<UINT_PTR>(submenu), text.c_str());
        } else {
            const UINT id = input.byte() % 4 == 0 ? static_cast<UINT>(input.anyInt()) : static_cast<UINT>(100 + i);
            const std::u16string text = input.text(24); // & marks mnemonics, \t an accelerator's text
            AppendMenuW(menu, state, id, text.c_str());
        }
    }
    return menu;
}

} // namespace fuzz
