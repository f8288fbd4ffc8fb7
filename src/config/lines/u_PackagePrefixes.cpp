#include "u_PackagePrefixes.h"

#include "u_OpenSlots.h"

#include <functional>

namespace {
uint64_t HashOf(uint32_t parent, std::string_view part)
{
    return std::hash<std::string_view>()(part) ^ (parent * 0x9E3779B97F4A7C15ull);
}
} // namespace

std::optional<uint32_t> TPackagePrefixes::Child(uint32_t node, std::string_view part) const
{
    if (FChildren.empty())
        return std::nullopt;
    const TChild &child = FChildren[ProbeSlots(HashOf(node, part), FChildren.size(), [&](size_t slot) {
        const TChild &candidate = FChildren[slot];
        return candidate.Node == 0 || (candidate.Parent == node && candidate.Part == part);
    })];
    if (child.Node == 0)
        return std::nullopt;
    return child.Node;
}

void TPackagePrefixes::Place(const TChild &child)
{
    FChildren[ProbeSlots(HashOf(child.Parent, child.Part), FChildren.size(),
                         [&](size_t slot) { return FChildren[slot].Node == 0; })] = child;
}

void TPackagePrefixes::MakeRoom(size_t children)
{
    if (!Crowded(children, FChildren.size()))
        return;
    const std::vector<TChild> old = std::move(FChildren);
    FChildren.assign(SlotsFor(children), TChild{});
    for (const TChild &child : old)
        if (child.Node != 0)
            Place(child);
}

// A package has one part at least, and mostly exactly one new one.
void TPackagePrefixes::Reserve(size_t packages)
{
    MakeRoom(FChildCount + packages);
    FEntryOf.reserve(FEntryOf.size() + packages);
}

uint32_t TPackagePrefixes::AddChild(uint32_t parent, std::string_view part)
{
    if (Crowded(FChildCount + 1, FChildren.size()))
        MakeRoom(2 * FChildCount + 1);
    const auto node = static_cast<uint32_t>(FEntryOf.size());
    FEntryOf.push_back(NoEntry);
    Place({parent, node, part});
    ++FChildCount;
    return node;
}

void TPackagePrefixes::Add(std::string_view package, size_t entry)
{
    uint32_t node = 0;
    for (size_t start = 0;;) {
        const size_t underscore = package.find('_', start);
        const std::string_view part =
            package.substr(start, underscore == std::string_view::npos ? underscore : underscore - start);
        const std::optional<uint32_t> child = Child(node, part);
        node = child ? *child : AddChild(node, part);
        if (underscore == std::string_view::npos)
            break;
        start = underscore + 1;
    }
    FEntryOf[node] = static_cast<uint32_t>(entry);
}

std::optional<size_t> TPackagePrefixes::LastMatching(std::string_view name) const
{
    std::optional<size_t> latest;
    uint32_t node = 0;
    // Each part that ends before an "_" leads one step further down, as long
    // as some package goes that way.
    for (size_t start = 0; FChildCount != 0;) {
        const size_t underscore = name.find('_', start);
        if (underscore == std::string_view::npos)
            break;
        const std::optional<uint32_t> child = Child(node, name.substr(start, underscore - start));
        if (!child)
            break;
        node = *child;
        if (FEntryOf[node] != NoEntry && (!latest || FEntryOf[node] > *latest))
            latest = FEntryOf[node];
        start = underscore + 1;
    }
    return latest;
}
