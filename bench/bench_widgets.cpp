// The widgets' costs: opening, showing and saving a file of 10,000 accounts in
// the DynDNS page as the main window does (how long the window would not
// answer), and the splash wait, whose processor time must stay near zero.
#include "GeneratedFiles.h"
#include "u_NorrikConfig.h"
#include "w_About.h"
#include "wf_SnapInDynDns.h"

#include <QApplication>
#include <QDir>

#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>

namespace {

std::string AccountsFile(int64_t accounts)
{
    std::ostringstream text;
    text << "OPT_DYNDNS='yes'\nDYNDNS_N='" << accounts << "'\n";
    for (int64_t n = 1; n <= accounts; ++n)
        text << "DYNDNS_PROVIDER_" << n << "='DUCKDNS'\nDYNDNS_USER_" << n << "='user" << n
             << "'\nDYNDNS_PASSWORD_" << n << "='password" << n << "'\nDYNDNS_HOST_" << n << "='host" << n
             << "'\nDYNDNS_DOMAIN_" << n << "='duckdns.org'\n";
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
