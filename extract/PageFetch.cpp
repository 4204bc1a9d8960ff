#include "extract/PageFetch.h"

#include "attempts/Attempts.h"
#include "attempts/MaxAttempts.h"
#include "extract/PageAttempt.h"
#include "platform/net/InternetException.h"
#include "platform/net/InternetSession.h"
#include "text/Utf8.h"

FetchedBytes FetchPageBytes(const std::u16string& address)
{
    CInternetSession session;
    std::unique_ptr<CStdioFile> file;
    try {
        file = session.OpenURL(address);
    } catch (const CInternetException&) {
        // Only an address that cannot be opened is expected here; the caller retries it. A stop
        // (net::Stopped) is none: it passes, and the job ends.
        return {.failure = std::current_exception()};
    }
    if (!file)
        return {};

    // The body as the internet layer holds it, handed over rather than copied.
    FetchedBytes page{.opened = true, .text = file->ReadRest(), .status = file->GetStatusCode()};
    file->Close();
    session.Close();
    return page;
}

FetchedPage FetchPageText(const std::u16string& address)
{
    FetchedBytes bytes = FetchPageBytes(address);
    FetchedPage page{.opened = bytes.opened, .status = bytes.status, .failure = std::move(bytes.failure)};
    // Every byte gives at most one code unit: the text never outgrows this, nor is it copied
    // over and over as it grows.
    page.text.reserve(bytes.text.size());
    text::Utf8Decoder decoder;
    decoder.Feed(bytes.text, page.text);
    decoder.Finish(page.text);
    return page;
}

FetchedBytes FetchAlbumPage(const std::u16string& address, const attempts::Pacing& pacing, const PageRequests& requests)
{
    FetchedBytes page;
    const attempts::End end = attempts::Make(attempts::kMaxAttempts, pacing, [&](int attempt) {
        PageAttempt told(requests, attempt);
        page = told.Fetch<std::string>(address);
        if (!page.opened)
            return attempts::Outcome::Retry();
        told.Tell({});
        return attempts::Outcome::Done();
    });
    if (end != attempts::End::Done)
        return {.failure = page.failure};
    return page;
}
