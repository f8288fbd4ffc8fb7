// Start-up until the window is idle, on xcb: Kalmora with a file argument
// (its splash's wait set to 0 in its own process) beside a bare Qt program of
// one main window, built the same way, in turns; the bare window also with a
// line of text, which costs the setting up of the fonts, and furnished with a
// menu bar and a themed icon besides. Each runs as a child; its
// time is from the fork to its "idle" on standard output. Run it under an X
// server: xvfb-run -a build-rel/bench/bench_startup
#include "GeneratedFiles.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

std::string Shipped(const char *name)
{
    std::ifstream in(std::string(KALMORA_SOURCE_DIR "/data/") + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Seconds from the fork until the child says it is idle.
double UntilIdle(const std::vector<std::string> &command, const std::string &folder)
{
    int output[2];
    if (pipe(output) != 0)
        std::abort();
    const auto started = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        dup2(output[1], STDOUT_FILENO);
        close(output[0]);
        close(output[1]);
        if (chdir(folder.c_str()) != 0)
            _exit(126);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        std::vector<char *> argv;
        for (const std::string &argument : command)
            argv.push_back(const_cast<char *>(argument.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(output[1]);
    char said[8] = {};
    const ssize_t got = read(output[0], said, sizeof said);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
    close(output[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (got != 5 || std::string(said, 5) != "idle\n" || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        std::abort();
    return took.count();
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void BM_StartUntilIdleBesideABareWindow(benchmark::State &state)
{
    if (std::getenv("DISPLAY") == nullptr) {
        state.SkipWithError("needs an X server: run it under xvfb-run -a");
        return;
    }
    const TBenchDir dir;
    dir.Write("dyndns.conf", Shipped("dyndns.conf"));
    dir.Write("dyndns.txt", Shipped("dyndns.txt"));
    const std::filesystem::path programs = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    const std::vector<std::string> bare = {(programs / "startup_bare").string()};
    const std::vector<std::string> bareWithText = {(programs / "startup_bare").string(), "text"};
    const std::vector<std::string> furnished = {(programs / "startup_bare").string(), "furnished"};
    const std::vector<std::string> kalmora = {(programs / "startup_kalmora").string(), "dyndns.txt"};
    // Once each before the rounds, so that both find the libraries in the page cache.
    UntilIdle(bare, dir.Path(""));
    UntilIdle(kalmora, dir.Path(""));
    std::map<std::string, std::vector<double>> seconds;
    for (auto _ : state) {
        seconds["bare"].push_back(UntilIdle(bare, dir.Path("")));
        seconds["bare_text"].push_back(UntilIdle(bareWithText, dir.Path("")));
        seconds["furnished"].push_back(UntilIdle(furnished, dir.Path("")));
        seconds["kalmora"].push_back(UntilIdle(kalmora, dir.Path("")));
    }
    state.counters["bare_ms"] = 1000 * Median(seconds["bare"]);
    state.counters["kalmora_ms"] = 1000 * Median(seconds["kalmora"]);
    state.counters["bare_text_ms"] = 1000 * Median(seconds["bare_text"]);
    state.counters["furnished_ms"] = 1000 * Median(seconds["furnished"]);
    state.counters["kalmora_x_bare"] = Median(seconds["kalmora"]) / Median(seconds["bare"]);
    state.counters["kalmora_x_bare_text"] = Median(seconds["kalmora"]) / Median(seconds["bare_text"]);
    state.counters["furnished_x_bare"] = Median(seconds["furnished"]) / Median(seconds["bare"]);
    state.counters["kalmora_x_furnished"] = Median(seconds["kalmora"]) / Median(seconds["furnished"]);
}
BENCHMARK(BM_StartUntilIdleBesideABareWindow)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(21);

} // namespace

BENCHMARK_MAIN();
