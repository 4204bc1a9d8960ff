/*
 * Gives the bare links by calling the shared listing without a callback.
 */
#include "cli/LinksFormat.h"

#include "cli/LinkList.h"

CliOutput FormatLinks(const AlbumResult& result)
{
    return ListResolvedSongs(result);
}
