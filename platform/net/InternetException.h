#pragma once

#include <stdexcept>
#include <string>

// Raised by the internet layer: when an address cannot be opened, when a session cannot be
// made, or when a body fails while it is read. what() is the layer's text for the error.
class CInternetException : public std::runtime_error {
public:
    CInternetException(unsigned long error, const std::string& message) : std::runtime_error(message), m_dwError(error)
    {
    }

    unsigned long m_dwError;
};
