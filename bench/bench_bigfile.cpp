// Changing one variable of a 100 MB package file: Kalmora's load, change and
// save (with its sync to disk) beside "sed -i" and a plain "cp" of the same
// file, in one run. Each runs in a child process, so that its peak memory can
// be reported as a multiple of the file's size.
#include "GeneratedFiles.h"
#include "u_NorrikConfig.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int64_t Lines = 1'850'000; // about 100 MB at 40 to 70 bytes a line

struct TBigFile {
    TBenchDir Dir;
    std::string Path;
    int64_t Size;
    TBigFile()
    {
        const std::string text = PackageFileText(Lines);
        Size = static_cast<int64_t>(text.size());
        Path = Dir.Write("big.txt", text);
    }
};

TBigFile &BigFile()
{
    static TBigFile file;
    return file;
}

// Runs the work in a child and returns its peak resident memory in bytes.
template <typename TWork>
int64_t PeakOfChild(TWork work)
{
    const pid_t child = fork();
    if (child == 0) {
        const int status = work();
        _exit(status);
    }
    int status = 0;
    rusage usage {};
    wait4(child, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        std::abort();
    return static_cast<int64_t>(usage.ru_maxrss) * 1024;
}

void Report(benchmark::State &state, int64_t peak)
{
    state.counters["peak_x_file"] = static_cast<double>(peak) / static_cast<double>(BigFile().Size);
    state.counters["MB"] = static_cast<double>(BigFile().Size) / 1e6;
}

void BM_Kalmora(benchmark::State &state)
{
    const std::string &path = BigFile().Path;
    int64_t peak = 0;
    int round = 0;
    for (auto _ : state) {
        ++round;
        peak = PeakOfChild([&] {
            TNorrikConfig config;
            config.LoadFile(path);
            config.SetValue(nullptr, "PKG100_VAR_3", "changed " + std::to_string(round), "");
            config.SaveFile("");
            return 0;
        });
    }
    Report(state, peak);
}

// The tool runs as the child itself, so that its own peak memory is measured.
void RunTool(benchmark::State &state, std::vector<std::string> arguments)
{
    std::vector<char *> argv;
    for (std::string &argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    int64_t peak = 0;
    for (auto _ : state)
        peak = PeakOfChild([&] { execvp(argv[0], argv.data()); return 127; });
    Report(state, peak);
}

void BM_SedInPlace(benchmark::State &state)
{
    RunTool(state, {"sed", "-i", "s/^PKG100_VAR_3=.*/PKG100_VAR_3='changed'/", BigFile().Path});
}

void BM_Copy(benchmark::State &state)
{
    RunTool(state, {"cp", BigFile().Path, BigFile().Path + ".copy"});
}

BENCHMARK(BM_SedInPlace)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_Copy)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_Kalmora)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace

BENCHMARK_MAIN();
