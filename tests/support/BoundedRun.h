#pragma once

#include <chrono>
#include <string>
#include <vector>

struct TRunOutcome {
    // False when the limit passed and the program was killed.
    bool Finished = false;
    // The exit status when it finished normally, else -1.
    int ExitStatus = -1;
    // True when processes that the program started were still running after
    // it had ended; they are killed then.
    bool LeftProcesses = false;
};

// Runs program with the arguments and exactly the given environment, its
// standard output going to outputFile and its standard error there too, or
// to errorFile when one is named. It runs in a process group of its own,
// which is killed when it has not ended within limit, or when anything of it
// is left once it has ended, so the caller never waits longer than that.
TRunOutcome RunWithin(std::chrono::milliseconds limit, const std::string &program,
                      const std::vector<std::string> &arguments, const std::vector<std::string> &environment,
                      const std::string &outputFile, const std::string &errorFile = {});

// What execv and execve take: a mutable, null-terminated array of the texts,
// which must outlive the call.
std::vector<char *> PointerArray(std::vector<std::string> &texts);

// The full path of a program found on PATH; empty when there is none.
std::string FindOnPath(const std::string &program);
