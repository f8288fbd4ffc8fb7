// The update script run as the router runs it, by dash and busybox sh with
// three netcats, beside its floor in the same run: router_floor, which sends
// the same requests at once from one process, the least any client must do.
// For 10 and 50 accounts answered at once and behind a closed port, the
// script's time and its ratio to the floor's; for 50 accounts behind a
// server that never answers, the run's wall time and the processor time of
// all it started, the floor's beside it; and how many processes a run
// starts for each account answered at once, counted by strace.
#include "GeneratedFiles.h"
#include "TThreadedPeer.h"
#include "u_DynDnsAccounts.h"
#include "u_DynDnsScript.h"
#include "u_Kalmora.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <sstream>
#include <vector>

#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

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

// Answers every request at once, as a provider does, or holds it without
// a word.
std::unique_ptr<TThreadedPeer> Provider(bool answers)
{
    return std::make_unique<TThreadedPeer>([answers](const TPeerConnection &connection) {
        if (answers)
            connection.Send(TThreadedPeer::Reply("good 192.0.2.7"));
        else
            connection.Pause(std::chrono::seconds(60));
    });
}

// What a program took: wall time, and the processor time of it and of all
// it started and waited for.
struct TCost {
    double Seconds = 0;
    double ProcessorSeconds = 0;
};

double SecondsOf(const timeval &time)
{
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
}

// Starts the program with exactly the environment, its output discarded.
pid_t Start(const std::vector<std::string> &command, const std::vector<std::string> &environment)
{
    std::vector<std::string> arguments = command;
    std::vector<std::string> variables = environment;
    std::vector<char *> argv;
    for (std::string &argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::vector<char *> envp;
    for (std::string &variable : variables)
        envp.push_back(variable.data());
    envp.push_back(nullptr);
    const int nothing = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(nothing, 0);
        ::dup2(nothing, 1);
        ::dup2(nothing, 2);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    ::close(nothing);
    return child;
}

// Waits for each program started at start, blocking, so that no poll adds
// to a time.
std::vector<TCost> Await(const std::vector<pid_t> &children, std::chrono::steady_clock::time_point start)
{
    std::vector<TCost> costs;
    for (const pid_t child : children) {
        int status = 0;
        rusage usage{};
        ::wait4(child, &status, 0, &usage);
        costs.push_back({std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
                         SecondsOf(usage.ru_utime) + SecondsOf(usage.ru_stime)});
    }
    return costs;
}

size_t ReplaceAll(std::string &text, const std::string &from, const std::string &to)
{
    size_t count = 0;
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()), ++count)
        text.replace(at, from.size(), to);
    return count;
}

std::string CommandOf(const TProgram &program)
{
    return *program.Argument != '\0' ? std::string(program.Path) + " " + program.Argument : program.Path;
}

// The script for count accounts of one provider at the port, aimed at the
// netcat and the folder, as the shell runs it.
class TRouterRun {
public:
    TRouterRun(int port, int64_t count, const TProgram &shell, const TProgram &netcat) : FShell(shell)
    {
        const std::string p = "PROVIDER_P_";
        const TDynDnsProviders providers(
            FDir.Write("dyndns.conf", p + "NAME='P'\n" + p + "REQUEST_URL='/u?h=${DYNDNS_HOST}&ip=${MYIP}'\n" + p
                                          + "REQUEST_HOST='127.0.0.1'\n" + p + "REQUEST_PORT='" + std::to_string(port)
                                          + "'\n" + p + "REQUEST_AUTHBASIC='yes'\n" + p + "DOMAIN_N='0'\n"));
        std::vector<std::unique_ptr<TDynDnsEntry>> accounts;
        std::vector<const TDynDnsEntry *> list;
        for (int64_t k = 0; k < count; ++k) {
            accounts.push_back(std::make_unique<TDynDnsEntry>());
            accounts.back()->Provider = "P";
            accounts.back()->ProviderId = "P";
            accounts.back()->Username = "user";
            accounts.back()->Password = "password";
            accounts.back()->Hostname = "host" + std::to_string(k);
            accounts.back()->Domain = "example.net";
            list.push_back(accounts.back().get());
        }
        std::string script = ScriptText(list, providers);
        ReplaceAll(script, "/usr/local/bin/netcat ", CommandOf(netcat) + " ");
        ReplaceAll(script, "/var/run/", FDir.Path(""));
        FScript = FDir.Write("run.sh", script);
    }

    std::vector<std::string> Command() const
    {
        std::vector<std::string> command = {FShell.Path};
        if (*FShell.Argument != '\0')
            command.emplace_back(FShell.Argument);
        command.push_back(FScript);
        return command;
    }
    static std::vector<std::string> Environment() { return {"PATH=/usr/bin:/bin", "local=192.0.2.7"}; }
    const TBenchDir &Dir() const { return FDir; }

private:
    TBenchDir FDir;
    TProgram FShell;
    std::string FScript;
};

std::vector<std::string> FloorCommand(int port, int64_t count)
{
    return {KALMORA_ROUTER_FLOOR, std::to_string(port), std::to_string(count)};
}

// The script and its floor against a server that answers at once or a
// closed port, in turns; the script's time, the floor's as a counter.
void RouterBesideTheFloor(benchmark::State &state, bool closedPort)
{
    const TProgram &shell = Shells[state.range(0)];
    const TProgram &netcat = Netcats[state.range(1)];
    const int64_t count = state.range(2);
    const std::unique_ptr<TThreadedPeer> provider = closedPort ? nullptr : Provider(true);
    const int port = provider ? provider->Port() : FreeLoopbackPort();
    const TRouterRun run(port, count, shell, netcat);
    std::vector<double> script;
    std::vector<double> floor;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        script.push_back(Await({Start(run.Command(), TRouterRun::Environment())}, start).front().Seconds);
        start = std::chrono::steady_clock::now();
        floor.push_back(Await({Start(FloorCommand(port, count), {})}, start).front().Seconds);
        state.SetIterationTime(script.back());
    }
    state.counters["script_ms"] = Median(script) * 1000;
    state.counters["floor_ms"] = Median(floor) * 1000;
    state.counters["ratio"] = Median(script) / Median(floor);
    state.SetLabel(std::string(shell.Name) + " " + netcat.Name + " " + std::to_string(count));
}

void BM_RouterAnsweredAtOnce(benchmark::State &state)
{
    RouterBesideTheFloor(state, false);
}
void BM_RouterClosedPort(benchmark::State &state)
{
    RouterBesideTheFloor(state, true);
}
BENCHMARK(BM_RouterAnsweredAtOnce)
    ->ArgsProduct({{0, 1}, {0, 1, 2}, {10, 50}})
    ->UseManualTime()
    ->Iterations(15)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RouterClosedPort)
    ->ArgsProduct({{0, 1}, {0, 1, 2}, {10, 50}})
    ->UseManualTime()
    ->Iterations(15)
    ->Unit(benchmark::kMillisecond);

// 50 accounts behind a server that never answers, the floor at the same
// time against the same server: the wall time of the bound, and what the
// waiting costs the processor; beside it what 50 netcats alone cost, started
// at the same time and ended with the run.
void BM_RouterDeadServer(benchmark::State &state)
{
    const TProgram &shell = Shells[state.range(0)];
    const TProgram &netcat = Netcats[state.range(1)];
    constexpr int64_t Count = 50;
    const std::unique_ptr<TThreadedPeer> dead = Provider(false);
    const TRouterRun run(dead->Port(), Count, shell, netcat);
    std::vector<std::string> bare = {netcat.Path};
    if (*netcat.Argument != '\0')
        bare.emplace_back(netcat.Argument);
    bare.insert(bare.end(), {"127.0.0.1", std::to_string(dead->Port())});
    TCost script;
    TCost floor;
    double netcats = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        std::vector<pid_t> alone;
        for (int64_t k = 0; k < Count; ++k)
            alone.push_back(Start(bare, {}));
        const std::vector<TCost> costs = Await(
            {Start(run.Command(), TRouterRun::Environment()), Start(FloorCommand(dead->Port(), Count), {})}, start);
        for (const pid_t child : alone)
            ::kill(child, SIGKILL);
        netcats = 0;
        for (const TCost &cost : Await(alone, start))
            netcats += cost.ProcessorSeconds;
        script = costs[0];
        floor = costs[1];
        state.SetIterationTime(script.Seconds);
    }
    state.counters["cpu_s"] = script.ProcessorSeconds;
    state.counters["floor_cpu_s"] = floor.ProcessorSeconds;
    state.counters["netcats_cpu_s"] = netcats;
    state.SetLabel(std::string(shell.Name) + " " + netcat.Name + " 50 dead");
}
BENCHMARK(BM_RouterDeadServer)
    ->ArgsProduct({{0, 1}, {0, 1, 2}})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

// The processes that strace counts one run starting (fork, vfork and clone),
// for 10 and 50 accounts answered at once: what each more account costs,
// and what the run costs besides.
int64_t ProcessesStarted(const TRouterRun &run)
{
    const std::string log = run.Dir().Path("strace.txt");
    std::vector<std::string> command = {
        "/usr/bin/strace", "-f", "-qq", "-c", "-e", "trace=fork,vfork,clone,clone3", "-o", log};
    for (const std::string &part : run.Command())
        command.push_back(part);
    Await({Start(command, TRouterRun::Environment())}, std::chrono::steady_clock::now());
    std::istringstream lines(ReadText(log));
    int64_t started = 0;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::vector<std::string> fields;
        for (std::string word; words >> word;)
            fields.push_back(word);
        // "% time seconds usecs/call calls [errors] syscall"
        if (fields.size() >= 5
            && (fields.back() == "clone" || fields.back() == "clone3" || fields.back() == "fork"
                || fields.back() == "vfork"))
            started += std::stoll(fields[3]);
    }
    return started;
}

void BM_RouterProcesses(benchmark::State &state)
{
    const TProgram &shell = Shells[state.range(0)];
    const TProgram &netcat = Netcats[state.range(1)];
    const std::unique_ptr<TThreadedPeer> provider = Provider(true);
    const TRouterRun ten(provider->Port(), 10, shell, netcat);
    const TRouterRun fifty(provider->Port(), 50, shell, netcat);
    int64_t forTen = 0;
    int64_t forFifty = 0;
    for (auto _ : state) {
        forTen = ProcessesStarted(ten);
        forFifty = ProcessesStarted(fifty);
    }
    const double perAccount = static_cast<double>(forFifty - forTen) / 40;
    state.counters["per_account"] = perAccount;
    state.counters["per_run"] = static_cast<double>(forTen) - 10 * perAccount;
    state.counters["of_10"] = static_cast<double>(forTen);
    state.SetLabel(std::string(shell.Name) + " " + netcat.Name);
}
BENCHMARK(BM_RouterProcesses)->ArgsProduct({{0, 1}, {0, 1, 2}})->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
