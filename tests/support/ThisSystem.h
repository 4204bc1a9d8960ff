#pragma once

// What the system the tests run on has that another lacks, for the cases that need it: each is
// skipped elsewhere, saying why. One file for each system: ThisSystemPosix.cpp,
// ThisSystemWindows.cpp.

// Whether file names are bytes (any but "/" and NUL), and /, /dev/null and /dev/zero are what
// Linux has there: not so on Windows, whose names are UTF-16.
bool HasPosixFiles();

// Whether the tests run under Wine, whose ntdll alone has wine_get_version: for the cases where
// Wine does what Windows does not, each skipped there saying what Wine does.
bool UnderWine();

// What Wine does differently, the reasons the cases that meet it give.
inline constexpr const char* kWineRefusesCtrlBreak =
    "Wine refuses Ctrl-Break to the group of a program the test started (GenerateConsoleCtrlEvent: invalid access)";
inline constexpr const char* kWineClosesInsteadOfResetting =
    "Wine ends a connection closed after SO_LINGER with a zero timeout cleanly, with no reset";
inline constexpr const char* kWineReusesFileIndexes =
    "Wine gives a removed file's index (its inode) to the next file made, and no creation time that "
    "stays, so a file made anew under a name cannot be told from the removed one";
inline constexpr const char* kWineReadsResetsAsCloses =
    "Wine reads a connection the server reset as closed cleanly, so a body the close ends is taken as whole";
inline constexpr const char* kWineCallsLongNamesMissing =
    "Wine says a name too long for the file system is missing (ENOENT), not refused";
