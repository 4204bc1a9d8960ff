/*
 * Runs the attempts in order, letting the pacing end the run before any of them.
 */
#include "attempts/Attempts.h"

namespace attempts {

End Make(int maxAttempts, const Pacing& pacing, const std::function<Outcome(int attempt)>& attempt)
{
    // Never read as a pause: attempt 1 skips BeforeRetry. If maxAttempts is below 1, the loop is
    // skipped and the result is GaveUp.
    Outcome last = Outcome::Retry();
    for (int number = 1; number <= maxAttempts; ++number) {
        if (number > 1) {
            if (const auto ended = pacing.BeforeRetry(number, last.longerPause))
                return *ended;
        }
        if (const auto ended = pacing.BeforeAttempt(number))
            return *ended;
        last = attempt(number);
        switch (last.kind) {
        case Outcome::Kind::Done:
            return End::Done;
        case Outcome::Kind::GiveUp:
            return End::GaveUp;
        case Outcome::Kind::Retry:
            break;
        }
    }
    return End::GaveUp;
}

}  // namespace attempts
