#include "u_PackagePrefixes.h"

#include <functional>

size_t TPackagePrefixes::TPartHash::operator()(const TPart &part) const
{
    return std::hash<std::string_view>()(part.Text) * 31 + part.Parent;
}

std::optional<uint32_t> TPackagePrefixes::Child(uint32_t node, std::string_view part) const
{
    const auto found = Children.find(TPart{node, part});
    if (found == Children.end())
        return std::nullopt;
    return found->second;
}

void TPackagePrefixes::Add(std::string_view package, size_t entry)
{
    // The parts' texts must outlive the walk; the package is kept only when it adds a part.
    std::string_view text = package;
    bool stored = false;
    uint32_t node = 0;
    for (size_t start = 0;;) {
        const size_t underscore = text.find('_', start);
        const std::string_view part = text.substr(start, underscore == std::string_view::npos ? underscore : underscore - start);
        if (const auto child = Child(node, part)) {
            node = *child;
        } else {
            if (!stored) {
                text = Names.emplace_back(package);
                stored = true;
                continue; // the same part again, now in the kept text
            }
            const auto added = static_cast<uint32_t>(EntryOf.size());
            EntryOf.emplace_back();
            Children.emplace(TPart{node, part}, added);
            node = added;
        }
        if (underscore == std::string_view::npos)
            break;
        start = underscore + 1;
    }
    EntryOf[node] = entry;
}

std::optional<size_t> TPackagePrefixes::LastMatching(std::string_view name) const
{
    std::optional<size_t> latest;
    uint32_t node = 0;
    // Each part that ends before an "_" leads one step further down, as long
    // as some package goes that way.
    for (size_t start = 0; !Children.empty();) {
        const size_t underscore = name.find('_', start);
        if (underscore == std::string_view::npos)
            break;
        const auto child = Child(node, name.substr(start, underscore - start));
        if (!child)
            break;
        node = *child;
        if (EntryOf[node] && (!latest || *EntryOf[node] > *latest))
            latest = EntryOf[node];
        start = underscore + 1;
    }
    return latest;
}
