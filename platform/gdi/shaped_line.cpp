// Single lines shaped the way a PangoLayout shapes them, and their cache (see
// shaped_line.h). What must hold: itemization and shaping get exactly the arguments a
// one-line layout gives them (base direction, the font as an attribute over the whole
// text, the whole text as shaping context, the context's rounding), and whatever a
// layout would do beyond that (bidi reordering, baseline alignment between runs, tab
// stops, line breaks) makes shapeLine decline.
#include "gdi/shaped_line.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace platform::gdi {

ShapedLine::~ShapedLine()
{
    if (glyphs != nullptr)
        pango_glyph_string_free(glyphs);
    if (item != nullptr)
        pango_item_free(item);
}

bool ShapedLine::indexAt(int x, int& index) const
{
    if (item == nullptr || x < 0 || x >= width)
        return false;
    int position = 0;
    int trailing = 0;
    pango_glyph_string_x_to_index(glyphs, const_cast<char*>(text.data()), item->length, &item->analysis, x, &position,
                                  &trailing);
    index = position;
    return true;
}

void ShapedLine::draw(cairo_t* cairo, double x, double baseline) const
{
    if (item == nullptr)
        return;
    cairo_move_to(cairo, x, baseline);
    pango_cairo_show_glyph_string(cairo, item->analysis.font, glyphs);
}

namespace {

// Characters after which a layout starts another line even without a width (NEL, LINE
// SEPARATOR, PARAGRAPH SEPARATOR, line feeds), and the other controls: a tab has stops
// of its own, and the rest are not worth the doubt.
bool breaksOrTabs(const std::string& text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x20 || byte == 0x7F)
            return true;
        if (byte == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x85)
            return true;
        if (byte == 0xE2 && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x80 &&
            (static_cast<unsigned char>(text[i + 2]) == 0xA8 || static_cast<unsigned char>(text[i + 2]) == 0xA9))
            return true;
    }
    return false;
}

// A layout takes its base direction from the first strong character, else the
// context's (weak left to right). Only texts that come out at level 0 are kept, and
// for those both directions give the same levels.
GList* itemize(PangoContext* context, const PangoFontDescription* font, const char* text, int length)
{
    PangoAttrList* attributes = pango_attr_list_new();
    pango_attr_list_insert(attributes, pango_attr_font_desc_new(font));
    GList* items =
        pango_itemize_with_base_dir(context, pango_context_get_base_dir(context), text, 0, length, attributes, nullptr);
    pango_attr_list_unref(attributes);
    return items;
}

// The one item of `items` when it is at level 0 (and of `script`, unless that is
// PANGO_SCRIPT_INVALID_CODE); otherwise null. Takes the list.
PangoItem* soleItem(GList* items, PangoScript script)
{
    PangoItem* sole = nullptr;
    if (items != nullptr && items->next == nullptr) {
        auto* item = static_cast<PangoItem*>(items->data);
        if (item->analysis.level == 0 && (script == PANGO_SCRIPT_INVALID_CODE || item->analysis.script == script))
            sole = item;
    }
    for (GList* node = items; node != nullptr; node = node->next)
        if (node->data != sole)
            pango_item_free(static_cast<PangoItem*>(node->data));
    g_list_free(items);
    return sole;
}

bool isLetter(char byte) { return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z'); }

// Printable ASCII: its letters are of the Latin script and all else is Common, and no
// right-to-left character, mark, emoji sequence or break can be made of it.
bool printableAscii(const std::string& text)
{
    for (char byte : text)
        if (byte < 0x20 || byte > 0x7E)
            return false;
    return true;
}

// What pango makes of any printable ASCII text in one font: one item, the same but for
// its length for every such text with a letter (Latin script) and for every one
// without (Common), provided one font of the fontset takes all of printable ASCII;
// the samples show whether it does. Learnt once per font, so such texts need no
// itemization of their own.
class AsciiItems {
public:
    ~AsciiItems() { clear(); }

    // A copy of the item for `text` (printable ASCII, not empty), or null.
    PangoItem* itemFor(PangoContext* context, const PangoFontDescription* font, const std::string& text)
    {
        Models& models = modelsFor(context, font);
        bool letters = std::any_of(text.begin(), text.end(), isLetter);
        PangoItem* model = letters ? models.latin : models.common;
        if (model == nullptr)
            return nullptr;
        PangoItem* item = pango_item_copy(model);
        item->length = static_cast<int>(text.size());
        item->num_chars = static_cast<int>(text.size());
        return item;
    }

private:
    struct Models {
        PangoFontDescription* font; // owned copy
        PangoItem* latin;           // owned; null when unusable
        PangoItem* common;
    };
    static constexpr std::size_t fontCapacity = 16;
    std::vector<Models> fonts; // most recently used first

    Models& modelsFor(PangoContext* context, const PangoFontDescription* font)
    {
        for (std::size_t i = 0; i < fonts.size(); ++i)
            if (pango_font_description_equal(fonts[i].font, font)) {
                std::rotate(fonts.begin(), fonts.begin() + static_cast<std::ptrdiff_t>(i),
                            fonts.begin() + static_cast<std::ptrdiff_t>(i) + 1);
                return fonts.front();
            }
        if (fonts.size() >= fontCapacity) {
            release(fonts.back());
            fonts.pop_back();
        }
        std::string all;
        std::string common;
        for (char byte = 0x20; byte <= 0x7E; ++byte) {
            all += byte;
            if (!isLetter(byte))
                common += byte;
        }
        Models models{pango_font_description_copy(font),
                      soleItem(itemize(context, font, all.data(), static_cast<int>(all.size())), PANGO_SCRIPT_LATIN),
                      soleItem(itemize(context, font, common.data(), static_cast<int>(common.size())),
                               PANGO_SCRIPT_COMMON)};
        fonts.insert(fonts.begin(), models);
        return fonts.front();
    }

    static void release(Models& models)
    {
        pango_font_description_free(models.font);
        if (models.latin != nullptr)
            pango_item_free(models.latin);
        if (models.common != nullptr)
            pango_item_free(models.common);
    }

    void clear()
    {
        for (Models& models : fonts)
            release(models);
        fonts.clear();
    }
};

AsciiItems& asciiItems()
{
    static AsciiItems items;
    return items;
}

} // namespace

std::shared_ptr<const ShapedLine> shapeLine(PangoContext* context, const PangoFontDescription* font, std::string text)
{
    if (breaksOrTabs(text))
        return nullptr;
    auto line = std::make_shared<ShapedLine>();
    line->text = std::move(text);
    if (line->text.empty())
        return line;
    int length = static_cast<int>(line->text.size());
    if (printableAscii(line->text))
        line->item = asciiItems().itemFor(context, font, line->text);
    // One item, at level 0: no bidi reordering, and no baseline of one font to align
    // another font's run with (a layout shifts such runs by fractions of a pixel).
    if (line->item == nullptr)
        line->item = soleItem(itemize(context, font, line->text.data(), length), PANGO_SCRIPT_INVALID_CODE);
    if (line->item == nullptr)
        return nullptr;
    PangoShapeFlags flags =
        pango_context_get_round_glyph_positions(context) ? PANGO_SHAPE_ROUND_POSITIONS : PANGO_SHAPE_NONE;
    line->glyphs = pango_glyph_string_new();
    pango_shape_item(line->item, line->text.data(), length, nullptr, line->glyphs, flags);
    line->width = pango_glyph_string_get_width(line->glyphs);
    return line;
}

std::size_t ShapedLineCache::KeyHash::operator()(const Key& key) const
{
    return std::hash<std::u16string_view>{}(key.text) * 31 + pango_font_description_hash(key.font);
}

bool ShapedLineCache::KeyEqual::operator()(const Key& a, const Key& b) const
{
    return a.text == b.text && pango_font_description_equal(a.font, b.font);
}

std::optional<std::shared_ptr<const ShapedLine>> ShapedLineCache::find(const PangoFontDescription* font,
                                                                       std::u16string_view text)
{
    auto found = index.find(Key{font, text});
    if (found == index.end())
        return std::nullopt;
    entries.splice(entries.begin(), entries, found->second);
    return found->second->line;
}

void ShapedLineCache::insert(const PangoFontDescription* font, std::u16string_view text,
                             std::shared_ptr<const ShapedLine> line)
{
    if (capacity == 0 || index.find(Key{font, text}) != index.end())
        return;
    // Texts come in runs of one font: the newest entry's copy usually serves.
    std::shared_ptr<PangoFontDescription> copy;
    if (!entries.empty() && pango_font_description_equal(entries.front().font.get(), font))
        copy = entries.front().font;
    else
        copy.reset(pango_font_description_copy(font), pango_font_description_free);
    if (entries.size() >= capacity) {
        index.erase(Key{entries.back().font.get(), entries.back().text});
        entries.pop_back();
    }
    entries.push_front(Entry{std::move(copy), std::u16string(text), std::move(line)});
    index.emplace(Key{entries.front().font.get(), entries.front().text}, entries.begin());
}

} // namespace platform::gdi
