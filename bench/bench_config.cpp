// Load and save of package files of growing size, FindLine, and AddLine behind
// one switch: each must grow linearly with the size.
#include "GeneratedFiles.h"
#include "u_ContentHash.h"
#include "u_NorrikConfig.h"

#include <benchmark/benchmark.h>

#include <map>

namespace {

// Generated once per size and kept for every run of the benchmark.
const std::string &FileOfLines(int64_t lines)
{
    static TBenchDir dir;
    static std::map<int64_t, std::string> paths;
    auto known = paths.find(lines);
    if (known == paths.end())
        known =
            paths.emplace(lines, dir.Write("lines-" + std::to_string(lines) + ".txt", PackageFileText(lines))).first;
    return known->second;
}

void BM_LoadAndSave(benchmark::State &state)
{
    const std::string &path = FileOfLines(state.range(0));
    for (auto _ : state) {
        TNorrikConfig config;
        config.LoadFile(path);
        config.SaveFile("");
    }
    state.SetComplexityN(state.range(0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LoadAndSave)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->MinTime(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Complexity(benchmark::oN);

void BM_FindLine(benchmark::State &state)
{
    TNorrikConfig config;
    config.LoadFile(FileOfLines(state.range(0)));
    std::vector<std::string> names;
    for (int32_t place = 0; place < config.LineCount(); place += 97)
        if (!config.LineAt(place)->IsComment())
            names.emplace_back(config.LineAt(place)->Name());
    size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(config.FindLine(names[next]));
        next = (next + 1) % names.size();
    }
}
BENCHMARK(BM_FindLine)->Arg(100'000);

// Writing 10,000 new accounts adds 60,000 lines behind one switch.
void BM_AddLineBehindOneSwitch(benchmark::State &state)
{
    TBenchDir dir;
    const std::string path = dir.Write("switch.txt", "# dyndns\nOPT_DYNDNS='yes'\n\nOPT_OTHER='no'\nOTHER_X='1'\n");
    for (auto _ : state) {
        TNorrikConfig config;
        config.LoadFile(path);
        TConfigFile *file = config.LineAt(0)->File();
        for (int64_t i = 0; i < state.range(0); ++i)
            config.AddLine(file, "DYNDNS_VALUE_" + std::to_string(i), "v", "\t# comment");
        benchmark::DoNotOptimize(config.LineCount());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_AddLineBehindOneSwitch)->Arg(6'000)->Arg(60'000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// A name of many underscores behind a switch: matching it to its package must
// walk it once, not once for every underscore.
void BM_LoadNameOfUnderscores(benchmark::State &state)
{
    TBenchDir dir;
    const auto underscores = static_cast<size_t>(state.range(0));
    const std::string path = dir.Write("underscores.txt", "OPT_A='yes'\nA" + std::string(underscores, '_') + "='x'\n"
                                                              + std::string(underscores, '_') + "B='y'\n");
    for (auto _ : state) {
        TNorrikConfig config;
        config.LoadFile(path);
        benchmark::DoNotOptimize(config.LineCount());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LoadNameOfUnderscores)
    ->RangeMultiplier(10)
    ->Range(10'000, 1'000'000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Complexity(benchmark::oN);

// The hash a save takes of every byte it writes, fed in pieces of a
// megabyte as the file writer feeds it.
void BM_HashOfWrittenBytes(benchmark::State &state)
{
    const std::string text = PackageFileText(state.range(0));
    constexpr size_t Piece = 1 << 20;
    for (auto _ : state) {
        TContentHash hash;
        for (size_t at = 0; at < text.size(); at += Piece)
            hash.Add(std::string_view(text).substr(at, Piece));
        benchmark::DoNotOptimize(hash.Value());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_HashOfWrittenBytes)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
