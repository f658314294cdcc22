// What one table page shows and the SQL texts built from it: the count, the one-row
// column probe and the page of rows. Names enter every text quoted, so any table name
// addresses exactly that table; the column list and the filter enter unchanged.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct TableQuery {
    std::string table;
    std::string columns;
    std::string filter;      // empty: no WHERE
    std::string orderColumn; // empty: unsorted
    bool ascending = true;   // meaningless while orderColumn is empty

    // "SELECT COUNT(*) FROM <table>;": no filter, order or limit.
    std::string countText() const;

    // "SELECT <columns> FROM <table> LIMIT 1", without a semicolon.
    std::string columnProbeText() const;

    // The select of rows first to last inclusive in the query's order. The result is
    // one string shared by every TableQuery, overwritten by the next call.
    const std::string& pageText(std::int32_t first, std::int32_t last) const;

    // The name in double quotes, each double quote in it doubled.
    static std::string quoteIdentifier(std::string_view name);
};
