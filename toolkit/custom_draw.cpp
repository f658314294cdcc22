// The custom-draw mix-in's stage routing; see custom_draw.h.
#include "toolkit/custom_draw.h"

// Virtual dispatch picks the derived class's handler, and its answer becomes the notification's
// result, which tells the control how to go on drawing.
bool CustomDraw::handleCustomDraw(NMCUSTOMDRAW& draw, LRESULT& result)
{
    DWORD answer = 0;
    switch (draw.dwDrawStage) {
    case CDDS_PREPAINT: answer = onPrePaint(draw); break;
    case CDDS_POSTPAINT: answer = onPostPaint(draw); break;
    case CDDS_PREERASE: answer = onPreErase(draw); break;
    case CDDS_POSTERASE: answer = onPostErase(draw); break;
    case CDDS_ITEMPREPAINT: answer = onItemPrePaint(draw); break;
    case CDDS_ITEMPOSTPAINT: answer = onItemPostPaint(draw); break;
    case CDDS_ITEMPREERASE: answer = onItemPreErase(draw); break;
    case CDDS_ITEMPOSTERASE: answer = onItemPostErase(draw); break;
    // The subitem flag is combined with the item stage, so this needs its own case; other subitem
    // stages fall to the default, which leaves result untouched.
    case CDDS_ITEMPREPAINT | CDDS_SUBITEM: answer = onSubItemPrePaint(draw); break;
    default: return false;
    }
    result = static_cast<LRESULT>(answer);
    return true;
}
