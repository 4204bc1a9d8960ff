/*
 * Builds a song's file name from its place, the song count, its name and its link. RelativePath
 * relies on FileName, which chooses between the plain and the portable form.
 */
#include "cli/SongFileNames.h"

#include "download/FileName.h"

namespace cli {

std::string SongFileNames::FileName(const SongEntry& song, int songCount) const
{
    // Places count from 0 and file names from 1: nPlace 2 is song 3.
    return portable ? PortableFileName(song, songCount)
                    : download::SongFileName(song.nPlace + 1, songCount, song.strName, song.strLink);
}

std::string SongFileNames::PortableFileName(const SongEntry& song, int songCount) const
{
    return download::PortableFileName(download::SongFileName(song.nPlace + 1, songCount, song.strName, song.strLink));
}

std::string SongFileNames::RelativePath(const SongEntry& song, int songCount) const
{
    const std::string name = FileName(song, songCount);
    return albumFolder.empty() ? name : albumFolder + "/" + name;
}

}  // namespace cli
