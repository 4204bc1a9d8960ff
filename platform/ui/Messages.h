#pragma once

#include "platform/ui/WinTypes.h"

// The messages and notifications that message maps route.
inline constexpr UINT WM_ICONERASEBKGND = 0x0027;
inline constexpr UINT WM_PAINT = 0x000F;
inline constexpr UINT WM_QUERYDRAGICON = 0x0037;
inline constexpr UINT WM_NOTIFY = 0x004E;
inline constexpr UINT WM_COMMAND = 0x0111;

inline constexpr UINT BN_CLICKED = 0;
// Notification codes are small negative numbers in an unsigned type: each kind of control counts
// down from a base of its own, so that codes never clash. Tab controls start at 0U - 550U
// (TCN_FIRST) and a change of selection is the first code below it. The unsigned subtraction
// wraps on purpose, giving 0xFFFFFDD9, the value a message map compares against.
inline constexpr UINT TCN_SELCHANGE = 0U - 550U - 1U;

// What a control's notification tells its dialog: which control, and what happened.
struct NMHDR {
    HWND hwndFrom;
    UINT_PTR idFrom;
    UINT code;
};
