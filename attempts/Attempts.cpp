#include "attempts/Attempts.h"

AttemptsEnd MakeAttempts(int maxAttempts, const RetryPacing& pacing,
                         const std::function<AttemptOutcome(int attempt)>& attempt)
{
    AttemptOutcome last = AttemptOutcome::Retry();
    for (int number = 1; number <= maxAttempts; ++number) {
        if (number > 1) {
            if (const auto ended = pacing.BeforeRetry(number, last.longerPause))
                return *ended;
        }
        last = attempt(number);
        switch (last.kind) {
        case AttemptOutcome::Kind::Done:
            return AttemptsEnd::Done;
        case AttemptOutcome::Kind::GiveUp:
            return AttemptsEnd::GaveUp;
        case AttemptOutcome::Kind::Retry:
            break;
        }
    }
    return AttemptsEnd::GaveUp;
}
