// Opening a package file, reading its accounts, writing them back as modified
// and saving, for growing numbers of accounts: into a file that holds their
// variables already and into one that holds only the switch. Writing all
// accounts back beside the floor of the same save. Reading provider
// definitions of growing size. Each must grow linearly. And the peak memory
// that account lines cost kalmora --check and the window.
#include "GeneratedFiles.h"
#include "u_DynDnsAccounts.h"
#include "u_Kalmora.h"
#include "u_NorrikConfig.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <map>
#include <memory>
#include <string_view>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

std::string ProviderText(int64_t number)
{
    const std::string p = "PROVIDER_P" + std::to_string(number) + "_";
    return p + "NAME='Provider " + std::to_string(number) + "'\n" + p
           + "REQUEST_URL='/nic/update?hostname=${DYNDNS_HOST}.${DYNDNS_DOMAIN}&myip=${MYIP}'\n" + p
           + "REQUEST_HOST='members.example.net'\n" + p + "REQUEST_PORT='80'\n" + p + "REQUEST_AUTHBASIC='yes'\n" + p
           + "DOMAIN_N='3'\n" + p + "DOMAIN_1='one.example'\n" + p + "DOMAIN_2='two.example'\n" + p
           + "DOMAIN_3='three.example'\n";
}

std::string ProvidersText(int64_t count)
{
    std::string text = "# provider definitions\n";
    for (int64_t number = 1; number <= count; ++number)
        text += ProviderText(number);
    return text;
}

const std::string SwitchOnly = "# dyndns\nOPT_DYNDNS='yes'\t# yes = enable package\n\n"
                               "OPT_NTP='no'\t# yes = enable package\nNTP_SERVER='pool.ntp.org'\n";

struct TAccountFiles {
    TBenchDir Dir;
    std::unique_ptr<TDynDnsProviders> Providers;

    TAccountFiles() : Providers(std::make_unique<TDynDnsProviders>(Dir.Write("dyndns.conf", ProvidersText(8)))) {}

    // The accounts as the program writes them, so every save finds its variables.
    std::string FilledText(int64_t accounts)
    {
        TNorrikConfig config;
        config.LoadFile(Dir.Write("filled.txt", SwitchOnly));
        const auto entries = NewAccounts(accounts);
        WriteAccounts(config, "DYNDNS", true, true, Pointers(entries), 0, *Providers, true);
        config.SaveFile("");
        return ReadText(Dir.Path("filled.txt"));
    }

    std::vector<std::unique_ptr<TDynDnsEntry>> NewAccounts(int64_t count) const
    {
        std::vector<std::unique_ptr<TDynDnsEntry>> accounts;
        for (int64_t i = 0; i < count; ++i) {
            auto account = std::make_unique<TDynDnsEntry>();
            // GCC 12 warns falsely (-Wrestrict) on a literal + std::to_string.
            account->ProviderId = std::string("P").append(std::to_string(i % 8 + 1));
            account->Username = std::string("user").append(std::to_string(i));
            account->Password = std::string("password-").append(std::to_string(i * 7919));
            account->Hostname = std::string("host").append(std::to_string(i));
            account->Domain = "one.example";
            accounts.push_back(std::move(account));
        }
        return accounts;
    }

    static std::vector<const TDynDnsEntry *> Pointers(const std::vector<std::unique_ptr<TDynDnsEntry>> &accounts)
    {
        std::vector<const TDynDnsEntry *> pointers;
        for (const auto &account : accounts)
            pointers.push_back(account.get());
        return pointers;
    }
};

TAccountFiles &Files()
{
    static TAccountFiles files;
    return files;
}

// The open file is written anew before every run, outside the timing.
void SaveAccounts(benchmark::State &state, bool filled)
{
    TAccountFiles &files = Files();
    const int64_t count = state.range(0);
    const std::string text = filled ? files.FilledText(count) : SwitchOnly;
    // Into a file with the switch only, the accounts are the ones the user added.
    const auto added = filled ? std::vector<std::unique_ptr<TDynDnsEntry>>() : files.NewAccounts(count);
    for (auto _ : state) {
        state.PauseTiming();
        const std::string path = files.Dir.Write("dyndns.txt", text);
        state.ResumeTiming();
        TNorrikConfig config;
        config.LoadFile(path);
        const TAccountSettings read = ReadAccounts(config, *files.Providers);
        const auto accounts = TAccountFiles::Pointers(filled ? read.Accounts : added);
        WriteAccounts(config, "DYNDNS", read.OptEnabled, read.SaveOutput, accounts, read.NumberedAfter,
                      *files.Providers, true);
        config.SaveFile("");
    }
    state.SetComplexityN(count);
    state.SetItemsProcessed(state.iterations() * count);
}

void BM_SaveAccountsIntoTheirVariables(benchmark::State &state)
{
    SaveAccounts(state, true);
}
BENCHMARK(BM_SaveAccountsIntoTheirVariables)
    ->RangeMultiplier(10)
    ->Range(10, 10'000)
    ->MinTime(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Complexity(benchmark::oN);

void BM_SaveAccountsBehindTheSwitchOnly(benchmark::State &state)
{
    SaveAccounts(state, false);
}
BENCHMARK(BM_SaveAccountsBehindTheSwitchOnly)
    ->RangeMultiplier(10)
    ->Range(10, 10'000)
    ->MinTime(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Complexity(benchmark::oN);

// 1,000 accounts known only by DYNDNS_PROVIDER_n, followed by another
// package of growing size: the 5,000 variables that the save adds go in
// together, so the cost grows with the lines behind them once, not 5,000 times.
void BM_WriteAccountsBeforeALargePackage(benchmark::State &state)
{
    constexpr int64_t Accounts = 1'000;
    std::string text = "OPT_DYNDNS='yes'\nDYNDNS_N='1000'\n";
    for (int64_t n = 1; n <= Accounts; ++n)
        text += "DYNDNS_PROVIDER_" + std::to_string(n) + "='P1'\n";
    text += "OPT_BIG='yes'\n";
    for (int64_t n = 0; n < state.range(0); ++n)
        text += "BIG_" + std::to_string(n) + "='x'\n";
    const std::string path = Files().Dir.Write("before-big.txt", text);
    const auto entries = Files().NewAccounts(Accounts);
    const auto accounts = TAccountFiles::Pointers(entries);
    for (auto _ : state) {
        state.PauseTiming();
        auto config = std::make_unique<TNorrikConfig>();
        config->LoadFile(path);
        state.ResumeTiming();
        WriteAccounts(*config, "DYNDNS", true, true, accounts, 0, *Files().Providers, true);
        benchmark::DoNotOptimize(config->LineCount());
        state.PauseTiming();
        config.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_WriteAccountsBeforeALargePackage)
    ->RangeMultiplier(10)
    ->Range(10'000, 1'000'000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Complexity(benchmark::oN);

// Save of a file whose accounts were read and are written back as modified:
// WriteAccounts and SaveFile, beside the floor, at 10^4 and 10^5 accounts in
// turn. The file is loaded and its accounts read before each timing.
void BM_WriteAllAccountsBesideTheFloor(benchmark::State &state)
{
    TAccountFiles &files = Files();
    const std::vector<int64_t> counts = {10'000, 100'000};
    std::map<int64_t, std::string> texts;
    for (const int64_t count : counts)
        texts[count] = files.FilledText(count);
    std::map<int64_t, std::vector<double>> write, save, floor;
    for (auto _ : state) {
        for (const int64_t count : counts) {
            const std::string path = files.Dir.Write("all.txt", texts[count]);
            TNorrikConfig config;
            config.LoadFile(path);
            const TAccountSettings read = ReadAccounts(config, *files.Providers);
            const auto accounts = TAccountFiles::Pointers(read.Accounts);
            sync();
            const double written = SecondsOf([&] {
                WriteAccounts(config, "DYNDNS", read.OptEnabled, read.SaveOutput, accounts, read.NumberedAfter,
                              *files.Providers, true);
            });
            write[count].push_back(written);
            save[count].push_back(written + SecondsOf([&] { config.SaveFile(""); }));
            if (ReadText(path) != texts[count])
                std::abort();
            sync();
            floor[count].push_back(SecondsOf([&] { WriteSameBytes(path, texts[count]); }));
        }
    }
    for (const int64_t count : counts) {
        const std::string n = count == counts.front() ? "1e4" : "1e5";
        state.counters["MB_" + n] = static_cast<double>(texts[count].size()) / 1e6;
        state.counters["write_ms_" + n] = 1000 * Median(write[count]);
        state.counters["save_ms_" + n] = 1000 * Median(save[count]);
        state.counters["floor_ms_" + n] = 1000 * Median(floor[count]);
        state.counters["save_x_floor_" + n] = Median(save[count]) / Median(floor[count]);
    }
    state.counters["growth_x"] = Median(save[counts.back()]) / Median(save[counts.front()]);
}
BENCHMARK(BM_WriteAllAccountsBesideTheFloor)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(7);

// Run as "bench_accounts --peak-of FOLDER PROGRAM ARGUMENTS...": runs the
// program in the folder, its output thrown away, on the offscreen platform
// where it opens a window, and prints its peak resident bytes. It runs as the
// child of a process of its own: a child of the benchmark would count the
// benchmark's memory from before its exec.
int PrintPeakOf(char **command)
{
    const pid_t child = fork();
    if (child == 0) {
        const int nothing = open("/dev/null", O_WRONLY);
        if (nothing < 0 || dup2(nothing, STDOUT_FILENO) < 0 || dup2(nothing, STDERR_FILENO) < 0
            || chdir(command[0]) != 0)
            _exit(126);
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        execv(command[1], command + 1);
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return 1;
    std::printf("%lld\n", static_cast<long long>(usage.ru_maxrss) * 1024);
    return 0;
}

int64_t PeakOf(std::vector<std::string> command, const std::string &folder)
{
    std::string self(4096, '\0');
    const ssize_t length = readlink("/proc/self/exe", self.data(), self.size() - 1);
    if (length <= 0)
        std::abort();
    self.resize(static_cast<size_t>(length));
    command.insert(command.begin(), {self, "--peak-of", folder});
    std::string line;
    for (std::string &argument : command)
        line += "'" + argument + "' ";
    FILE *peak = popen(line.c_str(), "r");
    long long bytes = 0;
    if (peak == nullptr || std::fscanf(peak, "%lld", &bytes) != 1 || pclose(peak) != 0)
        std::abort();
    return bytes;
}

// What account lines cost in memory: the peak of kalmora --check, and of the
// window from its start until it is idle with the file shown, above the peak
// of each for a file without accounts; per line of the file. At 10^5 and
// 3 x 10^5 accounts of six lines each, in turns.
void BM_AccountLinesPeak(benchmark::State &state)
{
    TAccountFiles &files = Files();
    const std::string folder = files.Dir.Path("");
    const std::vector<int64_t> counts = {100'000, 300'000};
    std::map<int64_t, std::pair<std::string, double>> written; // the name and its lines
    std::map<int64_t, double> sizes;
    for (const int64_t count : counts) {
        const std::string text = files.FilledText(count);
        const std::string name = "peak" + std::to_string(count) + ".txt";
        files.Dir.Write(name, text);
        written[count] = {name, static_cast<double>(std::count(text.begin(), text.end(), '\n'))};
        sizes[count] = static_cast<double>(text.size());
    }
    files.Dir.Write("none.txt", SwitchOnly);
    const auto check = [&](const std::string &name) {
        return static_cast<double>(PeakOf({KALMORA_PROGRAM, "--check", name, "--providers", "dyndns.conf"}, folder));
    };
    const auto window = [&](const std::string &name) {
        return static_cast<double>(PeakOf({KALMORA_WINDOW_PROBE, name}, folder));
    };
    std::map<int64_t, std::vector<double>> checked, shown;
    for (auto _ : state) {
        const double checkedNone = check("none.txt");
        const double shownNone = window("none.txt");
        for (const int64_t count : counts) {
            const auto &[name, lines] = written[count];
            checked[count].push_back((check(name) - checkedNone) / lines);
            shown[count].push_back((window(name) - shownNone) / lines);
        }
    }
    for (const int64_t count : counts) {
        const std::string n = count == counts.front() ? "1e5" : "3e5";
        state.counters["lines_" + n] = written[count].second;
        state.counters["file_bytes_per_line_" + n] = sizes[count] / written[count].second;
        state.counters["check_bytes_per_line_" + n] = Median(checked[count]);
        state.counters["window_bytes_per_line_" + n] = Median(shown[count]);
    }
}
BENCHMARK(BM_AccountLinesPeak)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_ReadProviders(benchmark::State &state)
{
    TBenchDir dir;
    const std::string path = dir.Write("dyndns.conf", ProvidersText(state.range(0)));
    for (auto _ : state) {
        const TDynDnsProviders providers(path);
        benchmark::DoNotOptimize(providers.Count());
    }
    state.SetComplexityN(state.range(0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReadProviders)
    ->Arg(100)
    ->Arg(1'000)
    ->Arg(10'000)
    ->MinTime(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Complexity(benchmark::oN);

} // namespace

int main(int argc, char **argv)
{
    if (argc > 3 && std::string_view(argv[1]) == "--peak-of")
        return PrintPeakOf(argv + 2);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
