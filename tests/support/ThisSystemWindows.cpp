#include "tests/support/ThisSystem.h"

bool HasPosixFiles()
{
    return false;
}
