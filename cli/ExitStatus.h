#pragma once

namespace cli {

// The statuses sorvane-cli ends with, as its help and its manual page list them.
enum class ExitStatus : int {
    Success = 0,  // every song resolved (and saved); help and version too
    Error = 1,  // an error ended the job
    Usage = 2,  // the command line was wrong
    SomeFailed = 3,  // some songs have no link, or could not be saved
    NoAlbum = 4,  // no album page, or no song on it
    Interrupted = 130,  // 128 + SIGINT, as shells report a program ended by Ctrl-C
};

}  // namespace cli
