#include "download/SaveError.h"

#include <cerrno>
#include <cstring>
#include <string_view>

namespace download {
namespace {

std::string_view Sentence(int error)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return "磁盘空间不足，无法保存文件。";
    case EFBIG:
        return "文件超出了允许的大小，无法保存。";
    case EACCES:
    case EPERM:
    case EROFS:
        return "无法写入文件夹，文件没有保存。";
    case ENAMETOOLONG:
    case EILSEQ:
    case EINVAL:
        return "文件系统不接受这个文件名。";
    default:
        return "无法保存文件。";
    }
}

}  // namespace

SaveError::SaveError(int error, const std::filesystem::path& file)
    : std::runtime_error(std::string(Sentence(error)) + "（" + file.string() + ": " + std::strerror(error) + "）"),
      m_error(error)
{
}

bool SaveError::NameRefused() const
{
    return m_error == ENAMETOOLONG || m_error == EILSEQ || m_error == EINVAL;
}

}  // namespace download
