// Text metrics and DrawTextW layout: where ink lands for each flag, what
// DT_CALCRECT answers, prefixes, ellipsis, tabs and word breaks.
#include "canvas.h"

#include <climits>
#include <cstring>

using quorbelix::test::Canvas;

namespace {

constexpr COLORREF white = RGB(255, 255, 255);

// Each test starts on a white canvas with the default GUI font and a transparent text background,
// so whatever is no longer white afterwards is ink the test drew.
class TextTest : public ::testing::Test {
protected:
    TextTest() : canvas(200, 60)
    {
        canvas.fill(white);
        SelectObject(canvas.dc, GetStockObject(DEFAULT_GUI_FONT));
        SetBkMode(canvas.dc, TRANSPARENT);
    }

    // Measures one run without going through DrawTextW, which makes it an independent reference
    // for the widths DrawTextW reports. The text must end in a zero, as its length is counted
    // here.
    SIZE extent(const char16_t* text)
    {
        SIZE size{};
        GetTextExtentPoint32W(canvas.dc, text, static_cast<int>(std::char_traits<char16_t>::length(text)), &size);
        return size;
    }

    Canvas canvas;
};

TEST_F(TextTest, DefaultGuiFontIsTheFifteenPixelSansLine)
{
    TEXTMETRICW metrics{};
    ASSERT_TRUE(GetTextMetricsW(canvas.dc, &metrics));
    // The numbers depend on each other: ascent 12 and descent 3 make the line of 15, and 15 less
    // the internal leading of 3 leaves the character height of 12.
    EXPECT_EQ(metrics.tmHeight, 15);
    EXPECT_EQ(metrics.tmAscent, 12);
    EXPECT_EQ(metrics.tmDescent, 3);
    EXPECT_EQ(metrics.tmInternalLeading, 3);
    EXPECT_GT(metrics.tmAveCharWidth, 4);
    EXPECT_GE(metrics.tmMaxCharWidth, metrics.tmAveCharWidth);
    EXPECT_TRUE(metrics.tmPitchAndFamily & TMPF_FIXED_PITCH) << "set means variable pitch";

    LOGFONTW font{};
    ASSERT_EQ(GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof(font), &font), static_cast<int>(sizeof(LOGFONTW)));
    // A negative height asks for the character height without internal leading, so -12 matches the
    // 15 - 3 of the metrics above.
    EXPECT_EQ(font.lfHeight, -12);
    // A copy made bold keeps the line height; a positive height asks for the cell.
    font.lfWeight = FW_BOLD;
    HFONT bold = CreateFontIndirectW(&font);
    // The weight goes back to normal first, so the second font differs from the stock font in
    // height alone.
    font.lfWeight = FW_NORMAL;
    font.lfHeight = 30;
    HFONT tall = CreateFontIndirectW(&font);
    HGDIOBJ old = SelectObject(canvas.dc, bold);
    GetTextMetricsW(canvas.dc, &metrics);
    EXPECT_EQ(metrics.tmHeight, 15);
    EXPECT_EQ(metrics.tmWeight, FW_BOLD);
    SIZE boldSize = extent(u"Quorbelix");
    SelectObject(canvas.dc, tall);
    GetTextMetricsW(canvas.dc, &metrics);
    EXPECT_NEAR(metrics.tmHeight, 30, 1);
    // Both fonts must be out of the DC before they are deleted below, and the width compared next
    // has to be measured with the normal weight again.
    SelectObject(canvas.dc, old);
    EXPECT_GT(boldSize.cx, extent(u"Quorbelix").cx);
    EXPECT_TRUE(DeleteObject(bold));
    EXPECT_TRUE(DeleteObject(tall));
}

TEST_F(TextTest, ExtentsGrowWithTheTextAndFitCounts)
{
    SIZE one = extent(u"W");
    SIZE three = extent(u"WWW");
    EXPECT_EQ(one.cy, 15);
    // Equal letters advance equally, with no kerning or rounding per run: the width of three is
    // exactly three times that of one.
    EXPECT_EQ(three.cx, 3 * one.cx);
    EXPECT_EQ(extent(u"").cx, 0);
    int fit = 0;
    int ends[3] = {};
    SIZE size{};
    // The limit is exactly two advances wide, so two letters fit and a limit treated as exclusive
    // would give one. The ends are expected for all three letters, including the one that does not
    // fit.
    ASSERT_TRUE(GetTextExtentExPointW(canvas.dc, u"WWW", 3, 2 * one.cx, &fit, ends, &size));
    EXPECT_EQ(fit, 2);
    EXPECT_EQ(ends[0], one.cx);
    EXPECT_EQ(ends[2], three.cx);
}

TEST_F(TextTest, TextOutPlacesTheCellTopLeftOrTheBaseline)
{
    // With the default alignment the point is the top left of the cell, so a line of 15 starting
    // at 5 keeps its ink between 5 and 20.
    TextOutW(canvas.dc, 10, 5, u"Hxg", 3);
    RECT ink = canvas.ink(white);
    EXPECT_GE(ink.top, 5);
    EXPECT_LE(ink.bottom, 5 + 15);
    EXPECT_GE(ink.left, 10);
    canvas.fill(white);
    // From here y names the baseline instead: H ends at 30 and, with an ascent of 12, cannot start
    // above 18.
    SetTextAlign(canvas.dc, TA_BASELINE);
    TextOutW(canvas.dc, 10, 30, u"H", 1);
    ink = canvas.ink(white);
    EXPECT_EQ(ink.bottom, 30) << "H stands on the baseline";
    EXPECT_GE(ink.top, 30 - 12);
}

TEST_F(TextTest, OpaqueModeFillsTheTextCellWithTheBackgroundColour)
{
    SetBkMode(canvas.dc, OPAQUE);
    SetBkColor(canvas.dc, RGB(255, 0, 0));
    SIZE size = extent(u"ab");
    TextOutW(canvas.dc, 4, 4, u"ab", 2);
    // The whole cell is painted, not just the area behind the glyphs, so the ink is exactly the
    // measured width by 15 rows, from 4 to 19.
    EXPECT_EQ(canvas.ink(white), (RECT{4, 4, 4 + size.cx, 4 + 15}));
    EXPECT_EQ(canvas.at(4, 4), RGB(255, 0, 0));
}

TEST_F(TextTest, ExtTextOutFillsAndClipsToItsRectangle)
{
    // The fixture's background mode is still TRANSPARENT; ETO_OPAQUE fills the rectangle with this
    // colour regardless of it.
    SetBkColor(canvas.dc, RGB(0, 0, 255));
    RECT rect{10, 10, 30, 30};
    ExtTextOutW(canvas.dc, 12, 12, ETO_OPAQUE | ETO_CLIPPED, &rect, u"Wide text here", 14, nullptr);
    // Text starts at x = 12, so the two columns before it show the bare fill over the full height
    // of the rectangle.
    EXPECT_TRUE(canvas.allDevicePixels(RECT{10, 10, 12, 30}, RGB(0, 0, 255)));
    EXPECT_EQ(canvas.ink(white), rect) << "the text is cut at the rectangle";
    EXPECT_GT(canvas.count(rect, [](COLORREF c) { return c != RGB(0, 0, 255); }), 0) << "and drawn inside it";
}

// One DrawTextW call to check: the name becomes the test's suffix, and the format is used both for
// measuring and for drawing.
struct LayoutCase {
    const char* name;
    const char16_t* text;
    UINT format;
};

// GoogleTest finds this overload by argument lookup and prints the case name instead of the
// struct's raw bytes.
void PrintTo(const LayoutCase& c, std::ostream* out) { *out << c.name; }

// WithParamInterface adds the parameter alone; TestWithParam would bring in a second
// ::testing::Test base beside the one from TextTest.
class DrawTextLayoutTest : public TextTest, public ::testing::WithParamInterface<LayoutCase> {};

// The ink of every case lies where the flags put the text's box inside the rectangle.
TEST_P(DrawTextLayoutTest, InkLiesInTheBoxTheFlagsChoose)
{
    const LayoutCase& c = GetParam();
    RECT rect{20, 10, 180, 50};
    // DT_CALCRECT overwrites the rectangle it is given, so the measurement works on a copy and
    // rect stays the reference for the positions below.
    RECT box = rect;
    int calculated = DrawTextW(canvas.dc, c.text, -1, &box, c.format | DT_CALCRECT);
    // Whatever the alignment flags, the measured box stays at the rectangle's top left. It
    // supplies the size only; the expected position is worked out separately.
    EXPECT_EQ(box.left, rect.left);
    EXPECT_EQ(box.top, rect.top);
    EXPECT_EQ(box.bottom - box.top, calculated);
    int width = box.right - box.left;
    int height = box.bottom - box.top;
    RECT expected{rect.left, rect.top, rect.left + width, rect.top + height};
    // The rectangle is 160 wide. A text 30 wide would start at 20 + (160 - 30) / 2 = 85 and end at
    // 115.
    if (c.format & DT_CENTER)
        expected = RECT{rect.left + (160 - width) / 2, rect.top, rect.left + (160 - width) / 2 + width, rect.top + height};
    if (c.format & DT_RIGHT)
        expected = RECT{rect.right - width, rect.top, rect.right, rect.top + height};
    // The rectangle is 40 high, so a line of 15 starts at 10 + (40 - 15) / 2 = 22, with integer
    // division, and ends at 37.
    if (c.format & DT_VCENTER) {
        expected.top = rect.top + (40 - height) / 2;
        expected.bottom = expected.top + height;
    }
    RECT drawRect = rect;
    int drawn = DrawTextW(canvas.dc, c.text, -1, &drawRect, c.format);
    // With vertical centring the answer is the distance from the rectangle's top to the text's
    // bottom, not the text height: for a line of 15 that is 37 - 10 = 27.
    EXPECT_EQ(drawn, (c.format & DT_VCENTER) ? expected.bottom - rect.top : height);
    RECT ink = canvas.ink(white);
    ASSERT_GT(ink.right, ink.left) << "something was drawn";
    // Glyph ink may overhang its advance box by a pixel.
    EXPECT_GE(ink.left, expected.left - 1);
    EXPECT_LE(ink.right, expected.right + 1);
    EXPECT_GE(ink.top, expected.top);
    EXPECT_LE(ink.bottom, expected.bottom);
    // The checks above accept ink anywhere inside the box; these two also require it to reach
    // close to both sides, so text drawn too narrow or shifted fails.
    EXPECT_LE(ink.left - expected.left, 2) << "the text starts at its box";
    EXPECT_LE(expected.right - ink.right, 2) << "and ends there";
}

// The multi-line cases leave out DT_SINGLELINE so that the line feed breaks the text, while
// DT_VCENTER is paired with DT_SINGLELINE because it has no effect without it. In centredLines the
// box is as wide as the longer line.
INSTANTIATE_TEST_SUITE_P(
    Flags, DrawTextLayoutTest,
    ::testing::Values(LayoutCase{"left", u"Table", DT_SINGLELINE | DT_NOPREFIX},
                      LayoutCase{"centre", u"Table", DT_SINGLELINE | DT_CENTER | DT_NOPREFIX},
                      LayoutCase{"right", u"Table", DT_SINGLELINE | DT_RIGHT | DT_NOPREFIX},
                      LayoutCase{"verticalCentre", u"Table", DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX},
                      LayoutCase{"twoLines", u"first\nsecond", DT_NOPREFIX},
                      LayoutCase{"centredLines", u"a\nwider line", DT_CENTER | DT_NOPREFIX}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextTest, CalcRectMeasuresLinesAndWordBreaks)
{
    RECT rect{0, 0, 1000, 0};
    // A carriage return with its line feed counts as one break: three lines of 15 make 45, where
    // two breaks would have made 60.
    EXPECT_EQ(DrawTextW(canvas.dc, u"one\r\ntwo\nthree", -1, &rect, DT_CALCRECT), 45);
    EXPECT_EQ(rect.right, extent(u"three").cx);
    rect = RECT{0, 0, 1000, 0};
    EXPECT_EQ(DrawTextW(canvas.dc, u"one\ntwo", -1, &rect, DT_CALCRECT | DT_SINGLELINE), 15)
        << "a single line ignores line breaks";

    const char16_t* sentence = u"Shows a ListView in virtual mode on an Sqlite table";
    // Wide enough for two of the sentence's words with a little to spare, which forces several
    // breaks.
    int narrow = extent(u"virtual mode").cx + 4;
    rect = RECT{0, 0, narrow, 0};
    int height = DrawTextW(canvas.dc, sentence, -1, &rect, DT_CALCRECT | DT_WORDBREAK);
    EXPECT_GE(height, 4 * 15);
    // The height is made of whole lines, with no extra spacing between them.
    EXPECT_EQ(height % 15, 0);
    EXPECT_LE(rect.right, narrow) << "every line fits the width";
    // The same rectangle without DT_WORDBREAK: the text stays on one line and the box grows past
    // the given width.
    RECT unbroken{0, 0, narrow, 0};
    DrawTextW(canvas.dc, sentence, -1, &unbroken, DT_CALCRECT);
    EXPECT_EQ(unbroken.bottom, 15);
    EXPECT_EQ(unbroken.right, extent(sentence).cx);

    // A word wider than the rectangle stays whole and widens it.
    rect = RECT{0, 0, 40, 0};
    // The long word gets a line to itself between "ab" and "cd", hence three lines of 15.
    EXPECT_EQ(DrawTextW(canvas.dc, u"ab Supercalifragilistic cd", -1, &rect, DT_CALCRECT | DT_WORDBREAK), 45);
    EXPECT_EQ(rect.right, extent(u"Supercalifragilistic").cx);

    rect = RECT{5, 5, 50, 50};
    // Empty text collapses the box onto its top left corner, whatever size the rectangle had.
    EXPECT_EQ(DrawTextW(canvas.dc, u"", -1, &rect, DT_CALCRECT), 0);
    EXPECT_EQ(rect, (RECT{5, 5, 5, 5}));
}

TEST_F(TextTest, WordBreakDrawsCentredLinesInsideTheRectangle)
{
    RECT rect{10, 0, 110, 60};
    DrawTextW(canvas.dc, u"Open an sqlite3 file then choose a table", -1, &rect, DT_WORDBREAK | DT_CENTER);
    RECT ink = canvas.ink(white);
    EXPECT_GE(ink.left, 10);
    EXPECT_LE(ink.right, 110);
    // Lines are 15 high from y = 0, so two of them end at 30 and ink below that belongs to a
    // third.
    EXPECT_GT(ink.bottom, 30) << "at least three lines";
}

TEST_F(TextTest, EndEllipsisCutsTheTextToTheRectangle)
{
    const char16_t* text = u"a heading much longer than its column";
    SIZE full = extent(text);
    // Half the full width makes a cut certain. DT_NOCLIP below matters too: with clipping on, the
    // right edge would hold even if the text had not been shortened.
    RECT rect{10, 10, 10 + full.cx / 2, 30};
    DrawTextW(canvas.dc, text, -1, &rect, DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX | DT_NOCLIP);
    RECT ink = canvas.ink(white);
    EXPECT_LE(ink.right, rect.right) << "the cut text with its dots fits even unclipped";
    // The unused space must be less than one wide letter and the dots, so a cut that drops far too
    // much text fails.
    EXPECT_GT(ink.right, rect.right - extent(u"W...").cx) << "as much as fits is kept";
    // The last ink is the dots: low, small marks near the baseline.
    int dotsWidth = extent(u"...").cx;
    // Covers the right half of the dots. The cell starts at y = 10 with its baseline at 22: the
    // top 8 rows must be empty, which a letter such as h would violate, and the rows just above
    // the baseline must hold ink.
    RECT dots{ink.right - dotsWidth / 2, 10, ink.right, 10 + 15};
    EXPECT_EQ(canvas.count(RECT{dots.left, 10, dots.right, 10 + 8}, [](COLORREF c) { return c != white; }), 0);
    EXPECT_GT(canvas.count(RECT{dots.left, 10 + 9, dots.right, 10 + 13}, [](COLORREF c) { return c != white; }), 0);

    canvas.fill(white);
    RECT fits{10, 10, 190, 30};
    DrawTextW(canvas.dc, u"short", -1, &fits, DT_SINGLELINE | DT_END_ELLIPSIS);
    EXPECT_LE(canvas.ink(white).right, 10 + extent(u"short").cx) << "text that fits is not cut";
}

TEST_F(TextTest, ClipsToTheRectangleUnlessNoClip)
{
    RECT rect{10, 10, 30, 30};
    DrawTextW(canvas.dc, u"Wide text here", -1, &rect, DT_SINGLELINE);
    EXPECT_LE(canvas.ink(white).right, 30);
    canvas.fill(white);
    // Passing 30 here also proves that the text is too wide for the rectangle, without which the
    // clipped check above would mean nothing.
    DrawTextW(canvas.dc, u"Wide text here", -1, &rect, DT_SINGLELINE | DT_NOCLIP);
    EXPECT_GT(canvas.ink(white).right, 30);
}

TEST_F(TextTest, PrefixesUnderlineTheirLetterAndDoubleAmpersandsShowOne)
{
    RECT rect{10, 10, 190, 40};
    // Each measurement overwrites this copy, so it is reset from rect before the next one.
    RECT measured = rect;
    // The ampersand marks a letter and takes no width; with DT_NOPREFIX it is measured as an
    // ordinary character.
    DrawTextW(canvas.dc, u"&File", -1, &measured, DT_SINGLELINE | DT_CALCRECT);
    EXPECT_EQ(measured.right - measured.left, extent(u"File").cx);
    measured = rect;
    DrawTextW(canvas.dc, u"&File", -1, &measured, DT_SINGLELINE | DT_CALCRECT | DT_NOPREFIX);
    EXPECT_EQ(measured.right - measured.left, extent(u"&File").cx);
    measured = rect;
    DrawTextW(canvas.dc, u"a&&b", -1, &measured, DT_SINGLELINE | DT_CALCRECT);
    EXPECT_EQ(measured.right - measured.left, extent(u"a&b").cx);

    // The underline is ink below the baseline under F only; "File" has no descenders.
    int fWidth = extent(u"F").cx;
    // The baseline lies 12 rows below the top of the cell, so these are the three descent rows, 22
    // to 24.
    auto inkBelowBaseline = [&](int left, int right) {
        return canvas.count(RECT{left, 10 + 12, right, 10 + 15}, [](COLORREF c) { return c != white; });
    };
    DrawTextW(canvas.dc, u"&File", -1, &rect, DT_SINGLELINE);
    EXPECT_GT(inkBelowBaseline(10, 10 + fWidth), 0);
    // One column after F is left out as tolerance for the end of the underline.
    EXPECT_EQ(inkBelowBaseline(10 + fWidth + 1, 190), 0);
    canvas.fill(white);
    // DT_HIDEPREFIX still removes the ampersand but draws no underline.
    DrawTextW(canvas.dc, u"&File", -1, &rect, DT_SINGLELINE | DT_HIDEPREFIX);
    EXPECT_EQ(inkBelowBaseline(10, 190), 0);
}

TEST_F(TextTest, ExpandTabsMovesTextToTheNextTabStop)
{
    TEXTMETRICW metrics{};
    GetTextMetricsW(canvas.dc, &metrics);
    RECT expanded{0, 0, 1000, 0};
    DrawTextW(canvas.dc, u"a\tb", -1, &expanded, DT_SINGLELINE | DT_CALCRECT | DT_EXPANDTABS);
    RECT plain{0, 0, 1000, 0};
    DrawTextW(canvas.dc, u"a\tb", -1, &plain, DT_SINGLELINE | DT_CALCRECT);
    // Default tab stops are eight average character widths apart. "a" ends before the first stop,
    // so "b" starts exactly there and its own width completes the line.
    EXPECT_EQ(expanded.right, 8 * metrics.tmAveCharWidth + extent(u"b").cx);
    EXPECT_LT(plain.right, expanded.right);
}

TEST_F(TextTest, TextDrawsTheSamePixelsEveryTime)
{
    RECT rect{0, 0, 200, 60};
    DrawTextW(canvas.dc, u"Sqlite3 viewer", -1, &rect, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    // Cairo may hold back drawing, so the surface is flushed before its bytes are read directly.
    cairo_surface_flush(canvas.surface);
    // A copy is needed because the same canvas is cleared and drawn again. It takes 200 * 60 * 4 =
    // 48000 bytes, which relies on four bytes per pixel and rows without padding.
    std::vector<unsigned char> first(cairo_image_surface_get_data(canvas.surface),
                                     cairo_image_surface_get_data(canvas.surface) + 200 * 60 * 4);
    canvas.fill(white);
    DrawTextW(canvas.dc, u"Sqlite3 viewer", -1, &rect, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    cairo_surface_flush(canvas.surface);
    EXPECT_EQ(std::memcmp(first.data(), cairo_image_surface_get_data(canvas.surface), first.size()), 0);
    int grey = canvas.count(rect, [](COLORREF c) { return c != white && c != RGB(0, 0, 0); });
    EXPECT_GT(grey, 0) << "text is anti-aliased";
}

TEST(TextScaled, DoubleScaleKeepsTheLogicalLayout)
{
    // Both canvases have the same logical size and differ only in scale, so the ink bounds can be
    // compared directly, with one unit of tolerance at each edge.
    Canvas single(100, 30, 1);
    Canvas doubled(100, 30, 2);
    for (Canvas* canvas : {&single, &doubled}) {
        canvas->fill(white);
        SelectObject(canvas->dc, GetStockObject(DEFAULT_GUI_FONT));
        RECT rect{0, 0, 100, 30};
        DrawTextW(canvas->dc, u"Table", -1, &rect, DT_SINGLELINE | DT_VCENTER);
    }
    RECT a = single.ink(white);
    RECT b = doubled.ink(white);
    EXPECT_NEAR(a.left, b.left, 1);
    EXPECT_NEAR(a.right, b.right, 1);
    EXPECT_NEAR(a.top, b.top, 1);
    EXPECT_NEAR(a.bottom, b.bottom, 1);
}

// A single line of plain text is drawn from shaping done once and cached; anything
// else goes through a PangoLayout. Tab expansion always takes the layout and, with no
// tab in the text, changes nothing there, so each case must come out the same both
// ways: pixels, answer and measured box.
struct ShapedCase {
    const char* name;
    const char16_t* text;
    const char16_t* face;
    int height; // of the font, LOGFONTW style
    int weight;
    int width; // of the rectangle
    // Holds just the flags particular to the case; the test adds single line, vertical centring
    // and no prefix to each.
    UINT format;
    int scale;
};

void PrintTo(const ShapedCase& c, std::ostream* out) { *out << c.name; }

// Not built on TextTest, as each case needs two canvases of its own scale and a font of its own.
class ShapedLineTest : public ::testing::TestWithParam<ShapedCase> {};

TEST_P(ShapedLineTest, DrawsWhatTheLayoutDraws)
{
    const ShapedCase& c = GetParam();
    LOGFONTW logFont{};
    logFont.lfHeight = c.height;
    logFont.lfWeight = c.weight;
    // Copies no terminator: the zeroed LOGFONTW supplies it, so the face name must be shorter than
    // the lfFaceName array.
    std::char_traits<char16_t>::copy(logFont.lfFaceName, c.face, std::char_traits<char16_t>::length(c.face));
    HFONT font = CreateFontIndirectW(&logFont);
    Canvas shaped(200, 30, c.scale);
    Canvas laidOut(200, 30, c.scale);
    UINT format = c.format | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
    int answers[2];
    RECT measured[2];
    Canvas* canvases[2] = {&shaped, &laidOut};
    for (int i = 0; i < 2; ++i) {
        Canvas& canvas = *canvases[i];
        canvas.fill(white);
        SelectObject(canvas.dc, font);
        SetBkMode(canvas.dc, TRANSPARENT);
        // The first pass takes the cached shaping and the second is pushed onto the layout path;
        // nothing else differs between them.
        UINT extra = i == 1 ? DT_EXPANDTABS : 0;
        RECT rect{5, 3, 5 + c.width, 27};
        answers[i] = DrawTextW(canvas.dc, c.text, -1, &rect, format | extra);
        // Measuring gets a fresh rectangle, so a change the drawing call might make to its own
        // cannot leak into the comparison.
        measured[i] = RECT{5, 3, 5 + c.width, 27};
        DrawTextW(canvas.dc, c.text, -1, &measured[i], format | extra | DT_CALCRECT);
        // The font has to leave both DCs before it is deleted after the loop.
        SelectObject(canvas.dc, GetStockObject(DEFAULT_GUI_FONT));
    }
    DeleteObject(font);
    EXPECT_EQ(answers[0], answers[1]);
    EXPECT_EQ(measured[0], measured[1]);
    // Two blank canvases would also be equal, so the reference must contain ink.
    EXPECT_GT(laidOut.count(RECT{0, 0, 200, 30}, [](COLORREF colour) { return colour != white; }), 0);
    cairo_surface_flush(shaped.surface);
    cairo_surface_flush(laidOut.surface);
    // The byte count comes from the surface itself rather than from the logical 200 by 30, so it
    // also holds for the cases with a scale of 2.
    std::size_t bytes = static_cast<std::size_t>(cairo_image_surface_get_stride(shaped.surface)) *
                        static_cast<std::size_t>(cairo_image_surface_get_height(shaped.surface));
    EXPECT_EQ(std::memcmp(cairo_image_surface_get_data(shaped.surface), cairo_image_surface_get_data(laidOut.surface),
                          bytes),
              0)
        << "the same pixels";
}

// The narrow rectangles with DT_END_ELLIPSIS check that both ways cut at the same place. In
// combiningCut 14 units form seven visible letters, each with its accent, so a cut counted in
// units could part an accent from its letter.
INSTANTIATE_TEST_SUITE_P(
    Texts, ShapedLineTest,
    ::testing::Values(
        ShapedCase{"letters", u"row 50304860, column 5", u"Segoe UI", -13, FW_NORMAL, 190, 0, 1},
        ShapedCase{"lettersCut", u"row 50304860, column 5", u"Segoe UI", -13, FW_NORMAL, 100,
                   DT_END_ELLIPSIS | DT_RIGHT, 1},
        ShapedCase{"digitsOnly", u"1234567.890", u"Segoe UI", -13, FW_NORMAL, 190, DT_CENTER, 1},
        ShapedCase{"digitsCut", u"(1234) 567-890 123", u"Segoe UI", -13, FW_NORMAL, 60, DT_END_ELLIPSIS, 1},
        ShapedCase{"boldDoubled", u"Total AVAWAY", u"Segoe UI", -13, FW_BOLD, 190, DT_CENTER, 2},
        ShapedCase{"monospaceCut", u"SELECT * FROM table", u"Courier New", -13, FW_NORMAL, 90, DT_END_ELLIPSIS, 2},
        ShapedCase{"accentsCut", u"na\u00EFve caf\u00E9 r\u00E9sum\u00E9", u"Tahoma", -13, FW_NORMAL, 70,
                   DT_END_ELLIPSIS, 1},
        ShapedCase{"cyrillic", u"\u041F\u0440\u0438\u0432\u0435\u0442 \u043C\u0438\u0440", u"Tahoma", -13,
                   FW_NORMAL, 190, 0, 2},
        ShapedCase{"ideographsCut", u"\u65E5\u672C\u8A9E\u4E2D\u6587\u5B57\u4F53", u"Tahoma", -13, FW_NORMAL, 50,
                   DT_END_ELLIPSIS, 2},
        // Runs in two fonts: a layout aligns their baselines, a fraction of a pixel
        // that shows at double scale.
        ShapedCase{"twoFonts", u"\u4E00\u4E01 abc \u4E02", u"Segoe UI", -20, FW_SEMIBOLD, 190, 0, 2},
        ShapedCase{"rightToLeft", u"\u05E9\u05DC\u05D5\u05DD abc", u"Segoe UI", -13, FW_NORMAL, 60,
                   DT_END_ELLIPSIS, 1},
        ShapedCase{"combiningCut", u"e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301", u"Segoe UI", -13,
                   FW_NORMAL, 30, DT_END_ELLIPSIS, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// Shaped lines are cached by font; a font made after another was deleted (as likely
// as not in the same memory) must get its own text, not the deleted font's.
TEST(TextCache, AFontMadeAfterAnotherWasDeletedMeasuresItsOwnText)
{
    Canvas canvas(200, 40);
    const char16_t* text = u"column heading";
    // Puts the stock font back before returning, so the caller is free to delete the font it
    // passed in.
    auto width = [&](HFONT font, UINT extra) {
        SelectObject(canvas.dc, font);
        RECT rect{0, 0, 1000, 0};
        DrawTextW(canvas.dc, text, -1, &rect, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX | extra);
        SelectObject(canvas.dc, GetStockObject(DEFAULT_GUI_FONT));
        return rect.right;
    };
    int previous = 0;
    // Neighbouring heights differ, so a width left over from the font before would be noticed. The
    // second -11 describes the same font as the first, with another one made and deleted in
    // between.
    for (int height : {-11, -20, -11, -16}) {
        LOGFONTW logFont{};
        logFont.lfHeight = height;
        HFONT font = CreateFontIndirectW(&logFont);
        int shaped = width(font, 0);
        // DT_EXPANDTABS bypasses the shaped lines, which gives the true width for this font to
        // compare with.
        EXPECT_EQ(shaped, width(font, DT_EXPANDTABS)) << "height " << height;
        EXPECT_NE(shaped, previous) << "height " << height;
        previous = shaped;
        // Deleting inside the loop is what lets the next font take over the same memory; keeping
        // the fonts until the end would miss the case.
        DeleteObject(font);
    }
}

// Regression (found by fuzz_windows through a dialog template's point size): a font
// taller than 65535 pixels made pango and cairo lose a font object per layout (a leak
// under the sanitizer build), INT_MIN overflowed as it was negated and a huge positive
// height as it was scaled. Every such font is measured as the tallest font there is.
TEST_F(TextTest, HugeFontHeightsAreHeldToTheTallestFont)
{
    // Returns the line height measured with a font of the given lfHeight, and leaves the DC with
    // the stock font so the temporary one can be deleted.
    const auto heightOf = [&](LONG height) {
        LOGFONTW logFont{};
        logFont.lfHeight = height;
        HFONT font = CreateFontIndirectW(&logFont);
        SelectObject(canvas.dc, font);
        const LONG measured = extent(u"x").cy;
        SelectObject(canvas.dc, GetStockObject(DEFAULT_GUI_FONT));
        DeleteObject(font);
        return measured;
    };
    const LONG tallest = heightOf(-32767);
    // Without this floor the comparisons below could pass with all the fonts falling back to one
    // small size.
    EXPECT_GT(tallest, 30000);
    // INT_MIN has no positive counterpart in int, while -INT_MAX is the lowest value that can be
    // negated. Positive heights ask for the cell instead of the character height, and the
    // tolerance of a tenth leaves room for such differences.
    const LONG heights[] = {-70000, -1000000, INT_MIN, -INT_MAX, 70000, INT_MAX};
    for (LONG height : heights)
        EXPECT_NEAR(heightOf(height), tallest, tallest / 10) << "height " << height;
}

} // namespace

// Regression: a word-wrapped DrawTextW in a rectangle wider than INT_MAX / 1024 pixels
// (a Static sized to INT_MAX) multiplied its width into pango units and overflowed.
TEST_F(TextTest, ARectangleWiderThanPangoMeasuresLaysOutAsTheWidestOne)
{
    const char16_t text[] = u"several words that could wrap";
    // INT_MAX / 1024 is 2097151, so this width is already past what pango units can hold and its
    // result serves as the reference for the wider ones.
    RECT wide{0, 0, 4000000, 0};
    DrawTextW(canvas.dc, text, -1, &wide, DT_WORDBREAK | DT_CALCRECT);
    // In the second and third rectangles even right - left does not fit in an int: the second is
    // INT_MAX + 10 wide.
    for (RECT huge : {RECT{0, 0, INT_MAX, 0}, RECT{-10, 0, INT_MAX, 0}, RECT{INT_MIN, 0, INT_MAX, 0}}) {
        const LONG left = huge.left;
        DrawTextW(canvas.dc, text, -1, &huge, DT_WORDBREAK | DT_CALCRECT);
        // After measuring, right is left plus the text's width, so this subtraction stays small
        // even when left is INT_MIN.
        EXPECT_EQ(huge.right - left, wide.right - wide.left);
        EXPECT_EQ(huge.bottom, wide.bottom);
        RECT drawn{left, 0, INT_MAX, 30};
        // Only the answer is checked, because with left at 0 or -10 the centred text lands far
        // outside the canvas.
        EXPECT_GT(DrawTextW(canvas.dc, text, -1, &drawn, DT_WORDBREAK | DT_CENTER), 0);
        // Here the height spans the full range of int as well, so vertical centring meets the same
        // extreme as horizontal centring.
        RECT tall{left, INT_MIN, INT_MAX, INT_MAX};
        EXPECT_GT(DrawTextW(canvas.dc, text, -1, &tall, DT_SINGLELINE | DT_VCENTER | DT_CENTER), 0);
    }
}
