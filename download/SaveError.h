#pragma once

#include <filesystem>
#include <string>

#include "messages/ExplainedError.h"

namespace download {

// A file that could not be written, renamed or made: the disk is full, the folder cannot be
// written, the file system refuses the name. It ends the whole job: no other song could be
// saved there either. what() gives a Chinese sentence first, then the file and the system's text:
// "磁盘空间不足，无法保存文件。（/music/01. 晨光.mp3.part: No space left on device）";
// messages::UserText the same in the user's language.
class SaveError : public messages::ExplainedError {
public:
    SaveError(int error, const std::filesystem::path& file);
    // For a failure the system's text would not explain: `why` in its place.
    SaveError(int error, const std::filesystem::path& file, const std::string& why);

    // The system's error number.
    int Error() const { return m_error; }
    // Whether the file system refused the file's name itself (a character or a length it does not
    // take), so that another name may do.
    bool NameRefused() const;

private:
    int m_error;
};

}  // namespace download
