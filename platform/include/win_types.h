// Base types of the Win32-style API: integer widths, text, handles, geometry.
// Names and values are Win32's; binary layout compatibility with Windows is not a goal.
// Text is UTF-16: WCHAR is char16_t (wchar_t is 32 bits on Linux).
#pragma once

#include <cstddef>
#include <cstdint>

#define WINAPI
#define CALLBACK
#define APIENTRY

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = unsigned int;
using INT = int;
using LONG = std::int32_t;
using ULONG = std::uint32_t;
using SHORT = std::int16_t;
using USHORT = std::uint16_t;
using BOOL = int;
using BOOLEAN = BYTE;
using HRESULT = std::int32_t;
using LONGLONG = std::int64_t;
using ULONGLONG = std::uint64_t;

using INT_PTR = std::intptr_t;
using UINT_PTR = std::uintptr_t;
using LONG_PTR = std::intptr_t;
using ULONG_PTR = std::uintptr_t;
using DWORD_PTR = std::uintptr_t;
using WPARAM = UINT_PTR;
using LPARAM = LONG_PTR;
using LRESULT = LONG_PTR;
using ATOM = WORD;
using COLORREF = DWORD;

using CHAR = char;
using WCHAR = char16_t;
// A wide text or character literal: TEXT("x") is u"x" here, as it is L"x" where WCHAR
// is wchar_t, so code that writes its literals this way builds on both.
#define TEXT(quote) u##quote
using LPSTR = CHAR*;
using LPCSTR = const CHAR*;
using LPWSTR = WCHAR*;
using LPCWSTR = const WCHAR*;
using LPVOID = void*;
using LPCVOID = const void*;
using LPINT = int*;
using LPDWORD = DWORD*;
using LPBYTE = BYTE*;
using PVOID = void*;

#ifndef TRUE
// BOOL is a plain int, so a success value may be non-zero without being 1. Test results against
// FALSE rather than comparing them with TRUE.
#define TRUE 1
#define FALSE 0
#endif

// Opaque handles: distinct pointer types so that one kind does not convert to
// another. Their values are checked against a table on every call.
#define QB_DECLARE_HANDLE(name) \
    struct name##__;            \
    using name = name##__*

// Each use declares an incomplete struct, here HWND__, and makes the handle a pointer to it.
// Passing an HMENU where an HWND is wanted therefore fails to compile, while a null pointer still
// converts to either.
QB_DECLARE_HANDLE(HWND);
QB_DECLARE_HANDLE(HMENU);
QB_DECLARE_HANDLE(HDC);
QB_DECLARE_HANDLE(HBITMAP);
QB_DECLARE_HANDLE(HBRUSH);
QB_DECLARE_HANDLE(HPEN);
QB_DECLARE_HANDLE(HFONT);
QB_DECLARE_HANDLE(HRGN);
QB_DECLARE_HANDLE(HICON);
QB_DECLARE_HANDLE(HINSTANCE);
QB_DECLARE_HANDLE(HRSRC);
QB_DECLARE_HANDLE(HACCEL);
QB_DECLARE_HANDLE(HMONITOR);
QB_DECLARE_HANDLE(HTHEME);
using HCURSOR = HICON;
using HMODULE = HINSTANCE;
using HGDIOBJ = void*;
using HGLOBAL = void*;
using HANDLE = void*;

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
using DLGPROC = INT_PTR (*)(HWND, UINT, WPARAM, LPARAM);
using TIMERPROC = void (*)(HWND, UINT, UINT_PTR, DWORD);

struct POINT {
    LONG x;
    LONG y;
};
using LPPOINT = POINT*;

struct SIZE {
    LONG cx;
    LONG cy;
};
using LPSIZE = SIZE*;

// By Win32 convention right and bottom lie just outside the area, so the width is right - left
// with no + 1: left 10 and right 30 cover pixels 10 to 29.
struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};
using LPRECT = RECT*;
using LPCRECT = const RECT*;

// The 16-bit form of a point, in the same x-then-y order that mouse messages pack into lParam.
// Coordinates beyond -32768..32767 do not fit.
struct POINTS {
    SHORT x;
    SHORT y;
};

constexpr WORD LOWORD(DWORD_PTR value) { return static_cast<WORD>(value & 0xFFFF); }
constexpr WORD HIWORD(DWORD_PTR value) { return static_cast<WORD>((value >> 16) & 0xFFFF); }
constexpr BYTE LOBYTE(DWORD_PTR value) { return static_cast<BYTE>(value & 0xFF); }
constexpr BYTE HIBYTE(DWORD_PTR value) { return static_cast<BYTE>((value >> 8) & 0xFF); }
constexpr DWORD MAKELONG(WORD low, WORD high) { return static_cast<DWORD>(low) | (static_cast<DWORD>(high) << 16); }
constexpr WORD MAKEWORD(BYTE low, BYTE high) { return static_cast<WORD>(low | (high << 8)); }
constexpr WPARAM MAKEWPARAM(WORD low, WORD high) { return MAKELONG(low, high); }
constexpr LPARAM MAKELPARAM(WORD low, WORD high) { return static_cast<LPARAM>(MAKELONG(low, high)); }
constexpr LRESULT MAKELRESULT(WORD low, WORD high) { return static_cast<LRESULT>(MAKELONG(low, high)); }

// Red sits in the low byte and the top byte stays zero: RGB(0x11, 0x22, 0x33) is 0x00332211, the
// reverse of the usual web order.
constexpr COLORREF RGB(BYTE red, BYTE green, BYTE blue)
{
    return static_cast<COLORREF>(red) | (static_cast<COLORREF>(green) << 8) | (static_cast<COLORREF>(blue) << 16);
}
constexpr BYTE GetRValue(COLORREF colour) { return static_cast<BYTE>(colour & 0xFF); }
constexpr BYTE GetGValue(COLORREF colour) { return static_cast<BYTE>((colour >> 8) & 0xFF); }
constexpr BYTE GetBValue(COLORREF colour) { return static_cast<BYTE>((colour >> 16) & 0xFF); }

// Integer resource ids travel as pointer values below 0x10000.
inline LPWSTR MAKEINTRESOURCEW(WORD id) { return reinterpret_cast<LPWSTR>(static_cast<ULONG_PTR>(id)); }
// True for null as well, since its upper bits are also zero. Test this before reading a name as
// text, because an id is not an address that can be dereferenced.
inline bool IS_INTRESOURCE(LPCWSTR value) { return (reinterpret_cast<ULONG_PTR>(value) >> 16) == 0; }
#define MAKEINTRESOURCE MAKEINTRESOURCEW

// HRESULT values the system uses.
constexpr HRESULT S_OK = 0;
// A success code although it is not zero, so SUCCEEDED(S_FALSE) is true; code that compares with
// S_OK treats it differently.
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000EU);
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005U);
// The sign bit alone decides: the E_ values above have bit 31 set and become negative as a signed
// 32-bit HRESULT.
inline bool SUCCEEDED(HRESULT result) { return result >= 0; }
inline bool FAILED(HRESULT result) { return result < 0; }
