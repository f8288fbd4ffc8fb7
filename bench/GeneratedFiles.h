#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Text shaped like a router's package file: lines of 40 to 70 bytes, one
// comment line in five, packages of a switch and their variables.
std::string PackageFileText(int64_t lines);

// A scratch folder below the system's temporary folder, removed with the object.
class TBenchDir {
public:
    TBenchDir();
    ~TBenchDir();
    TBenchDir(const TBenchDir &) = delete;
    TBenchDir &operator=(const TBenchDir &) = delete;
    std::string Path(const std::string &name) const;
    std::string Write(const std::string &name, const std::string &bytes) const;

private:
    std::string FFolder;
};

// The whole file's bytes; empty where it cannot be read.
std::string ReadText(const std::string &path);

// What the benchmarks that run their floor beside them time with.
double Median(std::vector<double> values);
double SecondsOf(const std::function<void()> &work);
struct TChildRun {
    double Seconds;
    int64_t PeakBytes;
};
// Runs the work in a child; its wall time and peak resident memory, which
// counts what the child shares with this process as far as it touches it.
// Each starts with the disk idle, so that no one's save waits behind the
// write-back of what another left unsynced. Aborts where the work fails.
TChildRun InChild(const std::function<int()> &work);
// The least a save of these bytes costs: write them to a new file, sync it,
// rename it over the old one.
void WriteSameBytes(const std::string &path, const std::string &bytes);
