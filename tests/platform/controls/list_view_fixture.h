// A list view in owner-data report mode on the headless host, under a recording test
// parent that answers cell texts as "r<row>c<column>" and keeps a trace of the
// requests painting sends, so tests can check what was asked for and in which order.
#pragma once

#include "controls/control_registration.h"
#include "host/headless/headless_host.h"
#include "test_parent.h"

#include <algorithm>
#include <cstring>

#include "commctrl.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace listviewtest {

// Passed as the child id when createList makes the window.
constexpr int listId = 7;
// LVS_OWNERDATA means the list stores no texts and asks its parent for each one, which is what
// fills the trace. WS_BORDER takes one pixel from each side, so a 502-wide window has 500 inside
// before any scroll bar.
constexpr DWORD pageStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_BORDER | WS_VSCROLL |
                            WS_HSCROLL | WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS | LVS_OWNERDATA;

// Widens char by char without decoding, so it suits plain ASCII text.
inline std::u16string toU16(const std::string& text) { return std::u16string(text.begin(), text.end()); }

// A null pointer gives an empty string. Each unit is cut to one char, so text outside ASCII does
// not survive.
inline std::string toNarrow(const WCHAR* text)
{
    std::string narrow;
    for (; text != nullptr && *text != 0; ++text)
        narrow.push_back(static_cast<char>(*text));
    return narrow;
}

// Where a test writes its pictures: QUORBELIX_TEST_OUTPUT, or the working folder.
inline std::string outputPath(const std::string& name)
{
    const char* folder = std::getenv("QUORBELIX_TEST_OUTPUT");
    std::filesystem::path path = folder != nullptr ? folder : ".";
    // Does nothing when the folder is already there.
    std::filesystem::create_directories(path);
    return (path / name).string();
}

// A recorded notification read back as the structure it carried.
template <class T>
T notificationAs(const RecordedNotification& notification)
{
    // Zeroed first and then filled with at most the bytes recorded, so a record shorter than T
    // leaves the remaining fields 0 instead of reading past its end.
    T value{};
    std::memcpy(&value, notification.bytes.data(), std::min(sizeof(T), notification.bytes.size()));
    return value;
}

// Puts a list under a recording parent and routes what the list asks for through answer(), which
// writes the trace and then supplies the reply. A test calls createList first, adds columns, sets
// customDraw or cellText if the default replies do not suit, and then paints with repaintAll or
// runs queued input with pump. The list pointer ties it together: the message helpers send to it,
// and answer() ignores notifications from other windows.
class ListViewTest : public ::testing::Test {
protected:
    platform::headless::HeadlessHost host;
    TestParent parent{800, 600};
    HWND list = nullptr;
    // One line per request in arrival order: "hint 0-9", "prepaint", "item 3",
    // "subitem 3/1", "text 3/1", "postpaint", "itempostpaint 3".
    std::vector<std::string> trace;
    // Answers NM_CUSTOMDRAW; null answers CDRF_DODEFAULT to every stage.
    std::function<LRESULT(NMLVCUSTOMDRAW&)> customDraw;
    // Answers LVN_GETDISPINFOW after the trace line; null writes "r<row>c<column>".
    std::function<void(NMLVDISPINFOW&)> cellText;

    ListViewTest()
    {
        platform::controls::registerListViewClass();
        // These codes carry more than an NMHDR; the sizes let notificationAs read the later fields
        // back. A test that reads another structure has to add its size.
        parent.recordSize(static_cast<int>(LVN_ODCACHEHINT), sizeof(NMLVCACHEHINT));
        parent.recordSize(static_cast<int>(LVN_ITEMCHANGED), sizeof(NMLISTVIEW));
        parent.recordSize(static_cast<int>(LVN_ODSTATECHANGED), sizeof(NMLVODSTATECHANGE));
        parent.recordSize(static_cast<int>(LVN_COLUMNCLICK), sizeof(NMLISTVIEW));
        parent.recordSize(static_cast<int>(LVN_KEYDOWN), sizeof(NMLVKEYDOWN));
        parent.recordSize(static_cast<int>(NM_CLICK), sizeof(NMITEMACTIVATE));
        parent.recordSize(static_cast<int>(NM_DBLCLK), sizeof(NMITEMACTIVATE));
        parent.recordSize(static_cast<int>(NM_RCLICK), sizeof(NMITEMACTIVATE));
        parent.recordSize(static_cast<int>(HDN_ITEMCLICKW), sizeof(NMHEADERW));
        // Captures this, so the callback sees the current list, customDraw and cellText at the
        // time of each notification.
        parent.answerNotify = [this](NMHDR& header) { return answer(header); };
    }

    // A list of `items` rows with the viewer's page style at (0, 0) of the parent.
    HWND createList(int items, int width = 400, int height = 300, DWORD style = pageStyle)
    {
        // The member is assigned when the call returns, so in a first creation notifications sent
        // meanwhile do not match list and leave no trace.
        list = CreateWindowExW(0, WC_LISTVIEWW, u"", style, 0, 0, width, height, parent.window(),
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(listId)), nullptr, nullptr);
        // An ASSERT cannot be used here, since it returns without a value and this method returns
        // a window.
        EXPECT_NE(list, nullptr);
        SendMessageW(list, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), TRUE);
        // A zero mask in wParam applies the whole of lParam, replacing the extended styles.
        SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
        SendMessageW(list, LVM_SETITEMCOUNT, static_cast<WPARAM>(items), 0);
        return list;
    }

    int insertColumn(int position, const std::u16string& heading, int width, int image = -1)
    {
        LVCOLUMNW column{};
        // The image flag is left out for a negative image, so the column is created without one
        // rather than with index -1.
        column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM | (image >= 0 ? LVCF_IMAGE : 0);
        column.fmt = LVCFMT_LEFT;
        column.cx = width;
        column.pszText = const_cast<WCHAR*>(heading.c_str());
        column.iImage = image;
        return static_cast<int>(
            SendMessageW(list, LVM_INSERTCOLUMNW, static_cast<WPARAM>(position), reinterpret_cast<LPARAM>(&column)));
    }

    int columnWidth(int column) { return static_cast<int>(SendMessageW(list, LVM_GETCOLUMNWIDTH, column, 0)); }
    HWND header() { return reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0)); }
    int topIndex() { return static_cast<int>(SendMessageW(list, LVM_GETTOPINDEX, 0, 0)); }
    int rowsPerPage() { return static_cast<int>(SendMessageW(list, LVM_GETCOUNTPERPAGE, 0, 0)); }

    RECT itemRect(int item, LONG portion = LVIR_BOUNDS)
    {
        // LVM_GETITEMRECT reads the wanted portion from left and then overwrites it with the
        // answer.
        RECT rect{portion, 0, 0, 0};
        SendMessageW(list, LVM_GETITEMRECT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&rect));
        return rect;
    }

    // The mask limits the answer to the selected and focused bits, so tests can compare it with
    // those flags directly.
    UINT state(int item) { return static_cast<UINT>(SendMessageW(list, LVM_GETITEMSTATE, item, LVIS_SELECTED | LVIS_FOCUSED)); }

    // Paints what is pending and forgets the requests made so far first.
    void repaintAll()
    {
        // The order matters: the trace is emptied just before UpdateWindow, which paints before it
        // returns, so afterwards the trace holds the requests of this one repaint.
        InvalidateRect(list, nullptr, TRUE);
        trace.clear();
        UpdateWindow(list);
    }

    void pump() { host.runUntilIdle(); }

    // A failing test leaves the picture it saw beside the other test output.
    void TearDown() override
    {
        if (!HasFailure())
            return;
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        host.savePng(parent.window(), outputPath(std::string(info->test_suite_name()) + "." + info->name() + ".png"));
    }

    std::vector<std::string> linesStartingWith(const std::string& prefix) const
    {
        std::vector<std::string> found;
        // A match at position 0 is a plain prefix test, so "item" also finds "itempostpaint 3" but
        // not "subitem 3/1", and "item 3" also finds "item 30".
        for (const std::string& line : trace)
            if (line.rfind(prefix, 0) == 0)
                found.push_back(line);
        return found;
    }

private:
    LRESULT answer(NMHDR& header)
    {
        // The header's notifications also reach this parent; they get 0, which lets a divider drag
        // proceed, and stay out of the trace.
        if (header.hwndFrom != list)
            return 0;
        if (header.code == LVN_ODCACHEHINT) {
            auto& hint = reinterpret_cast<NMLVCACHEHINT&>(header);
            trace.push_back("hint " + std::to_string(hint.iFrom) + "-" + std::to_string(hint.iTo));
            return 0;
        }
        if (header.code == LVN_GETDISPINFOW) {
            auto& info = reinterpret_cast<NMLVDISPINFOW&>(header);
            trace.push_back("text " + std::to_string(info.item.iItem) + "/" + std::to_string(info.item.iSubItem));
            // A test's cellText takes over completely, including writing the terminator.
            if (cellText) {
                cellText(info);
            } else if (info.item.mask & LVIF_TEXT) {
                std::u16string text =
                    toU16("r" + std::to_string(info.item.iItem) + "c" + std::to_string(info.item.iSubItem));
                // One place is kept for the terminator: with cchTextMax at 4, "r12c0" is cut to
                // "r12".
                text.resize(std::min<size_t>(text.size(), static_cast<size_t>(info.item.cchTextMax - 1)));
                std::copy(text.begin(), text.end(), info.item.pszText);
                info.item.pszText[text.size()] = 0;
            }
            return 0;
        }
        if (header.code == NM_CUSTOMDRAW) {
            auto& draw = reinterpret_cast<NMLVCUSTOMDRAW&>(header);
            // The stage is compared as a whole, since a subitem stage is the item stage with
            // CDDS_SUBITEM added and a bit test would confuse the two.
            DWORD stage = draw.nmcd.dwDrawStage;
            std::string item = std::to_string(draw.nmcd.dwItemSpec);
            if (stage == CDDS_PREPAINT)
                trace.push_back("prepaint");
            else if (stage == CDDS_POSTPAINT)
                trace.push_back("postpaint");
            else if (stage == CDDS_ITEMPREPAINT)
                trace.push_back("item " + item);
            else if (stage == (CDDS_ITEMPREPAINT | CDDS_SUBITEM))
                trace.push_back("subitem " + item + "/" + std::to_string(draw.iSubItem));
            else if (stage == CDDS_ITEMPOSTPAINT)
                trace.push_back("itempostpaint " + item);
            // In the custom draw protocol, CDRF_DODEFAULT at prepaint asks for no further stages.
            // Item and subitem lines therefore need a customDraw that answers CDRF_NOTIFYITEMDRAW
            // and then CDRF_NOTIFYSUBITEMDRAW.
            return customDraw ? customDraw(draw) : CDRF_DODEFAULT;
        }
        return 0;
    }
};

} // namespace listviewtest
