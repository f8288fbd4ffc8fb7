/*
 * Holds one fuzz input at a time in a scratch file that the constructor names, Write fills and the
 * destructor removes.
 */
#include "FuzzFiles.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

TFuzzFile::TFuzzFile(const std::string &name)
{
    const char *folder = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    // The process id keeps fuzzers running side by side off each other's file.
    FPath = std::string(folder) + "/kalmora-fuzz-" + std::to_string(getpid()) + "-" + name;
}

TFuzzFile::~TFuzzFile()
{
    std::remove(FPath.c_str());
}

void TFuzzFile::Write(const uint8_t *data, size_t size) const
{
    // Truncating drops the tail of a longer earlier input.
    std::ofstream out(FPath, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(data), static_cast<std::streamsize>(size));
    if (!out)
        throw std::runtime_error("cannot write " + FPath);
}

std::string TFuzzFile::Read() const
{
    std::ifstream in(FPath, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}
