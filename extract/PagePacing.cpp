#include "extract/PagePacing.h"

#include "attempts/MaxAttempts.h"

attempts::Pacing PagePacing(const AlbumJobOptions& options, AlbumJobObserver* observer, int place,
                            attempts::GivenUp givenUp)
{
    return attempts::Pacing(
        options.retryWait,
        [observer, requests = options.requests, wait = options.retryWait, place](int attempt) {
            if (observer)
                observer->RetryScheduled(place, attempt, attempts::kMaxAttempts);
            if (requests && wait.count() > 0)
                requests->PageRetryWait(place, attempt, wait);
        },
        std::move(givenUp));
}
