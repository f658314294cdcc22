// The fuzzer's bytes read as a stream of choices. Reads past the end give zeros, so a
// target consumes any input to its end without checking lengths; integers come out
// as the edge values that find faults (0, -1, INT_MAX, INT_MIN ...) more often than
// the uniform spread would make them.
#pragma once

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>

class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size) : data(data), size(size) {}

    bool empty() const { return position >= size; }
    std::size_t remaining() const { return empty() ? 0 : size - position; }

    std::uint8_t byte() { return empty() ? 0 : data[position++]; }
    bool flag() { return (byte() & 1) != 0; }
    std::uint16_t word() { return static_cast<std::uint16_t>(byte() | byte() << 8); }
    std::uint32_t dword() { return static_cast<std::uint32_t>(word()) | static_cast<std::uint32_t>(word()) << 16; }

    // 0 to count - 1; 0 when count is 0.
    std::size_t below(std::size_t count) { return count == 0 ? 0 : word() % count; }

    // Any 32-bit value, edges often.
    std::int32_t anyInt()
    {
        static constexpr std::int32_t edges[] = {0, 1, -1, 2, 100, -100, 32767, 65535, 65536, INT_MAX, INT_MIN,
                                                 INT_MAX - 1, INT_MIN + 1};
        const std::uint8_t choice = byte();
        if (choice < 96)
            return edges[choice % std::size(edges)];
        if (choice < 192)
            return static_cast<std::int8_t>(byte()) * (choice & 1 ? 1 : 37);
        return static_cast<std::int32_t>(dword());
    }

    // A zero-free text of at most maxUnits units: mostly printable ASCII, now and then
    // any unit (lone surrogates, U+FFFF, controls).
    std::u16string text(std::size_t maxUnits)
    {
        std::u16string result;
        const std::size_t length = below(maxUnits + 1);
        for (std::size_t i = 0; i < length && !empty(); ++i) {
            const std::uint8_t choice = byte();
            char16_t unit = choice < 224 ? static_cast<char16_t>(u' ' + choice % 95) : static_cast<char16_t>(word());
            result.push_back(unit == 0 ? u'?' : unit);
        }
        return result;
    }

    // The next count bytes, fewer at the end.
    std::span<const std::uint8_t> bytes(std::size_t count)
    {
        const std::size_t taken = std::min(count, remaining());
        const std::span<const std::uint8_t> result(data + position, taken);
        position += taken;
        return result;
    }

    // Fills a plain structure (no pointers inside) from the next bytes.
    template <class T>
    T plain()
    {
        T value{};
        const auto source = bytes(sizeof(T));
        std::memcpy(&value, source.data(), source.size());
        return value;
    }

private:
    const std::uint8_t* data;
    std::size_t size;
    std::size_t position = 0;
};
