#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace cli {

// The files' paths below the download folder that the songs of one run have taken, all its albums
// together: a template may give two songs one name, and the second would take the first's file,
// there already, for its own. The albums' playlists claim theirs too, by their whole paths, so that
// two albums' playlists of one name are never written over each other. Claimed from the savers'
// threads.
class FileNameClaims {
public:
    struct Claimant {
        std::size_t album;  // from 1, of the run's albums
        int place;  // the song's, from 0
    };

    // Takes `path` for the song; none when it was free (or the song's own), else who has it.
    std::optional<Claimant> Claim(const std::string& path, Claimant song);

private:
    std::mutex m_mutex;
    std::map<std::string, Claimant> m_claimed;
};

}  // namespace cli
