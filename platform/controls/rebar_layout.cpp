// The rebar's geometry and look. Bands run left to right; RBBS_BREAK starts a new row. A
// band is its header (gripper, text) and its child's area; its width is RBBIM_SIZE or its
// minimum, the last band of a row takes what is left, and when a row is too narrow the
// bands give way from the right down to their minimums. A row is as high as its highest
// band (child height plus 2 pixels above and below with RBBS_CHILDEDGE); without
// RBS_VARHEIGHT every row takes the highest row's height. RBS_BANDBORDERS draws a line
// between bands and between rows.
// What must hold: the layout is pure arithmetic on the bands; it moves no window.
#include "controls/rebar.h"

#include "controls/control_kit.h"

#include <algorithm>
#include <cstdint>

namespace platform::controls::rebar {

namespace {

constexpr int gripperWidth = 10; // edge, two columns of dots, space
constexpr int plainHeaderWidth = 4;
constexpr int textPadding = 4;
constexpr int childEdge = 2;
constexpr COLORREF borderColour = RGB(213, 213, 213);
constexpr COLORREF gripperColour = RGB(160, 160, 160);

int gapBetweenBands(const Rebar& bar) { return (styleOf(bar) & RBS_BANDBORDERS) ? 2 : 0; }
int gapBetweenRows(const Rebar& bar) { return (styleOf(bar) & RBS_BANDBORDERS) ? 2 : 0; }
int topOf(const Rebar& bar) { return (styleOf(bar) & CCS_NODIVIDER) ? 0 : 2; }

int textWidth(const Rebar& bar, const std::u16string& text)
{
    if (text.empty())
        return 0;
    MeasuringDC measuring(bar.window, bar.font);
    RECT bounds{0, 0, 0, 0};
    DrawTextW(measuring.dc(), text.c_str(), static_cast<int>(text.size()), &bounds,
              DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    return bounds.right - bounds.left;
}

int visibleBandCount(const Rebar& bar)
{
    int count = 0;
    for (const Band& band : bar.bands)
        count += isShown(band) ? 1 : 0;
    return count;
}

bool showsGripper(const Rebar& bar, const Band& band)
{
    if (band.style & RBBS_NOGRIPPER)
        return false;
    if (band.style & RBBS_GRIPPERALWAYS)
        return true;
    return !(band.style & RBBS_FIXEDSIZE) && visibleBandCount(bar) > 1;
}

int childHeightOf(const Band& band);

int bandHeight(const Rebar& bar, const Band& band)
{
    int height = childHeightOf(band) + ((band.style & RBBS_CHILDEDGE) ? 2 * childEdge : 0);
    if (!band.text.empty() && !(band.style & RBBS_HIDETITLE))
        height = std::max(height, bar.textHeight + 2 * childEdge);
    return height;
}

// Widths of one row's bands (indexes `members`) fitted to `available`. Sums run in 64
// bits: a band is at most 0x7FFF wide, but a row may hold any number of them.
void fitRow(Rebar& bar, const std::vector<std::size_t>& members, int available)
{
    const int gap = gapBetweenBands(bar);
    std::vector<int> widths;
    std::int64_t total = 0;
    for (std::size_t index : members) {
        const Band& band = bar.bands[index];
        widths.push_back(std::max(band.width, minimumWidth(bar, band)));
        total += widths.back();
    }
    total += static_cast<std::int64_t>(gap) * static_cast<std::int64_t>(members.empty() ? 0 : members.size() - 1);
    if (total < available && !widths.empty())
        widths.back() += static_cast<int>(available - total);
    for (std::size_t k = widths.size(); k-- > 0 && total > available;) {
        const int least = minimumWidth(bar, bar.bands[members[k]]);
        const int give = static_cast<int>(std::min<std::int64_t>(widths[k] - least, total - available));
        if (give > 0) {
            widths[k] -= give;
            total -= give;
        }
    }
    int x = 0;
    for (std::size_t k = 0; k < members.size(); ++k) {
        Band& band = bar.bands[members[k]];
        band.rect.left = x;
        band.rect.right = saturatedSum(x, widths[k]);
        x = saturatedSum(band.rect.right, gap);
    }
}

int childHeightOf(const Band& band)
{
    int height = (band.style & RBBS_VARIABLEHEIGHT) ? std::max(band.childHeight, band.minChildHeight)
                                                    : band.minChildHeight;
    if (band.maxChildHeight > 0 && (band.style & RBBS_VARIABLEHEIGHT))
        height = std::min(height, std::max(band.maxChildHeight, band.minChildHeight));
    return height;
}

// The child in its band: after the header, centred in the row (RBBS_TOPALIGN: at its top).
void placeChild(const Rebar& bar, Band& band, const RECT& row)
{
    const int edge = (band.style & RBBS_CHILDEDGE) ? childEdge : 0;
    const int height = std::min<int>(childHeightOf(band), row.bottom - row.top);
    int top = row.top + (row.bottom - row.top - height) / 2;
    if (band.style & RBBS_TOPALIGN)
        top = row.top + edge;
    band.childRect = RECT{band.rect.left + headerWidthOf(bar, band), top, band.rect.right - edge, top + height};
    if (band.childRect.right < band.childRect.left)
        band.childRect.right = band.childRect.left;
}

} // namespace

DWORD styleOf(const Rebar& bar) { return static_cast<DWORD>(GetWindowLongW(bar.window, GWL_STYLE)); }

bool isShown(const Band& band) { return (band.style & RBBS_HIDDEN) == 0; }

int headerWidthOf(const Rebar& bar, const Band& band)
{
    if (band.headerWidth >= 0)
        return band.headerWidth;
    int width = showsGripper(bar, band) ? gripperWidth : plainHeaderWidth;
    if (!band.text.empty() && !(band.style & RBBS_HIDETITLE))
        width = saturatedSum(width, saturatedSum(textWidth(bar, band.text), textPadding));
    return width;
}

int minimumWidth(const Rebar& bar, const Band& band)
{
    return saturatedSum(headerWidthOf(bar, band), band.minChildWidth + ((band.style & RBBS_CHILDEDGE) ? childEdge : 0));
}

int computeLayout(Rebar& bar, int width)
{
    // Rows: which bands each holds.
    std::vector<std::vector<std::size_t>> rows;
    for (std::size_t i = 0; i < bar.bands.size(); ++i) {
        Band& band = bar.bands[i];
        band.row = -1;
        band.rect = RECT{};
        band.childRect = RECT{};
        if (!isShown(band))
            continue;
        if (rows.empty() || (band.style & RBBS_BREAK))
            rows.emplace_back();
        rows.back().push_back(i);
        band.row = static_cast<int>(rows.size()) - 1;
        band.gripper = showsGripper(bar, band);
    }
    std::vector<int> heights;
    for (const auto& members : rows) {
        int height = 0;
        for (std::size_t index : members)
            height = std::max(height, bandHeight(bar, bar.bands[index]));
        heights.push_back(height);
    }
    if (!(styleOf(bar) & RBS_VARHEIGHT) && !heights.empty()) {
        const int highest = *std::max_element(heights.begin(), heights.end());
        std::fill(heights.begin(), heights.end(), highest);
    }
    bar.rows.clear();
    int y = topOf(bar);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        if (r > 0)
            y = saturatedSum(y, gapBetweenRows(bar));
        RECT row{0, y, width, saturatedSum(y, heights[r])};
        bar.rows.push_back(row);
        fitRow(bar, rows[r], width);
        for (std::size_t index : rows[r]) {
            Band& band = bar.bands[index];
            band.rect.top = row.top;
            band.rect.bottom = row.bottom;
            placeChild(bar, band, row);
        }
        y = row.bottom;
    }
    return rows.empty() ? topOf(bar) : y;
}

int bandAt(const Rebar& bar, POINT client, UINT* where)
{
    for (std::size_t i = 0; i < bar.bands.size(); ++i) {
        const Band& band = bar.bands[i];
        if (!isShown(band) || !PtInRect(&band.rect, client))
            continue;
        if (where != nullptr) {
            if (band.gripper && client.x < band.rect.left + gripperWidth)
                *where = RBHT_GRABBER;
            else if (client.x < band.rect.left + headerWidthOf(bar, band))
                *where = RBHT_CAPTION;
            else
                *where = RBHT_CLIENT;
        }
        return static_cast<int>(i);
    }
    if (where != nullptr)
        *where = RBHT_NOWHERE;
    return -1;
}

void updateTextHeight(Rebar& bar) { bar.textHeight = fontMetrics(bar.window, bar.font).tmHeight; }

// --- painting -------------------------------------------------------------------------

namespace {

// Two columns of dots, each with a light shadow below and right, down the band's part
// inside `visible`.
void drawGripper(HDC dc, const RECT& band, const RECT& visible)
{
    const LONG first = band.top + 3 + std::max<LONG>(0, (visible.top - band.top - 3) / 4 * 4);
    const LONG last = std::min<LONG>(band.bottom, visible.bottom) - 2;
    for (LONG y = first; y <= last - 2; y += 4)
        for (LONG x = band.left + 2; x <= band.left + 6; x += 4) {
            fillSolid(dc, RECT{x + 1, y + 1, x + 3, y + 3}, GetSysColor(COLOR_BTNHIGHLIGHT));
            fillSolid(dc, RECT{x, y, x + 2, y + 2}, gripperColour);
        }
}

} // namespace

void paint(Rebar& bar, HDC dc)
{
    RECT client{};
    GetClientRect(bar.window, &client);
    DcState saved(dc, controlFont(bar.font));
    RECT visible{};
    if (GetClipBox(dc, &visible) == ERROR)
        visible = client;
    fillSolid(dc, client, bar.background == CLR_DEFAULT ? GetSysColor(COLOR_BTNFACE) : bar.background);
    if (!(styleOf(bar) & CCS_NODIVIDER)) {
        fillSolid(dc, RECT{0, 0, client.right, 1}, borderColour);
        fillSolid(dc, RECT{0, 1, client.right, 2}, GetSysColor(COLOR_BTNHIGHLIGHT));
    }
    SetBkMode(dc, TRANSPARENT);
    const bool borders = (styleOf(bar) & RBS_BANDBORDERS) != 0;
    for (std::size_t r = 1; borders && r < bar.rows.size(); ++r) {
        const LONG y = bar.rows[r].top - 2;
        fillSolid(dc, RECT{0, y, client.right, y + 1}, borderColour);
        fillSolid(dc, RECT{0, y + 1, client.right, y + 2}, GetSysColor(COLOR_BTNHIGHLIGHT));
    }
    for (const Band& band : bar.bands) {
        if (!isShown(band))
            continue;
        if (band.background != CLR_DEFAULT)
            fillSolid(dc, band.rect, band.background);
        if (borders && band.rect.left > 0)
            fillSolid(dc, RECT{band.rect.left - 2, band.rect.top, band.rect.left - 1, band.rect.bottom}, borderColour);
        if (band.gripper)
            drawGripper(dc, band.rect, visible);
        if (!band.text.empty() && !(band.style & RBBS_HIDETITLE)) {
            RECT text{band.rect.left + (band.gripper ? gripperWidth : plainHeaderWidth), band.rect.top,
                      band.rect.left + headerWidthOf(bar, band), band.rect.bottom};
            COLORREF colour = band.foreground != CLR_DEFAULT ? band.foreground
                              : bar.textColour != CLR_DEFAULT ? bar.textColour
                                                              : GetSysColor(COLOR_BTNTEXT);
            SetTextColor(dc, colour);
            DrawTextW(dc, band.text.c_str(), static_cast<int>(band.text.size()), &text,
                      DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX);
        }
    }
}

} // namespace platform::controls::rebar
