// The Win32-style API of the platform layer, one header a concern. The layers
// above include this (and commctrl.h, commdlg.h for the common controls and the
// common dialogs) exactly as they would on the real platform.
#pragma once

#include "win_types.h"

#include "win_kernel.h"
#include "win_user.h"
#include "win_gdi.h"
#include "win_system.h"
#include "win_resources.h"
#include "win_menus.h"
#include "win_dialogs.h"
