#pragma once

#include <istream>
#include <string>
#include <vector>

#include "cli/Options.h"

namespace cli {

// The albums to run, in the order given, each address once: the addresses typed, as typed, and
// the lines of the --input files ("-": `standardInput`), blanks around them dropped, blank lines
// and lines starting with "#" skipped. The default album when nothing is given. Throws UsageError
// naming a file that cannot be read, and when the files give no address at all.
std::vector<std::u16string> AlbumAddresses(const std::vector<AddressSource>& sources, std::istream& standardInput);

// The folder an album's songs go into when several albums are saved: the album's id (the value of
// "id=" in the address) made safe as a file name, or "album-N" (N its place, from 1) without one.
std::string AlbumFolderName(const std::u16string& address, int place);

// The folders of the albums of one run, in their order: each album's AlbumFolderName (in the
// portable form with `portable`), but for a name an album before it has: then that name and
// "-N", N the album's place from 1, and "-2", "-3"... after that while the name is taken still.
// With `portable` names that differ only in the case of ASCII letters are the same, as FAT, exFAT
// and NTFS take them.
std::vector<std::string> AlbumFolderNames(const std::vector<std::u16string>& addresses, bool portable);

}  // namespace cli
