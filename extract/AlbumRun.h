#pragma once

#include <string>

#include "extract/AlbumJob.h"
#include "extract/SongWalk.h"

class AlbumRunObserver : public SongProgress {
public:
    // The album page fetch is over: `address` holds kWaitMessage, or still the address.
    virtual void AlbumPageFetched(const std::u16string& address) = 0;
};

// One whole album job, as the download button runs it: fetch the album page, count, walk and
// report. Returns the text that replaces the address: the report, or a message when the page
// was not fetched (or was empty) or holds no song. Internet errors other than an address that
// cannot be opened propagate.
std::u16string RunAlbumJob(std::u16string& address, AlbumJob& job, AlbumRunObserver* observer = nullptr);
