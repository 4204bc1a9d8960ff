#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

// What the saving's tests set up and look at where Linux and Windows differ, one file for each
// system: SystemFilesPosix.cpp, SystemFilesWindows.cpp.

// The record or mark `name` ("user.sorvane.resume") the file at `file` carries: its user extended
// attribute on Linux, its companion file on Windows (download/FileAttribute.h); none without one.
std::optional<std::string> UserAttribute(const std::filesystem::path& file, const char* name);
// Gives the file that record or mark; false where it cannot be kept.
bool SetUserAttribute(const std::filesystem::path& file, const char* name, const std::string& value);

// Makes a FIFO at `path`; false where the system has none (Windows).
bool MakeFifo(const std::filesystem::path& path);

// A symbolic link at `link` to `target`; where the system will not make one (Wine's), the test is
// skipped, and its caller asks IsSkipped().
void MakeSymlink(const std::filesystem::path& target, const std::filesystem::path& link);

// Whether a file system of this system can insert blocks in front of a file's bytes (NTFS cannot).
bool BlocksCanBeInserted();

// The folder in each download folder where the saving keeps its records and marks apart from the
// files (download/FileAttribute.h), which a listing of the folder leaves out; "" where they are
// the files' own attributes.
std::string RecordsFolder();

// Whether a song's mark goes with its file when the file is renamed: not so where the mark is a
// companion kept for the name.
bool MarksFollowRenames();

// Whether files keep POSIX permissions, and the bits a new file's are made without (the umask).
bool FilesHavePermissions();
unsigned CreationMask();

// What tells the file at `path` from any other on its volume (an inode); 0 when there is none.
std::uint64_t FileIndex(const std::filesystem::path& path);
