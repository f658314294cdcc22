// GetOpenFileNameW and CommDlgExtendedError: OPENFILENAMEW read and checked, the
// host's Open dialog shown over the disabled owner while a modal loop keeps the
// program's queue running, and the answer written back under the buffer rules.
// What must hold: nothing is written past nMaxFile or nMaxFileTitle units; a path that
// does not fit fails with FNERR_BUFFERTOOSMALL and the size it needs in the first unit;
// a cancel returns FALSE with error 0 and leaves the buffers as they were; afterwards the
// owner is enabled and active again and the focus is back where it was.
// Call flow: GetOpenFileNameW -> checkStructure -> requestOf (parseFilterList) ->
//   askHost (showOpenDialog, runModalLoop until answered) -> finalPath (lpstrDefExt, OFN_*
//   existence flags) -> writeAnswer.
#include "dialogs/dialogs_internal.h"
#include "dialogs/file_filter_list.h"

#include "core/modal_loop.h"

#include <filesystem>
#include <system_error>

namespace platform::dialogs {

namespace {

constexpr std::size_t defaultExtensionUnits = 3;
constexpr std::size_t longestPath = 0xFFFE; // the offsets are 16-bit

// The text of a caller's buffer, read up to its terminator but never past `size` units.
std::u16string boundedText(const WCHAR* text, std::size_t size)
{
    if (text == nullptr)
        return {};
    std::size_t length = 0;
    while (length < size && text[length] != 0)
        ++length;
    return std::u16string(text, length);
}

std::size_t nameOffset(const std::u16string& path)
{
    std::size_t slash = path.find_last_of(u"/\\");
    return slash == std::u16string::npos ? 0 : slash + 1;
}

// Where the extension starts (after its dot); the terminator's offset without one,
// 0 when the name ends in a dot.
std::size_t extensionOffset(const std::u16string& path)
{
    std::size_t name = nameOffset(path);
    std::size_t dot = path.find_last_of(u'.');
    if (dot == std::u16string::npos || dot < name)
        return path.size();
    if (dot + 1 == path.size())
        return 0;
    return dot + 1;
}

bool hasExtension(const std::u16string& path)
{
    std::size_t dot = path.find_last_of(u'.');
    return dot != std::u16string::npos && dot >= nameOffset(path);
}

enum class PathKind { missing, file, directory };

PathKind kindOf(const std::u16string& path)
{
    try {
        std::error_code error;
        std::filesystem::file_status status = std::filesystem::status(std::filesystem::path(path), error);
        if (error || !std::filesystem::exists(status))
            return PathKind::missing;
        return std::filesystem::is_directory(status) ? PathKind::directory : PathKind::file;
    } catch (...) {
        return PathKind::missing; // a text no file name can hold
    }
}

OpenFileRequest requestOf(const OPENFILENAMEW& dialog)
{
    OpenFileRequest request;
    request.title = boundedText(dialog.lpstrTitle, filterListLimit);
    if (dialog.lpstrFilter != nullptr)
        request.filters = parseFilterList(
            std::u16string_view(dialog.lpstrFilter, filterListLength(dialog.lpstrFilter)));
    if (dialog.nFilterIndex >= 1 && dialog.nFilterIndex <= request.filters.size())
        request.selectedFilter = dialog.nFilterIndex - 1;
    request.initialDirectory = boundedText(dialog.lpstrInitialDir, filterListLimit);
    if (request.initialDirectory.empty()) {
        std::u16string initial = boundedText(dialog.lpstrFile, dialog.nMaxFile);
        std::size_t name = nameOffset(initial);
        if (name > 0)
            request.initialDirectory = initial.substr(0, name);
    }
    return request;
}

// Shows the host's dialog over the disabled owner and waits, the queue running.
OpenFileAnswer askHost(Host& host, HWND owner, const OpenFileRequest& request)
{
    struct Pending {
        std::optional<OpenFileAnswer> answer;
        bool waiting = false; // the loop below runs: an answer must wake it
    };
    auto pending = std::make_shared<Pending>();
    HWND focus = GetFocus();
    const bool disableOwner = owner != nullptr && IsWindowEnabled(owner);
    if (disableOwner)
        EnableWindow(owner, FALSE);
    host.showOpenDialog(owner, request, [pending](const OpenFileAnswer& given) {
        pending->answer = given;
        if (pending->waiting)
            PostThreadMessageW(GetCurrentThreadId(), WM_NULL, 0, 0);
    });
    if (!pending->answer) {
        pending->waiting = true;
        ModalLoop loop;
        loop.filterCode = MSGF_DIALOGBOX;
        loop.done = [pending] { return pending->answer.has_value(); };
        runModalLoop(loop);
        pending->waiting = false;
        if (!pending->answer)
            host.closeOpenDialog(); // a WM_QUIT ended the wait
    }
    if (disableOwner && IsWindow(owner))
        EnableWindow(owner, TRUE);
    if (owner != nullptr && IsWindow(owner)) {
        SetActiveWindow(owner);
        if (focus != nullptr && IsWindow(focus) && (focus == owner || IsChild(owner, focus)))
            SetFocus(focus);
    }
    return pending->answer.value_or(OpenFileAnswer{});
}

// The chosen path after lpstrDefExt and the existence flags; empty when refused.
std::u16string finalPath(const OPENFILENAMEW& dialog, std::u16string path)
{
    std::u16string extension = boundedText(dialog.lpstrDefExt, defaultExtensionUnits);
    if (!extension.empty() && !hasExtension(path) && kindOf(path) == PathKind::missing)
        path += u"." + extension;
    if ((dialog.Flags & OFN_FILEMUSTEXIST) && kindOf(path) != PathKind::file)
        return {};
    if (dialog.Flags & (OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST)) {
        std::size_t name = nameOffset(path);
        if (name > 0 && kindOf(path.substr(0, name)) != PathKind::directory)
            return {};
    }
    return path;
}

bool equalIgnoringCase(std::u16string_view a, std::u16string_view b)
{
    auto fold = [](char16_t c) { return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c; };
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (fold(a[i]) != fold(b[i]))
            return false;
    return true;
}

BOOL fail(DWORD error)
{
    dialogsState().commonDialogError = error;
    return FALSE;
}

BOOL writeAnswer(OPENFILENAMEW& dialog, const std::u16string& path, int filterIndex, std::size_t filterCount)
{
    const std::size_t needed = path.size() + 1;
    if (needed > dialog.nMaxFile) {
        dialog.lpstrFile[0] = static_cast<WCHAR>(needed < 0xFFFF ? needed : 0xFFFF);
        return fail(FNERR_BUFFERTOOSMALL);
    }
    path.copy(dialog.lpstrFile, path.size());
    dialog.lpstrFile[path.size()] = 0;
    const std::size_t name = nameOffset(path);
    dialog.nFileOffset = static_cast<WORD>(name);
    dialog.nFileExtension = static_cast<WORD>(extensionOffset(path));
    if (dialog.lpstrFileTitle != nullptr && dialog.nMaxFileTitle > 0) {
        std::u16string title = path.substr(name, dialog.nMaxFileTitle - 1);
        title.copy(dialog.lpstrFileTitle, title.size());
        dialog.lpstrFileTitle[title.size()] = 0;
    }
    if (filterIndex >= 0 && static_cast<std::size_t>(filterIndex) < filterCount)
        dialog.nFilterIndex = static_cast<DWORD>(filterIndex) + 1;
    std::u16string defaultExtension = boundedText(dialog.lpstrDefExt, defaultExtensionUnits);
    const std::size_t extension = dialog.nFileExtension;
    if (!defaultExtension.empty() && extension > 0 && extension < path.size() &&
        !equalIgnoringCase(std::u16string_view(path).substr(extension), defaultExtension))
        dialog.Flags |= OFN_EXTENSIONDIFFERENT;
    else
        dialog.Flags &= ~OFN_EXTENSIONDIFFERENT;
    return TRUE;
}

} // namespace

} // namespace platform::dialogs

using namespace platform;
using namespace platform::dialogs;

BOOL GetOpenFileNameW(LPOPENFILENAMEW dialog)
{
    dialogsState().commonDialogError = 0;
    if (dialog == nullptr)
        return fail(CDERR_INITIALIZATION);
    if (dialog->lStructSize != sizeof(OPENFILENAMEW) && dialog->lStructSize != OPENFILENAME_SIZE_VERSION_400W)
        return fail(CDERR_STRUCTSIZE);
    if (dialog->lpstrFile == nullptr || dialog->nMaxFile == 0)
        return fail(CDERR_INITIALIZATION);
    if (dialog->hwndOwner != nullptr && !IsWindow(dialog->hwndOwner))
        return fail(CDERR_DIALOGFAILURE);
    Host* host = currentHost();
    if (host == nullptr)
        return fail(CDERR_DIALOGFAILURE);
    OpenFileRequest request = requestOf(*dialog);
    OpenFileAnswer answer = askHost(*host, dialogOwnerOf(dialog->hwndOwner), request);
    if (!answer.chosen)
        return FALSE;
    std::u16string path = finalPath(*dialog, answer.path);
    if (path.empty())
        return FALSE;
    if (path.size() > longestPath) {
        dialog->lpstrFile[0] = static_cast<WCHAR>(0xFFFF);
        return fail(FNERR_BUFFERTOOSMALL);
    }
    return writeAnswer(*dialog, path, answer.filterIndex, request.filters.size());
}

DWORD CommDlgExtendedError() { return dialogsState().commonDialogError; }
