/*
 * Keeps, under one lock, the first song to take a path, and answers a later, different song with
 * that holder.
 */
#include "cli/FileNameClaims.h"

namespace cli {

std::optional<FileNameClaims::Claimant> FileNameClaims::Claim(const std::string& path, Claimant song)
{
    const std::scoped_lock lock(m_mutex);
    // emplace leaves an entry already there as it is, so the first claimant stays.
    const auto [claimed, isNew] = m_claimed.emplace(path, song);
    if (isNew || (claimed->second.album == song.album && claimed->second.place == song.place))
        return std::nullopt;
    return claimed->second;
}

}  // namespace cli
