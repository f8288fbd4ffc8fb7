// Expanding request templates of growing length, among them one full of "$"
// and "${" that start no placeholder, and generating the script for growing
// numbers of accounts. Each must grow linearly.
#include "GeneratedFiles.h"
#include "u_DynDnsAccounts.h"
#include "u_DynDnsScript.h"
#include "u_Kalmora.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

const TScriptVariables Variables = {"DYNDNS_USER=user", "DYNDNS_PASSWORD=password", "DYNDNS_HOST=home",
                                    "DYNDNS_DOMAIN=example.net", "MYIP=$MYIP"};

void Expand(benchmark::State &state, const std::string &piece)
{
    std::string text;
    for (int64_t i = 0; i < state.range(0); ++i)
        text += piece;
    for (auto _ : state)
        benchmark::DoNotOptimize(ScriptRequestTarget(text, Variables));
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}

void BM_ExpandPlaceholders(benchmark::State &state)
{
    Expand(state, "&h=${DYNDNS_HOST}.${DYNDNS_DOMAIN}&ip=${MYIP}");
}
BENCHMARK(BM_ExpandPlaceholders)->RangeMultiplier(10)->Range(100, 100'000)->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);

void BM_ExpandMalformedPlaceholders(benchmark::State &state)
{
    Expand(state, "${${DYNDNS_HOST $${x}${");
}
BENCHMARK(BM_ExpandMalformedPlaceholders)->RangeMultiplier(10)->Range(100, 100'000)
    ->Unit(benchmark::kMicrosecond)->Complexity(benchmark::oN);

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
BENCHMARK(BM_ScriptForAccounts)->RangeMultiplier(10)->Range(10, 10'000)->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

} // namespace

BENCHMARK_MAIN();
