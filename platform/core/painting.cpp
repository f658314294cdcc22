// Painting: update regions (unions of rectangles), the paint list that WM_PAINT is
// synthesised from, device contexts on a top-level window's backing image clipped to
// what the window may touch, and presenting painted areas through the host.
//
// Call flow:
//   InvalidateRect -> invalidate (children too unless WS_CLIPCHILDREN) -> paint list
//   GetMessageW -> nextWindowToPaint (parents first) -> WM_PAINT -> BeginPaint
//     -> WM_NCPAINT (frame pending) -> visible region & update -> createSurfaceDC
//     -> WM_ERASEBKGND -> ... -> EndPaint -> markPresent -> (queue idle) flushPresents
// Invariants: only windows with a pending update are in the paint list; invalidating
// one window touches that window (and the children it overlaps) and nothing else.
#include "base/saturating.h"
#include "core/core_internal.h"

#include "gdi/surface_dc.h"
#include "win_gdi.h"

#include <algorithm>

namespace platform::core {

namespace {

// A one-pixel image for DCs that must exist but have nothing to draw on. It is created on first
// use and then shared by all such DCs, so a caller always gets a usable target even for a hidden
// window.
BackingImage* scratchSurface()
{
    static BackingImage* surface = gdi::createBackingImage(1, 1, 1);
    return surface;
}

// A window can be painted only if it and all its ancestors below the desktop are visible, not
// message-only and not barred from redrawing, and if its top-level window has a surface. A child
// that is visible by its own style is therefore still refused inside a hidden parent.
bool paintable(const Window* window)
{
    const State& windowing = state();
    for (const Window* w = window; w != nullptr && w != windowing.desktop; w = w->parent)
        if (!(w->style & WS_VISIBLE) || w->messageOnly || w->redrawDisabled)
            return false;
    return window != nullptr && window != windowing.desktop && topLevelOf(const_cast<Window*>(window)) != nullptr &&
           topLevelOf(const_cast<Window*>(window))->surface != nullptr;
}

// True when the client area does not cover the whole window: a window of 100 x 50 with a client of
// 83 x 50 has a frame, here the space of a vertical scroll bar. Windows without one are never
// marked for WM_NCPAINT.
bool hasFrame(const Window* window)
{
    return window->clientRect.left != 0 || window->clientRect.top != 0 ||
           window->clientRect.right != window->windowRect.right - window->windowRect.left ||
           window->clientRect.bottom != window->windowRect.bottom - window->windowRect.top;
}

// What of the window (client or whole) it may draw on, in its own coordinates
// (client or window), clipped by its ancestors, its siblings above (WS_CLIPSIBLINGS
// at each level) and its children (WS_CLIPCHILDREN).
Region visibleRegion(Window* window, bool clientArea, bool clipChildren)
{
    // All rectangles below are brought into one system whose origin is this point of the top-level
    // window. With this origin at (30, 40) and a parent's client at (10, 10), the shift is (-20,
    // -30).
    POINT base = clientArea ? clientOriginInTop(window) : windowOriginInTop(window);
    RECT own = clientArea ? RECT{0, 0, clientWidth(window), clientHeight(window)}
                          : RECT{0, 0, window->windowRect.right - window->windowRect.left,
                                 window->windowRect.bottom - window->windowRect.top};
    Region region(own);
    // Climbs one level at a time, so an ancestor covered by its own siblings hides this window as
    // well. Siblings listed before the level are those above it; the walk stops on reaching the
    // level itself.
    for (Window* level = window; !isTopLevel(level); level = level->parent) {
        Window* parent = level->parent;
        POINT parentClient = clientOriginInTop(parent);
        LONG dx = parentClient.x - base.x;
        LONG dy = parentClient.y - base.y;
        if (level->style & WS_CLIPSIBLINGS)
            for (Window* sibling = parent->firstChild; sibling != nullptr && sibling != level; sibling = sibling->next)
                if (sibling->style & WS_VISIBLE)
                    region.subtract(offsetBy(sibling->windowRect, dx, dy));
        // The parent's client area limits the child in any case, whatever the styles: what sticks
        // out of the parent is not drawn.
        region.intersect(offsetBy(RECT{0, 0, clientWidth(parent), clientHeight(parent)}, dx, dy));
        if (region.empty())
            return region;
    }
    if (clipChildren && (window->style & WS_CLIPCHILDREN)) {
        // Children are placed relative to the client area, so the shift starts from the client
        // origin even when the region asked for is that of the whole window; with a border the two
        // origins differ.
        POINT client = clientOriginInTop(window);
        LONG dx = client.x - base.x;
        LONG dy = client.y - base.y;
        for (Window* child = window->firstChild; child != nullptr; child = child->next)
            if (child->style & WS_VISIBLE)
                region.subtract(offsetBy(child->windowRect, dx, dy));
    }
    return region;
}

// A DC of the window clipped to `region` (its coordinates at `origin` in the top-level
// window); one on the scratch image, drawing nowhere, when the window cannot be drawn.
HDC makeDC(Window* window, Region region, POINT origin)
{
    Window* top = topLevelOf(window);
    if (top == nullptr || top->surface == nullptr || !paintable(window))
        return gdi::createSurfaceDC(scratchSurface(), 1, POINT{0, 0}, {}, window->handle);
    region.offset(origin.x, origin.y);
    return gdi::createSurfaceDC(top->surface->backing, top->surface->scale, origin, region.rectangles(),
                                window->handle, gdi::WindowDcRecord{top->handle, region.bounds()});
}

bool releaseDC(HDC dc)
{
    // The record is read before the DC is destroyed, as it goes with it. The whole clip bounds are
    // marked as changed, whether or not all of it was drawn on; the top-level window may be gone
    // by now, and then nothing is presented.
    gdi::WindowDcRecord record;
    if (!gdi::windowDcRecordOf(dc, record))
        return false;
    gdi::destroySurfaceDC(dc);
    if (Window* top = lookupWindow(record.top))
        markPresent(top, record.bounds);
    return true;
}

// All bookkeeping is finished before the message is sent: the window procedure may destroy the
// window, and a frame invalidated from inside it must count as a new request. After the send the
// pointer is not used again.
void sendFramePaint(Window* window)
{
    window->framePending = false;
    HWND handle = window->handle;
    if (!needsPaint(window))
        removeFromPaintList(window);
    sendMessage(handle, WM_NCPAINT, 1, 0);
}

} // namespace

// The three independent reasons to stay in the paint list: an update region, an outstanding frame,
// or a WM_PAINT requested without any region. Code that clears one of them asks this before taking
// the window off the list.
bool needsPaint(const Window* window)
{
    return !window->update.empty() || window->framePending || window->internalPaint;
}

// The list is linked through the windows themselves, and inPaintList keeps a window from being
// linked twice. New entries go to the end, so windows are considered in the order in which they
// were invalidated.
void addToPaintList(Window* window)
{
    State& windowing = state();
    if (window->inPaintList)
        return;
    window->inPaintList = true;
    window->paintPrevious = windowing.paintLast;
    window->paintNext = nullptr;
    if (windowing.paintLast != nullptr)
        windowing.paintLast->paintNext = window;
    else
        windowing.paintFirst = window;
    windowing.paintLast = window;
}

// Harmless for a window that is not listed. It clears the window's own links, so a loop over the
// list must fetch the next entry before calling this.
void removeFromPaintList(Window* window)
{
    State& windowing = state();
    if (!window->inPaintList)
        return;
    if (window->paintPrevious != nullptr)
        window->paintPrevious->paintNext = window->paintNext;
    else
        windowing.paintFirst = window->paintNext;
    if (window->paintNext != nullptr)
        window->paintNext->paintPrevious = window->paintPrevious;
    else
        windowing.paintLast = window->paintPrevious;
    window->paintNext = window->paintPrevious = nullptr;
    window->inPaintList = false;
}

// Adds an area in client coordinates to the update region; null means the whole client. Parts
// outside the client are cut off, and if nothing remains the children are not visited either.
void invalidate(Window* window, const RECT* clientRect, bool erase, ChildMode children)
{
    if (!paintable(window))
        return;
    RECT whole{0, 0, clientWidth(window), clientHeight(window)};
    RECT area = clientRect != nullptr ? intersectRects(*clientRect, whole) : whole;
    if (emptyRect(area))
        return;
    window->update.unite(area);
    // Many small rectangles cost more to track than to paint: keep the bounds.
    if (window->update.rectangles().size() > 32)
        window->update = Region(window->update.bounds());
    // Only ever set here: a later call without erase does not withdraw an earlier request that has
    // not been served yet.
    if (erase)
        window->erasePending = true;
    addToPaintList(window);
    bool intoChildren = children == ChildMode::all || (children == ChildMode::byStyle && !(window->style & WS_CLIPCHILDREN));
    if (!intoChildren)
        return;
    // A window that does not clip its children paints over all of them, grandchildren
    // too, whatever their own styles: every one of them under the area paints again.
    for (Window* child = window->firstChild; child != nullptr; child = child->next) {
        if (!(child->style & WS_VISIBLE))
            continue;
        RECT overlap = intersectRects(area, child->windowRect);
        if (emptyRect(overlap))
            continue;
        // The area changes coordinates twice, to the child's window and then to its client. Area
        // 0..50 and a child at 40..140 with a client starting at 2: the overlap 40..50 becomes
        // 0..10 in the window, 2..10 within the client, and 0..8 in client coordinates.
        RECT inChildWindow = offsetBy(overlap, -child->windowRect.left, -child->windowRect.top);
        RECT childClient = intersectRects(inChildWindow, child->clientRect);
        if (!emptyRect(childClient)) {
            RECT local = offsetBy(childClient, -child->clientRect.left, -child->clientRect.top);
            invalidate(child, &local, erase, ChildMode::all);
        }
        if (hasFrame(child)) {
            // What lies under the area but outside the child's client is frame. If any of it is
            // touched, the whole frame is marked, since there is one flag and no region for it.
            Region frame(inChildWindow);
            frame.subtract(child->clientRect);
            if (!frame.empty())
                invalidateFrame(child);
        }
    }
}

void invalidateFrame(Window* window)
{
    if (!paintable(window) || !hasFrame(window))
        return;
    window->framePending = true;
    addToPaintList(window);
}

void invalidateSubtree(Window* window)
{
    if (!paintable(window))
        return;
    // Each window marks its own frame and client, with ChildMode::none, and the recursion does the
    // children. That reaches their frames too, and even children outside the parent's client area,
    // which invalidate would pass over.
    invalidateFrame(window);
    invalidate(window, nullptr, true, ChildMode::none);
    for (Window* child = window->firstChild; child != nullptr; child = child->next)
        if (child->style & WS_VISIBLE)
            invalidateSubtree(child);
}

// Repaints an area of the parent that has become exposed, children included. The rectangle is in
// the parent's client coordinates.
void invalidateInParent(Window* parent, const RECT& parentRect)
{
    if (!paintable(parent))
        return;
    invalidate(parent, &parentRect, true, ChildMode::byStyle);
    if (!(parent->style & WS_CLIPCHILDREN))
        return; // the children were reached through the parent
    // With WS_CLIPCHILDREN the parent paints around its children: the ones uncovered repaint.
    for (Window* child = parent->firstChild; child != nullptr; child = child->next) {
        if (!(child->style & WS_VISIBLE))
            continue;
        RECT overlap = intersectRects(parentRect, child->windowRect);
        if (emptyRect(overlap))
            continue;
        // Goes straight from the parent's to the child's client coordinates by taking off both
        // offsets: with the child at 40 and its client at 2, x = 45 becomes 3. Coordinates may
        // turn negative over the frame; invalidate cuts them off.
        RECT inChild = offsetBy(overlap, -child->windowRect.left - child->clientRect.left,
                                -child->windowRect.top - child->clientRect.top);
        invalidateFrame(child);
        invalidate(child, &inChild, true, ChildMode::all);
    }
}

// The reverse of invalidate; null means everything. A pending frame is not touched, so a window
// may stay in the paint list for its WM_NCPAINT even when its client is fully validated.
void validate(Window* window, const RECT* clientRect, ChildMode children)
{
    if (clientRect == nullptr) {
        window->update = Region();
        window->erasePending = false;
    } else {
        window->update.subtract(*clientRect);
        // While some of the area is still invalid, the erase request stays, because the rest has
        // yet to be erased.
        if (window->update.empty())
            window->erasePending = false;
    }
    window->internalPaint = false;
    if (!needsPaint(window))
        removeFromPaintList(window);
    bool intoChildren = children == ChildMode::all || (children == ChildMode::byStyle && !(window->style & WS_CLIPCHILDREN));
    if (!intoChildren)
        return;
    for (Window* child = window->firstChild; child != nullptr; child = child->next) {
        if (clientRect == nullptr) {
            validate(child, nullptr, children);
            continue;
        }
        RECT overlap = intersectRects(*clientRect, child->windowRect);
        if (emptyRect(overlap))
            continue;
        RECT local = offsetBy(overlap, -child->windowRect.left - child->clientRect.left,
                              -child->windowRect.top - child->clientRect.top);
        // The mode is passed on unchanged, so with byStyle the descent stops at each window that
        // clips its children, whereas invalidate switches to all below the first level.
        validate(child, &local, children);
    }
}

// Picks the window that gets the next WM_PAINT, or null. It has side effects: it drops windows
// that can no longer be painted and sends outstanding WM_NCPAINTs. The chosen window stays in the
// list until BeginPaint or a validation clears its state.
Window* nextWindowToPaint(HWND filter)
{
    State& windowing = state();
    Window* filterWindow = filter != nullptr && filter != reinterpret_cast<HWND>(-1) ? lookupWindow(filter) : nullptr;
    // A filter of -1 asks for messages that belong to no window, and WM_PAINT is never one of
    // those.
    if (filter == reinterpret_cast<HWND>(-1))
        return nullptr;
    for (Window* candidate = windowing.paintFirst; candidate != nullptr;) {
        // Fetched in advance, because removing the candidate clears its links.
        Window* nextCandidate = candidate->paintNext;
        if (!paintable(candidate)) {
            // Hidden meanwhile: it gets a fresh update when shown again.
            candidate->update = Region();
            candidate->framePending = candidate->erasePending = candidate->internalPaint = false;
            removeFromPaintList(candidate);
            candidate = nextCandidate;
            continue;
        }
        if (filterWindow != nullptr && !isDescendant(filterWindow, candidate)) {
            candidate = nextCandidate;
            continue;
        }
        // Parents paint before their children, so that a child's picture is not overpainted.
        Window* chosen = candidate;
        // Goes all the way up without stopping at the first match, so the outermost waiting
        // ancestor wins. Ancestors outside the filter are passed over, as the caller asked only
        // for the filtered window's messages.
        for (Window* ancestor = candidate->parent; ancestor != nullptr && ancestor != windowing.desktop;
             ancestor = ancestor->parent)
            if (ancestor->inPaintList && (filterWindow == nullptr || isDescendant(filterWindow, ancestor)))
                chosen = ancestor;
        // Only the frame is outstanding, so WM_NCPAINT is enough and no WM_PAINT is due. The
        // handler may have changed the list in any way, so the search starts again from the front;
        // it makes progress because the pending flag was cleared first.
        if (chosen->update.empty() && !chosen->internalPaint) {
            sendFramePaint(chosen);
            candidate = windowing.paintFirst;
            continue;
        }
        return chosen;
    }
    return nullptr;
}

void markPresent(Window* top, const RECT& rect)
{
    if (top->surface == nullptr || emptyRect(rect))
        return;
    State& windowing = state();
    // An empty pending rectangle means the window is not queued yet, so it is entered once and
    // later areas only enlarge the rectangle. Two distant corners merge into their common bounds:
    // 0..10 and 90..100 give 0..100.
    if (emptyRect(top->surface->pendingPresent))
        windowing.presentPending.push_back(top->handle);
    top->surface->pendingPresent = unionRects(top->surface->pendingPresent, rect);
}

void flushPresents()
{
    State& windowing = state();
    if (windowing.presentPending.empty())
        return;
    std::vector<HWND> pending;
    // The queue is emptied before the host is called, so anything marked during the presenting
    // goes into a new queue and waits for the next flush.
    pending.swap(windowing.presentPending);
    Host* host = currentHost();
    for (HWND handle : pending) {
        Window* top = lookupWindow(handle);
        if (top == nullptr || top->surface == nullptr)
            continue;
        RECT dirty = top->surface->pendingPresent;
        // Reset before presenting, for the same reason: markPresent takes an empty rectangle as
        // the sign that the window must be queued again.
        top->surface->pendingPresent = RECT{0, 0, 0, 0};
        gdi::flushBackingImage(top->surface->backing);
        if (host != nullptr && !emptyRect(dirty))
            host->present(handle, top->surface->backing, dirty);
    }
}

// Makes a fresh image in the window's current size and drops the old one with its contents, so the
// caller has to see to a repaint. Sizes below 1 are raised to 1, which gives even an empty window
// a valid image.
void createSurface(Window* top)
{
    int width = top->windowRect.right - top->windowRect.left;
    int height = top->windowRect.bottom - top->windowRect.top;
    int scale = 1;
    if (Host* host = currentHost())
        scale = std::max(1, host->scaleFactor(top->handle));
    releaseSurface(top);
    auto surface = std::make_unique<Surface>();
    surface->scale = scale;
    surface->backing = gdi::createBackingImage(std::max(width, 1), std::max(height, 1), scale);
    top->surface = std::move(surface);
}

void releaseSurface(Window* top)
{
    if (top->surface == nullptr)
        return;
    // DCs drawing on this image end with it.
    HWND image = top->handle;
    // The DCs go before the image they draw on. They are matched by the top-level handle, which
    // also catches the DCs of child windows, since those draw on the same image.
    gdi::destroySurfaceDCs([image](HWND, const gdi::WindowDcRecord& record) { return record.top == image; });
    gdi::destroyBackingImage(top->surface->backing);
    top->surface.reset();
}

// Matches by owner, not by top-level window: only this window's own DCs end, and the image and its
// other users remain.
void forgetWindowDCs(Window* window)
{
    HWND handle = window->handle;
    gdi::destroySurfaceDCs([handle](HWND owner, const gdi::WindowDcRecord&) { return owner == handle; });
}

// Sends the paint messages directly, parent first, without waiting for the queue to run empty. A
// window with only a frame outstanding gets WM_NCPAINT alone.
void updateWindowNow(Window* window, bool children)
{
    HWND handle = window->handle;
    if (paintable(window) && needsPaint(window)) {
        if (window->update.empty() && !window->internalPaint)
            sendFramePaint(window);
        else
            sendMessage(handle, WM_PAINT, 0, 0);
    }
    // The paint handler may have destroyed the window, so the pointer is looked up again before
    // its children are read.
    if (!children || (window = lookupWindow(handle)) == nullptr)
        return;
    // The children are collected as handles, because painting one of them may destroy or reorder
    // others and would break a walk along the live list.
    std::vector<HWND> kids;
    for (Window* child = window->firstChild; child != nullptr; child = child->next)
        kids.push_back(child->handle);
    for (HWND kid : kids)
        if (Window* child = lookupWindow(kid))
            updateWindowNow(child, true);
}

} // namespace platform::core

namespace platform {

BackingImage* backingImageOf(HWND topLevel)
{
    core::Window* window = core::lookupWindow(topLevel);
    if (window == nullptr || window->surface == nullptr)
        return nullptr;
    // Finishes outstanding drawing first, so that the caller sees the current picture. The image
    // still belongs to the window's surface and becomes invalid when that is released or
    // recreated.
    gdi::flushBackingImage(window->surface->backing);
    return window->surface->backing;
}

} // namespace platform

using namespace platform;
using namespace platform::core;

BOOL InvalidateRect(HWND handle, const RECT* rect, BOOL erase)
{
    if (!onUiThread())
        return FALSE;
    State& windowing = state();
    // Without a handle every top-level window is repainted with frames, background and children;
    // rect and erase are not used in this case.
    if (handle == nullptr) {
        for (Window* top = windowing.desktop->firstChild; top != nullptr; top = top->next)
            invalidateSubtree(top);
        return TRUE;
    }
    Window* window = findWindow(handle);
    if (window == nullptr)
        return FALSE;
    invalidate(window, rect, erase != FALSE, ChildMode::byStyle);
    return TRUE;
}

BOOL ValidateRect(HWND handle, const RECT* rect)
{
    if (!onUiThread())
        return FALSE;
    Window* window = findWindow(handle);
    if (window == nullptr)
        return FALSE;
    validate(window, rect, ChildMode::byStyle);
    return TRUE;
}

// Returns TRUE even when nothing was pending and no message was sent. The painting is finished by
// the time it returns.
BOOL UpdateWindow(HWND handle)
{
    if (!onUiThread())
        return FALSE;
    ApiScope scope;
    Window* window = findWindow(handle);
    if (window == nullptr)
        return FALSE;
    updateWindowNow(window, true);
    return TRUE;
}

BOOL GetUpdateRect(HWND handle, LPRECT rect, BOOL erase)
{
    if (!onUiThread())
        return FALSE;
    ApiScope scope;
    Window* window = findWindow(handle);
    if (window == nullptr)
        return FALSE;
    // Copied before the erase message, whose handler may change the region or destroy the window;
    // the result describes the state at the time of the call.
    RECT bounds = window->update.empty() ? RECT{0, 0, 0, 0} : window->update.bounds();
    if (rect != nullptr)
        *rect = bounds;
    if (erase && window->erasePending && !window->update.empty()) {
        // Cleared before sending, so that the following BeginPaint does not erase a second time.
        // The update region itself stays, as asking for it validates nothing.
        window->erasePending = false;
        Region area = visibleRegion(window, true, true);
        area.intersect(window->update);
        HDC dc = makeDC(window, area, clientOriginInTop(window));
        sendMessage(handle, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
        releaseDC(dc);
    }
    return emptyRect(bounds) ? FALSE : TRUE;
}

BOOL RedrawWindow(HWND handle, const RECT* rect, HRGN, UINT flags)
{
    if (!onUiThread())
        return FALSE;
    ApiScope scope;
    State& windowing = state();
    if (handle == nullptr) {
        // Handles are collected first, since with RDW_UPDATENOW each call can run program code
        // that changes the list of top-level windows.
        std::vector<HWND> tops;
        for (Window* top = windowing.desktop->firstChild; top != nullptr; top = top->next)
            tops.push_back(top->handle);
        for (HWND top : tops)
            RedrawWindow(top, nullptr, nullptr, flags);
        return TRUE;
    }
    Window* window = findWindow(handle);
    if (window == nullptr)
        return FALSE;
    // RDW_ALLCHILDREN wins if both child flags are given; with neither, WS_CLIPCHILDREN of the
    // window decides.
    ChildMode mode = (flags & RDW_ALLCHILDREN) ? ChildMode::all
                     : (flags & RDW_NOCHILDREN) ? ChildMode::none
                                                : ChildMode::byStyle;
    if (flags & RDW_INVALIDATE) {
        if ((flags & RDW_FRAME) && mode == ChildMode::all && rect == nullptr)
            invalidateSubtree(window);
        else {
            if (flags & RDW_FRAME)
                invalidateFrame(window);
            invalidate(window, rect, (flags & RDW_ERASE) != 0, mode);
        }
    }
    // Asks for a WM_PAINT even though no area is invalid; nextWindowToPaint accepts this flag in
    // place of an update region.
    if ((flags & RDW_INTERNALPAINT) && paintable(window)) {
        window->internalPaint = true;
        addToPaintList(window);
    }
    if (flags & RDW_VALIDATE) {
        validate(window, rect, mode);
        if (flags & RDW_NOFRAME)
            window->framePending = false;
        if (flags & RDW_NOERASE)
            window->erasePending = false;
        if (!needsPaint(window))
            removeFromPaintList(window);
    }
    if (flags & RDW_NOINTERNALPAINT) {
        window->internalPaint = false;
        if (!needsPaint(window))
            removeFromPaintList(window);
    }
    // Comes last so that it acts on the state left by the flags above: an area invalidated and
    // updated in the same call is painted before the function returns.
    if (flags & RDW_UPDATENOW)
        updateWindowNow(window, mode != ChildMode::none);
    else if ((flags & RDW_ERASENOW) && window->framePending)
        sendFramePaint(window);
    return TRUE;
}

HDC BeginPaint(HWND handle, LPPAINTSTRUCT paint)
{
    if (!onUiThread())
        return nullptr;
    ApiScope scope;
    Window* window = findWindow(handle);
    if (window == nullptr || paint == nullptr)
        return nullptr;
    // The frame is painted before the client. Its handler can destroy the window, which leaves
    // nothing to paint and no DC to return.
    if (window->framePending) {
        sendFramePaint(window);
        if ((window = lookupWindow(handle)) == nullptr)
            return nullptr;
    }
    // The pending state is copied and cleared before WM_ERASEBKGND and the program's drawing.
    // Whatever is invalidated from now on is new and leads to another WM_PAINT; clearing it later
    // would lose that.
    Region update = window->update;
    update.intersect(RECT{0, 0, clientWidth(window), clientHeight(window)});
    const bool erase = window->erasePending;
    window->update = Region();
    window->erasePending = false;
    window->internalPaint = false;
    if (!needsPaint(window))
        removeFromPaintList(window);

    Region area = paintable(window) ? visibleRegion(window, true, true) : Region();
    // Drawing is confined to what is both visible and invalid. An update 100000 rows high in a
    // window showing 400 of them gives a clip and an rcPaint of at most 400 rows.
    area.intersect(update);
    HDC dc = makeDC(window, area, clientOriginInTop(window));
    *paint = PAINTSTRUCT{};
    paint->hdc = dc;
    // What can be drawn: a child reaching far beyond its parent (or the screen) is asked
    // to paint only the part that shows, never millions of rows nobody sees.
    paint->rcPaint = area.empty() ? RECT{0, 0, 0, 0} : area.bounds();
    paint->fErase = FALSE;
    if (erase && dc != nullptr) {
        LRESULT erased = sendMessage(handle, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
        // fErase tells the program that it still has to erase the background itself: a handler
        // returning 0 has not done so, while without a pending erase the field stays FALSE.
        paint->fErase = erased == 0 ? TRUE : FALSE;
    }
    return dc;
}

BOOL EndPaint(HWND handle, const PAINTSTRUCT* paint)
{
    if (!onUiThread() || paint == nullptr)
        return FALSE;
    gdi::WindowDcRecord record;
    // The window may have been destroyed while it painted. The call still goes through if the DC
    // is known, so that it gets released; it fails only when both are gone.
    if (lookupWindow(handle) == nullptr && !gdi::windowDcRecordOf(paint->hdc, record))
        return FALSE;
    releaseDC(paint->hdc);
    return TRUE;
}

HDC GetDC(HWND handle)
{
    if (!onUiThread())
        return nullptr;
    if (handle == nullptr) {
        // Without a window the DC lies on the one-pixel scratch image, so it serves for measuring
        // text and similar queries, and drawing on it reaches no screen.
        return gdi::createSurfaceDC(scratchSurface(), 1, POINT{0, 0}, {RECT{0, 0, 1, 1}}, nullptr);
    }
    Window* window = findWindow(handle);
    if (window == nullptr)
        return nullptr;
    // Clipped to what is visible but not to the update region, so the program can draw at any
    // time; the pending update stays as it was.
    Region area = paintable(window) ? visibleRegion(window, true, true) : Region();
    return makeDC(window, area, clientOriginInTop(window));
}

HDC GetWindowDC(HWND handle)
{
    if (!onUiThread())
        return nullptr;
    if (handle == nullptr)
        return GetDC(nullptr);
    Window* window = findWindow(handle);
    if (window == nullptr)
        return nullptr;
    // Like GetDC, but with the window's top left corner as the origin and the frame included.
    // Children are still left out under WS_CLIPCHILDREN.
    Region area = paintable(window) ? visibleRegion(window, false, true) : Region();
    return makeDC(window, area, windowOriginInTop(window));
}

// The window argument is not needed, since the DC carries its own record. Releasing is also what
// hands the drawing to the presenting queue.
int ReleaseDC(HWND, HDC dc)
{
    if (!onUiThread())
        return 0;
    return releaseDC(dc) ? 1 : 0;
}

int ScrollWindowEx(HWND handle, int dx, int dy, const RECT* scroll, const RECT* clip, HRGN, LPRECT updateRect,
                   UINT flags)
{
    if (!onUiThread())
        return 0;
    ApiScope scope;
    Window* window = findWindow(handle);
    if (window == nullptr)
        return 0;
    // The affected area is the client, cut down by both rectangles where they are given. It may
    // end up empty, and then nothing is invalidated and the result is NULLREGION.
    RECT area{0, 0, clientWidth(window), clientHeight(window)};
    if (scroll != nullptr)
        area = intersectRects(area, *scroll);
    if (clip != nullptr)
        area = intersectRects(area, *clip);
    // The children are moved before the area is invalidated, so invalidate meets them at their new
    // places. Which ones move depends on the scroll rectangle alone, not on the clip.
    if (flags & SW_SCROLLCHILDREN) {
        std::vector<HWND> kids;
        for (Window* child = window->firstChild; child != nullptr; child = child->next)
            if (scroll == nullptr || !emptyRect(intersectRects(*scroll, child->windowRect)))
                kids.push_back(child->handle);
        for (HWND kid : kids)
            if (Window* child = lookupWindow(kid))
                setWindowPosition(child, nullptr, saturatedSum(child->windowRect.left, dx),
                                  saturatedSum(child->windowRect.top, dy), 0, 0,
                                  SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE, false);
        // Moving children can run program code that destroys this window as well.
        if ((window = lookupWindow(handle)) == nullptr)
            return 0;
    }
    // The pixels are not moved: the whole scrolled area is painted again.
    invalidate(window, &area, (flags & SW_ERASE) != 0, ChildMode::byStyle);
    if (updateRect != nullptr)
        *updateRect = area;
    return emptyRect(area) ? NULLREGION : SIMPLEREGION;
}

BOOL ScrollWindow(HWND handle, int dx, int dy, const RECT* scroll, const RECT* clip)
{
    UINT flags = SW_INVALIDATE | SW_ERASE;
    // Without a rectangle the whole client scrolls, and the child windows move along with it; with
    // one they stay in place.
    if (scroll == nullptr)
        flags |= SW_SCROLLCHILDREN;
    // Both NULLREGION and SIMPLEREGION are non-zero, so scrolling an empty area still counts as
    // success and only the early failures give FALSE.
    return ScrollWindowEx(handle, dx, dy, scroll, clip, nullptr, nullptr, flags) != 0;
}

BOOL LockWindowUpdate(HWND) { return onUiThread() ? TRUE : FALSE; }
