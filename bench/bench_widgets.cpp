// The widgets' costs: opening, showing and saving a file of 10,000 accounts in
// the DynDNS page as the main window does (how long the window would not
// answer); the main window's Open of 10^4 and 10^5 accounts until shown,
// beside the floor of the core's load and ReadAccounts of the same file, and
// the share of it that finding repeated variables takes; and the splash wait,
// whose processor time must stay near zero.
#include "GeneratedFiles.h"
#include "u_DuplicateVariables.h"
#include "u_DynDnsAccounts.h"
#include "u_Kalmora.h"
#include "u_NorrikConfig.h"
#include "w_About.h"
#include "w_Kalmora.h"
#include "wf_SnapInDynDns.h"

#include <QApplication>
#include <QDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

namespace {

std::string AccountsFile(int64_t accounts)
{
    std::ostringstream text;
    text << "OPT_DYNDNS='yes'\nDYNDNS_N='" << accounts << "'\n";
    for (int64_t n = 1; n <= accounts; ++n)
        text << "DYNDNS_PROVIDER_" << n << "='DUCKDNS'\nDYNDNS_USER_" << n << "='user" << n << "'\nDYNDNS_PASSWORD_"
             << n << "='password" << n << "'\nDYNDNS_HOST_" << n << "='host" << n << "'\nDYNDNS_DOMAIN_" << n
             << "='duckdns.org'\n";
    return text.str();
}

// A folder with the shipped provider definitions and a file of that many accounts.
struct TAccountsFolder {
    TBenchDir Dir;
    std::string Path;

    explicit TAccountsFolder(int64_t accounts)
    {
        std::ifstream shipped(KALMORA_SOURCE_DIR "/data/dyndns.conf");
        std::stringstream providers;
        providers << shipped.rdbuf();
        Dir.Write("dyndns.conf", providers.str());
        Path = Dir.Write("dyndns.txt", AccountsFile(accounts));
        QDir::setCurrent(QString::fromStdString(Dir.Path("")));
    }
};

// From the file on disk to the page on screen, as Open does it.
void BM_OpenUntilShown(benchmark::State &state)
{
    const TAccountsFolder folder(state.range(0));
    Tfr_SnapInDynDns page;
    page.show();
    for (auto _ : state) {
        TNorrikConfig config;
        config.LoadFile(folder.Path);
        page.LoadFromConfig(config);
        QApplication::processEvents();
        state.PauseTiming();
        TNorrikConfig empty; // the next round starts from an empty page
        page.LoadFromConfig(empty);
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenUntilShown)->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OpenShowAndSave(benchmark::State &state)
{
    const TAccountsFolder folder(state.range(0));
    const std::string &path = folder.Path;
    Tfr_SnapInDynDns page;
    page.show();
    for (auto _ : state) {
        TNorrikConfig config;
        config.LoadFile(path);
        page.LoadFromConfig(config);
        QApplication::processEvents();
        page.SaveToConfig(config);
        config.SaveFile("");
    }
}
BENCHMARK(BM_OpenShowAndSave)->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The main window's Open of a file, from the load to the window painted
// again, its questions about the file included; each starts from a window
// that shows an empty file, as at start. Its floor: the core's load and
// ReadAccounts of the same file. Both sizes and the floor take turns.
void BM_WindowOpensAccountsBesideTheFloor(benchmark::State &state)
{
    const std::vector<int64_t> counts = {10'000, 100'000};
    std::map<int64_t, std::unique_ptr<TAccountsFolder>> folders;
    for (const int64_t count : counts)
        folders[count] = std::make_unique<TAccountsFolder>(count);
    const std::string empty = folders[counts.front()]->Dir.Write("empty.txt", "OPT_DYNDNS='yes'\n");
    // The provider definitions are found in the current folder, as at start.
    Tf_Kalmora window(QString::fromStdString(empty));
    window.show();
    QApplication::processEvents();
    const TDynDnsProviders providers(folders[counts.front()]->Dir.Path("dyndns.conf"));
    std::map<int64_t, std::vector<double>> open, floor, repeats;
    for (auto _ : state) {
        for (const int64_t count : counts) {
            const std::string &path = folders[count]->Path;
            window.LoadConfiguration(QString::fromStdString(empty));
            QApplication::processEvents();
            open[count].push_back(SecondsOf([&] {
                window.LoadConfiguration(QString::fromStdString(path));
                QApplication::processEvents();
            }));
            TNorrikConfig config;
            floor[count].push_back(SecondsOf([&] {
                config.LoadFile(path);
                benchmark::DoNotOptimize(ReadAccounts(config, providers));
            }));
            repeats[count].push_back(SecondsOf(
                [&] { benchmark::DoNotOptimize(FindDuplicateVariables(config, *config.Files().At(0), "DYNDNS")); }));
        }
    }
    for (const int64_t count : counts) {
        const std::string n = count == counts.front() ? "1e4" : "1e5";
        state.counters["open_ms_" + n] = 1000 * Median(open[count]);
        state.counters["floor_ms_" + n] = 1000 * Median(floor[count]);
        state.counters["open_x_floor_" + n] = Median(open[count]) / Median(floor[count]);
        state.counters["repeats_pct_of_open_" + n] = 100 * Median(repeats[count]) / Median(open[count]);
    }
    state.counters["growth_x"] = Median(open[counts.back()]) / Median(open[counts.front()]);
}
BENCHMARK(BM_WindowOpensAccountsBesideTheFloor)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(7);

// Real time is the wait; CPU time is what the wait costs the machine.
void BM_SplashWait(benchmark::State &state)
{
    for (auto _ : state)
        ShowSplash(std::chrono::milliseconds(state.range(0)));
}
BENCHMARK(BM_SplashWait)->Arg(500)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
