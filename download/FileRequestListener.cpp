/*
 * Passes each finished request on to the listener with its file's place; the callback keeps a
 * plain pointer, so the listener must outlive it.
 */
#include "download/FileRequestListener.h"

namespace download {

attempts::AttemptRequest FileAttemptRequest(FileRequestListener* listener, int place, int attempt, int maxAttempts)
{
    if (!listener)
        return {{}, attempt, maxAttempts};
    return {[listener, place](const net::AttemptRecord& request) { listener->FileRequestEnded(place, request); },
            attempt, maxAttempts};
}

}  // namespace download
