// The shared converter and the UTF-8 encoder for file names. Neither depends on the
// process locale; toNarrow/toWide never allocate.
#include "data/text_converter.h"

// Constant-initialised, so it is usable from the constructors of other globals. Everyone shares
// its two buffers, so a result must be used or copied before the next call in the same direction.
constinit TextConverter textConverter;

namespace {

constexpr char unmappableByte = '?';

} // namespace

const char* TextConverter::toNarrow(const char16_t* text) noexcept
{
    std::size_t length = 0;
    if (text) {
        // The bound is tested before the unit is read and keeps one place free: length stops at
        // 1499 at the latest, the index of the terminator.
        for (; length + 1 < bufferUnits && text[length] != 0; ++length) {
            const char16_t unit = text[length];
            // U+00E9 becomes byte E9 and U+20AC becomes '?'. A surrogate pair counts as two units
            // and gives two.
            narrowBuffer[length] = unit <= 0xFF ? static_cast<char>(static_cast<unsigned char>(unit))
                                                : unmappableByte;
        }
    }
    narrowBuffer[length] = 0;
    return narrowBuffer;
}

const char16_t* TextConverter::toWide(const char* text) noexcept
{
    std::size_t length = 0;
    if (text) {
        // Without the cast to unsigned char, a signed char E9 would widen to FFE9 instead of 00E9.
        for (; length + 1 < bufferUnits && text[length] != 0; ++length)
            wideBuffer[length] = static_cast<char16_t>(static_cast<unsigned char>(text[length]));
    }
    wideBuffer[length] = 0;
    return wideBuffer;
}

std::optional<std::string> toUtf8(const char16_t* text)
{
    std::string result;
    if (!text)
        return result;
    for (std::size_t i = 0; text[i] != 0; ++i) {
        char32_t point = text[i];
        if (point >= 0xD800 && point <= 0xDBFF) {
            // Reading one unit ahead stays inside the text: at worst it is the terminator, which
            // fails the range test below.
            const char32_t low = text[i + 1];
            if (low < 0xDC00 || low > 0xDFFF)
                return std::nullopt;
            // Each half carries ten bits: D83D DE00 gives 10000 + F400 + 200 = 1F600, all in
            // hexadecimal.
            point = 0x10000 + ((point - 0xD800) << 10) + (low - 0xDC00);
            ++i;
        } else if (point >= 0xDC00 && point <= 0xDFFF) {
            return std::nullopt;
        }
        if (point < 0x80) {
            result += static_cast<char>(point);
        } else if (point < 0x800) {
            // Two bytes: U+00E9 becomes C3 A9.
            result += static_cast<char>(0xC0 | (point >> 6));
            result += static_cast<char>(0x80 | (point & 0x3F));
        } else if (point < 0x10000) {
            // Three bytes: U+20AC becomes E2 82 AC.
            result += static_cast<char>(0xE0 | (point >> 12));
            result += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
            result += static_cast<char>(0x80 | (point & 0x3F));
        } else {
            // Four bytes: U+1F600 becomes F0 9F 98 80.
            result += static_cast<char>(0xF0 | (point >> 18));
            result += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
            result += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
            result += static_cast<char>(0x80 | (point & 0x3F));
        }
    }
    return result;
}
