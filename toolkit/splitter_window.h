// The vertical splitter: a left and a right pane with a bar between them that the
// user drags (a double click centres it). The bar's place is kept, across resizes, as
// the fraction of the width (in ten-thousandths) stored when the position was last set.
// What must hold: neither pane is narrower than minimumPaneWidth when the width allows
// it; the active pane gets the focus whenever the splitter does; notifications of the
// panes go on to the splitter's parent unchanged.
//   WM_SIZE -> place bar from fraction -> layoutPanes
//   WM_LBUTTONDOWN on bar -> capture -> WM_MOUSEMOVE -> setPosition -> layoutPanes
#pragma once

#include "toolkit/window_object.h"

class SplitterWindow : public WindowObject {
public:
    static constexpr int middle = -1;
    static constexpr int noPane = -1;

    // Sets the panes (either may be null) and lays them out when asked.
    void setPanes(HWND left, HWND right, bool update = true);
    // Puts the bar's left edge at `position` (middle for the centre), clamped so that
    // each pane keeps the minimum width, and stores its fraction of the width.
    void setPosition(int position, bool update = true);
    int position() const { return barPosition; }
    // Makes pane 0 or 1 the active pane, which takes the focus.
    void setActivePane(int pane);
    int activePane() const { return active; }
    // Moves the panes to their places beside the bar.
    void updateLayout();

    // The narrowest a pane may be made; creation and WM_SETTINGCHANGE reset it to
    // twice SM_CXEDGE.
    int minimumPaneWidth = 0;

    // The bar's fraction of the width in ten-thousandths, as last set.
    int proportionalPosition() const { return fraction; }
    RECT barRect() const;

    bool processWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId = 0) override;
    WindowClass& windowClass() override;

private:
    int width() const;
    int clamp(int position) const;
    bool overBar(POINT client) const;
    int paneAt(POINT client) const;

    void onPaint();
    bool onSetCursor(WPARAM wParam, LPARAM lParam);
    void onButtonDown(POINT client);
    void onMouseMove(POINT client);
    void endDrag();
    LRESULT onMouseActivate(UINT message, WPARAM wParam, LPARAM lParam);

    HWND panes[2]{};
    int barPosition = 0;
    int fraction = 0;
    int active = noPane;
    bool dragging = false;
    int dragOffset = 0;
};
