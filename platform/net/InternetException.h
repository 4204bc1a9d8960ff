#pragma once

#include <string>

#include "messages/ExplainedError.h"

// Raised by the internet layer: when an address cannot be opened, when a session cannot be
// made, or when a body fails while it is read. what() is the layer's text for the error, as the
// window shows it; messages::UserText gives the command line's, in the user's language.
class CInternetException : public messages::ExplainedError {
public:
    // The user's sentence, then the technical detail.
    CInternetException(unsigned long error, const messages::Sentence& sentence, const std::string& detail)
        : messages::ExplainedError(sentence, detail), m_dwError(error)
    {
    }
    // A text of its own, the same in every language.
    CInternetException(unsigned long error, const std::string& message)
        : messages::ExplainedError(message), m_dwError(error)
    {
    }

    unsigned long m_dwError;
};
