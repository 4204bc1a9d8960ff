/*
 * Answers both questions with constants, since neither depends on the machine here.
 */
#include "tests/support/ThisSystem.h"

bool HasPosixFiles()
{
    return true;
}

bool UnderWine()
{
    return false;
}
