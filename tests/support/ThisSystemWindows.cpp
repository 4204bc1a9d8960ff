/*
 * Tells Wine from Windows by an export of the loaded ntdll, looked up once and kept for later
 * calls.
 */
#include "tests/support/ThisSystem.h"

#include <windows.h>

bool HasPosixFiles()
{
    return false;
}

bool UnderWine()
{
    static const bool underWine = [] {
        const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
        return ntdll != nullptr && ::GetProcAddress(ntdll, "wine_get_version") != nullptr;
    }();
    return underWine;
}
