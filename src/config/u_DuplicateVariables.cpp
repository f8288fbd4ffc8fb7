#include "u_DuplicateVariables.h"

#include "u_NorrikConfig.h"

#include <algorithm>
#include <unordered_map>

namespace {
bool IsPackageVariable(std::string_view name, std::string_view package)
{
    const std::string_view opt = "OPT_";
    if (name.size() == opt.size() + package.size() && name.starts_with(opt) && name.substr(opt.size()) == package)
        return true;
    return name.size() > package.size() && name.starts_with(package) && name[package.size()] == '_';
}
} // namespace

std::vector<TDuplicateVariable> FindDuplicateVariables(const TNorrikConfig &config, const TConfigFile &file,
                                                       std::string_view package)
{
    std::vector<TDuplicateVariable> found;
    std::unordered_map<std::string_view, size_t> placeOf;
    int32_t lineNumber = 0;
    for (int32_t place = 0; place < config.LineCount(); ++place) {
        const TConfigLine *line = config.LineAt(place);
        if (line->File() != &file)
            continue;
        ++lineNumber;
        if (line->IsComment() || !IsPackageVariable(line->Name(), package))
            continue;
        const auto [known, isNew] = placeOf.try_emplace(line->Name(), found.size());
        if (isNew)
            found.push_back({std::string(line->Name()), {}});
        found[known->second].Lines.push_back(lineNumber);
    }
    std::erase_if(found, [](const TDuplicateVariable &variable) { return variable.Lines.size() < 2; });
    return found;
}
