// What the benchmarks share: the table files they measure on, built once in a cache
// folder outside the tree (items: id, name of 8 to 20 letters, price, note of 40
// letters), and the process's peak resident memory.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace bench {

// $XDG_CACHE_HOME/quorbelix-bench, else ~/.cache/quorbelix-bench, else a temporary folder.
std::filesystem::path defaultCacheFolder();

// The file of an items table with `rows` rows, built the first time it is asked for.
std::filesystem::path ensureItemsDatabase(const std::filesystem::path& folder, std::int64_t rows);

// VmHWM of this process in KiB; -1 when it cannot be read.
long residentPeakKiB();

// A field of /proc/self/status in KiB ("RssAnon", the private memory now; "RssFile",
// pages of mapped files, the database's included, that the system may drop at will);
// -1 when it cannot be read.
long statusKiB(const char* field);

// Runs `program` with `arguments` (the first is its argv[0]) in a process of its own and
// returns what it printed on standard output; fails the bench when it cannot be run or
// does not exit with 0.
std::string outputOfProcess(const char* program, const std::vector<std::string>& arguments);

[[noreturn]] void fail(const std::string& what);

} // namespace bench
