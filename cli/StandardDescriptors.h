#pragma once

namespace cli {

// Takes descriptors 0, 1 and 2 that the program was started without, each with /dev/null open the
// other way round (standard input for writing, standard output and error for reading): a file the
// program opens later never gets one of their numbers, so nothing meant for standard output is
// written into it, and a read or write there fails (EBADF) as it would on the closed descriptor.
// Called first thing in StartProgram(), before anything opens a file.
void TakeClosedStandardDescriptors();

}  // namespace cli
