/*
 * Halves the spare space, an odd pixel going before the icon: 33 and 32 give 1.
 */
#include "app/IconPlacement.h"

int CentredIconOffset(int clientExtent, int iconExtent)
{
    return (clientExtent - iconExtent + 1) / 2;
}
