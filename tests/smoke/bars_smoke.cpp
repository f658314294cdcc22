// The bars on a real display: a frame holding a rebar with a command-bar-like band of
// text buttons and the toolbar of toolbar resource 128 and bitmap 128, answering the
// toolbar's tooltip requests with the commands' short names as the viewer's frame does.
// It prints, one line each, what the smoke test follows: where the Open button is on the
// screen, each tooltip request, show and pop (with whether the frame is still the active
// window), each command; the About button ends it.
#include "commctrl.h"
#include "res/program_resources.h"
#include "windows.h"

#include "smoke_say.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Outer size and place of the frame in screen pixels, borders and caption included.
constexpr int frameX = 40, frameY = 40, frameWidth = 400, frameHeight = 300;
constexpr UINT aboutCommand = 57664;

HWND frame = nullptr;
// Set by buildBars during WM_CREATE, so it is already filled when CreateWindowExW returns to
// wWinMain.
HWND tools = nullptr;

using smoke::say;

const char* activeName() { return GetActiveWindow() == frame ? "frame" : "other"; }

// The short name after the prompt's line feed, as the frame's tooltip text.
void answerText(NMTTDISPINFOW& info)
{
    const WCHAR* prompt = nullptr;
    // With a buffer size of 0, LoadStringW stores a pointer to the resource text itself and
    // returns its length. That text need not end in a null, so the copy below goes by length.
    int length = LoadStringW(GetModuleHandleW(nullptr), static_cast<UINT>(info.hdr.idFrom),
                             reinterpret_cast<LPWSTR>(&prompt), 0);
    std::u16string text = length > 0 ? std::u16string(prompt, static_cast<std::size_t>(length)) : u"";
    std::size_t feed = text.find(u'\n');
    // szText holds 80 characters, so at most 79 are kept beside the terminator. "Open a
    // file\nOpen" gives "Open"; a prompt without a line feed gives an empty text.
    text = feed == std::u16string::npos ? u"" : text.substr(feed + 1, 79);
    std::memcpy(info.szText, text.c_str(), (text.size() + 1) * sizeof(WCHAR));
    // Makes the tooltip control keep the text, so it need not ask again for the same tool.
    info.uFlags |= TTF_DI_SETITEM;
}

HWND makeToolbar(HWND parent, DWORD style)
{
    return CreateWindowExW(0, TOOLBARCLASSNAMEW, nullptr, style, 0, 0, 0, 0, parent, nullptr, nullptr, nullptr);
}

// Measures the toolbar by its buttons, so these must be added first. The right edge of the first
// button becomes the least width and that of the last one the full and ideal width.
void addBand(HWND rebar, HWND child, UINT style, UINT id)
{
    const int count = static_cast<int>(SendMessageW(child, TB_BUTTONCOUNT, 0, 0));
    RECT first{};
    RECT last{};
    SendMessageW(child, TB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first));
    SendMessageW(child, TB_GETITEMRECT, static_cast<WPARAM>(count - 1), reinterpret_cast<LPARAM>(&last));
    REBARBANDINFOW band{};
    band.cbSize = sizeof(band);
    band.fMask = RBBIM_STYLE | RBBIM_CHILD | RBBIM_CHILDSIZE | RBBIM_SIZE | RBBIM_ID | RBBIM_IDEALSIZE;
    band.fStyle = style;
    band.hwndChild = child;
    band.cxMinChild = static_cast<UINT>(first.right);
    band.cyMinChild = HIWORD(SendMessageW(child, TB_GETBUTTONSIZE, 0, 0));
    band.cx = static_cast<UINT>(last.right);
    band.cxIdeal = band.cx;
    band.wID = id;
    // Index -1 appends the band, so the order of the calls is the order of the bands.
    SendMessageW(rebar, RB_INSERTBANDW, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&band));
}

void buildBars(HWND window)
{
    HWND commands = makeToolbar(window, 0x5600184C);
    const WCHAR* texts[] = {u"&File", u"&Edit", u"&View", u"&Help"};
    for (int i = 0; i < 4; ++i) {
        TBBUTTON button{};
        button.iBitmap = I_IMAGENONE;
        button.idCommand = 100 + i;
        button.fsState = TBSTATE_ENABLED;
        button.fsStyle = BTNS_BUTTON | BTNS_AUTOSIZE;
        button.iString = reinterpret_cast<INT_PTR>(texts[i]);
        SendMessageW(commands, TB_ADDBUTTONSW, 1, reinterpret_cast<LPARAM>(&button));
    }
    tools = makeToolbar(window, 0x5600094C);
    TBADDBITMAP bitmap{GetModuleHandleW(nullptr), 128};
    // Eight images, one for each nonzero entry of the items below.
    SendMessageW(tools, TB_ADDBITMAP, 8, reinterpret_cast<LPARAM>(&bitmap));
    const WORD items[] = {57600, 57601, 57603, 0, 57635, 57634, 57637, 0, 57607, 57664};
    int image = 0;
    for (WORD item : items) {
        TBBUTTON button{};
        button.iString = -1;
        button.idCommand = item;
        button.fsStyle = item == 0 ? BTNS_SEP : BTNS_BUTTON;
        button.fsState = TBSTATE_ENABLED;
        // Only buttons use up an image: 57603 gets image 2, the separator after it none, and 57635
        // image 3. For a separator this field is a width, not an image index.
        button.iBitmap = item == 0 ? 0 : image++;
        SendMessageW(tools, TB_ADDBUTTONSW, 1, reinterpret_cast<LPARAM>(&button));
    }
    // For a child window the menu parameter carries its control identifier.
    HWND rebar = CreateWindowExW(0, REBARCLASSNAMEW, nullptr, 0x56002640, 0, 0, 0, 0, window,
                                 reinterpret_cast<HMENU>(static_cast<UINT_PTR>(59392)), nullptr, nullptr);
    addBand(rebar, commands, RBBS_CHILDEDGE, 60160);
    // RBBS_BREAK starts a new row, which puts the tools under the text buttons.
    addBand(rebar, tools, RBBS_BREAK | RBBS_CHILDEDGE, 60161);
}

LRESULT onNotify(NMHDR& header)
{
    switch (header.code) {
    case TTN_GETDISPINFOW:
        answerText(reinterpret_cast<NMTTDISPINFOW&>(header));
        say("tooltip text %u", static_cast<unsigned>(header.idFrom));
        break;
    case TTN_SHOW: say("tooltip shown %u active %s", static_cast<unsigned>(header.idFrom), activeName()); break;
    case TTN_POP: say("tooltip popped %u", static_cast<unsigned>(header.idFrom)); break;
    default: break;
    }
    return 0;
}

LRESULT CALLBACK frameProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: buildBars(window); return 0;
    case WM_NOTIFY: return onNotify(*reinterpret_cast<NMHDR*>(lParam));
    case WM_COMMAND:
        // For a control's command lParam is the control's window, so the text buttons are reported
        // as "other".
        say("command %u from %s", LOWORD(wParam), reinterpret_cast<HWND>(lParam) == tools ? "toolbar" : "other");
        if (LOWORD(wParam) == aboutCommand)
            DestroyWindow(window);
        return 0;
    // Only reported: DefWindowProcW must still get the message, as it draws the caption and its
    // result allows the change.
    case WM_NCACTIVATE:
        if (!wParam)
            say("deactivated");
        break;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// TB_GETRECT takes the command identifier, not the index, and answers in the toolbar's own
// coordinates. A button from 24 to 48 across has its centre at 36, which ClientToScreen then moves
// to the screen.
void sayButton(const char* name, UINT command)
{
    RECT rect{};
    SendMessageW(tools, TB_GETRECT, command, reinterpret_cast<LPARAM>(&rect));
    POINT centre{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    ClientToScreen(tools, &centre);
    say("%s at %ld %ld", name, static_cast<long>(centre.x), static_cast<long>(centre.y));
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int showCommand)
{
    // Comes before the frame is created, because WM_CREATE already asks this module for bitmap
    // 128.
    registerProgramResources(instance);
    INITCOMMONCONTROLSEX init{sizeof(INITCOMMONCONTROLSEX), ICC_BAR_CLASSES | ICC_COOL_CLASSES};
    InitCommonControlsEx(&init);
    WNDCLASSEXW frameClass{};
    frameClass.cbSize = sizeof(frameClass);
    frameClass.lpfnWndProc = frameProcedure;
    frameClass.hInstance = instance;
    frameClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    // A system colour passed as a class brush must be its index plus one.
    frameClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_APPWORKSPACE + 1));
    frameClass.lpszClassName = u"BarsSmokeFrame";
    if (RegisterClassExW(&frameClass) == 0)
        return 2;
    frame = CreateWindowExW(0, u"BarsSmokeFrame", u"Quorbelix bars smoke", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                            frameX, frameY, frameWidth, frameHeight, nullptr, nullptr, instance, nullptr);
    if (frame == nullptr || tools == nullptr)
        return 2;
    ShowWindow(frame, showCommand);
    UpdateWindow(frame);
    // The places are taken once the frame is shown and printed before "ready", so a reader waiting
    // for that line already has them.
    sayButton("open", 57601);
    sayButton("about", aboutCommand);
    say("ready");
    MSG message;
    // Ends on WM_QUIT (0) and also on an error (-1).
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    say("exit %d", static_cast<int>(message.wParam));
    return static_cast<int>(message.wParam);
}
