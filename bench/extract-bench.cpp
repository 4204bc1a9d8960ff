// Figures for the album job's cost as albums grow: each should rise linearly with the songs.
#include <benchmark/benchmark.h>

#include <string>

#include "extract/CharacterReferences.h"
#include "extract/Settings.h"
#include "extract/SongWalk.h"
#include "tests/support/ScriptedTransport.h"
#include "text/Utf8.h"

namespace {

std::string SongId(int number)
{
    std::string digits = std::to_string(number);
    return "S" + std::string(16 - digits.size(), '0') + digits;
}

std::u16string AlbumPage(int songs)
{
    std::string page = "<html><head><title>album</title></head><body><table>";
    for (int number = 1; number <= songs; ++number) {
        page += "<tbody id=\"" + SongId(number) +
                "\"><tr><td class=\"title\">歌曲</td><td><a href=\"#\">"
                "<img src=\"/music/images/download_icon.gif\" alt=\"\" /></a></td></tr></tbody>\n";
    }
    return text::FromUtf8(page + "</table></body></html>");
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
    const std::u16string page = AlbumPage(static_cast<int>(state.range(0)));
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
    const std::u16string page = AlbumPage(songs);
    ScriptedTransport transport;
    for (int number = 1; number <= songs; ++number)
        transport.Script(text::ToUtf8(kServiceBaseUrl) + "/music/top100/musicdownload?id=" + SongId(number),
                         {ScriptedAnswer::Page(SongPage(number))});
    net::ScopedTransport scope(transport);
    for (auto _ : state) {
        AlbumJob job;
        job.nSongCount = songs;
        ResolveAllSongs(job, page);
        benchmark::DoNotOptimize(job.songs.data());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(WalkAlbum)->RangeMultiplier(10)->Range(30, 3'000)->Complexity()->Unit(benchmark::kMillisecond);

void DecodeLongName(benchmark::State& state)
{
    std::u16string name;
    for (int64_t i = 0; i < state.range(0); ++i)
        name += u"&#22812;&amp;&#x1F3B5;x";
    for (auto _ : state)
        benchmark::DoNotOptimize(DecodeNumericEntities(name));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(DecodeLongName)->RangeMultiplier(10)->Range(10, 100'000)->Complexity();

}  // namespace

BENCHMARK_MAIN();
