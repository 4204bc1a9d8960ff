#pragma once

// What the system the tests run on has that another lacks, for the cases that need it: each is
// skipped elsewhere, saying why. One file for each system: ThisSystemPosix.cpp,
// ThisSystemWindows.cpp.

// Whether file names are bytes (any but "/" and NUL), and /, /dev/null and /dev/zero are what
// Linux has there: not so on Windows, whose names are UTF-16.
bool HasPosixFiles();
