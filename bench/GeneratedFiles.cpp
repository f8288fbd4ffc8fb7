#include "GeneratedFiles.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

std::string PackageFileText(int64_t lines)
{
    std::mt19937 random(42);
    std::string text;
    text.reserve(static_cast<size_t>(lines) * 56);
    int package = 0;
    int variable = 0;
    for (int64_t i = 0; i < lines; ++i) {
        std::string line;
        if (i % 5 == 4) {
            line = "# ------------------------------------ note " + std::to_string(i);
        } else if (variable == 0) {
            line = "OPT_PKG" + std::to_string(package) + "='yes'          # enable the package";
        } else {
            line = "PKG" + std::to_string(package) + "_VAR_" + std::to_string(variable) + "='value "
                   + std::to_string(random() % 100000) + "'    # what it does";
        }
        // Pad to 40..70 bytes so the line lengths spread as in real files.
        const size_t length = 40 + random() % 31;
        if (line.size() < length)
            line.append(length - line.size(), line[0] == '#' ? '-' : ' ');
        text += line;
        text += '\n';
        if (i % 5 != 4 && ++variable == 40) {
            variable = 0;
            ++package;
        }
    }
    return text;
}

TBenchDir::TBenchDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "kalmora-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("no scratch folder");
    FFolder = pattern;
}

TBenchDir::~TBenchDir()
{
    std::error_code ignored;
    std::filesystem::remove_all(FFolder, ignored);
}

std::string TBenchDir::Path(const std::string &name) const
{
    return FFolder + "/" + name;
}

std::string TBenchDir::Write(const std::string &name, const std::string &bytes) const
{
    const std::string path = Path(name);
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path);
    return path;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double SecondsOf(const std::function<void()> &work)
{
    const auto started = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
}

void WriteSameBytes(const std::string &path, const std::string &bytes)
{
    const std::string temporary = path + ".new";
    const int out = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0 || write(out, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) || fsync(out) != 0
        || close(out) != 0 || rename(temporary.c_str(), path.c_str()) != 0)
        std::abort();
}

TChildRun InChild(const std::function<int()> &work)
{
    sync();
    const auto started = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0)
        _exit(work());
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        std::abort();
    return {took.count(), static_cast<int64_t>(usage.ru_maxrss) * 1024};
}

std::string ReadText(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
