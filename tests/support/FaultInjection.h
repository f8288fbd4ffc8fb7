#pragma once

#include <string>
#include <vector>

// Why strace cannot make a program's system calls fail here; empty when it can.
std::string WhyNoStrace();

// The command that runs a program under strace with a system call made to
// fail as the injection says ("error=EIO:when=2"); only on the file or folder
// at path when one is given.
std::vector<std::string> Failing(const std::string &call, const std::string &injection, const std::string &path = {});
