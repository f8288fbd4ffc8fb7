#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TConfigFile;
class TNorrikConfig;

// A variable that stands more than once in one file. The set finds and
// changes its first line, while a shell that reads the file keeps the last.
struct TDuplicateVariable {
    std::string Name;
    // Its lines as the file stands in the set, counted from 1, in order.
    std::vector<int32_t> Lines;

    bool operator==(const TDuplicateVariable &) const = default;
};

// The package's variables (its switch OPT_<package> and the names that begin
// with <package> and "_") that stand more than once in the file, in the order
// of their first lines. Names are compared exactly, as the shell does.
std::vector<TDuplicateVariable> FindDuplicateVariables(const TNorrikConfig &config, const TConfigFile &file,
                                                       std::string_view package);
