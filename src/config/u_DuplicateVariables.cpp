#include "u_DuplicateVariables.h"

#include "u_NorrikConfig.h"

#include <algorithm>
#include <map>

namespace {
bool IsPackageVariable(std::string_view name, std::string_view package)
{
    const std::string_view opt = "OPT_";
    if (name.size() == opt.size() + package.size() && name.starts_with(opt) && name.substr(opt.size()) == package)
        return true;
    return name.size() > package.size() && name.starts_with(package) && name[package.size()] == '_';
}

// The places of the file's lines counted within the file, from 1: one pass
// over the set, made only when there are repeats to tell.
std::map<int32_t, int32_t> LineNumbersInFile(const TNorrikConfig &config, const TConfigFile &file,
                                             std::map<int32_t, int32_t> places)
{
    int32_t lineNumber = 0;
    auto next = places.begin();
    for (int32_t place = 0; place < config.LineCount() && next != places.end(); ++place) {
        if (config.LineAt(place)->File() != &file)
            continue;
        ++lineNumber;
        if (next->first == place)
            (next++)->second = lineNumber;
    }
    return places;
}
} // namespace

// A line repeats a name in the file when it is not the first line of that name
// in the set: the name index knows those, and most files have none. Each such
// name's lines in the file are its first line in the set, if it stands in the
// file, and its later lines there.
std::vector<TDuplicateVariable> FindDuplicateVariables(const TNorrikConfig &config, const TConfigFile &file,
                                                       std::string_view package)
{
    std::map<std::string_view, std::vector<const TConfigLine *>> linesOf;
    for (const TConfigLine *line : config.LaterLinesOfTheirNames())
        if (line->File() == &file && IsPackageVariable(line->Name(), package))
            linesOf[line->Name()].push_back(line);
    std::vector<std::vector<const TConfigLine *>> repeated;
    for (auto &[name, lines] : linesOf) {
        const TConfigLine *first = config.FindLine(name);
        if (first->File() == &file)
            lines.push_back(first);
        if (lines.size() < 2)
            continue;
        std::sort(lines.begin(), lines.end(), [](const auto *a, const auto *b) { return a->Index() < b->Index(); });
        repeated.push_back(std::move(lines));
    }
    if (repeated.empty())
        return {};
    std::sort(repeated.begin(), repeated.end(),
              [](const auto &a, const auto &b) { return a.front()->Index() < b.front()->Index(); });
    std::map<int32_t, int32_t> places;
    for (const auto &lines : repeated)
        for (const TConfigLine *line : lines)
            places.emplace(line->Index(), 0);
    places = LineNumbersInFile(config, file, std::move(places));
    std::vector<TDuplicateVariable> found;
    for (const auto &lines : repeated) {
        TDuplicateVariable &variable =
            found.emplace_back(TDuplicateVariable{.Name = std::string(lines.front()->Name()), .Lines = {}});
        for (const TConfigLine *line : lines)
            variable.Lines.push_back(places.at(line->Index()));
    }
    return found;
}
