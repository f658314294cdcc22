// The rebar's state and geometry, shared by rebar.cpp (bands, messages, notifications,
// the gripper drag) and rebar_layout.cpp (rows, band rectangles, painting).
// What must hold: band and child rectangles are those of the last `computeLayout`; a
// band's child is a child window of the rebar, shown exactly when its band is.
#pragma once

#include "commctrl.h"

#include <string>
#include <vector>

namespace platform::controls::rebar {

struct Band {
    UINT style = 0;
    COLORREF foreground = CLR_DEFAULT;
    COLORREF background = CLR_DEFAULT;
    std::u16string text;
    int image = -1;
    HWND child = nullptr;
    int minChildWidth = 0;
    int minChildHeight = 0;
    int width = 0; // RBBIM_SIZE: the band's width with its header
    HBITMAP backgroundBitmap = nullptr;
    UINT id = 0;
    int childHeight = 0; // RBBS_VARIABLEHEIGHT bands
    int maxChildHeight = 0;
    int integral = 0;
    int idealWidth = 0;
    LPARAM lParam = 0;
    int headerWidth = -1; // RBBIM_HEADERSIZE; -1: from the gripper and the text
    // From the layout:
    int row = -1;
    RECT rect{};      // the band with its header
    RECT childRect{}; // where the child goes
    bool gripper = false;
};

struct Rebar {
    HWND window = nullptr;
    bool destroyed = false;
    std::vector<Band> bands;
    HIMAGELIST images = nullptr; // RB_SETBARINFO; not owned
    HFONT font = nullptr;        // not owned
    int textHeight = 0;
    COLORREF background = CLR_DEFAULT;
    COLORREF textColour = CLR_DEFAULT;
    HWND notifyTarget = nullptr; // RB_SETPARENT; null: the parent window
    int height = 0;              // of the bar, from the last layout
    std::vector<RECT> rows;      // the rows of the last layout
    bool fitting = false;
    bool arranging = false;      // inside arrange(): moves of the children do not start another
    // The gripper drag
    int dragBand = -1;
    int grabOffset = 0; // from the band's left edge to the pointer
};

// rebar_layout.cpp
DWORD styleOf(const Rebar& bar);
bool isShown(const Band& band);
int headerWidthOf(const Rebar& bar, const Band& band);
int minimumWidth(const Rebar& bar, const Band& band);
// Rows, band and child rectangles for the rebar's current width; returns the bar height.
int computeLayout(Rebar& bar, int width);
int bandAt(const Rebar& bar, POINT client, UINT* where);
void paint(Rebar& bar, HDC dc);
void updateTextHeight(Rebar& bar);

} // namespace platform::controls::rebar
