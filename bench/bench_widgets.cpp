// The widgets' costs: opening, showing and saving a file of 10,000 accounts in
// the DynDNS page as the main window does (how long the window would not
// answer); the main window's Open of 10^4 and 10^5 accounts until shown,
// beside the floor of the core's load and ReadAccounts of the same file, and
// the share of it that finding repeated variables takes; the window's Save of
// 10^5 accounts beside the floor of writing the same bytes; the Open of a file
// of a million repeated variables, and of twenty million at the line limit,
// until its warning has been laid out and shown.
#include "GeneratedFiles.h"
#include "u_DuplicateVariables.h"
#include "u_DynDnsAccounts.h"
#include "u_Kalmora.h"
#include "u_NorrikConfig.h"
#include "u_UserDialogs.h"
#include "w_Kalmora.h"
#include "wf_SnapInDynDns.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QMessageBox>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include <unistd.h>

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

// The main window's Save of 10^5 accounts after a change (the replies
// switched), from File, Save to the window at rest, beside its floor: the
// same bytes written to a new file, synced and renamed over the old one.
// The file has no secrets at first, so the first Save writes every account;
// it is timed apart. Save and floor then take turns with the disk idle.
void BM_WindowSavesAccountsBesideTheFloor(benchmark::State &state)
{
    const TAccountsFolder folder(100'000);
    Tf_Kalmora window(QString::fromStdString(folder.Path));
    window.show();
    QApplication::processEvents();
    auto *replies = window.findChild<QCheckBox *>(QStringLiteral("chk_SaveOutput"));
    const auto save = [&] {
        replies->click();
        QApplication::processEvents();
        sync();
        return SecondsOf([&] {
            if (!window.SaveConfiguration())
                std::abort();
            QApplication::processEvents();
        });
    };
    const double first = save();
    std::vector<double> saves, floor;
    for (auto _ : state) {
        saves.push_back(save());
        // Beside the file, which the window would otherwise find changed by another program.
        const std::string saved = ReadText(folder.Path);
        const std::string beside = folder.Path + ".floor";
        sync();
        floor.push_back(SecondsOf([&] { WriteSameBytes(beside, saved); }));
    }
    state.counters["first_save_ms_1e5"] = 1000 * first;
    state.counters["save_ms_1e5"] = 1000 * Median(saves);
    state.counters["floor_ms_1e5"] = 1000 * Median(floor);
    state.counters["save_x_floor_1e5"] = Median(saves) / Median(floor);
}
BENCHMARK(BM_WindowSavesAccountsBesideTheFloor)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(9);

// The window's boxes laid out and shown as the real ones are, but not waited
// on: the figure holds what a box costs to lay out, not a user's reading.
class TShownDialogs : public TUserDialogs {
public:
    TAnswer Confirm(QWidget * /*parent*/, const TQuestion &question) override { return question.EscapeAnswer; }
    void Inform(QWidget *parent, const QString &title, const QString &text) override
    {
        Show(QMessageBox::Information, parent, title, text);
    }
    void Warn(QWidget *parent, const QString &title, const QString &text) override
    {
        Show(QMessageBox::Warning, parent, title, text);
    }
    void ShowError(QWidget *parent, const QString &text) override { Show(QMessageBox::Critical, parent, {}, text); }
    QStringList OpenFiles(QWidget * /*parent*/, const TFileDialogRequest & /*request*/, bool /*several*/) override
    {
        return {};
    }
    QString SaveFile(QWidget * /*parent*/, const TFileDialogRequest & /*request*/) override { return {}; }

    // The longest text shown so far.
    qsizetype Longest = 0;

private:
    void Show(QMessageBox::Icon icon, QWidget *parent, const QString &title, const QString &text)
    {
        QMessageBox box(icon, title, text, QMessageBox::Ok, parent);
        box.show();
        QApplication::processEvents();
        Longest = std::max(Longest, text.size());
    }
};

// Lines of a package file in which each of the names stands repeats times,
// the names one after another.
std::string RepeatedVariables(int64_t names, int64_t repeats)
{
    std::string text = "OPT_DYNDNS='yes'\nDYNDNS_N='0'\n";
    text.reserve(text.size() + static_cast<size_t>(names * repeats) * 26);
    for (int64_t repeat = 0; repeat < repeats; ++repeat)
        for (int64_t name = 1; name <= names; ++name)
            text += "DYNDNS_HOST_" + std::to_string(name) + "='repeated'\n";
    return text;
}

// From Open to the window at rest, the warning about the repeats shown: a
// million lines of one name, and of half a million names that stand twice.
void BM_WindowOpensRepeatedVariables(benchmark::State &state)
{
    const int64_t names = state.range(0);
    const int64_t repeats = state.range(1);
    const TAccountsFolder folder(0);
    const std::string path = folder.Dir.Write("repeats.txt", RepeatedVariables(names, repeats));
    const std::string empty = folder.Dir.Write("empty.txt", "OPT_DYNDNS='yes'\n");
    auto *dialogs = new TShownDialogs;
    std::unique_ptr<TUserDialogs> previous = TUserDialogs::Install(std::unique_ptr<TUserDialogs>(dialogs));
    {
        Tf_Kalmora window(QString::fromStdString(empty));
        window.show();
        QApplication::processEvents();
        for (auto _ : state) {
            window.LoadConfiguration(QString::fromStdString(path));
            QApplication::processEvents();
            state.PauseTiming();
            window.LoadConfiguration(QString::fromStdString(empty));
            QApplication::processEvents();
            state.ResumeTiming();
        }
    }
    state.counters["lines"] = static_cast<double>(names * repeats);
    state.counters["warning_chars"] = static_cast<double>(dialogs->Longest);
    TUserDialogs::Install(std::move(previous));
}
BENCHMARK(BM_WindowOpensRepeatedVariables)
    ->Args({1, 1'000'000})
    ->Args({500'000, 2})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);
// At the line limit of 20,000,000, once: it takes seconds and gigabytes.
BENCHMARK(BM_WindowOpensRepeatedVariables)
    ->Args({1, 19'900'000})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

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
