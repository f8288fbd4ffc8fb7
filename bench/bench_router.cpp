// The update script run as the router runs it: a shell, a netcat and local
// servers that answer at once, after 2 s, never, or not at all (a closed
// port), for 1, 3 and 10 accounts; and 3 accounts behind a dead server,
// whose replies come in their own round trip. The time of the whole script,
// and for those behind the dead one the time their requests took.
#include "BoundedRun.h"
#include "GeneratedFiles.h"
#include "TThreadedPeer.h"
#include "u_DynDnsAccounts.h"
#include "u_DynDnsScript.h"
#include "u_Kalmora.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <mutex>
#include <vector>

namespace {

struct TProgram {
    const char *Name;
    const char *Path;
    const char *Argument; // none when empty
};
const TProgram Shells[] = {{"dash", "/usr/bin/dash", ""}, {"busybox_sh", "/usr/bin/busybox", "sh"}};
const TProgram Netcats[] = {{"openbsd", "/usr/bin/nc.openbsd", ""},
                            {"traditional", "/usr/bin/nc.traditional", ""},
                            {"busybox", "/usr/bin/busybox", "nc"}};
enum TServer { AtOnce, After2s, Never, ClosedPort };
const char *const ServerNames[] = {"at_once", "after_2s", "never", "closed_port"};

// Answers every request as a provider does after the delay, or holds it
// without a word. Records when the last request came.
class TProvider {
public:
    explicit TProvider(std::chrono::milliseconds delay, bool answers)
        : FPeer([this, delay, answers](const TPeerConnection &connection) {
              Arrived();
              if (connection.Pause(delay) && answers)
                  connection.Send(TThreadedPeer::Reply("good 192.0.2.7"));
              else
                  connection.Pause(std::chrono::seconds(60));
          })
    {}
    int Port() const { return FPeer.Port(); }
    std::chrono::steady_clock::time_point LastArrival() const
    {
        const std::lock_guard<std::mutex> guard(FLock);
        return FLast;
    }

private:
    void Arrived()
    {
        const std::lock_guard<std::mutex> guard(FLock);
        FLast = std::chrono::steady_clock::now();
    }

    mutable std::mutex FLock;
    std::chrono::steady_clock::time_point FLast;
    TThreadedPeer FPeer;
};

std::string ProviderText(const std::string &id, int port)
{
    const std::string p = "PROVIDER_" + id + "_";
    return p + "NAME='" + id + "'\n" + p + "REQUEST_URL='/u?h=${DYNDNS_HOST}&ip=${MYIP}'\n" + p
           + "REQUEST_HOST='127.0.0.1'\n" + p + "REQUEST_PORT='" + std::to_string(port) + "'\n" + p
           + "REQUEST_AUTHBASIC='yes'\n" + p + "DOMAIN_N='0'\n";
}

size_t ReplaceAll(std::string &text, const std::string &from, const std::string &to)
{
    size_t count = 0;
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()), ++count)
        text.replace(at, from.size(), to);
    return count;
}

// The seconds the script took, run by the shell with the netcat; accounts
// of the providers in the order given, by identifier.
double RunScript(const TBenchDir &dir, const std::string &definitions, const std::vector<std::string> &ids,
                 const TProgram &shell, const TProgram &netcat)
{
    const TDynDnsProviders providers(dir.Write("dyndns.conf", definitions));
    std::vector<std::unique_ptr<TDynDnsEntry>> accounts;
    std::vector<const TDynDnsEntry *> list;
    for (size_t k = 0; k < ids.size(); ++k) {
        accounts.push_back(std::make_unique<TDynDnsEntry>());
        accounts.back()->Provider = ids[k];
        accounts.back()->ProviderId = ids[k];
        accounts.back()->Username = "user";
        accounts.back()->Password = "password";
        accounts.back()->Hostname = "host" + std::to_string(k);
        accounts.back()->Domain = "example.net";
        list.push_back(accounts.back().get());
    }
    std::string script = ScriptText(list, providers);
    ReplaceAll(script, "/usr/local/bin/netcat ",
               std::string(netcat.Path) + (*netcat.Argument != '\0' ? std::string(" ") + netcat.Argument : "") + " ");
    ReplaceAll(script, "/var/run/", dir.Path(""));
    const std::string runnable = dir.Write("run.sh", script);
    std::vector<std::string> arguments;
    if (*shell.Argument != '\0')
        arguments.emplace_back(shell.Argument);
    arguments.push_back(runnable);
    return SecondsOf([&] {
        RunWithin(std::chrono::seconds(60), shell.Path, arguments, {"PATH=/usr/bin:/bin", "local=192.0.2.7"},
                  dir.Path("output.txt"));
    });
}

void BM_Router(benchmark::State &state)
{
    const TProgram &shell = Shells[state.range(0)];
    const TProgram &netcat = Netcats[state.range(1)];
    const auto server = static_cast<TServer>(state.range(2));
    const auto count = static_cast<size_t>(state.range(3));
    const TBenchDir dir;
    std::unique_ptr<TProvider> provider;
    if (server != ClosedPort)
        provider = std::make_unique<TProvider>(server == After2s ? std::chrono::seconds(2) : std::chrono::seconds(0),
                                               server != Never);
    const std::string definitions = ProviderText("P", provider ? provider->Port() : FreeLoopbackPort());
    for (auto _ : state)
        state.SetIterationTime(RunScript(dir, definitions, std::vector<std::string>(count, "P"), shell, netcat));
    state.SetLabel(std::string(shell.Name) + " " + netcat.Name + " " + ServerNames[server] + " "
                   + std::to_string(count));
}

void RouterCases(benchmark::internal::Benchmark *benchmark)
{
    for (int64_t shell = 0; shell < 2; ++shell)
        for (int64_t netcat = 0; netcat < 3; ++netcat)
            for (int64_t server = AtOnce; server <= ClosedPort; ++server)
                for (const int64_t count : {1, 3, 10})
                    benchmark->Args({shell, netcat, server, count});
}
BENCHMARK(BM_Router)->Apply(RouterCases)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// Three accounts behind one whose server never answers: the whole script
// waits for the dead one's bound, the others' requests go out at once.
void BM_RouterBehindADeadServer(benchmark::State &state)
{
    const TProgram &shell = Shells[state.range(0)];
    const TProgram &netcat = Netcats[state.range(1)];
    const TBenchDir dir;
    const TProvider dead(std::chrono::seconds(0), false);
    const TProvider live(std::chrono::seconds(0), true);
    const std::string definitions = ProviderText("DEAD", dead.Port()) + ProviderText("LIVE", live.Port());
    double liveSeconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        state.SetIterationTime(RunScript(dir, definitions, {"DEAD", "LIVE", "LIVE", "LIVE"}, shell, netcat));
        liveSeconds = std::chrono::duration<double>(live.LastArrival() - start).count();
    }
    state.counters["live_requests_s"] = liveSeconds;
    state.SetLabel(std::string(shell.Name) + " " + netcat.Name);
}
BENCHMARK(BM_RouterBehindADeadServer)
    ->ArgsProduct({{0, 1}, {0, 1, 2}})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
