#include "GeneratedFiles.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>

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
    Folder = pattern;
}

TBenchDir::~TBenchDir()
{
    std::error_code ignored;
    std::filesystem::remove_all(Folder, ignored);
}

std::string TBenchDir::Path(const std::string &name) const
{
    return Folder + "/" + name;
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
