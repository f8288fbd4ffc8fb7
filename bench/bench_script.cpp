// Expanding request templates of growing length, among them one full of "$"
// and "${" that start no placeholder, and generating the script for growing
// numbers of accounts. Each must grow linearly. And what --write-script does
// with a package file of 10^4 and 10^5 accounts, beside the floor of writing
// the same script's bytes.
#include "GeneratedFiles.h"
#include "u_DynDnsAccounts.h"
#include "u_DynDnsCheck.h"
#include "u_DynDnsScript.h"
#include "u_Kalmora.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

// The script of one account whose provider's request template is the piece
// repeated state.range(0) times, made as the program makes it.
void Expand(benchmark::State &state, const std::string &piece)
{
    std::string text;
    for (int64_t i = 0; i < state.range(0); ++i)
        text += piece;
    TBenchDir dir;
    const TDynDnsProviders providers(
        dir.Write("dyndns.conf", "PROVIDER_P_NAME='P'\nPROVIDER_P_REQUEST_HOST='h.example.net'\n"
                                 "PROVIDER_P_REQUEST_PORT='80'\nPROVIDER_P_REQUEST_URL='"
                                     + text + "'\nPROVIDER_P_REQUEST_AUTHBASIC='no'\nPROVIDER_P_DOMAIN_N='0'\n"));
    TDynDnsEntry account;
    account.Provider = "P";
    account.Username = "user";
    account.Password = "password";
    account.Hostname = "home";
    account.Domain = "example.net";
    const std::vector<const TDynDnsEntry *> accounts = {&account};
    for (auto _ : state)
        benchmark::DoNotOptimize(ScriptText(accounts, providers));
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}

void BM_ExpandPlaceholders(benchmark::State &state)
{
    Expand(state, "&h=${DYNDNS_HOST}.${DYNDNS_DOMAIN}&ip=${MYIP}");
}
BENCHMARK(BM_ExpandPlaceholders)
    ->RangeMultiplier(10)
    ->Range(100, 100'000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);

void BM_ExpandMalformedPlaceholders(benchmark::State &state)
{
    // No spaces: a request target holds none.
    Expand(state, "${${DYNDNS_HOST$${x}${");
}
BENCHMARK(BM_ExpandMalformedPlaceholders)
    ->RangeMultiplier(10)
    ->Range(100, 100'000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);

void BM_ScriptForAccounts(benchmark::State &state)
{
    TBenchDir dir;
    const TDynDnsProviders providers(dir.Write(
        "dyndns.conf", "PROVIDER_DYN_NAME='Dyn'\nPROVIDER_DYN_REQUEST_HOST='members.example.net'\n"
                       "PROVIDER_DYN_REQUEST_PORT='80'\n"
                       "PROVIDER_DYN_REQUEST_URL='/nic/update?hostname=${DYNDNS_HOST}.${DYNDNS_DOMAIN}&myip=${MYIP}'\n"
                       "PROVIDER_DYN_REQUEST_AUTHBASIC='yes'\nPROVIDER_DYN_DOMAIN_N='0'\n"));
    std::vector<std::unique_ptr<TDynDnsEntry>> accounts;
    std::vector<const TDynDnsEntry *> list;
    for (int64_t i = 0; i < state.range(0); ++i) {
        accounts.push_back(std::make_unique<TDynDnsEntry>());
        accounts.back()->Provider = "Dyn";
        accounts.back()->Hostname = std::string("host").append(std::to_string(i));
        list.push_back(accounts.back().get());
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(ScriptText(list, providers));
    state.SetComplexityN(state.range(0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ScriptForAccounts)
    ->RangeMultiplier(10)
    ->Range(10, 10'000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// Accounts of three providers, one with Basic authentication, as the window saves them.
std::string PackageWithAccounts(int64_t count)
{
    const char *const ids[] = {"DYN", "DUCK", "NOIP"};
    std::string text = "OPT_DYNDNS='yes'\nDYNDNS_N='" + std::to_string(count) + "'\n";
    for (int64_t n = 1; n <= count; ++n) {
        const std::string k = std::to_string(n);
        text += "DYNDNS_PROVIDER_" + k + "='" + ids[n % 3] + "'\nDYNDNS_USER_" + k + "='user" + k
                + "'\nDYNDNS_PASSWORD_" + k + "='pass" + k + "'\nDYNDNS_HOST_" + k + "='host" + k + "'\nDYNDNS_DOMAIN_"
                + k + "='example.org'\n";
    }
    return text;
}

const char *const ThreeProviders =
    "PROVIDER_DYN_NAME='Dyn'\nPROVIDER_DYN_REQUEST_HOST='members.dyndns.org'\nPROVIDER_DYN_REQUEST_PORT='80'\n"
    "PROVIDER_DYN_REQUEST_URL='/nic/update?hostname=${DYNDNS_HOST}.${DYNDNS_DOMAIN}&myip=${MYIP}'\n"
    "PROVIDER_DYN_REQUEST_AUTHBASIC='yes'\nPROVIDER_DYN_DOMAIN_N='0'\n"
    "PROVIDER_DUCK_NAME='duckdns.org'\nPROVIDER_DUCK_REQUEST_HOST='www.duckdns.org'\nPROVIDER_DUCK_REQUEST_PORT='80'\n"
    "PROVIDER_DUCK_REQUEST_URL='/update?domains=${DYNDNS_HOST}&token=${DYNDNS_PASSWORD}&ip=${MYIP}'\n"
    "PROVIDER_DUCK_REQUEST_AUTHBASIC='no'\nPROVIDER_DUCK_DOMAIN_N='0'\n"
    "PROVIDER_NOIP_NAME='No-IP'\nPROVIDER_NOIP_REQUEST_HOST='dynupdate.no-ip.com'\nPROVIDER_NOIP_REQUEST_PORT='80'\n"
    "PROVIDER_NOIP_REQUEST_URL='/nic/update?hostname=${DYNDNS_HOST}.${DYNDNS_DOMAIN}&myip=${MYIP}'\n"
    "PROVIDER_NOIP_REQUEST_AUTHBASIC='yes'\nPROVIDER_NOIP_DOMAIN_N='0'\n";

// The command's work once the provider definitions are read: load the
// package file and read its accounts, check them as --check does, then write
// the script, which checks the accounts again. The seconds of each.
struct TCommandSeconds {
    double Load = 0;
    double Check = 0;
    double Write = 0;

    double Total() const { return Load + Check + Write; }
};

TCommandSeconds WriteScriptAsTheCommandDoes(const std::string &package, const std::string &script,
                                            const TDynDnsProviders &providers)
{
    TCommandSeconds seconds;
    std::unique_ptr<TDynDnsCheck> check;
    seconds.Load = SecondsOf([&] { check = std::make_unique<TDynDnsCheck>(package, providers); });
    seconds.Check = SecondsOf([&] {
        benchmark::DoNotOptimize(check->Problems());
        benchmark::DoNotOptimize(check->Warnings());
    });
    seconds.Write = SecondsOf([&] { WriteScript(script, check->Accounts(), providers); });
    return seconds;
}

void BM_WriteScriptBesideTheFloor(benchmark::State &state)
{
    TBenchDir dir;
    const TDynDnsProviders providers(dir.Write("dyndns.conf", ThreeProviders));
    const std::vector<int64_t> counts = {10'000, 100'000};
    std::map<int64_t, std::string> packages, scripts;
    for (const int64_t count : counts) {
        packages[count] = dir.Write("dyndns" + std::to_string(count) + ".txt", PackageWithAccounts(count));
        WriteScriptAsTheCommandDoes(packages[count], dir.Path("ip-up.dyndns"), providers);
        scripts[count] = ReadText(dir.Path("ip-up.dyndns"));
    }
    std::map<int64_t, std::vector<TCommandSeconds>> command;
    std::map<int64_t, std::vector<double>> floor;
    for (auto _ : state) {
        for (const int64_t count : counts) {
            sync();
            command[count].push_back(WriteScriptAsTheCommandDoes(packages[count], dir.Path("ip-up.dyndns"), providers));
            sync();
            floor[count].push_back(SecondsOf([&] { WriteSameBytes(dir.Path("floor.dyndns"), scripts[count]); }));
        }
    }
    const auto median = [&](int64_t count, double (*part)(const TCommandSeconds &)) {
        std::vector<double> values;
        for (const TCommandSeconds &seconds : command[count])
            values.push_back(part(seconds));
        return Median(values);
    };
    for (const int64_t count : counts) {
        const std::string n = count == counts.front() ? "1e4" : "1e5";
        const double total = median(count, [](const TCommandSeconds &s) { return s.Total(); });
        state.counters["MB_" + n] = static_cast<double>(scripts[count].size()) / 1e6;
        state.counters["load_ms_" + n] = 1000 * median(count, [](const TCommandSeconds &s) { return s.Load; });
        state.counters["check_ms_" + n] = 1000 * median(count, [](const TCommandSeconds &s) { return s.Check; });
        state.counters["write_ms_" + n] = 1000 * median(count, [](const TCommandSeconds &s) { return s.Write; });
        state.counters["command_ms_" + n] = 1000 * total;
        state.counters["floor_ms_" + n] = 1000 * Median(floor[count]);
        state.counters["x_floor_" + n] = total / Median(floor[count]);
    }
    state.counters["growth_x"] = median(counts.back(), [](const TCommandSeconds &s) { return s.Total(); })
                                 / median(counts.front(), [](const TCommandSeconds &s) { return s.Total(); });
}
BENCHMARK(BM_WriteScriptBesideTheFloor)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(7);

} // namespace

BENCHMARK_MAIN();
