#include "extract/PageFetch.h"

#include <array>

#include "attempts/Attempts.h"
#include "extract/AlbumJob.h"
#include "extract/PageAttempt.h"
#include "platform/net/InternetException.h"
#include "platform/net/InternetSession.h"
#include "text/Utf8.h"

namespace {

constexpr unsigned kReadSize = 1024;

}  // namespace

FetchedPage FetchPageText(const std::u16string& address)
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

    FetchedPage page{.opened = true, .status = file->GetStatusCode()};
    // Every byte gives at most one code unit: the text never outgrows this, nor is it copied
    // over and over as it grows.
    page.text.reserve(file->GetLength());
    text::Utf8Decoder decoder;
    std::array<char, kReadSize> buffer{};
    while (const unsigned count = file->Read(buffer.data(), kReadSize))
        decoder.Feed(std::string_view(buffer.data(), count), page.text);
    decoder.Finish(page.text);
    file->Close();
    session.Close();
    return page;
}

FetchedPage FetchAlbumPageWithRetries(const std::u16string& address, const RetryPacing& pacing,
                                      const PageRequests& requests)
{
    FetchedPage page;
    const attempts::End end = attempts::Make(kMaxAttempts, pacing, [&](int attempt) {
        PageAttempt told(requests, attempt);
        page = told.Fetch(address);
        if (!page.opened)
            return attempts::Outcome::Retry();
        told.Judged({});
        return attempts::Outcome::Done();
    });
    if (end != attempts::End::Done)
        return {.failure = page.failure};
    return page;
}
