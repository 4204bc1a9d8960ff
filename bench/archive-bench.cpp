// Figures for reading the download archive as it grows: the time should rise linearly with the
// file, and the memory held with the ids it lists alone, not with the bytes it holds besides.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <string>

#include "download/ArchiveLine.h"
#include "download/DownloadArchive.h"
#include "tests/support/TempPath.h"

namespace {

namespace fs = std::filesystem;

// An archive of `ids` of our lines, each after a line of another program's and one of garbage.
fs::path WriteArchive(int ids)
{
    const fs::path path = ProcessTempPath("archive-bench");
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    for (int id = 0; id < ids; ++id) {
        const std::string digits = std::to_string(id);
        const std::string songId = "S" + std::string(16 - digits.size(), '0') + digits;
        file << "youtube " << digits << "\r\n"
             << std::string(40, '\x7F') << '\n'
             << download::ArchiveLine(std::u16string(songId.begin(), songId.end()));
    }
    return path;
}

void ReadArchive(benchmark::State& state)
{
    const int ids = static_cast<int>(state.range(0));
    const fs::path path = WriteArchive(ids);
    std::size_t held = 0;
    for (auto _ : state) {
        const std::size_t before = mallinfo2().uordblks + mallinfo2().hblkhd;
        const download::DownloadArchive archive(path);
        held = mallinfo2().uordblks + mallinfo2().hblkhd - before;
        benchmark::DoNotOptimize(archive.Contains(u"S0000000000000001"));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fs::file_size(path)));
    state.counters["heldBytesPerId"] = static_cast<double>(held) / ids;
    fs::remove(path);
}

BENCHMARK(ReadArchive)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
