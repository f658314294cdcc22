// Ids of the program's resources and of the commands its menu, accelerators and
// toolbar carry. Command ids follow the toolkit's standard numbering.
#pragma once

#include "windows.h"

namespace resourceIds {

constexpr WORD mainFrame = 128; // menu, accelerators, toolbar layout and bitmap, icon, title
constexpr WORD aboutDialog = 100;
constexpr WORD treeBitmap = 201;
constexpr WORD sortMarkBitmap = 202;
constexpr WORD largeIcon = 1; // the 32x32 image of icon group mainFrame
constexpr WORD smallIcon = 2; // the 16x16 image
constexpr WORD manifest = 1;
constexpr WORD version = 1;

constexpr WORD idleText = 57345;

constexpr WORD fileNew = 57600;
constexpr WORD fileOpen = 57601;
constexpr WORD fileClose = 57602;
constexpr WORD fileSave = 57603;
constexpr WORD fileSaveAs = 57604;
constexpr WORD filePageSetup = 57605;
constexpr WORD filePrintSetup = 57606;
constexpr WORD filePrint = 57607;
constexpr WORD filePrintPreview = 57609;
constexpr WORD editClear = 57632;
constexpr WORD editClearAll = 57633;
constexpr WORD editCopy = 57634;
constexpr WORD editCut = 57635;
constexpr WORD editFind = 57636;
constexpr WORD editPaste = 57637;
constexpr WORD editRepeat = 57640;
constexpr WORD editReplace = 57641;
constexpr WORD editSelectAll = 57642;
constexpr WORD editUndo = 57643;
constexpr WORD editRedo = 57644;
constexpr WORD windowNew = 57648;
constexpr WORD windowArrange = 57649;
constexpr WORD windowCascade = 57650;
constexpr WORD windowTileHorizontal = 57651;
constexpr WORD windowTileVertical = 57652;
constexpr WORD windowSplit = 57653;
constexpr WORD appAbout = 57664;
constexpr WORD appExit = 57665;
constexpr WORD nextPane = 57680;
constexpr WORD previousPane = 57681;
constexpr WORD viewToolbar = 59392;
constexpr WORD viewStatusBar = 59393;

} // namespace resourceIds
