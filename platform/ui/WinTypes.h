#pragma once

#include <QIcon>

// On Windows, Qt's headers declare the system's handles under four of the names below, and use
// them in their own declarations. The window code's types are Qt's objects: there, its names
// stand for names of its own, after Qt's handles are declared (QIcon brings them in) and before
// any header that uses them is read.
#ifdef _WIN32
#define HWND SorvaneWindowHandle
#define HDC SorvanePaintHandle
#define HICON SorvaneIconHandle
#define HCURSOR SorvaneCursorHandle
#endif

#include <cstdint>

class QPainter;
class QWidget;

// The plain types and constants that the program's window code is written with.
using BOOL = int;
inline constexpr BOOL FALSE = 0;
inline constexpr BOOL TRUE = 1;

using UINT = unsigned int;
using INT_PTR = std::intptr_t;
using UINT_PTR = std::uintptr_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;

// A window is its Qt widget; a paint context is the painter of the paint event in progress.
using HWND = QWidget*;
using HDC = QPainter*;

// An icon carries all the sizes of its file; Qt picks the one it needs. The cursor shown while a
// minimised window is dragged is the same kind of picture.
using HICON = QIcon;
using HCURSOR = QIcon;

// Colours as 0x00BBGGRR, as RGB builds them.
using COLORREF = std::uint32_t;
constexpr COLORREF RGB(int red, int green, int blue)
{
    return static_cast<COLORREF>((red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16));
}

// Results of a modal dialog, and the ids of the buttons that end one.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;

// ShowWindow's commands.
inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOW = 5;

// Marks message handlers in class declarations; it has no effect.
#define afx_msg
