// UTF-16/UTF-8 conversion for every layer of the platform: gdi's text to pango,
// the GTK host's titles, arguments and chosen paths.
#include "base/text_conversion.h"

#include <cstdint>

namespace platform {

namespace {

constexpr std::uint32_t replacement = 0xFFFD;

void appendUtf8(std::string& out, std::uint32_t code)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

void appendUtf16(std::u16string& out, std::uint32_t code)
{
    if (code < 0x10000) {
        out += static_cast<char16_t>(code);
    } else {
        code -= 0x10000;
        out += static_cast<char16_t>(0xD800 | (code >> 10));
        out += static_cast<char16_t>(0xDC00 | (code & 0x3FF));
    }
}

// The length of the sequence `lead` starts (1 to 4), or 0 for a byte that starts none.
int sequenceLength(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    if ((lead >> 5) == 0x6)
        return 2;
    if ((lead >> 4) == 0xE)
        return 3;
    if ((lead >> 3) == 0x1E)
        return 4;
    return 0;
}

// Decodes the whole sequence of `length` bytes at text[at] into `code`; false when it
// is cut short, malformed, overlong, a surrogate or past U+10FFFF.
bool decodeSequence(std::string_view text, std::size_t at, int length, std::uint32_t& code)
{
    static constexpr std::uint32_t leadMask[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    static constexpr std::uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (length == 0 || text.size() - at < static_cast<std::size_t>(length))
        return false;
    code = static_cast<unsigned char>(text[at]) & leadMask[length];
    for (int k = 1; k < length; ++k) {
        unsigned char next = static_cast<unsigned char>(text[at + k]);
        if ((next & 0xC0) != 0x80)
            return false;
        code = (code << 6) | (next & 0x3F);
    }
    return code >= smallest[length] && code <= 0x10FFFF && !isHighSurrogate(code) && !isLowSurrogate(code);
}

} // namespace

std::string utf8FromUtf16(std::u16string_view text, std::vector<int>* offsets)
{
    std::string out;
    out.reserve(text.size());
    if (offsets != nullptr)
        offsets->assign(text.size() + 1, 0);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (offsets != nullptr)
            (*offsets)[i] = static_cast<int>(out.size());
        std::uint32_t code = text[i];
        if (isHighSurrogate(code) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
            code = 0x10000 + ((code - 0xD800) << 10) + (text[i + 1] - 0xDC00u);
            ++i;
            if (offsets != nullptr)
                (*offsets)[i] = static_cast<int>(out.size());
        } else if (isHighSurrogate(code) || isLowSurrogate(code)) {
            code = replacement;
        }
        appendUtf8(out, code);
    }
    if (offsets != nullptr)
        (*offsets)[text.size()] = static_cast<int>(out.size());
    return out;
}

std::u16string utf16FromUtf8(std::string_view text)
{
    std::u16string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        int length = sequenceLength(static_cast<unsigned char>(text[i]));
        std::uint32_t code = 0;
        if (decodeSequence(text, i, length, code)) {
            appendUtf16(out, code);
            i += static_cast<std::size_t>(length);
        } else {
            // A bad sequence costs one byte, so the bytes after it are read afresh.
            appendUtf16(out, replacement);
            ++i;
        }
    }
    return out;
}

} // namespace platform
