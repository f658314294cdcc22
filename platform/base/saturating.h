// Geometry arithmetic held to the range of int: coordinates and sizes that come from
// outside (message and call arguments up to INT_MAX) saturate instead of overflowing,
// so a sum or difference of two of them is never undefined behaviour.
#pragma once

#include <algorithm>
#include <climits>
#include <cstdint>

namespace platform {

// `value` held to the range of int.
constexpr int saturated(std::int64_t value)
{
    return static_cast<int>(std::clamp<std::int64_t>(value, INT_MIN, INT_MAX));
}
// a + b and a - b, held to the range of int.
constexpr int saturatedSum(std::int64_t a, std::int64_t b) { return saturated(a + b); }
constexpr int saturatedDifference(std::int64_t a, std::int64_t b) { return saturated(a - b); }

} // namespace platform
