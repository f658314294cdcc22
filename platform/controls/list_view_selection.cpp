// The list view's selection: a set of item indexes kept as sorted, disjoint, non-touching
// ranges, so that selecting every one of 100,000,000 items costs one range.
#include "controls/list_view.h"

#include <algorithm>
#include <cassert>
#include <climits>

namespace platform::controls::listview {

namespace {

// Sorted, each range non-empty, and a gap of at least one item between neighbours.
[[maybe_unused]] bool wellFormed(const std::vector<SelectionRanges::Range>& ranges)
{
    // One linear pass checks both rules. Touching neighbours fail too: {1-3, 4-5} is rejected
    // because 3 + 1 >= 4. The sum is done in 64 bits, since a range may end at INT_MAX.
    for (std::size_t index = 0; index < ranges.size(); ++index) {
        if (ranges[index].first > ranges[index].last)
            return false;
        if (index > 0 && static_cast<std::int64_t>(ranges[index - 1].last) + 1 >= ranges[index].first)
            return false;
    }
    return true;
}

} // namespace

bool SelectionRanges::contains(int item) const
{
    // The search finds the first range that starts after `item`, so the range before it is the
    // only one that can hold `item`. This relies on the ranges being sorted.
    auto it = std::upper_bound(ranges.begin(), ranges.end(), item,
                               [](int value, const Range& range) { return value < range.first; });
    return it != ranges.begin() && std::prev(it)->last >= item;
}

std::int64_t SelectionRanges::count() const
{
    // 64 bits, because a range covering every int holds more items than an int can count.
    std::int64_t total = 0;
    for (const Range& range : ranges)
        total += static_cast<std::int64_t>(range.last) - range.first + 1;
    return total;
}

void SelectionRanges::add(int first, int last)
{
    if (first > last)
        return;
    // Ranges that overlap or touch [first, last] merge with it.
    auto begin = std::lower_bound(ranges.begin(), ranges.end(), first, [](const Range& range, int value) {
        // Skips ranges that end at least one item short of `first`. With first = 4, a range ending
        // at 3 is kept for merging, because 3 + 1 is not below 4.
        return static_cast<std::int64_t>(range.last) + 1 < value;
    });
    auto end = begin;
    // `first` and `last` grow to cover each merged range: {1-3, 7-9} with add(4, 6) becomes the
    // single range 1-9.
    while (end != ranges.end() && static_cast<std::int64_t>(end->first) <= static_cast<std::int64_t>(last) + 1) {
        first = std::min(first, end->first);
        last = std::max(last, end->last);
        ++end;
    }
    // The merged range goes in exactly where the swallowed ones were, which keeps the order
    // without a sort.
    begin = ranges.erase(begin, end);
    ranges.insert(begin, Range{first, last});
    assert(wellFormed(ranges));
}

void SelectionRanges::remove(int first, int last)
{
    if (first > last)
        return;
    std::vector<Range> kept;
    // Only one range can be split in two, so the result has at most one more range than before:
    // {0-9} with remove(3, 5) leaves 0-2 and 6-9.
    kept.reserve(ranges.size() + 1);
    for (const Range& range : ranges) {
        if (range.last < first || range.first > last) {
            kept.push_back(range);
            continue;
        }
        if (range.first < first)
            kept.push_back(Range{range.first, first - 1});
        // `last + 1` cannot overflow here, since `range.last` is greater than `last`; the same
        // reasoning covers `first - 1` above.
        if (range.last > last)
            kept.push_back(Range{last + 1, range.last});
    }
    ranges = std::move(kept);
    assert(wellFormed(ranges));
}

void SelectionRanges::truncate(int itemCount)
{
    // With no items left, nothing can stay selected.
    if (itemCount <= 0) {
        ranges.clear();
        return;
    }
    remove(itemCount, INT_MAX);
}

int SelectionRanges::nextAfter(int item) const
{
    for (const Range& range : ranges) {
        // Once this test fails, `range.last` exceeds `item`, so `item + 1` cannot overflow. For
        // {2-4, 8-8}, the answer after 3 is 4, after 4 is 8 and after 8 is -1.
        if (range.last <= item)
            continue;
        return std::max(range.first, item + 1);
    }
    return -1;
}

int SelectionRanges::previousBefore(int item) const
{
    for (auto it = ranges.rbegin(); it != ranges.rend(); ++it) {
        if (it->first >= item)
            continue;
        return std::min(it->last, item - 1);
    }
    return -1;
}

std::vector<SelectionRanges::Range> SelectionRanges::minus(const SelectionRanges& other) const
{
    SelectionRanges rest = *this;
    for (const Range& range : other.ranges)
        rest.remove(range.first, range.last);
    return rest.ranges;
}

bool SelectionRanges::operator==(const SelectionRanges& other) const
{
    // Equal sets have exactly one such list of ranges, so comparing range by range compares the
    // sets.
    if (ranges.size() != other.ranges.size())
        return false;
    for (size_t i = 0; i < ranges.size(); ++i)
        if (ranges[i].first != other.ranges[i].first || ranges[i].last != other.ranges[i].last)
            return false;
    return true;
}

} // namespace platform::controls::listview
