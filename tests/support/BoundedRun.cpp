#include "BoundedRun.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <thread>

#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

int ExitStatusOf(int status)
{
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

std::vector<char *> PointerArray(std::vector<std::string> &texts)
{
    std::vector<char *> pointers;
    for (std::string &text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

TRunOutcome RunWithin(std::chrono::milliseconds limit, const std::string &program,
                      const std::vector<std::string> &arguments, const std::vector<std::string> &environment,
                      const std::string &outputFile, const std::string &errorFile)
{
    std::vector<std::string> argumentTexts = {program};
    argumentTexts.insert(argumentTexts.end(), arguments.begin(), arguments.end());
    std::vector<std::string> environmentTexts = environment;
    const std::vector<char *> argv = PointerArray(argumentTexts);
    const std::vector<char *> envp = PointerArray(environmentTexts);

    // Opened before the fork: the child may only make async-signal-safe calls.
    const int output = ::open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const int error =
        errorFile.empty() ? output : ::open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const int input = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (output < 0 || error < 0 || input < 0)
        throw std::runtime_error("cannot open the child's output or input");
    const pid_t child = ::fork();
    if (child == 0) {
        ::setpgid(0, 0);
        ::dup2(input, 0);
        ::dup2(output, 1);
        ::dup2(error, 2);
        ::execve(program.c_str(), argv.data(), envp.data());
        ::_exit(127);
    }
    ::close(output);
    if (error != output)
        ::close(error);
    ::close(input);
    if (child < 0)
        throw std::runtime_error("cannot start " + program);
    // Set from both sides, so that the group exists whichever runs first.
    ::setpgid(child, child);

    const auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (::waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() >= deadline) {
            // The child is not reaped yet, so its group id is still ours.
            ::kill(-child, SIGKILL);
            ::waitpid(child, &status, 0);
            return {.Finished = false, .ExitStatus = -1, .LeftProcesses = false};
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // What the program started lives on in its group, which keeps its id
    // while any member is left.
    const bool left = ::kill(-child, 0) == 0;
    if (left)
        ::kill(-child, SIGKILL);
    return {.Finished = true, .ExitStatus = ExitStatusOf(status), .LeftProcesses = left};
}

std::string FindOnPath(const std::string &program)
{
    const char *path = std::getenv("PATH");
    std::string folders = path != nullptr ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= folders.size()) {
        const size_t colon = std::min(folders.find(':', start), folders.size());
        const std::string candidate = folders.substr(start, colon - start) + "/" + program;
        if (colon > start && ::access(candidate.c_str(), X_OK) == 0)
            return candidate;
        start = colon + 1;
    }
    return {};
}
