/*
 * Turns each pause between attempts into calls to the two listeners, either of which may be
 * absent. The lambda copies what it needs from `options`, but the observer and the listener must
 * outlive the pacing returned.
 */
#include "extract/PagePacing.h"

#include "attempts/MaxAttempts.h"

attempts::Pacing PagePacing(const AlbumJobOptions& options, AlbumJobObserver* observer, int place,
                            attempts::GivenUp givenUp)
{
    return attempts::Pacing(
        options.retryWait,
        [observer, requests = options.requests, place](const attempts::Pause& pause) {
            // A pause for spacing is no retry, so it returns before the retry calls below.
            if (pause.spaced) {
                if (observer)
                    observer->PagePaused(place);
                if (requests)
                    requests->PagePaused(place, pause.attempt, pause.wait);
                return;
            }
            if (observer)
                observer->RetryScheduled(place, pause.attempt, attempts::kMaxAttempts);
            // A retry without a wait is told to the observer only.
            if (requests && pause.wait.count() > 0)
                requests->PageRetryWait(place, pause.attempt, pause.wait);
        },
        std::move(givenUp), options.pageStarts);
}
