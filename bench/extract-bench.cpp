// Figures for the album job's cost as albums grow: each should rise linearly with the songs.
// The benchmarks marked as ratio parts come in pairs whose quotient bench/run.sh reports.
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

#include "extract/CharacterReferences.h"
#include "extract/PageMarkers.h"
#include "extract/ServiceAddresses.h"
#include "extract/SongWalk.h"
#include "extract/TextSearch.h"
#include "tests/support/ScriptedTransport.h"
#include "text/Utf8.h"

namespace {

std::string SongId(int number)
{
    std::string digits = std::to_string(number);
    return "S" + std::string(16 - digits.size(), '0') + digits;
}

// Pages written out in full, as the service writes them, rather than from the code's markers; the
// album page as its bytes come, as the job reads it.
std::string AlbumPage(int songs)
{
    std::string page = "<html><head><title>album</title></head><body><table>";
    for (int number = 1; number <= songs; ++number) {
        page += "<tbody id=\"" + SongId(number) +
                "\"><tr><td class=\"title\">歌曲</td><td><a href=\"#\">"
                "<img src=\"/music/images/download_icon.gif\" alt=\"\" /></a></td></tr></tbody>\n";
    }
    return page + "</table></body></html>";
}

std::string SongPage(int number)
{
    return "<html><body><table><tr class=\"meta-data-tr\"><td class=\"td-song-name\">&#22812;&#26354;</td></tr>"
           "</table><a href=\"" SORVANE_PARTNER_BASE_URL "/privatepolicy.html\">p</a><a href=\"/music/top100/url?q="
           "http://file1.top100.cn/201108/" +
           SongId(number) + ".mp3&amp;ct=1\"><img /></a></body></html>";
}

void CountSongsOnAlbum(benchmark::State& state)
{
    const std::string page = AlbumPage(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        AlbumJob job;
        CountSongs(page, job);
        benchmark::DoNotOptimize(job.nSongCount);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(CountSongsOnAlbum)->RangeMultiplier(10)->Range(30, 30'000)->Complexity();

void WalkAlbum(benchmark::State& state)
{
    const int songs = static_cast<int>(state.range(0));
    const std::string page = AlbumPage(songs);
    ScriptedTransport transport;
    for (int number = 1; number <= songs; ++number)
        transport.Script(text::ToUtf8(kServiceBaseUrl) + "/music/top100/musicdownload?id=" + SongId(number),
                         {ScriptedAnswer::Page(SongPage(number))});
    net::ScopedTransport scope(transport);
    for (auto _ : state) {
        AlbumJob job;
        job.nSongCount = songs;
        ResolveAllSongs(job, page, nullptr, {});
        benchmark::DoNotOptimize(job.songs.size());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(WalkAlbum)->RangeMultiplier(10)->Range(30, 3'000)->Complexity()->Unit(benchmark::kMillisecond);

// Ratio parts: short runs, repeated, so that run.sh reads a median of each from the JSON output.
void RatioPart(benchmark::internal::Benchmark* benchmark)
{
    benchmark->MinTime(0.05)->Repetitions(5)->ReportAggregatesOnly(true);
}

constexpr std::size_t kMebibytePage = 1 << 20;  // as served: ASCII, one code unit a byte
constexpr std::u16string_view kPageEnd = u"</table></body></html>";
constexpr std::u16string_view kSoughtAtTheEnd = u"</body></html>";

// An album page cut to 1 MiB, whose only "</body></html>" is its end: a search reads it all.
std::u16string MebibytePage()
{
    std::u16string page = text::FromUtf8(AlbumPage(static_cast<int>(kMebibytePage / 100)));
    page.resize(kMebibytePage - kPageEnd.size());
    return page.append(kPageEnd);
}

void FindOnPage(benchmark::State& state)
{
    const std::u16string page = MebibytePage();
    for (auto _ : state)
        benchmark::DoNotOptimize(Find(page, kSoughtAtTheEnd, 0));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kMebibytePage));
}
BENCHMARK(FindOnPage)->Apply(RatioPart);

void StringViewFindOnPage(benchmark::State& state)
{
    const std::u16string page = MebibytePage();
    for (auto _ : state)
        benchmark::DoNotOptimize(std::u16string_view(page).find(kSoughtAtTheEnd));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kMebibytePage));
}
BENCHMARK(StringViewFindOnPage)->Apply(RatioPart);

// CountSongs, then the walk's steps from song block to song block, as ListSongs takes them.
void CountAndStepThroughSongs(benchmark::State& state)
{
    const int songs = static_cast<int>(state.range(0));
    const std::string page = AlbumPage(songs);
    for (auto _ : state) {
        AlbumJob job;
        CountSongs(page, job);
        std::size_t block = 0;
        for (int place = 0; place < job.nSongCount; ++place)
            block = page.find(kSongBlock, block + 1);
        benchmark::DoNotOptimize(block);
    }
    state.SetItemsProcessed(state.iterations() * songs);
}
BENCHMARK(CountAndStepThroughSongs)->Arg(1'000)->Arg(10'000)->Apply(RatioPart);

// `piece` written range(0) times over.
void Decode(benchmark::State& state, std::u16string_view piece)
{
    std::u16string text;
    for (int64_t i = 0; i < state.range(0); ++i)
        text += piece;
    for (auto _ : state)
        benchmark::DoNotOptimize(DecodeNumericEntities(text));
    state.SetComplexityN(state.range(0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK_CAPTURE(Decode, LongName, u"&#22812;&amp;&#x1F3B5;x")->RangeMultiplier(10)->Range(10, 100'000)->Complexity();
BENCHMARK_CAPTURE(Decode, References, u"&#22812;")->Arg(10)->Arg(10'000)->Apply(RatioPart);

}  // namespace

BENCHMARK_MAIN();
