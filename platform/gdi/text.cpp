// Fonts and text through pango: LOGFONTW to font descriptions, metrics, TextOutW,
// ExtTextOutW, extents and DrawTextW layout (lines, word breaks, alignment, end
// ellipsis, & prefixes, tabs).
// What must hold: one pinned PangoContext (96 DPI, grey anti-aliasing, slight
// hinting, hint metrics on) measures and draws everything, so a build draws the
// same pixels on every host; every line of a font is metrics.ascent + descent high.
//
// Call flow: DrawTextW -> prepareText (prefixes, paragraphs) -> layoutParagraph ->
// shapeParagraph (one plain line: cached ShapedLine, ellipsis) or else a PangoLayout
// (wrap, ellipsis) -> drawLine for each line; TextOutW -> ExtTextOutW -> drawRun.
#include "base/text_conversion.h"
#include "gdi/gdi_internal.h"
#include "gdi/shaped_line.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <set>
#include <string>

namespace platform::gdi {

// The font object owns its description, the one makeFontObject gets from
// pango_font_description_new, so it is freed here and nowhere else in the text code.
FontData::~FontData()
{
    if (description != nullptr)
        pango_font_description_free(description);
}

// Built on the first call and then kept, so each later call returns the same context. The shaped
// line cache and the per-font ASCII items key on the font alone; that is enough only because every
// line is shaped in this one context.
PangoContext* pinnedContext()
{
    static PangoContext* context = [] {
        PangoFontMap* fontMap = pango_cairo_font_map_new();
        pango_cairo_font_map_set_resolution(PANGO_CAIRO_FONT_MAP(fontMap), 96.0);
        PangoContext* created = pango_font_map_create_context(fontMap);
        // The created context holds its own reference to the font map, so dropping this one does
        // not end the map.
        g_object_unref(fontMap);
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
        pango_cairo_context_set_font_options(created, options);
        cairo_font_options_destroy(options);
        pango_cairo_context_set_resolution(created, 96.0);
        // shapeLine reads this setting back from the context to pick its shaping flags, so shaped
        // lines and layouts place glyphs on the same whole pixels.
        pango_context_set_round_glyph_positions(created, TRUE);
        return created;
    }();
    return context;
}

namespace {

// Stops at LF_FACESIZE as well as at a zero, since a LOGFONTW from a caller may fill the whole
// array without a terminator.
std::u16string lowerFace(const WCHAR* face)
{
    std::u16string result;
    for (int i = 0; i < LF_FACESIZE && face[i] != 0; ++i)
        result += lowerAscii(face[i]);
    return result;
}

// Windows face names the viewer and its controls name, mapped to fontconfig families.
std::string familyFor(const LOGFONTW& font)
{
    std::u16string face = lowerFace(font.lfFaceName);
    static const char16_t* sansFaces[] = {u"ms shell dlg", u"ms shell dlg 2", u"ms sans serif", u"microsoft sans serif",
                                          u"segoe ui", u"tahoma", u"system", u"arial", u"verdana", u"sans"};
    static const char16_t* monoFaces[] = {u"courier", u"courier new", u"consolas", u"lucida console", u"terminal",
                                          u"fixedsys", u"monospace"};
    static const char16_t* serifFaces[] = {u"times new roman", u"times", u"georgia", u"serif"};
    for (const char16_t* name : sansFaces)
        if (face == name)
            return "Sans";
    for (const char16_t* name : monoFaces)
        if (face == name)
            return "Monospace";
    for (const char16_t* name : serifFaces)
        if (face == name)
            return "Serif";
    // Without a name, the pitch and family byte decides: the high four bits hold the family, the
    // low two the pitch. For example 0x31 (FF_MODERN, FIXED_PITCH) gives Monospace and 0x12
    // (FF_ROMAN, variable pitch) gives Serif.
    if (face.empty()) {
        BYTE family = font.lfPitchAndFamily & 0xF0;
        if (family == FF_MODERN || (font.lfPitchAndFamily & 0x03) == FIXED_PITCH)
            return "Monospace";
        if (family == FF_ROMAN)
            return "Serif";
        return "Sans";
    }
    // A face in none of the tables is passed on under its own name, in its original case, and font
    // matching finds it or a substitute. The length is bounded as in lowerFace.
    std::size_t length = 0;
    while (length < LF_FACESIZE && font.lfFaceName[length] != 0)
        ++length;
    return utf8FromUtf16(std::u16string_view(font.lfFaceName, length));
}

// The caller owns the returned layout. Underline and strikeout attributes get no start or end
// index, so they cover the whole text; applyUnderlines later adds to this list rather than
// replacing it.
PangoLayout* newLayout(FontData& font, const std::string& utf8)
{
    PangoLayout* layout = pango_layout_new(pinnedContext());
    pango_layout_set_font_description(layout, font.description);
    pango_layout_set_text(layout, utf8.data(), static_cast<int>(utf8.size()));
    if (font.logFont.lfUnderline || font.logFont.lfStrikeOut) {
        PangoAttrList* attributes = pango_attr_list_new();
        if (font.logFont.lfUnderline)
            pango_attr_list_insert(attributes, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
        if (font.logFont.lfStrikeOut)
            pango_attr_list_insert(attributes, pango_attr_strikethrough_new(TRUE));
        pango_layout_set_attributes(layout, attributes);
        pango_attr_list_unref(attributes);
    }
    return layout;
}

int layoutWidth(PangoLayout* layout)
{
    PangoRectangle logical;
    pango_layout_get_pixel_extents(layout, nullptr, &logical);
    return logical.width;
}

// Releases one reference at the end of the scope, so the result of newLayout must be handed over
// here and not released elsewhere. Copying is off because a copy would release the same reference
// twice.
struct ScopedLayout {
    PangoLayout* layout;
    explicit ScopedLayout(PangoLayout* value) : layout(value) {}
    ~ScopedLayout() { g_object_unref(layout); }
    ScopedLayout(const ScopedLayout&) = delete;
    ScopedLayout& operator=(const ScopedLayout&) = delete;
};

void computeMetrics(FontData& font)
{
    FontMetrics metrics;
    ScopedLayout layout(newLayout(font, "x"));
    PangoRectangle logical;
    pango_layout_get_pixel_extents(layout.layout, nullptr, &logical);
    metrics.ascent = pango_layout_get_baseline(layout.layout) / PANGO_SCALE;
    metrics.descent = logical.height - metrics.ascent;
    metrics.aveCharWidth = logical.width;
    // The size was set as an absolute one, in units of 1/PANGO_SCALE pixel, so this division gives
    // pixels and not points.
    metrics.emPixels = pango_font_description_get_size(font.description) / PANGO_SCALE;
    ScopedLayout wide(newLayout(font, "W"));
    metrics.maxCharWidth = layoutWidth(wide.layout);
    ScopedLayout dots(newLayout(font, "..."));
    metrics.ellipsisWidth = layoutWidth(dots.layout);
    font.metrics = metrics;
}

// One unit in, one unit out, so indexes into the text keep their meaning: tabs
// become spaces unless expanded, other control characters take no room.
std::u16string sanitize(const char16_t* text, std::size_t count, bool keepTabs)
{
    std::u16string out(text, count);
    // U+200B is a zero width space: it takes the place of the control character, so the text keeps
    // its length while nothing shows.
    for (char16_t& unit : out) {
        if (unit == u'\t')
            unit = keepTabs ? u'\t' : u' ';
        else if (unit < 0x20)
            unit = 0x200B;
    }
    return out;
}

// Draws `layout` with its top-left corner at (x, y), DC logical coordinates.
void drawLayout(DeviceContext& dc, PangoLayout* layout, int x, int y, const RECT* clip)
{
    if (!beginCairo(dc))
        return;
    cairo_t* cairo = dc.cairo;
    if (clip != nullptr) {
        // In double: a rectangle may span the whole int range.
        cairo_rectangle(cairo, clip->left, clip->top, static_cast<double>(clip->right) - clip->left,
                        static_cast<double>(clip->bottom) - clip->top);
        cairo_clip(cairo);
    }
    setSourceColour(cairo, drawColour(dc, dc.state.textColour));
    cairo_move_to(cairo, x, y);
    pango_cairo_show_layout(cairo, layout);
}

// Takes the rectangle in logical coordinates, cuts it to the clip while both are in the same
// coordinates, and only then converts it to the target. An empty result draws nothing.
void fillBackground(DeviceContext& dc, RECT rect, const RECT* clip)
{
    if (clip != nullptr)
        rect = intersection(rect, *clip);
    if (isEmptyRect(rect))
        return;
    fillTargetRects(dc, {toTarget(dc, rect)}, dc.state.backgroundColour, R2_COPYPEN);
}

} // namespace

// The tallest em a font gets, in pixels. Pango and cairo lose a font object for every
// layout of a font taller than 65535 pixels, and no screen shows a glyph near this size.
constexpr long long largestFontPixels = 32767;

// The height decides how the em is found: negative is the em itself in pixels, zero takes 12
// pixels, and positive is a cell height, for which the font is first measured at 12 pixels and
// then scaled.
std::unique_ptr<GdiObject> makeFontObject(const LOGFONTW& logFont)
{
    auto object = std::make_unique<GdiObject>();
    object->kind = ObjectKind::font;
    object->font = std::make_unique<FontData>();
    FontData& font = *object->font;
    font.logFont = logFont;
    font.description = pango_font_description_new();
    std::string family = familyFor(logFont);
    pango_font_description_set_family(font.description, family.c_str());
    // FW_DONTCARE counts as normal weight; other values are held to 100 to 1000 before they reach
    // pango.
    LONG weight = logFont.lfWeight == FW_DONTCARE ? FW_NORMAL : logFont.lfWeight;
    pango_font_description_set_weight(font.description, static_cast<PangoWeight>(weight < 100 ? 100 : (weight > 1000 ? 1000 : weight)));
    pango_font_description_set_style(font.description, logFont.lfItalic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    int pixels = 12;
    // Negated in long long because the smallest LONG has no positive counterpart in its own type.
    // The cap also keeps the later product with PANGO_SCALE in range: 32767 * 1024 is 33553408.
    if (logFont.lfHeight < 0)
        pixels = static_cast<int>(std::min<long long>(-static_cast<long long>(logFont.lfHeight), largestFontPixels));
    // An absolute size is in device units, so the context's 96 DPI does not scale it again.
    pango_font_description_set_absolute_size(font.description, pixels * PANGO_SCALE);
    if (logFont.lfHeight > 0) {
        // A positive height is the cell (ascent + descent): scale the em to fit it.
        computeMetrics(font);
        int cell = font.metrics->ascent + font.metrics->descent;
        if (cell > 0) {
            // Adding half the cell rounds to the nearest pixel. With height 16 and a cell of 15
            // measured at 12 pixels: (16 * 12 + 7) / 15 = 13.
            const long long em = (static_cast<long long>(logFont.lfHeight) * pixels + cell / 2) / cell;
            const int held = static_cast<int>(std::clamp<long long>(em, 1, largestFontPixels));
            pango_font_description_set_absolute_size(font.description, held * PANGO_SCALE);
        }
        // These metrics belong to the trial size; dropping them makes fontMetrics measure again at
        // the final size.
        font.metrics.reset();
    }
    return object;
}

// Measures on first use and keeps the result in the font. The reference points into the font, so
// it is good only as long as the font lives.
const FontMetrics& fontMetrics(FontData& font)
{
    if (!font.metrics)
        computeMetrics(font);
    return *font.metrics;
}

// Relies on a font being selected in the DC at all times; there is no check for null here.
FontData& currentFont(const DeviceContext& dc) { return *dc.state.font->font; }

namespace {

// --- DrawTextW -------------------------------------------------------------------------

struct Paragraph {
    // The text without line breaks and without the & marks that prepareText took out.
    std::u16string text;
    // These index `text` above, not the caller's string: "&File" becomes "File" with index 0
    // underlined.
    std::set<std::size_t> underlined; // unit indexes of & prefixed characters
};

// A line is either a line of one of DrawTextState::layouts or a shaped line.
struct LineToDraw {
    PangoLayout* layout; // not owned: one of DrawTextState::layouts; null for `shaped`
    int lineIndex;
    std::shared_ptr<const ShapedLine> shaped;
    // Logical width in pixels, used for alignment, for the background and for the DT_CALCRECT
    // result.
    int width;
};

// Owns one reference to each layout, while the lines merely point at them, so the lines must not
// be used after the state is gone.
struct DrawTextState {
    std::vector<PangoLayout*> layouts;
    std::vector<LineToDraw> lines;
    ~DrawTextState()
    {
        for (PangoLayout* layout : layouts)
            g_object_unref(layout);
    }
};

// Splits the text into paragraphs at line breaks and takes out the prefixes. There is at least one
// paragraph, and a break at the end opens another: "a\n" gives "a" and an empty one, which still
// counts as a line.
std::vector<Paragraph> prepareText(const char16_t* text, std::size_t count, UINT format)
{
    bool prefixes = !(format & DT_NOPREFIX);
    // DT_HIDEPREFIX still removes the & marks but records no underlines.
    bool underline = prefixes && !(format & DT_HIDEPREFIX);
    std::vector<Paragraph> paragraphs(1);
    paragraphs.back().text.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        char16_t unit = text[i];
        if (unit == u'\r' || unit == u'\n') {
            // On a single line a break is dropped without a space in its place, so "a\r\nb"
            // becomes "ab".
            if (format & DT_SINGLELINE)
                continue;
            // A CR and LF pair is one break; skipping the LF here keeps it from opening a second,
            // empty paragraph.
            if (unit == u'\r' && i + 1 < count && text[i + 1] == u'\n')
                ++i;
            paragraphs.emplace_back();
            continue;
        }
        if (prefixes && unit == u'&') {
            // An & at the very end has nothing to mark and is dropped.
            if (i + 1 >= count)
                continue;
            ++i;
            unit = text[i];
            // Taken before the character is appended, so the size is the index it will get. A
            // doubled && falls through as one plain & with no underline: "R&&D" shows as "R&D".
            if (unit != u'&' && underline && unit != u'\r' && unit != u'\n')
                paragraphs.back().underlined.insert(paragraphs.back().text.size());
            // An & before a line break disappears, and stepping back lets the next round treat the
            // break in the usual way, including the CR and LF pair.
            if (unit == u'\r' || unit == u'\n') {
                --i;
                continue;
            }
        }
        paragraphs.back().text += unit;
    }
    return paragraphs;
}

// `offsets` maps each UTF-16 unit to its byte in the layout's UTF-8 text and needs one more entry
// for the end, because a mark on the last unit reads the offset after it. Marks at or past
// `visibleUnits` are skipped, as after an ellipsis cut.
void applyUnderlines(PangoLayout* layout, const Paragraph& paragraph, const std::vector<int>& offsets,
                     std::size_t visibleUnits)
{
    if (paragraph.underlined.empty())
        return;
    PangoAttrList* attributes = pango_layout_get_attributes(layout);
    // The list returned by the layout still belongs to it, so it is copied before anything is
    // added. That keeps the font's own underline and strikeout; a layout without attributes starts
    // a new list.
    attributes = attributes != nullptr ? pango_attr_list_copy(attributes) : pango_attr_list_new();
    for (std::size_t index : paragraph.underlined) {
        if (index >= visibleUnits)
            continue;
        std::size_t end = index + 1;
        // A character outside the basic plane takes two units, so the range must reach past its
        // low surrogate to cover all its bytes.
        if (end < visibleUnits && isHighSurrogate(paragraph.text[index]))
            ++end;
        PangoAttribute* attribute = pango_attr_underline_new(PANGO_UNDERLINE_SINGLE);
        attribute->start_index = static_cast<guint>(offsets[index]);
        attribute->end_index = static_cast<guint>(offsets[end]);
        pango_attr_list_insert(attributes, attribute);
    }
    pango_layout_set_attributes(layout, attributes);
    pango_attr_list_unref(attributes);
}

// Places a stop every eight average characters, in pixels: with an average width of 7 they lie at
// 56, 112 and so on up to 3584.
void setTabs(PangoLayout* layout, int aveCharWidth)
{
    constexpr int stops = 64;
    PangoTabArray* tabs = pango_tab_array_new(stops, TRUE);
    for (int i = 0; i < stops; ++i)
        pango_tab_array_set_tab(tabs, i, PANGO_TAB_LEFT, (i + 1) * 8 * aveCharWidth);
    pango_layout_set_tabs(layout, tabs);
    pango_tab_array_free(tabs);
}

// `text` may be the whole paragraph or its cut form with dots, while the underlines come from
// `paragraph` in both cases. Since sanitize keeps the number of units, the paragraph's indexes fit
// the offsets made here. The caller owns the layout.
PangoLayout* layoutText(FontData& font, const Paragraph& paragraph, std::u16string text, UINT format)
{
    bool tabs = (format & DT_EXPANDTABS) != 0;
    std::u16string clean = sanitize(text.data(), text.size(), tabs);
    std::vector<int> offsets;
    std::string utf8 = utf8FromUtf16(clean, &offsets);
    PangoLayout* layout = newLayout(font, utf8);
    if (tabs)
        setTabs(layout, fontMetrics(font).aveCharWidth);
    applyUnderlines(layout, paragraph, offsets, std::min(text.size(), paragraph.text.size()));
    return layout;
}

// Cuts a too-wide single line to the longest start that fits with "..." after it.
PangoLayout* ellipsize(FontData& font, const Paragraph& paragraph, PangoLayout* full, int available, UINT format)
{
    const std::u16string dots = u"...";
    int dotsWidth = fontMetrics(font).ellipsisWidth;
    std::vector<int> offsets;
    std::u16string clean = sanitize(paragraph.text.data(), paragraph.text.size(), (format & DT_EXPANDTABS) != 0);
    utf8FromUtf16(clean, &offsets);
    int index = 0;
    int trailing = 0;
    // Asks which character lies where the dots would have to start. With 100 pixels available and
    // dots 9 wide, that is the one at pixel 91; a rectangle narrower than the dots asks at 0.
    pango_layout_xy_to_index(full, std::max(0, available - dotsWidth) * PANGO_SCALE, 0, &index, &trailing);
    std::size_t keep = 0;
    // Turns pango's byte index into a count of UTF-16 units: the units that start before the
    // character found are kept.
    while (keep < paragraph.text.size() && offsets[keep] < index)
        ++keep;
    // The position is only a first guess, since the cut text with its dots may measure wider than
    // its parts. One character at a time is dropped until it fits; at zero the dots are returned
    // even if they do not fit. Rejected layouts are released here, the returned one is the
    // caller's.
    for (;;) {
        std::u16string cut = paragraph.text.substr(0, keep) + dots;
        PangoLayout* candidate = layoutText(font, paragraph, cut, format);
        if (layoutWidth(candidate) <= available || keep == 0)
            return candidate;
        g_object_unref(candidate);
        --keep;
        // If the first dropped unit is a low surrogate, its high half would be left alone at the
        // end, so that goes too.
        if (keep > 0 && isLowSurrogate(paragraph.text[keep]))
            --keep;
    }
}

// About the cells of a full-screen list with their ellipsized forms (an entry holds
// some 1.4 KB), so that repainting the rows on screen shapes nothing.
constexpr std::size_t shapedLineCapacity = 1024;

// One cache for all fonts, living as long as the program. Its key does not name the context, so
// only lines shaped in pinnedContext may go into it, as shapedText does.
ShapedLineCache& shapedLines()
{
    static ShapedLineCache cache(shapedLineCapacity);
    return cache;
}

// `clean` is sanitized text; null when only a PangoLayout may lay it out.
std::shared_ptr<const ShapedLine> shapedText(FontData& font, const std::u16string& clean)
{
    // A found entry is returned even when its line is null: that is a remembered refusal, and it
    // sends the caller to a layout without another try at shaping.
    if (std::optional<std::shared_ptr<const ShapedLine>> known = shapedLines().find(font.description, clean))
        return *known;
    std::shared_ptr<const ShapedLine> line =
        shapeLine(pinnedContext(), font.description, utf8FromUtf16(clean));
    shapedLines().insert(font.description, clean, line);
    return line;
}

// Characters that are each a cursor position of their own whatever surrounds them
// (no combining marks, joiners, surrogates or script-specific clusters), where a
// layout's x-to-index answer needs no grapheme snapping.
bool everyCharacterStandsAlone(const std::u16string& text)
{
    // The gaps between the ranges matter: they leave out the combining marks U+0300 to U+036F and
    // U+0483 to U+0489. U+200B is outside as well, so a text in which sanitize replaced a control
    // character is cut by a layout.
    for (char16_t unit : text) {
        bool alone = (unit >= 0x20 && unit <= 0x7E) || (unit >= 0xA0 && unit <= 0x2FF) ||
                     (unit >= 0x370 && unit <= 0x3FF) || (unit >= 0x400 && unit <= 0x482) ||
                     (unit >= 0x48A && unit <= 0x52F) || (unit >= 0x4E00 && unit <= 0x9FFF);
        if (!alone)
            return false;
    }
    return true;
}

// ellipsize for a shaped line: the same cut, found the same way; null leaves it to a layout.
std::shared_ptr<const ShapedLine> ellipsizeShaped(FontData& font, const std::u16string& clean, const ShapedLine& full,
                                                  int available)
{
    if (!everyCharacterStandsAlone(clean))
        return nullptr;
    int dotsWidth = fontMetrics(font).ellipsisWidth;
    int index = 0;
    // Fails for an empty line, which has no character to find; this can happen when the
    // rectangle's width is negative.
    if (!full.indexAt(std::max(0, available - dotsWidth) * PANGO_SCALE, index))
        return nullptr;
    std::vector<int> offsets;
    utf8FromUtf16(clean, &offsets);
    std::size_t keep = 0;
    while (keep < clean.size() && offsets[keep] < index)
        ++keep;
    for (;;) {
        // Each attempt goes through the cache, so drawing the same cell again finds all the
        // shortened forms and the final one already shaped.
        std::shared_ptr<const ShapedLine> candidate = shapedText(font, clean.substr(0, keep) + u"...");
        if (candidate == nullptr)
            return nullptr;
        if (candidate->pixelWidth() <= available || keep == 0)
            return candidate;
        // One unit is one character here, because everyCharacterStandsAlone has ruled out
        // surrogates; ellipsize needs an extra step for them.
        --keep;
    }
}

// A paragraph that a layout would give one line of plain runs, without making a layout.
bool shapeParagraph(FontData& font, const Paragraph& paragraph, UINT format, int rectWidth, DrawTextState& state)
{
    // A ShapedLine holds bare glyphs: it has no tab stops and draws no underline or strikeout, so
    // texts that need these go to a layout.
    if ((format & DT_EXPANDTABS) || !paragraph.underlined.empty() || font.logFont.lfUnderline ||
        font.logFont.lfStrikeOut)
        return false;
    std::u16string clean = sanitize(paragraph.text.data(), paragraph.text.size(), false);
    std::shared_ptr<const ShapedLine> line = shapedText(font, clean);
    if (line == nullptr)
        return false;
    // All three ellipsis flags cut at the end of the text. On a refusal nothing has been added to
    // `state`, so layoutParagraph can start afresh.
    if ((format & (DT_END_ELLIPSIS | DT_WORD_ELLIPSIS | DT_PATH_ELLIPSIS)) && line->pixelWidth() > rectWidth) {
        line = ellipsizeShaped(font, clean, *line, rectWidth);
        if (line == nullptr)
            return false;
    }
    // Read before the line is moved into the list; after the move `line` would be null.
    int width = line->pixelWidth();
    state.lines.push_back(LineToDraw{nullptr, 0, std::move(line), width});
    return true;
}

void layoutParagraph(FontData& font, const Paragraph& paragraph, UINT format, int rectWidth, DrawTextState& state)
{
    // Wrapping needs a rectangle with some width and gives way to DT_SINGLELINE. With wrapping on,
    // the ellipsis flags have no effect, since the cut below is in the other branch.
    bool wrap = (format & DT_WORDBREAK) && !(format & DT_SINGLELINE) && rectWidth > 0;
    if (!wrap && shapeParagraph(font, paragraph, format, rectWidth, state))
        return;
    PangoLayout* layout = layoutText(font, paragraph, paragraph.text, format);
    if (wrap) {
        // DrawTextW limits the width to INT_MAX / PANGO_SCALE, which keeps this product within
        // int.
        pango_layout_set_width(layout, rectWidth * PANGO_SCALE);
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD);
    } else if ((format & (DT_END_ELLIPSIS | DT_WORD_ELLIPSIS | DT_PATH_ELLIPSIS)) && layoutWidth(layout) > rectWidth) {
        PangoLayout* cut = ellipsize(font, paragraph, layout, rectWidth, format);
        g_object_unref(layout);
        layout = cut;
    }
    // The state takes over the layout before its lines are listed, since those lines point back to
    // it.
    state.layouts.push_back(layout);
    // Even without wrapping there may be several lines, because a layout also breaks at characters
    // such as U+2028 that prepareText leaves in the text.
    int count = pango_layout_get_line_count(layout);
    for (int i = 0; i < count; ++i) {
        PangoLayoutLine* line = pango_layout_get_line_readonly(layout, i);
        PangoRectangle logical;
        pango_layout_line_get_pixel_extents(line, nullptr, &logical);
        state.lines.push_back(LineToDraw{layout, i, nullptr, logical.width});
    }
}

// Works from the baseline rather than the top, so shaped lines and layout lines sit at the same
// height when they follow each other in one text.
void drawLine(DeviceContext& dc, const LineToDraw& line, int x, int baseline, const RECT* clip)
{
    if (!beginCairo(dc))
        return;
    cairo_t* cairo = dc.cairo;
    if (clip != nullptr) {
        // In double: a rectangle may span the whole int range.
        cairo_rectangle(cairo, clip->left, clip->top, static_cast<double>(clip->right) - clip->left,
                        static_cast<double>(clip->bottom) - clip->top);
        cairo_clip(cairo);
    }
    setSourceColour(cairo, drawColour(dc, dc.state.textColour));
    if (line.shaped != nullptr) {
        line.shaped->draw(cairo, x, baseline);
        return;
    }
    cairo_move_to(cairo, x, baseline);
    pango_cairo_show_layout_line(cairo, pango_layout_get_line_readonly(line.layout, line.lineIndex));
}

} // namespace

} // namespace platform::gdi

using namespace platform::gdi;

// Gives null for a missing description or when called off the UI thread. The LOGFONTW is copied
// into the font object, so the caller need not keep it.
HFONT WINAPI CreateFontIndirectW(const LOGFONTW* logFont)
{
    if (logFont == nullptr || !onUiThread())
        return nullptr;
    return static_cast<HFONT>(addObject(makeFontObject(*logFont)));
}

HFONT WINAPI CreateFontW(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                         DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                         DWORD quality, DWORD pitchAndFamily, LPCWSTR faceName)
{
    LOGFONTW font{};
    font.lfHeight = height;
    font.lfWidth = width;
    font.lfEscapement = escapement;
    font.lfOrientation = orientation;
    font.lfWeight = weight;
    // Compared with zero before narrowing: a flag such as 0x100 would turn into 0 if it were
    // merely cast to a byte.
    font.lfItalic = static_cast<BYTE>(italic != 0);
    font.lfUnderline = static_cast<BYTE>(underline != 0);
    font.lfStrikeOut = static_cast<BYTE>(strikeOut != 0);
    font.lfCharSet = static_cast<BYTE>(charSet);
    font.lfOutPrecision = static_cast<BYTE>(outPrecision);
    font.lfClipPrecision = static_cast<BYTE>(clipPrecision);
    font.lfQuality = static_cast<BYTE>(quality);
    font.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
    // Copies at most LF_FACESIZE - 1 units, so the zeroed last one still ends the name. A null
    // name leaves it empty, and familyFor then goes by pitch and family.
    for (int i = 0; faceName != nullptr && faceName[i] != 0 && i < LF_FACESIZE - 1; ++i)
        font.lfFaceName[i] = faceName[i];
    return CreateFontIndirectW(&font);
}

BOOL WINAPI GetTextMetricsW(HDC handle, LPTEXTMETRICW metrics)
{
    DeviceContext* dc = findDC(handle);
    if (dc == nullptr || metrics == nullptr)
        return FALSE;
    FontData& font = currentFont(*dc);
    const FontMetrics& measured = fontMetrics(font);
    TEXTMETRICW result{};
    result.tmHeight = measured.ascent + measured.descent;
    result.tmAscent = measured.ascent;
    result.tmDescent = measured.descent;
    // What the cell has beyond the em: a height of 15 with an em of 12 gives 3.
    result.tmInternalLeading = result.tmHeight - measured.emPixels;
    result.tmExternalLeading = 0;
    result.tmAveCharWidth = measured.aveCharWidth;
    result.tmMaxCharWidth = measured.maxCharWidth;
    result.tmWeight = font.logFont.lfWeight == FW_DONTCARE ? FW_NORMAL : font.logFont.lfWeight;
    result.tmDigitizedAspectX = 96;
    result.tmDigitizedAspectY = 96;
    result.tmFirstChar = 0x20;
    result.tmLastChar = 0xFFFC;
    result.tmDefaultChar = 0x1F;
    result.tmBreakChar = 0x20;
    result.tmItalic = font.logFont.lfItalic;
    result.tmUnderlined = font.logFont.lfUnderline;
    result.tmStruckOut = font.logFont.lfStrikeOut;
    bool fixed = pango_font_description_get_family(font.description) == std::string("Monospace");
    // TMPF_FIXED_PITCH means the opposite of its name: the bit is set for fonts of variable pitch,
    // hence it is left out when `fixed` is true.
    result.tmPitchAndFamily = static_cast<BYTE>((fixed ? 0 : TMPF_FIXED_PITCH) | TMPF_VECTOR | TMPF_TRUETYPE |
                                                (fixed ? FF_MODERN : FF_SWISS));
    result.tmCharSet = font.logFont.lfCharSet;
    *metrics = result;
    return TRUE;
}

// Answers with the name the font was created with, not the family it was mapped to. Lengths
// include the terminator, both for a null buffer and for the copy: "Tahoma" into a buffer of 4
// stores "Tah" and returns 4.
int WINAPI GetTextFaceW(HDC handle, int count, LPWSTR face)
{
    DeviceContext* dc = findDC(handle);
    if (dc == nullptr)
        return 0;
    const LOGFONTW& font = currentFont(*dc).logFont;
    int length = 0;
    while (length < LF_FACESIZE && font.lfFaceName[length] != 0)
        ++length;
    if (face == nullptr)
        return length + 1;
    if (count <= 0)
        return 0;
    int copied = std::min(length, count - 1);
    std::memcpy(face, font.lfFaceName, static_cast<std::size_t>(copied) * sizeof(WCHAR));
    face[copied] = 0;
    return copied + 1;
}

// `size` covers the whole text whatever `maxExtent` is; the limit bears on `fit` alone. The height
// comes from the font's metrics, so it is a full line even for an empty text.
BOOL WINAPI GetTextExtentExPointW(HDC handle, LPCWSTR text, int count, int maxExtent, LPINT fit, LPINT dx, LPSIZE size)
{
    DeviceContext* dc = findDC(handle);
    if (dc == nullptr || size == nullptr || count < 0 || (text == nullptr && count > 0))
        return FALSE;
    FontData& font = currentFont(*dc);
    const FontMetrics& metrics = fontMetrics(font);
    std::u16string clean = sanitize(text, static_cast<std::size_t>(count), false);
    std::vector<int> offsets;
    std::string utf8 = platform::utf8FromUtf16(clean, &offsets);
    ScopedLayout layout(newLayout(font, utf8));
    *size = SIZE{layoutWidth(layout.layout), metrics.ascent + metrics.descent};
    if (fit == nullptr && dx == nullptr)
        return TRUE;
    int fitting = 0;
    int extent = 0;
    for (int i = 0; i < count; ++i) {
        // The low half of a surrogate pair has the same byte offset as its high half. It repeats
        // the extent already found, so both halves fit or neither does.
        bool continuation = i > 0 && offsets[i] == offsets[i - 1];
        if (!continuation) {
            PangoRectangle position;
            pango_layout_index_to_pos(layout.layout, offsets[i], &position);
            int right = (position.x + position.width) / PANGO_SCALE;
            // Taking the maximum keeps the extents from shrinking where a later character lies
            // further left, as in right to left text.
            extent = std::max(extent, right);
        }
        if (dx != nullptr)
            dx[i] = extent;
        // Counts only an unbroken run from the start. Extents of 7, 13 and 20 with a limit of 15
        // give a fit of 2.
        if (extent <= maxExtent && fitting == i)
            fitting = i + 1;
    }
    if (fit != nullptr)
        *fit = fitting;
    return TRUE;
}

BOOL WINAPI GetTextExtentPoint32W(HDC dc, LPCWSTR text, int count, LPSIZE size)
{
    return GetTextExtentExPointW(dc, text, count, 0, nullptr, nullptr, size);
}

BOOL WINAPI ExtTextOutW(HDC handle, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT count, const INT* dx)
{
    DeviceContext* dc = findDC(handle);
    if (dc == nullptr || (text == nullptr && count > 0))
        return FALSE;
    const RECT* clip = (options & ETO_CLIPPED) && rect != nullptr ? rect : nullptr;
    // Filled before the text is looked at and even when there is none, so a call with an empty
    // text and ETO_OPAQUE paints just a rectangle.
    if ((options & ETO_OPAQUE) && rect != nullptr)
        fillBackground(*dc, *rect, nullptr);
    FontData& font = currentFont(*dc);
    const FontMetrics& metrics = fontMetrics(font);
    UINT align = dc->state.textAlign;
    // With TA_UPDATECP the text starts at the DC's current position and the x and y passed in are
    // ignored.
    if (align & TA_UPDATECP) {
        x = dc->state.position.x;
        y = dc->state.position.y;
    }
    std::u16string clean = sanitize(text, count, false);
    std::vector<int> offsets;
    std::string utf8 = platform::utf8FromUtf16(clean, &offsets);
    ScopedLayout layout(newLayout(font, utf8));
    int width = layoutWidth(layout.layout);
    // Given advances replace the measured width, for the alignment, the background and the new
    // position alike: 8, 8 and 10 make the text 26 wide.
    if (dx != nullptr) {
        width = 0;
        for (UINT i = 0; i < count; ++i)
            width += dx[i];
    }
    int height = metrics.ascent + metrics.descent;
    // TA_CENTER contains the bit of TA_RIGHT, so it is compared as a whole and tested first;
    // otherwise centred text would be taken for right aligned. TA_BASELINE and TA_BOTTOM below are
    // related in the same way.
    int left = x;
    if ((align & TA_CENTER) == TA_CENTER)
        left = x - width / 2;
    else if (align & TA_RIGHT)
        left = x - width;
    int top = y;
    if ((align & TA_BASELINE) == TA_BASELINE)
        top = y - metrics.ascent;
    else if (align & TA_BOTTOM)
        top = y - height;
    if (dc->state.backgroundMode == OPAQUE && count > 0)
        fillBackground(*dc, RECT{left, top, left + width, top + height}, clip);
    if (dx == nullptr) {
        drawLayout(*dc, layout.layout, left, top, clip);
    } else {
        // With advances each character gets a layout of its own, placed where the advances so far
        // lead. A surrogate pair is drawn once, at its first unit, and moves the position by the
        // advances of both units.
        int position = left;
        for (UINT i = 0; i < count; ++i) {
            if (i > 0 && offsets[i] == offsets[i - 1])
                continue;
            std::size_t end = i + 1;
            while (end < count && offsets[end] == offsets[i])
                ++end;
            std::string piece = utf8.substr(static_cast<std::size_t>(offsets[i]),
                                            static_cast<std::size_t>(offsets[end] - offsets[i]));
            ScopedLayout glyph(newLayout(font, piece));
            drawLayout(*dc, glyph.layout, position, top, clip);
            for (std::size_t j = i; j < end; ++j)
                position += dx[j];
        }
    }
    // The position moves past the text on the side it grows to: right by the width, or left for
    // TA_RIGHT. Centred text leaves it alone, and y does not change.
    if ((align & TA_UPDATECP) && (align & TA_CENTER) != TA_CENTER)
        dc->state.position.x = (align & TA_RIGHT) ? x - width : x + width;
    return TRUE;
}

BOOL WINAPI TextOutW(HDC dc, int x, int y, LPCWSTR text, int count)
{
    // Rejected before the cast, which would turn a negative count into a huge one.
    if (count < 0)
        return FALSE;
    return ExtTextOutW(dc, x, y, 0, nullptr, text, static_cast<UINT>(count), nullptr);
}

int WINAPI DrawTextW(HDC handle, LPCWSTR text, int count, LPRECT rect, UINT format)
{
    DeviceContext* dc = findDC(handle);
    if (dc == nullptr || rect == nullptr || (text == nullptr && count != 0))
        return 0;
    // Any negative count means the text ends at a zero; otherwise exactly `count` units are read.
    std::size_t length = 0;
    if (count < 0)
        while (text[length] != 0)
            ++length;
    else
        length = static_cast<std::size_t>(count);
    // An empty text has no height, and for DT_CALCRECT the rectangle shrinks to its top left
    // corner.
    if (length == 0) {
        if (format & DT_CALCRECT) {
            rect->right = rect->left;
            rect->bottom = rect->top;
        }
        return 0;
    }
    FontData& font = currentFont(*dc);
    const FontMetrics& metrics = fontMetrics(font);
    int lineHeight = metrics.ascent + metrics.descent;
    // Widths beyond what pango measures (its units are 1/1024 pixel in an int) lay out as
    // that widest one: no text is that wide, and the width neither overflows here nor there.
    constexpr long long widestLayout = INT_MAX / PANGO_SCALE;
    // Computed in long long because the difference of two ints may not fit in one. It is negative
    // for a reversed rectangle, in which case nothing wraps.
    int rectWidth = static_cast<int>(std::clamp<long long>(static_cast<long long>(rect->right) - rect->left,
                                                           -widestLayout, widestLayout));

    // All lines are laid out before any is drawn, so measuring with DT_CALCRECT and drawing go
    // through the same steps and agree on the size.
    DrawTextState state;
    for (const Paragraph& paragraph : prepareText(text, length, format))
        layoutParagraph(font, paragraph, format, rectWidth, state);
    int widest = 0;
    for (const LineToDraw& line : state.lines)
        widest = std::max(widest, line.width);
    int textHeight = static_cast<int>(state.lines.size()) * lineHeight;

    // Only measures: the top left corner stays, the right edge follows the widest line and the
    // bottom the line count, 3 lines of 15 giving 45. The width passed in has already served for
    // wrapping and ellipsis.
    if (format & DT_CALCRECT) {
        rect->right = rect->left + widest;
        rect->bottom = rect->top + textHeight;
        return textHeight;
    }

    int top = rect->top;
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER)
            top = static_cast<int>(rect->top + (static_cast<long long>(rect->bottom) - rect->top - lineHeight) / 2);
        else if (format & DT_BOTTOM)
            top = rect->bottom - lineHeight;
    }
    const RECT* clip = (format & DT_NOCLIP) ? nullptr : rect;
    bool drawGlyphs = !(format & DT_PREFIXONLY);
    for (std::size_t i = 0; i < state.lines.size(); ++i) {
        const LineToDraw& line = state.lines[i];
        int x = rect->left;
        // A line wider than the rectangle starts left of it when centred: 120 in 100 begins 10
        // pixels before the edge, and the clip, unless DT_NOCLIP is set, cuts both sides alike.
        if (format & DT_CENTER)
            x = rect->left + (rectWidth - line.width) / 2;
        else if (format & DT_RIGHT)
            x = rect->right - line.width;
        int lineTop = top + static_cast<int>(i) * lineHeight;
        if (dc->state.backgroundMode == OPAQUE)
            fillBackground(*dc, RECT{x, lineTop, x + line.width, lineTop + lineHeight}, clip);
        if (drawGlyphs)
            drawLine(*dc, line, x, lineTop + metrics.ascent, clip);
    }
    // With these flags the result reaches from the rectangle's top to the bottom of the text: for
    // a line of 15 that starts 7 pixels down, 22.
    if (format & (DT_VCENTER | DT_BOTTOM))
        return static_cast<int>(std::min<long long>(static_cast<long long>(top) - rect->top + textHeight, INT_MAX));
    return textHeight;
}
