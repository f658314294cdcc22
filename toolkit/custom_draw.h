// The custom-draw mix-in: splits NM_CUSTOMDRAW (sent to the parent, or reflected back
// to the control) into one overridable handler per drawing stage. A stage whose
// handler is not overridden answers CDRF_DODEFAULT.
#pragma once

#include "windows.h"
#include "commctrl.h"

class CustomDraw {
public:
    virtual ~CustomDraw() = default;

    // Routes NM_CUSTOMDRAW by stage; true (handled) with the stage's answer for the
    // stages below, false for any other stage.
    bool handleCustomDraw(NMCUSTOMDRAW& draw, LRESULT& result);

    virtual DWORD onPrePaint(NMCUSTOMDRAW&) { return CDRF_DODEFAULT; }
    virtual DWORD onPostPaint(NMCUSTOMDRAW&) { return CDRF_DODEFAULT; }
    virtual DWORD onPreErase(NMCUSTOMDRAW&) { return CDRF_DODEFAULT; }
    virtual DWORD onPostErase(NMCUSTOMDRAW&) { return CDRF_DODEFAULT; }
    virtual DWORD onItemPrePaint(NMCUSTOMDRAW&) { return CDRF_DODEFAULT; }
    virtual DWORD onItemPostPaint(NMCUSTOMDRAW&) { return CDRF_DODEFAULT; }
    virtual DWORD onItemPreErase(NMCUSTOMDRAW&) { return CDRF_DODEFAULT; }
    virtual DWORD onItemPostErase(NMCUSTOMDRAW&) { return CDRF_DODEFAULT; }
    virtual DWORD onSubItemPrePaint(NMCUSTOMDRAW&) { return CDRF_DODEFAULT; }
};
