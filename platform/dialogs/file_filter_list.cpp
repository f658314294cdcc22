// The Open dialog's filter list, parsed within a bounded view.
#include "dialogs/file_filter_list.h"

namespace platform::dialogs {

namespace {

std::u16string_view trimmed(std::u16string_view text)
{
    std::size_t first = text.find_first_not_of(u' ');
    if (first == std::u16string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(u' ') - first + 1);
}

std::vector<std::u16string> splitPatterns(std::u16string_view patterns)
{
    std::vector<std::u16string> result;
    while (!patterns.empty()) {
        std::size_t end = patterns.find(u';');
        std::u16string_view piece = trimmed(patterns.substr(0, end));
        if (!piece.empty())
            result.emplace_back(piece);
        if (end == std::u16string_view::npos)
            break;
        patterns.remove_prefix(end + 1);
    }
    return result;
}

// The next zero-terminated text of `list` from `at` (a text cut by the view's end counts
// as ended there); `at` moves past its terminator.
std::u16string_view nextText(std::u16string_view list, std::size_t& at)
{
    if (at >= list.size())
        return {};
    std::size_t end = list.find(u'\0', at);
    if (end == std::u16string_view::npos)
        end = list.size();
    std::u16string_view text = list.substr(at, end - at);
    at = end + 1;
    return text;
}

} // namespace

std::size_t filterListLength(const WCHAR* list, std::size_t limit)
{
    if (list == nullptr)
        return 0;
    for (std::size_t i = 0; i < limit; ++i)
        if (list[i] == 0 && (i == 0 || list[i - 1] == 0))
            return i + 1;
    return limit;
}

std::vector<FileTypeFilter> parseFilterList(std::u16string_view list)
{
    std::vector<FileTypeFilter> filters;
    std::size_t at = 0;
    while (at < list.size()) {
        std::u16string_view name = nextText(list, at);
        if (name.empty())
            break; // the empty text that ends the list
        std::u16string_view patterns = nextText(list, at);
        if (patterns.empty())
            break; // a name without patterns: the list was cut short
        FileTypeFilter filter{std::u16string(name), splitPatterns(patterns)};
        if (!filter.patterns.empty())
            filters.push_back(std::move(filter));
    }
    return filters;
}

} // namespace platform::dialogs
