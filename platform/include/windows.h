// The Win32-style API of the platform layer, one header a concern. The layers
// above include this (and commctrl.h, commdlg.h for the common controls and the
// common dialogs) exactly as they would on the real platform.
#pragma once

#include "win_types.h"

#if __has_include("win_kernel.h")
#include "win_kernel.h"
#endif
#if __has_include("win_user.h")
#include "win_user.h"
#endif
#if __has_include("win_gdi.h")
#include "win_gdi.h"
#endif
#if __has_include("win_system.h")
#include "win_system.h"
#endif
#if __has_include("win_resources.h")
#include "win_resources.h"
#endif
#if __has_include("win_menus.h")
#include "win_menus.h"
#endif
#if __has_include("win_dialogs.h")
#include "win_dialogs.h"
#endif
