// BuildReport on a walked job with any names and links: read back from the report's own lines,
// every place is named exactly once, either in the failure list or by its song's line, and the
// header's figures are the job's. Names and links are matched by length, so a name with a line
// break in it cannot pass for a song line of its own.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "extract/Report.h"
#include "extract/UserTexts.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzedJob.h"

namespace {

// Reads a report from the front.
class Reader {
public:
    explicit Reader(std::u16string_view text) : m_rest(text) {}

    bool Take(std::u16string_view piece)
    {
        if (!m_rest.starts_with(piece))
            return false;
        m_rest.remove_prefix(piece.size());
        return true;
    }

    // Everything up to and including `marker`.
    bool TakeThrough(std::u16string_view marker)
    {
        const auto found = m_rest.find(marker);
        if (found == std::u16string_view::npos)
            return false;
        m_rest.remove_prefix(found + marker.size());
        return true;
    }

    // Decimal digits, as "%d" prints a number of 0 or more.
    std::optional<long long> TakeNumber()
    {
        std::size_t length = 0;
        long long value = 0;
        while (length < m_rest.size() && length < 12 && m_rest[length] >= u'0' && m_rest[length] <= u'9')
            value = value * 10 + (m_rest[length++] - u'0');
        if (length == 0 || (length > 1 && m_rest[0] == u'0'))
            return std::nullopt;
        m_rest.remove_prefix(length);
        return value;
    }

    bool AtEnd() const { return m_rest.empty(); }
    bool At(std::u16string_view piece) const { return m_rest.starts_with(piece); }

private:
    std::u16string_view m_rest;
};

// The header or the failure section; the numbers of the failure list go to `named`.
void ReadOpening(const AlbumJob& job, Reader& report, std::vector<long long>& named)
{
    if (job.failed.empty()) {
        FUZZ_REQUIRE(report.Take(u"获取全部链接，共有音乐"));
        FUZZ_REQUIRE(report.TakeNumber() == job.nSongCount);
        FUZZ_REQUIRE(report.TakeThrough(u"\r\n"));
        return;
    }
    FUZZ_REQUIRE(report.Take(u"十分抱歉，经过25次尝试，还是有"));
    FUZZ_REQUIRE(report.TakeNumber() == static_cast<long long>(job.failed.size()));
    FUZZ_REQUIRE(report.TakeThrough(kFailedNumbersLabel));
    while (!report.At(u"\r\n")) {
        const auto number = report.TakeNumber();
        FUZZ_REQUIRE(number.has_value());
        FUZZ_REQUIRE(report.Take(u". "));
        named.push_back(*number);
    }
    FUZZ_REQUIRE(report.TakeThrough(u"，不胜感激。"));
    if (!job.songs.empty())
        FUZZ_REQUIRE(report.Take(kSomeResolvedIntro));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    const AlbumJob job = fuzz::ConsumeWalkedJob(input);
    const std::u16string text = BuildReport(job);
    if (job.songs.empty() && job.failed.empty()) {
        FUZZ_REQUIRE(text.empty());
        return 0;
    }

    Reader report(text);
    std::vector<long long> named;
    ReadOpening(job, report, named);
    for (const SongEntry& song : job.songs) {
        const auto number = report.TakeNumber();
        FUZZ_REQUIRE(number.has_value());
        FUZZ_REQUIRE(report.Take(u". ") && report.Take(song.strName) && report.Take(u"\r\n"));
        FUZZ_REQUIRE(report.Take(song.strLink) && report.Take(u"\r\n"));
        named.push_back(*number);
    }
    FUZZ_REQUIRE(report.AtEnd());

    // The songs set aside are named nowhere in the report; with them, every number is there once.
    for (const std::int32_t place : job.skipped)
        named.push_back(static_cast<long long>(place) + 1);
    std::sort(named.begin(), named.end());
    FUZZ_REQUIRE(named.size() == static_cast<std::size_t>(job.nSongCount));
    for (std::size_t i = 0; i < named.size(); ++i)
        FUZZ_REQUIRE(named[i] == static_cast<long long>(i) + 1);
    return 0;
}
