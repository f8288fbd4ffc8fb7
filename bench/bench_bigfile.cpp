// Changing one variable of a 100 MB package file: Kalmora's load, change and
// save (with its sync to disk) beside "sed -i" of the same edit, the floor
// (read, patch in memory, write a temporary file, sync, rename) and a plain
// "cp"; and Kalmora's load alone beside its floor, reading the file and
// counting its lines with memchr. Every round runs each of them once, one
// after the other, so that they share the machine's state; each runs in a
// child process, so that its peak memory can be reported as a multiple of the
// file's size. The counters are the medians over the rounds.
//
// Also the edit at 10^6 and 10^7 lines in turn, to show how time and memory
// grow, and the edit of a file of two names, written in place.
#include "GeneratedFiles.h"
#include "u_NorrikConfig.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <memory>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int64_t Lines = 1'850'000; // about 100 MB at 40 to 70 bytes a line
const std::string ChangedVariable = "PKG100_VAR_3";

struct TBigFile {
    TBenchDir Dir;
    std::string Path;
    int64_t Size;
    explicit TBigFile(int64_t lines)
    {
        const std::string text = PackageFileText(lines);
        Size = static_cast<int64_t>(text.size());
        Path = Dir.Write("big.txt", text);
    }
};

TBigFile &BigFile(int64_t lines = Lines)
{
    static std::map<int64_t, std::unique_ptr<TBigFile>> files;
    auto &file = files[lines];
    if (!file)
        file = std::make_unique<TBigFile>(lines);
    return *file;
}

int Kalmora(const std::string &path, int round)
{
    TNorrikConfig config;
    config.LoadFile(path);
    config.SetValue(nullptr, ChangedVariable, "changed " + std::to_string(round), "");
    config.SaveFile("");
    return 0;
}

// The file's bytes in one buffer, read at once without zeroing it first;
// none when it cannot be read whole.
std::unique_ptr<char[]> ReadWhole(const std::string &path, size_t &size)
{
    const int in = open(path.c_str(), O_RDONLY);
    struct stat info {};
    fstat(in, &info);
    size = static_cast<size_t>(info.st_size);
    auto bytes = std::make_unique_for_overwrite<char[]>(size);
    const bool whole = read(in, bytes.get(), size) == static_cast<ssize_t>(size);
    close(in);
    return whole ? std::move(bytes) : nullptr;
}

// The least any program must do for the edit and a save that survives a
// crash: one buffer, the changed line written between the two parts around it.
int Floor(const std::string &path, int round)
{
    size_t size = 0;
    const std::unique_ptr<char[]> bytes = ReadWhole(path, size);
    if (!bytes)
        return 1;
    const std::string_view text(bytes.get(), size);
    const size_t start = text.find("\n" + ChangedVariable + "=") + 1;
    const size_t end = text.find('\n', start);
    std::string changed = ChangedVariable + "='changed " + std::to_string(round) + "'";
    iovec pieces[] = {{bytes.get(), start}, {changed.data(), changed.size()}, {bytes.get() + end, size - end}};
    const std::string temporary = path + ".new";
    const int out = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const auto total = static_cast<ssize_t>(start + changed.size() + size - end);
    if (writev(out, pieces, 3) != total || fsync(out) != 0)
        return 1;
    close(out);
    return rename(temporary.c_str(), path.c_str());
}

int LoadAlone(const std::string &path)
{
    TNorrikConfig config;
    config.LoadFile(path);
    return config.LineCount() > 0 ? 0 : 1;
}

// The least a load must do: the bytes in memory and the lines counted.
int ReadAndCount(const std::string &path)
{
    size_t size = 0;
    const std::unique_ptr<char[]> bytes = ReadWhole(path, size);
    if (!bytes)
        return 1;
    size_t lines = 0;
    for (const char *at = bytes.get(), *end = bytes.get() + size;
         (at = static_cast<const char *>(std::memchr(at, '\n', static_cast<size_t>(end - at)))) != nullptr; ++at)
        ++lines;
    return lines > 0 ? 0 : 1;
}

// The tool runs as the child itself, so that its own peak memory is measured.
int Tool(std::vector<std::string> arguments)
{
    std::vector<char *> argv;
    for (std::string &argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    return 127;
}

void BM_OneChangeSideBySide(benchmark::State &state)
{
    const TBigFile &file = BigFile();
    const std::string sedEdit = "s/^" + ChangedVariable + "=.*/" + ChangedVariable + "='changed'/";
    std::map<std::string, std::vector<double>> seconds;
    std::map<std::string, std::vector<double>> peaks;
    int round = 0;
    const auto record = [&](const std::string &name, const TChildRun &run) {
        seconds[name].push_back(run.Seconds);
        peaks[name].push_back(static_cast<double>(run.PeakBytes) / static_cast<double>(file.Size));
    };
    for (auto _ : state) {
        ++round;
        record("kalmora", InChild([&] { return Kalmora(file.Path, round); }));
        record("sed", InChild([&] { return Tool({"sed", "-i", sedEdit, file.Path}); }));
        record("floor", InChild([&] { return Floor(file.Path, round); }));
        record("cp", InChild([&] { return Tool({"cp", file.Path, file.Path + ".copy"}); }));
        record("load", InChild([&] { return LoadAlone(file.Path); }));
        record("read_memchr", InChild([&] { return ReadAndCount(file.Path); }));
    }
    state.counters["MB"] = static_cast<double>(file.Size) / 1e6;
    for (const auto &[name, values] : seconds)
        state.counters[name + "_ms"] = 1000 * Median(values);
    state.counters["kalmora_x_sed"] = Median(seconds["kalmora"]) / Median(seconds["sed"]);
    state.counters["kalmora_x_floor"] = Median(seconds["kalmora"]) / Median(seconds["floor"]);
    state.counters["load_x_read_memchr"] = Median(seconds["load"]) / Median(seconds["read_memchr"]);
    state.counters["kalmora_peak_x_file"] = Median(peaks["kalmora"]);
    state.counters["floor_peak_x_file"] = Median(peaks["floor"]);
}
BENCHMARK(BM_OneChangeSideBySide)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

// The same change to a file of two names, which is written in place: the
// whole new content is held until the first byte is overwritten, and with it
// the old bytes of every piece it overwrites, to put them back on a failure.
// The replacement of a file of one name beside it, in turns.
void BM_OneChangeInPlace(benchmark::State &state)
{
    const TBigFile linked(Lines);
    const TBigFile single(Lines);
    if (link(linked.Path.c_str(), (linked.Path + ".other-name").c_str()) != 0)
        std::abort();
    std::vector<double> inPlace, replaced, inPlacePeak, replacedPeak;
    int round = 0;
    for (auto _ : state) {
        ++round;
        const TChildRun written = InChild([&] { return Kalmora(linked.Path, round); });
        const TChildRun renamed = InChild([&] { return Kalmora(single.Path, round); });
        inPlace.push_back(written.Seconds);
        replaced.push_back(renamed.Seconds);
        inPlacePeak.push_back(static_cast<double>(written.PeakBytes) / static_cast<double>(linked.Size));
        replacedPeak.push_back(static_cast<double>(renamed.PeakBytes) / static_cast<double>(single.Size));
    }
    state.counters["MB"] = static_cast<double>(linked.Size) / 1e6;
    state.counters["in_place_ms"] = 1000 * Median(inPlace);
    state.counters["replaced_ms"] = 1000 * Median(replaced);
    state.counters["in_place_peak_x_file"] = Median(inPlacePeak);
    state.counters["replaced_peak_x_file"] = Median(replacedPeak);
}
BENCHMARK(BM_OneChangeInPlace)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(7);

// Time and peak against the number of lines: both should grow with the file
// alone. The two sizes take turns, so that both see the same machine.
void BM_KalmoraLines(benchmark::State &state)
{
    const std::vector<int64_t> sizes = {1'000'000, 10'000'000};
    std::map<int64_t, std::vector<double>> seconds;
    std::map<int64_t, std::vector<double>> peaks;
    int round = 0;
    for (auto _ : state) {
        ++round;
        for (const int64_t lines : sizes) {
            const TBigFile &file = BigFile(lines);
            const TChildRun run = InChild([&] { return Kalmora(file.Path, round); });
            seconds[lines].push_back(run.Seconds);
            peaks[lines].push_back(static_cast<double>(run.PeakBytes) / static_cast<double>(file.Size));
        }
    }
    for (const int64_t lines : sizes) {
        const std::string size = lines == sizes.front() ? "1e6" : "1e7";
        state.counters["MB_" + size] = static_cast<double>(BigFile(lines).Size) / 1e6;
        state.counters["ms_" + size] = 1000 * Median(seconds[lines]);
        state.counters["peak_x_file_" + size] = Median(peaks[lines]);
    }
    state.counters["growth_x"] = Median(seconds[sizes.back()]) / Median(seconds[sizes.front()]);
}
BENCHMARK(BM_KalmoraLines)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace

BENCHMARK_MAIN();
