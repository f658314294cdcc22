// Image lists: rows of equal-sized images with an optional mask, drawn onto DCs.
// Images are kept as 32-bit pixels whatever ILC_COLOR* depth is asked for; masked
// pixels (from a mask bitmap, a mask colour or 32-bit alpha) are transparent.
#pragma once

#include "win_types.h"

QB_DECLARE_HANDLE(HIMAGELIST);

constexpr COLORREF CLR_NONE = 0xFFFFFFFF;
constexpr COLORREF CLR_DEFAULT = 0xFF000000;

constexpr UINT ILC_MASK = 0x00000001;
constexpr UINT ILC_COLOR = 0x00000000;
constexpr UINT ILC_COLORDDB = 0x000000FE;
constexpr UINT ILC_COLOR4 = 0x00000004;
constexpr UINT ILC_COLOR8 = 0x00000008;
constexpr UINT ILC_COLOR16 = 0x00000010;
constexpr UINT ILC_COLOR24 = 0x00000018;
constexpr UINT ILC_COLOR32 = 0x00000020;
constexpr UINT ILC_MIRROR = 0x00002000;

constexpr UINT ILD_NORMAL = 0x00000000;
constexpr UINT ILD_TRANSPARENT = 0x00000001;
constexpr UINT ILD_BLEND25 = 0x00000002;
constexpr UINT ILD_FOCUS = ILD_BLEND25;
constexpr UINT ILD_BLEND50 = 0x00000004;
constexpr UINT ILD_SELECTED = ILD_BLEND50;
constexpr UINT ILD_BLEND = ILD_BLEND50;
constexpr UINT ILD_MASK = 0x00000010;
constexpr UINT ILD_IMAGE = 0x00000020;
constexpr UINT ILD_ROP = 0x00000040;
constexpr UINT ILD_OVERLAYMASK = 0x00000F00;
constexpr UINT ILD_PRESERVEALPHA = 0x00001000;

struct IMAGEINFO {
    HBITMAP hbmImage;
    HBITMAP hbmMask;
    int Unused1;
    int Unused2;
    RECT rcImage;
};

// initial and grow only size storage: a list takes every image added to it.
HIMAGELIST WINAPI ImageList_Create(int width, int height, UINT flags, int initial, int grow);
BOOL WINAPI ImageList_Destroy(HIMAGELIST list);
// Adds bitmap width / image width images from the bitmap's top rows; the result is
// the index of the first one, -1 on failure.
int WINAPI ImageList_Add(HIMAGELIST list, HBITMAP image, HBITMAP mask);
int WINAPI ImageList_AddMasked(HIMAGELIST list, HBITMAP image, COLORREF maskColour);
int WINAPI ImageList_ReplaceIcon(HIMAGELIST list, int index, HICON icon); // index -1 appends
inline int ImageList_AddIcon(HIMAGELIST list, HICON icon) { return ImageList_ReplaceIcon(list, -1, icon); }
BOOL WINAPI ImageList_Remove(HIMAGELIST list, int index); // -1 removes every image
BOOL WINAPI ImageList_Draw(HIMAGELIST list, int index, HDC dc, int x, int y, UINT style);
// width/height 0 draw the whole image, otherwise its top-left part; background
// CLR_DEFAULT is the list's own, foreground CLR_DEFAULT the highlight colour.
BOOL WINAPI ImageList_DrawEx(HIMAGELIST list, int index, HDC dc, int x, int y, int width, int height,
                             COLORREF background, COLORREF foreground, UINT style);
BOOL WINAPI ImageList_GetIconSize(HIMAGELIST list, int* width, int* height);
BOOL WINAPI ImageList_SetIconSize(HIMAGELIST list, int width, int height); // removes every image
int WINAPI ImageList_GetImageCount(HIMAGELIST list);
BOOL WINAPI ImageList_SetImageCount(HIMAGELIST list, UINT count);
// rcImage is the image's rectangle in a strip of images; the bitmaps are null.
BOOL WINAPI ImageList_GetImageInfo(HIMAGELIST list, int index, IMAGEINFO* info);
COLORREF WINAPI ImageList_SetBkColor(HIMAGELIST list, COLORREF colour);
COLORREF WINAPI ImageList_GetBkColor(HIMAGELIST list);
HICON WINAPI ImageList_GetIcon(HIMAGELIST list, int index, UINT flags);
