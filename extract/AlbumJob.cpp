/*
 * Numbers a song's entry, widening the place before adding 1 to avoid int overflow.
 */
#include "extract/AlbumJob.h"

#include "extract/TextSearch.h"

SongEntry NumberedSong(int place)
{
    SongEntry song;
    song.nPlace = place;
    song.strNumber = FormatNumber(static_cast<long long>(place) + 1);
    return song;
}
