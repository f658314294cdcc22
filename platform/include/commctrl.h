// The common controls: image lists, and one header per control class.
#pragma once

#include "windows.h"

#include "commctrl_base.h"
#include "commctrl_imagelist.h"
#include "commctrl_header.h"
#include "commctrl_listview.h"
#include "commctrl_treeview.h"
#include "commctrl_tab.h"
#include "commctrl_statusbar.h"
#include "commctrl_toolbar.h"
#include "commctrl_tooltip.h"
#include "commctrl_rebar.h"
