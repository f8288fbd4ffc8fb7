#include "u_DuplicateVariables.h"

#include "u_NorrikConfig.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {
bool IsPackageVariable(std::string_view name, std::string_view package)
{
    const std::string_view opt = "OPT_";
    if (name.size() == opt.size() + package.size() && name.starts_with(opt) && name.substr(opt.size()) == package)
        return true;
    return name.size() > package.size() && name.starts_with(package) && name[package.size()] == '_';
}

// The line numbers within the file, counted from 1, of the places in the set,
// which come sorted: one pass over the set, made only when there are repeats
// to tell.
std::vector<int32_t> LineNumbersInFile(const TNorrikConfig &config, const TConfigFile &file,
                                       const std::vector<int32_t> &places)
{
    std::vector<int32_t> numbers;
    numbers.reserve(places.size());
    int32_t lineNumber = 0;
    auto next = places.begin();
    for (int32_t place = 0; place < config.LineCount() && next != places.end(); ++place) {
        if (config.LineAt(place)->File() != &file)
            continue;
        ++lineNumber;
        for (; next != places.end() && *next == place; ++next)
            numbers.push_back(lineNumber);
    }
    return numbers;
}
} // namespace

// A line repeats a name in the file when it is not the first line of that name
// in the set: the name index knows those, and most files have none. Each such
// name's lines in the file are its first line in the set, if it stands in the
// file, and its later lines there. Lines are grouped by the place of their
// name's first line, a number: a file may repeat a million names, or one name
// a million times, and a line's place is looked up once.
std::vector<TDuplicateVariable> FindDuplicateVariables(const TNorrikConfig &config, const TConfigFile &file,
                                                       std::string_view package)
{
    // The place of the first line of the name, then the line's own place.
    std::vector<std::pair<int32_t, int32_t>> lines;
    const TConfigLine *lastFirst = nullptr;
    int32_t lastFirstPlace = 0;
    for (const TConfigLine *line : config.LaterLinesOfTheirNames()) {
        if (line->File() != &file || !IsPackageVariable(line->Name(), package))
            continue;
        const TConfigLine *first = config.FindLine(line->Name());
        if (first != lastFirst) {
            lastFirst = first;
            lastFirstPlace = first->Index();
            if (first->File() == &file)
                lines.emplace_back(lastFirstPlace, lastFirstPlace);
        }
        lines.emplace_back(lastFirstPlace, line->Index());
    }
    if (lines.empty())
        return {};
    std::sort(lines.begin(), lines.end());
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
    // Each name's places in the file, in order.
    std::vector<std::pair<int32_t, std::vector<int32_t>>> repeated;
    for (size_t start = 0; start < lines.size();) {
        size_t end = start;
        std::vector<int32_t> places;
        for (; end < lines.size() && lines[end].first == lines[start].first; ++end)
            places.push_back(lines[end].second);
        if (places.size() >= 2)
            repeated.emplace_back(lines[start].first, std::move(places));
        start = end;
    }
    if (repeated.empty())
        return {};
    std::sort(repeated.begin(), repeated.end(),
              [](const auto &a, const auto &b) { return a.second.front() < b.second.front(); });
    std::vector<int32_t> allPlaces;
    for (const auto &[first, places] : repeated)
        allPlaces.insert(allPlaces.end(), places.begin(), places.end());
    std::sort(allPlaces.begin(), allPlaces.end());
    const std::vector<int32_t> numbers = LineNumbersInFile(config, file, allPlaces);
    const auto numberOf = [&](int32_t place) {
        return numbers[static_cast<size_t>(std::lower_bound(allPlaces.begin(), allPlaces.end(), place)
                                           - allPlaces.begin())];
    };
    std::vector<TDuplicateVariable> found;
    found.reserve(repeated.size());
    for (const auto &[first, places] : repeated) {
        TDuplicateVariable &variable =
            found.emplace_back(TDuplicateVariable{.Name = std::string(config.LineAt(first)->Name()), .Lines = {}});
        variable.Lines.reserve(places.size());
        for (const int32_t place : places)
            variable.Lines.push_back(numberOf(place));
    }
    return found;
}
