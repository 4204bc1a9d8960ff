#pragma once

#include "attempts/Pacing.h"
#include "extract/AlbumJobObserver.h"
#include "extract/AlbumJobOptions.h"

// How the attempts at the page at `place` (AlbumJobObserver::kAlbumPage: the album page) follow
// each other in a job run as `options` say: before each new attempt `observer` (if any) hears which
// comes next and the options' request listener how long the wait before it is; then the wait. With
// the options' pageStarts, each attempt also waits for its start, which `observer` hears as a pause.
attempts::Pacing PagePacing(const AlbumJobOptions& options, AlbumJobObserver* observer, int place,
                            attempts::GivenUp givenUp = {});
