// The frame's bars: a toolbar from a toolbar resource, the rebar and its bands, and
// the tooltip texts of the toolbar's buttons; see frame_window.h.
#include "toolkit/app_module.h"
#include "toolkit/frame_window.h"
#include "toolkit/toolbar_resource.h"

#include <array>
#include <type_traits>
#include <vector>

namespace {

constexpr UINT firstBandId = 60160;

// Puts the part of the command's string after its first line feed into the request's
// 80-unit text (79 and the terminator), and asks the tooltip to keep it when found. The
// narrow form is one byte per unit (Latin-1; '?' above U+00FF), as the tooltip reads it.
template <class Request>
void answerToolTip(Request& request)
{
    request.szText[0] = 0;
    if (request.hdr.idFrom == 0 || (request.uFlags & TTF_IDISHWND) != 0)
        return;
    std::array<WCHAR, 256> text{};
    if (LoadStringW(appModule.instance(), static_cast<UINT>(request.hdr.idFrom), text.data(),
                    static_cast<int>(text.size())) <= 0)
        return;
    const WCHAR* shortName = text.data();
    while (*shortName != 0 && *shortName != TEXT('\n'))
        ++shortName;
    if (*shortName == TEXT('\n'))
        ++shortName;
    constexpr std::size_t limit = sizeof request.szText / sizeof request.szText[0] - 1;
    std::size_t length = 0;
    for (; length < limit && shortName[length] != 0; ++length) {
        WCHAR unit = shortName[length];
        using Unit = std::remove_reference_t<decltype(request.szText[0])>;
        request.szText[length] = sizeof(Unit) == 1 && unit > 0xFF ? Unit('?') : static_cast<Unit>(unit);
    }
    request.szText[length] = 0;
    request.uFlags |= TTF_DI_SETITEM;
}

TBBUTTON separator()
{
    TBBUTTON button{};
    button.fsStyle = BTNS_SEP;
    return button;
}

} // namespace

HWND FrameWindow::createToolBarFromResource(UINT resourceId, bool leadingSeparator, DWORD style, UINT id)
{
    ToolbarResource resource;
    if (!readToolbarResource(appModule.instance(), resourceId, resource))
        return nullptr;
    std::vector<TBBUTTON> buttons;
    if (leadingSeparator)
        buttons.push_back(separator());
    int images = 0;
    for (WORD command : resource.items) {
        if (command == 0) {
            buttons.push_back(separator());
            continue;
        }
        TBBUTTON button{};
        button.iBitmap = images++;
        button.idCommand = command;
        button.fsState = TBSTATE_ENABLED;
        button.fsStyle = BTNS_BUTTON;
        buttons.push_back(button);
    }
    HWND toolbar = CreateWindowExW(0, TOOLBARCLASSNAMEW, nullptr, style, 0, 0, 100, 100, window,
                                   reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), appModule.instance(), nullptr);
    if (toolbar == nullptr)
        return nullptr;
    SendMessageW(toolbar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    SendMessageW(toolbar, TB_SETBITMAPSIZE, 0, MAKELPARAM(resource.imageWidth, resource.imageHeight));
    TBADDBITMAP bitmap{appModule.instance(), resourceId};
    SendMessageW(toolbar, TB_ADDBITMAP, static_cast<WPARAM>(images), reinterpret_cast<LPARAM>(&bitmap));
    SendMessageW(toolbar, TB_ADDBUTTONSW, buttons.size(), reinterpret_cast<LPARAM>(buttons.data()));
    SendMessageW(toolbar, TB_AUTOSIZE, 0, 0);
    return toolbar;
}

HWND FrameWindow::createRebar(DWORD style, UINT id)
{
    // The size of 100 by 100 is only a starting value. The member is assigned even on failure, and
    // the null then makes updateLayout and addRebarBand skip the rebar.
    rebarWindow = CreateWindowExW(0, REBARCLASSNAMEW, nullptr, style, 0, 0, 100, 100, window,
                                  reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), appModule.instance(), nullptr);
    if (rebarWindow == nullptr)
        return nullptr;
    REBARINFO info{};
    info.cbSize = sizeof info;
    SendMessageW(rebarWindow, RB_SETBARINFO, 0, reinterpret_cast<LPARAM>(&info));
    return rebarWindow;
}

bool FrameWindow::addRebarBand(HWND child, LPCWSTR text, bool newRow)
{
    if (rebarWindow == nullptr || child == nullptr)
        return false;
    auto count = static_cast<int>(SendMessageW(child, TB_BUTTONCOUNT, 0, 0));
    RECT first{};
    RECT last{};
    // A toolbar without buttons has no item rectangles, so both stay zero and the band gets zero
    // sizes.
    if (count > 0) {
        SendMessageW(child, TB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first));
        SendMessageW(child, TB_GETITEMRECT, static_cast<WPARAM>(count - 1), reinterpret_cast<LPARAM>(&last));
    }
    // RBBIM_TEXT is set in every case, so a band without a title still needs a valid, empty string
    // to point to.
    std::array<WCHAR, 1> noText{};
    REBARBANDINFOW band{};
    band.cbSize = sizeof band;
    band.fMask = RBBIM_CHILD | RBBIM_CHILDSIZE | RBBIM_STYLE | RBBIM_ID | RBBIM_SIZE | RBBIM_IDEALSIZE | RBBIM_TEXT;
    band.fStyle = RBBS_CHILDEDGE | (newRow ? RBBS_BREAK : 0);
    band.lpText = text != nullptr ? const_cast<LPWSTR>(text) : noText.data();
    band.hwndChild = child;
    // The band can shrink until only the first button shows, and its ideal width ends at the last
    // one. Ten buttons of 23 pixels starting at 0 give a minimum of 23 and an ideal width of 230.
    band.cxMinChild = static_cast<UINT>(first.right);
    band.cyMinChild = static_cast<UINT>(first.bottom - first.top);
    band.cx = static_cast<UINT>(last.right);
    band.cxIdeal = static_cast<UINT>(last.right);
    band.wID = firstBandId + static_cast<UINT>(SendMessageW(rebarWindow, RB_GETBANDCOUNT, 0, 0));
    // Index -1 appends the band after the existing ones.
    return SendMessageW(rebarWindow, RB_INSERTBANDW, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&band)) != 0;
}

void FrameWindow::onToolTipText(NMHDR* header)
{
    // The two structures differ in the width of their text units, so the code decides the cast.
    // Anything but the wide code is read as the narrow structure, so callers must pass only these
    // two notifications.
    if (header->code == TTN_GETDISPINFOW)
        answerToolTip(*reinterpret_cast<NMTTDISPINFOW*>(header));
    else
        answerToolTip(*reinterpret_cast<NMTTDISPINFOA*>(header));
}
