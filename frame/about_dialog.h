// The About box: dialog 100, centred on its owner, closed by OK, Enter, Esc or the
// close box.
#pragma once

#include "toolkit/dialog_object.h"

class AboutDialog : public DialogObject {
public:
    static constexpr WORD templateId = 100;

    bool processWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId = 0) override;
};
