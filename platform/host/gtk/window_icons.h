// Window icons for GTK: the class's HICONs drawn through the platform's own GDI
// into pixbufs. Internal to the GTK host.
#pragma once

#include "win_types.h"

// GdkPixbuf's own declaration, so that this header needs no GTK include.
typedef struct _GdkPixbuf GdkPixbuf;

namespace platform::gtk {

// The icon drawn at size x size as an RGBA pixbuf (a new reference), or null when
// the icon cannot be drawn.
GdkPixbuf* pixbufFromIcon(HICON icon, int size);

// Transparency from two drawings of the same picture, one over black and one over
// white: where the picture lets the background through, the two differ. Gives
// straight (not premultiplied) RGBA bytes; the inputs are 32-bit DIB pixels
// (0x00RRGGBB), `count` of each.
void alphaFromTwoBackgrounds(const DWORD* overBlack, const DWORD* overWhite, int count, unsigned char* rgba);

} // namespace platform::gtk
