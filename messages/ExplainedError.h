#pragma once

#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>

namespace messages {

// A sentence a user reads about a failure, in both forms the program shows it: the window's
// Chinese, whatever the locale, and the English the command line translates into the user's
// language (po/zh_CN.po gives it the same Chinese).
struct Sentence {
    std::string_view chinese;
    const char* english;  // written as TrLater("..."), so that the catalogue has it
};

// A failure told as a sentence a user understands, then its technical detail (a library's or the
// system's own text, as it came) in parentheses. what() is the window's text, Chinese always:
// "磁盘空间不足，无法保存文件。（DETAIL）"; UserText() the command line's.
class ExplainedError : public std::runtime_error {
public:
    ExplainedError(const Sentence& sentence, const std::string& detail);
    // A text that is the same in every language, for what() and UserText() alike.
    explicit ExplainedError(const std::string& text);

    // The sentence in the user's language, then the detail: "Not enough room on the disk to save
    // the file. (DETAIL)".
    std::string UserText() const;

private:
    const char* m_english = nullptr;
    std::string m_detail;
};

// What the command line says about any error: an ExplainedError's UserText(), else what().
std::string UserText(const std::exception& error);

}  // namespace messages
