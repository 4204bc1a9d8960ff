/*
 * Answers both icon measures with one fixed size, whatever the screen.
 */
#include "platform/ui/SystemMetrics.h"

namespace {

constexpr int kLargeIconSize = 32;

}  // namespace

int GetSystemMetrics(int nIndex)
{
    return nIndex == SM_CXICON || nIndex == SM_CYICON ? kLargeIconSize : 0;
}
