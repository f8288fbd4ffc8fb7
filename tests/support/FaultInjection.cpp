/*
 * Builds strace command lines that make chosen system calls fail, and finds out whether strace
 * works here. The words from Failing go in front of the program to run and its arguments.
 */
#include "FaultInjection.h"

#include "BoundedRun.h"
#include "TestFiles.h"

#include <chrono>

std::string WhyNoStrace()
{
    const std::string strace = FindOnPath("strace");
    if (strace.empty())
        return "strace is not installed (tools/install-deps.sh installs it)";
    const TScratchDir scratch;
    // Tracing /bin/true is a real trial, since an installed strace may still be denied ptrace.
    const TRunOutcome outcome = RunWithin(std::chrono::seconds(20), strace, {"-qq", "-o", "/dev/null", "/bin/true"},
                                          {"PATH=/usr/bin:/bin"}, scratch.Path("out"));
    return outcome.Finished && outcome.ExitStatus == 0 ? "" : "strace cannot trace here (ptrace is not allowed)";
}

std::vector<std::string> Failing(const std::string &call, const std::string &injection, const std::string &path)
{
    std::vector<std::string> command = {FindOnPath("strace"), "-f", "-qq", "-o", "/dev/null"};
    if (!path.empty())
        command.insert(command.end(), {"-P", path});
    // For "write" and "error=EIO" this adds "-e trace=write -e inject=write:error=EIO --"; the
    // "--" keeps strace from reading what follows as its own options.
    command.insert(command.end(), {"-e", "trace=" + call, "-e", "inject=" + call + ":" + injection, "--"});
    return command;
}
