// The SQL texts of a table page, byte for byte. pageText rebuilds one shared string in
// place, so a page fetch allocates nothing once the string has grown to size.
#include "data/table_query.h"

#include <charconv>

namespace {

void appendNumber(std::string& text, std::int64_t number)
{
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    text.append(digits, end);
}

void appendQuoted(std::string& text, std::string_view name)
{
    text += '"';
    for (const char byte : name) {
        if (byte == '"')
            text += '"';
        text += byte;
    }
    text += '"';
}

} // namespace

std::string TableQuery::quoteIdentifier(std::string_view name)
{
    std::string quoted;
    quoted.reserve(name.size() + 2);
    appendQuoted(quoted, name);
    return quoted;
}

std::string TableQuery::countText() const
{
    return "SELECT COUNT(*) FROM " + quoteIdentifier(table) + ";";
}

std::string TableQuery::columnProbeText() const
{
    return "SELECT " + columns + " FROM " + quoteIdentifier(table) + " LIMIT 1";
}

const std::string& TableQuery::pageText(std::int32_t first, std::int32_t last) const
{
    static std::string text;
    text.clear();
    text += "SELECT ";
    text += columns;
    text += " FROM ";
    appendQuoted(text, table);
    if (!filter.empty()) {
        text += " WHERE ";
        text += filter;
    }
    if (!orderColumn.empty()) {
        text += " ORDER BY ";
        appendQuoted(text, orderColumn);
        text += ascending ? " ASC " : " DESC ";
    }
    // Widened so that last - first + 1 cannot overflow for any pair of arguments.
    text += " LIMIT  ";
    appendNumber(text, std::int64_t{last} - first + 1);
    text += " OFFSET ";
    appendNumber(text, first);
    text += ";";
    return text;
}
