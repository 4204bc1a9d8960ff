#include "cli/LinksFormat.h"

#include "cli/LinkList.h"

CliOutput FormatLinks(const AlbumOutcome& outcome)
{
    return ListResolvedSongs(outcome);
}
