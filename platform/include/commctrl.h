// The common controls: image lists, and one header per control class.
#pragma once

#include "windows.h"

#if __has_include("commctrl_base.h")
#include "commctrl_base.h"
#endif
#if __has_include("commctrl_imagelist.h")
#include "commctrl_imagelist.h"
#endif
#if __has_include("commctrl_header.h")
#include "commctrl_header.h"
#endif
#if __has_include("commctrl_listview.h")
#include "commctrl_listview.h"
#endif
#if __has_include("commctrl_treeview.h")
#include "commctrl_treeview.h"
#endif
#if __has_include("commctrl_tab.h")
#include "commctrl_tab.h"
#endif
#if __has_include("commctrl_statusbar.h")
#include "commctrl_statusbar.h"
#endif
#if __has_include("commctrl_toolbar.h")
#include "commctrl_toolbar.h"
#endif
#if __has_include("commctrl_rebar.h")
#include "commctrl_rebar.h"
#endif
#if __has_include("commctrl_tooltip.h")
#include "commctrl_tooltip.h"
#endif
