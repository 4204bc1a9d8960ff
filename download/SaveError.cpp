/*
 * Sorts errno values into five kinds, each with a Chinese sentence and an English one for
 * translation, and puts the file and a technical text after it; the number itself is kept for
 * NameRefused.
 */
#include "download/SaveError.h"

#include <cerrno>
#include <cstring>

#include "messages/Translate.h"
#include "text/Utf8Path.h"

namespace download {
namespace {

messages::Sentence SaveSentence(int error)
{
    using messages::TrLater;
    switch (error) {
    case ENOSPC:
#ifdef EDQUOT  // a quota's own errno, which Windows has not
    case EDQUOT:
#endif
        return {"磁盘空间不足，无法保存文件。", TrLater("Not enough room on the disk to save the file.")};
    case EFBIG:
        return {"文件超出了允许的大小，无法保存。", TrLater("The file is larger than allowed and cannot be saved.")};
    case EACCES:
    case EPERM:
    case EROFS:
        return {"无法写入文件夹，文件没有保存。", TrLater("The folder cannot be written; the file was not saved.")};
    case ENAMETOOLONG:
    case EILSEQ:
    case EINVAL:
        return {"文件系统不接受这个文件名。", TrLater("The file system does not take this file name.")};
    default:
        return {"无法保存文件。", TrLater("The file cannot be saved.")};
    }
}

}  // namespace

SaveError::SaveError(int error, const std::filesystem::path& file) : SaveError(error, file, std::strerror(error)) {}

SaveError::SaveError(int error, const std::filesystem::path& file, const std::string& why)
    : messages::ExplainedError(SaveSentence(error), text::Utf8OfPath(file) + ": " + why), m_error(error)
{
}

bool SaveError::NameRefused() const
{
    // The same three numbers for which SaveSentence blames the file name; a number added to one
    // belongs in the other, as OpenPart tries the portable name only when this is true.
    return m_error == ENAMETOOLONG || m_error == EILSEQ || m_error == EINVAL;
}

}  // namespace download
