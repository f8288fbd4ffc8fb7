#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// A file for one fuzz input, in memory-backed storage where there is some.
class TFuzzFile {
public:
    explicit TFuzzFile(const std::string &name);
    ~TFuzzFile();
    TFuzzFile(const TFuzzFile &) = delete;
    TFuzzFile &operator=(const TFuzzFile &) = delete;

    const std::string &Path() const { return FPath; }
    void Write(const uint8_t *data, size_t size) const;
    std::string Read() const;

private:
    std::string FPath;
};
