// One line of text itemized and shaped by pango without a PangoLayout, and a cache of
// such lines, so that DrawTextW pays neither a layout's line breaking nor any shaping
// for a text it has drawn before.
// What must hold: a ShapedLine has the glyphs, the width and the pixels a one-line
// PangoLayout of the same font and text would have; shapeLine declines (null) every
// text for which that is not certain (more than one run, right to left, tabs, forced
// line breaks), and the caller lays such a text out with a PangoLayout instead.
#pragma once

#include <pango/pangocairo.h>

#include <cstddef>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace platform::gdi {

class ShapedLine {
public:
    ShapedLine() = default;
    ~ShapedLine();
    ShapedLine(const ShapedLine&) = delete;
    ShapedLine& operator=(const ShapedLine&) = delete;

    // Logical width in whole pixels, rounded as pango_layout_line_get_pixel_extents rounds.
    int pixelWidth() const { return PANGO_PIXELS_CEIL(width); }
    // The byte index of the character under `x` (pango units from the line's start), as
    // pango_layout_xy_to_index finds it where every character is a cursor position;
    // false when `x` lies outside the line.
    bool indexAt(int x, int& index) const;
    // Draws the line with its baseline at `baseline`, as pango_cairo_show_layout_line
    // does from that current point.
    void draw(cairo_t* cairo, double x, double baseline) const;

private:
    std::string text;                   // UTF-8
    PangoItem* item = nullptr;          // owned; null for the empty text
    PangoGlyphString* glyphs = nullptr; // owned
    int width = 0;                      // pango units

    friend std::shared_ptr<const ShapedLine> shapeLine(PangoContext* context, const PangoFontDescription* font,
                                                       std::string text);
};

// `text` (UTF-8, one line) in `font` as `context` would lay it out, or null when only a
// PangoLayout can be trusted with it.
std::shared_ptr<const ShapedLine> shapeLine(PangoContext* context, const PangoFontDescription* font,
                                            std::string text);

// The most recently used lines by (font, text). A font is compared by its description,
// never by address, so a font freed and another made where it lay finds nothing stale.
// Declined texts are kept too (as null), so they are not itemized on every call.
class ShapedLineCache {
public:
    explicit ShapedLineCache(std::size_t capacity) : capacity(capacity) { index.reserve(capacity); }
    ShapedLineCache(const ShapedLineCache&) = delete;
    ShapedLineCache& operator=(const ShapedLineCache&) = delete;

    // nullopt when nothing is known of (font, text); otherwise the line, null if declined.
    std::optional<std::shared_ptr<const ShapedLine>> find(const PangoFontDescription* font, std::u16string_view text);
    void insert(const PangoFontDescription* font, std::u16string_view text, std::shared_ptr<const ShapedLine> line);

private:
    struct Entry {
        std::shared_ptr<PangoFontDescription> font; // a copy, shared by the entries of one font
        std::u16string text;
        std::shared_ptr<const ShapedLine> line;
    };
    // Views into an Entry (list nodes do not move), or into the caller's arguments for a lookup.
    struct Key {
        const PangoFontDescription* font;
        std::u16string_view text;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const;
    };
    struct KeyEqual {
        bool operator()(const Key& a, const Key& b) const;
    };

    std::size_t capacity;
    std::list<Entry> entries; // most recently used first
    std::unordered_map<Key, std::list<Entry>::iterator, KeyHash, KeyEqual> index;
};

} // namespace platform::gdi
