#pragma once

#include "platform/ui/WinTypes.h"

// The messages and notifications that message maps route.
inline constexpr UINT WM_ICONERASEBKGND = 0x0027;
inline constexpr UINT WM_PAINT = 0x000F;
inline constexpr UINT WM_QUERYDRAGICON = 0x0037;
inline constexpr UINT WM_NOTIFY = 0x004E;
inline constexpr UINT WM_COMMAND = 0x0111;

inline constexpr UINT BN_CLICKED = 0;
inline constexpr UINT TCN_SELCHANGE = 0U - 550U - 1U;

// What a control's notification tells its dialog: which control, and what happened.
struct NMHDR {
    HWND hwndFrom;
    UINT_PTR idFrom;
    UINT code;
};
