#include "cli/AlbumPlaylist.h"

#include <algorithm>

#include "cli/AlbumList.h"
#include "cli/TextFormats.h"
#include "download/FileName.h"
#include "download/NameUnusable.h"
#include "download/ReplaceWholeFile.h"
#include "download/SaveError.h"
#include "text/Utf8.h"
#include "text/Utf8Path.h"

namespace cli {
namespace {

// The place a playlist claims its path under, one no song has.
constexpr int kPlaylistPlace = -1;

// Whether a file of the folder may be a song's: not one being fetched, nor a playlist.
bool MayBeASong(const std::string& name)
{
    return !name.ends_with(download::kPartSuffix) && !name.ends_with(download::kPlaylistExtension);
}

// The names of the files in `folder` that stand under the numbers of the songs this run did not
// ask for (archived, or left out by --songs), by place: each song's number as its file name starts
// ("07. "), the one file that does. A rerun over part of an album keeps the playlist whole.
std::map<int, std::string> FilesNotAskedFor(const AlbumJob& job, const std::filesystem::path& folder)
{
    std::map<int, std::string> files;
    if (job.skipped.empty() && job.unselected.empty())
        return files;
    std::vector<std::string> names;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        std::error_code ignored;
        const std::string name = text::Utf8OfPath(entry->path().filename());
        if (entry->is_regular_file(ignored) && MayBeASong(name))
            names.push_back(name);
    }
    // Each name under what it starts with up to its first ". ": a number ("07. ") holds no dot, so
    // a name starts with a number exactly when that is its key. One pass, however many songs.
    std::map<std::string, std::vector<std::string>> byNumber;
    for (std::string& name : names) {
        if (const auto dot = name.find(". "); dot != std::string::npos)
            byNumber[name.substr(0, dot + 2)].push_back(std::move(name));
    }
    for (const std::vector<std::int32_t>* places : {&job.skipped, &job.unselected}) {
        for (const std::int32_t place : *places) {
            const auto numbered = byNumber.find(download::SongFileName(place + 1, job.nSongCount, u"", u""));
            if (numbered != byNumber.end() && numbered->second.size() == 1)
                files[place] = numbered->second.front();
        }
    }
    return files;
}

// Writes the playlist as `path`, unless the name is taken by something no file is written over (a
// folder, a FIFO, a device): a symbolic link is replaced, not followed, as any name is.
void WritePlaylistFile(const std::filesystem::path& path, const std::string& text)
{
    const auto status = download::EntryStatus(path);
    if (status && status->kind != download::FileStatus::Kind::Link) {
        if (const auto why = download::WhyNotAFile(*status, path))
            throw download::NameUnusable(*why);
    }
    download::ReplaceWholeFile(path, text);
}

// The entry of the file at `path`: relative to the playlist's folder, which holds the album's
// first file (a template may give the others other folders).
std::string EntryFor(const std::filesystem::path& path, const std::filesystem::path& folder)
{
    const std::filesystem::path relative = path.lexically_relative(folder);
    return text::Utf8OfPath(relative.empty() ? path.filename() : relative);
}

// `folder`/`name`, unless an earlier album of the run wrote its playlist there (two albums of one
// title, a template that puts them in one folder): then apart, as album folders are, with the
// album's number ("TITLE-2.m3u8"), so that neither playlist is lost.
std::filesystem::path FreePlaylistPath(const std::filesystem::path& folder, const std::string& name,
                                       const SongFileNames& names)
{
    std::filesystem::path path = folder / text::PathOfUtf8(name);
    if (!names.claims)
        return path;
    const FileNameClaims::Claimant playlist{.album = names.albumNumber, .place = kPlaylistPlace};
    const std::string stem = text::Utf8OfPath(text::PathOfUtf8(name).stem());
    const std::string number = "-" + std::to_string(names.albumNumber);
    for (int again = 1; names.claims->Claim(text::Utf8OfPath(path.lexically_normal()), playlist); ++again)
        path = folder / text::PathOfUtf8(download::WithSuffix(stem, number + (again > 1 ? "-" + std::to_string(again) : "") +
                                                                      std::string(download::kPlaylistExtension)));
    return path;
}

}  // namespace

std::string AlbumPlaylistText(const AlbumSongs& songs, const std::filesystem::path& folder)
{
    const AlbumResult& result = songs.Result();
    const AlbumJob& job = result.job;
    std::map<int, std::string> entries;  // by place
    for (const SongEntry& song : job.songs) {
        if (const SavedSong* file = songs.File(song.nPlace))
            entries[song.nPlace] = "#EXTINF:-1," + PlaylistTitle(song, job.nSongCount) + "\n" +
                                   LinkLine(text::FromUtf8(EntryFor(file->path, folder)));
    }
    for (const auto& [place, name] : FilesNotAskedFor(job, folder))
        entries[place] = "#EXTINF:-1," + PlaylistText(text::FromUtf8(text::Utf8OfPath(text::PathOfUtf8(name).stem()))) +
                         "\n" + LinkLine(text::FromUtf8(name));
    if (entries.empty())
        return {};
    std::string text = M3uHead(result);
    for (const auto& [place, entry] : entries)
        text += entry;
    return text;
}

std::string AlbumPlaylistName(const AlbumResult& result, const std::string& fallback, bool portable)
{
    std::string name = result.title ? download::PlaylistFileName(*result.title) : std::string();
    if (name.empty())
        name = download::PlaylistFileName(text::FromUtf8(fallback));
    if (portable)
        name = download::PortableFileName(name);
    // The "_" a device's name takes comes out of the title, so that the temporary suffix still fits.
    if (name.size() + download::kTemporarySuffixBytes > download::kMaxFileNameBytes) {
        std::string stem = name.substr(0, name.size() - download::kPlaylistExtension.size());
        download::TruncateUtf8(stem, download::kMaxFileNameBytes - download::kTemporarySuffixBytes -
                                         download::kPlaylistExtension.size());
        name = stem + std::string(download::kPlaylistExtension);
    }
    return name;
}

std::optional<std::filesystem::path> WriteAlbumPlaylist(const std::filesystem::path& folder,
                                                        const std::u16string& address, const SongFileNames& names,
                                                        const AlbumSongs& songs)
{
    const AlbumResult& result = songs.Result();
    const std::string text = AlbumPlaylistText(songs, folder);
    if (text.empty())
        return std::nullopt;
    // With several albums the folder is the album's id already; one album takes its id here.
    const std::string fallback = names.albumFolder.empty() ? AlbumFolderName(address, 1) : names.albumFolder;
    std::filesystem::path path = FreePlaylistPath(folder, AlbumPlaylistName(result, fallback, names.portable), names);
    try {
        WritePlaylistFile(path, text);
    } catch (const download::SaveError& error) {
        if (!error.NameRefused() || names.portable)
            throw;
        path = FreePlaylistPath(folder, AlbumPlaylistName(result, fallback, true), names);
        WritePlaylistFile(path, text);
    }
    return path;
}

}  // namespace cli
