#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace download {

// A song's file while it is fetched: NAME.part beside its final name, kept between attempts and
// between runs so that a transfer can resume. Appended bytes are written in pieces of
// kWriteBytes, and whatever is left when the object goes; only Finish gives the final name, once
// the bytes are on the disk. Every failure throws SaveError naming the file.
class PartFile {
public:
    // Pieces of the network's size would cost a system call each for a few kilobytes.
    static constexpr std::size_t kWriteBytes = 128 * 1024;

    // Opens `finalPath` + ".part", made empty when missing.
    explicit PartFile(std::filesystem::path finalPath);
    ~PartFile();
    PartFile(const PartFile&) = delete;
    PartFile& operator=(const PartFile&) = delete;

    const std::filesystem::path& Path() const { return m_partPath; }
    std::uint64_t Size() const { return m_size; }
    // Up to `count` of the first bytes.
    std::string FirstBytes(std::size_t count);
    void Append(std::string_view bytes);
    // Throws the bytes kept away: the next byte written is the file's first.
    void Clear();
    // Flushes the bytes to the disk, then gives them the final name. The name is on the disk for
    // good once the folder is flushed (FlushFolder).
    void Finish();

private:
    void Write();

    std::filesystem::path m_finalPath;
    std::filesystem::path m_partPath;
    int m_fd = -1;
    std::uint64_t m_size = 0;  // with the bytes not yet written
    std::string m_unwritten;
};

// Puts the names given in `folder` on the disk, even if the power goes. Whoever saves many files
// does this once, after the last: a file whose new name is lost comes back whole under its .part
// name, which the next run finishes without fetching a byte.
void FlushFolder(const std::filesystem::path& folder);

}  // namespace download
