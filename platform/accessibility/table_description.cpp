// The owner-data list view as a table: its header's items as column headers (row -1),
// then every row's cells, read with LVM_GETITEMTEXTW, which asks the owner through
// LVN_GETDISPINFOW exactly as painting does, so the owner's rules decide what is
// fetched. Only what is asked for is read: a table of any size costs nothing to expose.
// A standalone header shows its items as column headers too.
// Cell item = (row + 2) << 24 | (column + 1); columns stay below 2^24 - 1.
#include "accessibility/describer.h"

#include "commctrl.h"
#include "windows.h"

#include <array>
#include <climits>

namespace platform::accessibility {

namespace {

constexpr int columnBits = 24;
constexpr std::uint64_t columnMask = (std::uint64_t{1} << columnBits) - 1;

// The + 2 lifts the header's row -1 to 1 and the + 1 lifts column 0 to 1, so no cell gets item 0,
// which means the window. Row 1, column 1 is 0x3000002; the first header cell is 0x1000001.
std::uint64_t cellItem(int row, int column)
{
    return (static_cast<std::uint64_t>(static_cast<std::int64_t>(row) + 2) << columnBits) |
           static_cast<std::uint64_t>(column + 1);
}

HWND headerOf(HWND list) { return reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0)); }
int columnCount(HWND header)
{
    LRESULT count = header != nullptr ? SendMessageW(header, HDM_GETITEMCOUNT, 0, 0) : 0;
    // A count too large for the column bits is treated as no columns, since column + 1 would spill
    // into the row's bits.
    return count > 0 && count < static_cast<LRESULT>(columnMask) ? static_cast<int>(count) : 0;
}
int rowCount(HWND list)
{
    LRESULT count = SendMessageW(list, LVM_GETITEMCOUNT, 0, 0);
    return count > 0 ? static_cast<int>(count) : 0;
}

// Shared by the list, for its row -1, and by a standalone header. The description is replaced only
// once the header has supplied the item's text.
bool describeHeaderItem(HWND header, int column, Description& out)
{
    if (column < 0 || column >= columnCount(header))
        return false;
    std::array<WCHAR, 260> text{};
    HDITEMW item{};
    item.mask = HDI_TEXT;
    item.pszText = text.data();
    item.cchTextMax = static_cast<int>(text.size());
    if (!SendMessageW(header, HDM_GETITEMW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&item)))
        return false;
    out = Description{};
    out.role = Role::columnHeader;
    out.name = text.data();
    out.states = stateVisible | (IsWindowEnabled(header) ? stateEnabled : 0u);
    RECT rect{};
    // HDM_GETITEMRECT answers in the header's own client coordinates, so the conversion uses the
    // header even when it sits inside a list.
    if (IsWindowVisible(header) &&
        SendMessageW(header, HDM_GETITEMRECT, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&rect))) {
        out.bounds = clientToScreen(header, rect);
        out.states |= stateShowing;
    }
    out.actions = {Action::click};
    return true;
}

std::u16string cellText(HWND list, int row, int column)
{
    std::array<WCHAR, 260> text{};
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = text.data();
    item.cchTextMax = static_cast<int>(text.size());
    LRESULT length = SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    // The message's result is the length of the text, so the string is built from it and not by
    // searching for the terminator.
    return std::u16string(text.data(), static_cast<std::size_t>(length > 0 ? length : 0));
}

// The cell's rectangle on screen while any of it shows in the list's rows area.
RECT shownCellRect(HWND list, int row, int column)
{
    int top = static_cast<int>(SendMessageW(list, LVM_GETTOPINDEX, 0, 0));
    int perPage = static_cast<int>(SendMessageW(list, LVM_GETCOUNTPERPAGE, 0, 0));
    // LVM_GETCOUNTPERPAGE counts fully visible rows, so one more row may show in part at the
    // bottom: with top 10 and 5 per page, rows 10 to 15 pass and 16 does not.
    if (!IsWindowVisible(list) || row < top || row > top + perPage)
        return RECT{};
    RECT rect{};
    // LVM_GETSUBITEMRECT reads its request from the rectangle it fills: the column goes in top and
    // the wanted part in left. For column 0 LVIR_BOUNDS would cover the whole row, so LVIR_LABEL
    // is used.
    rect.top = column;
    rect.left = column == 0 ? LVIR_LABEL : LVIR_BOUNDS;
    if (!SendMessageW(list, LVM_GETSUBITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&rect)))
        return RECT{};
    return clientToScreen(list, rect);
}

class ListDescriber final : public Describer {
public:
    void describeWindow(HWND, Description& out) const override
    {
        out.role = Role::table;
        out.states |= stateFocusable;
    }

    bool describeItem(HWND list, std::uint64_t item, Description& out) const override
    {
        int row = 0, column = 0;
        // cellOf checks the item against the table as it is now, so a cell whose row or column has
        // gone is refused before the list is asked for any text.
        if (!cellOf(list, item, row, column))
            return false;
        if (row < 0)
            return describeHeaderItem(headerOf(list), column, out);
        out.role = Role::tableCell;
        out.name = cellText(list, row, column);
        out.states = stateSelectable | stateVisible | (IsWindowEnabled(list) ? stateEnabled : 0u);
        // State is kept per row, so all cells of a selected row are reported as selected, and
        // likewise for focus.
        auto state = static_cast<UINT>(
            SendMessageW(list, LVM_GETITEMSTATE, static_cast<WPARAM>(row), LVIS_SELECTED | LVIS_FOCUSED));
        if (state & LVIS_SELECTED)
            out.states |= stateSelected;
        if ((state & LVIS_FOCUSED) && GetFocus() == list)
            out.states |= stateFocused;
        out.bounds = shownCellRect(list, row, column);
        // shownCellRect gives an empty rectangle for a row outside the visible page, so width
        // decides whether the cell is showing.
        if (out.bounds.right > out.bounds.left)
            out.states |= stateShowing;
        out.actions = {Action::click};
        return true;
    }

    int childCount(HWND list, std::uint64_t item) const override
    {
        TableShape table;
        if (item != 0 || !shape(list, table))
            return 0;
        // The + 1 is the header row: 999 rows of 4 columns make 4000 children. The product is
        // formed in long long and capped, because a large table can exceed what int holds.
        long long count = (static_cast<long long>(table.rows) + 1) * table.columns;
        return count > INT_MAX ? INT_MAX : static_cast<int>(count);
    }

    Node childAt(HWND list, std::uint64_t item, int index) const override
    {
        TableShape table;
        if (item != 0 || index < 0 || !shape(list, table) || table.columns == 0 || index >= childCount(list, 0))
            return {};
        // Children run row by row, header first. With 3 columns, index 7 gives row 7 / 3 - 1 = 1
        // and column 7 % 3 = 1. The test for zero columns above protects this division.
        return Node{list, cellItem(index / table.columns - 1, index % table.columns)};
    }

    bool perform(HWND list, std::uint64_t item, Action action) const override
    {
        Description cell;
        if (action != Action::click || !describeItem(list, item, cell))
            return false;
        // A cell scrolled out of view has empty bounds, so clickAt refuses it; select scrolls
        // first for that reason.
        return clickAt(list, cell.bounds);
    }

    Node focused(HWND list) const override
    {
        // Starting from -1 searches from the first row. Focus belongs to a row, so its first cell
        // stands for it; without a focused row or any column the answer is the list itself.
        auto row = static_cast<int>(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
        TableShape table;
        if (row < 0 || !shape(list, table) || table.columns == 0)
            return Node{list, 0};
        return Node{list, cellItem(row, 0)};
    }
    Node selected(HWND list) const override { return focused(list); }

    // The cells of the selected rows; the header's are never selected.
    bool selects() const override { return true; }
    int selectionCount(HWND list) const override
    {
        TableShape table;
        shape(list, table);
        // Each selected row contributes all its cells: 2 selected rows of 3 columns count as 6.
        long long count = static_cast<long long>(SendMessageW(list, LVM_GETSELECTEDCOUNT, 0, 0)) * table.columns;
        return count > INT_MAX ? INT_MAX : static_cast<int>(count);
    }
    Node selectionAt(HWND list, int index) const override
    {
        TableShape table;
        shape(list, table);
        if (table.columns == 0 || index < 0 || index >= selectionCount(list))
            return {};
        LRESULT row = -1;
        // Walks from one selected row to the next, since the list offers no direct access to the
        // n-th. With 3 columns, index 5 takes two steps, to the second selected row, and then
        // column 2. The cost grows with the index.
        for (int at = 0; at <= index / table.columns; ++at) {
            row = SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(row), LVNI_SELECTED);
            if (row < 0)
                return {};
        }
        return Node{list, cellItem(static_cast<int>(row), index % table.columns)};
    }
    bool selectedRows(HWND list, std::vector<int>& out) const override
    {
        // Each search continues after the row just found, so rows are appended in ascending order.
        // The vector is not cleared first.
        for (LRESULT row = SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED); row >= 0;
             row = SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(row), LVNI_SELECTED))
            out.push_back(static_cast<int>(row));
        return true;
    }
    bool select(HWND list, std::uint64_t item) const override
    {
        int row = 0, column = 0;
        if (!cellOf(list, item, row, column) || row < 0)
            return false;
        // FALSE asks for the whole row to be visible, not just part of it. This must come before
        // perform, which reads the cell's bounds afresh and needs them on screen.
        SendMessageW(list, LVM_ENSUREVISIBLE, static_cast<WPARAM>(row), FALSE);
        return perform(list, item, Action::click);
    }

    bool shape(HWND list, TableShape& out) const override
    {
        out.rows = rowCount(list);
        // The columns are those of the header, so a list without one has 0 columns and therefore
        // no cells and no children.
        out.columns = columnCount(headerOf(list));
        return true;
    }
    std::uint64_t cell(HWND list, int row, int column) const override
    {
        TableShape table;
        shape(list, table);
        // Row -1 is accepted because it is the header; 0 means that there is no such cell.
        return row >= -1 && row < table.rows && column >= 0 && column < table.columns ? cellItem(row, column) : 0;
    }
    bool cellOf(HWND list, std::uint64_t item, int& row, int& column) const override
    {
        if (item == 0)
            return false;
        // Undoes cellItem: 0x3000002 gives row 3 - 2 = 1 and column 2 - 1 = 1. An item whose
        // column bits are zero gives column -1 and is refused below. Both outputs are written even
        // when the answer is false.
        row = static_cast<int>(static_cast<std::int64_t>(item >> columnBits) - 2);
        column = static_cast<int>(item & columnMask) - 1;
        TableShape table;
        shape(list, table);
        return row >= -1 && row < table.rows && column >= 0 && column < table.columns;
    }
};

// A header outside a list: its items as column headers (item = index + 1).
class HeaderDescriber final : public Describer {
public:
    void describeWindow(HWND, Description& out) const override { out.role = Role::panel; }
    bool describeItem(HWND header, std::uint64_t item, Description& out) const override
    {
        // Item 0 is the header window and is refused before the subtraction; describeHeaderItem
        // checks the upper limit.
        return item != 0 && describeHeaderItem(header, static_cast<int>(item - 1), out);
    }
    int childCount(HWND header, std::uint64_t item) const override { return item == 0 ? columnCount(header) : 0; }
    Node childAt(HWND header, std::uint64_t item, int index) const override
    {
        return item == 0 && index >= 0 && index < columnCount(header) ? Node{header, static_cast<std::uint64_t>(index) + 1}
                                                                        : Node{};
    }
    bool perform(HWND header, std::uint64_t item, Action action) const override
    {
        Description column;
        // The description supplies the place to click; a hidden header yields no bounds, and
        // clickAt then answers false.
        return action == Action::click && describeItem(header, item, column) && clickAt(header, column.bounds);
    }
};

} // namespace

const Describer& listDescriber()
{
    static const ListDescriber describer;
    return describer;
}

const Describer& headerDescriber()
{
    static const HeaderDescriber describer;
    return describer;
}

} // namespace platform::accessibility
