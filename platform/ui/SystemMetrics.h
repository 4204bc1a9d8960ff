#pragma once

// The system's measures that the program reads.
inline constexpr int SM_CXICON = 11;
inline constexpr int SM_CYICON = 12;

// SM_CXICON and SM_CYICON: 32, the large icon size; 0 for anything else.
int GetSystemMetrics(int nIndex);
