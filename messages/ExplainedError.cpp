/*
 * Composes the Chinese text at construction and translates the English only when the user's text
 * is asked for.
 */
#include "messages/ExplainedError.h"

#include "messages/Translate.h"

namespace messages {

// Only the pointer to the English is kept, so it must outlive the error, as a literal does.
ExplainedError::ExplainedError(const Sentence& sentence, const std::string& detail)
    : std::runtime_error(std::string(sentence.chinese) + "（" + detail + "）"), m_english(sentence.english),
      m_detail(detail)
{
}

ExplainedError::ExplainedError(const std::string& text) : std::runtime_error(text) {}

std::string ExplainedError::UserText() const
{
    // Null after the one-text constructor: there is nothing to translate.
    if (m_english == nullptr)
        return what();
    // TRANSLATORS: an error's sentence, then its technical detail (libcurl's or the system's text).
    return Format(Tr("%s (%s)"), Tr(m_english), m_detail.c_str());
}

std::string UserText(const std::exception& error)
{
    const auto* explained = dynamic_cast<const ExplainedError*>(&error);
    return explained ? explained->UserText() : error.what();
}

}  // namespace messages
