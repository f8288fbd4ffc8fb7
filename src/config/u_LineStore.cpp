#include "u_LineStore.h"

#include "u_NorrikConfig.h"
#include "u_OpenSlots.h"

#include <cstring>
#include <functional>
#include <new>

namespace {
// Lines added one by one get segments of this many records.
constexpr uint32_t SegmentLines = 4096;
constexpr size_t ChunkSize = 1 << 16;

uint64_t HashOf(const TConfigFile *file, std::string_view package)
{
    return std::hash<std::string_view>()(package) ^ (reinterpret_cast<uintptr_t>(file) * 0x9E3779B97F4A7C15ull);
}
} // namespace

TConfigLine *TLineStore::TSegment::At(uint32_t number) const
{
    return std::launder(reinterpret_cast<TConfigLine *>(Bytes.get() + (number - First) * sizeof(TConfigLine)));
}

TLineStore::TLineStore() = default;

// The records hold nothing that needs destroying, so the blocks go as they are.
TLineStore::~TLineStore() = default;

void TLineStore::Reserve(uint32_t lines)
{
    const bool roomLeft = !Segments.empty() && Segments.back().First + Segments.back().Capacity - Made >= lines;
    if (lines == 0 || roomLeft)
        return;
    // The rest of the last segment stays unused: its records keep their numbers.
    if (!Segments.empty())
        Segments.back().Capacity = Made - Segments.back().First;
    Segments.push_back({Made, lines, NewLargeArray<std::byte>(size_t(lines) * sizeof(TConfigLine))});
}

TConfigLine *TLineStore::NewLine(int32_t index, const TLineGroup *group, const char *text, uint32_t valueLength)
{
    if (Segments.empty() || Made == Segments.back().First + Segments.back().Capacity)
        Segments.push_back({Made, SegmentLines, NewLargeArray<std::byte>(SegmentLines * sizeof(TConfigLine))});
    std::byte *place = Segments.back().Bytes.get() + (Made - Segments.back().First) * sizeof(TConfigLine);
    ++Made;
    return new (place) TConfigLine(index, group, text, valueLength);
}

const TLineStore::TSegment &TLineStore::SegmentOf(uint32_t number) const
{
    // Segments are few: one for each file read, one for every few thousand lines added.
    const auto after = std::upper_bound(Segments.begin(), Segments.end(), number,
                                        [](uint32_t n, const TSegment &segment) { return n < segment.First; });
    return *(after - 1);
}

TConfigLine *TLineStore::Line(uint32_t number) const
{
    return SegmentOf(number).At(number);
}

const char *TLineStore::Keep(std::initializer_list<std::string_view> pieces)
{
    size_t size = 1;
    for (const std::string_view piece : pieces)
        size += piece.size();
    char *text = nullptr;
    if (size > ChunkSize / 4) {
        // A long text gets a chunk of its own, so that the rest of the current one stays in use.
        Chunks.push_back(std::make_unique_for_overwrite<char[]>(size));
        text = Chunks.back().get();
    } else {
        if (size > FreeSize) {
            Chunks.push_back(std::make_unique_for_overwrite<char[]>(ChunkSize));
            Free = Chunks.back().get();
            FreeSize = ChunkSize;
        }
        text = Free;
        Free += size;
        FreeSize -= size;
    }
    char *end = text;
    for (const std::string_view piece : pieces) {
        if (piece.empty())
            continue; // its data may be no pointer at all
        std::memcpy(end, piece.data(), piece.size());
        end += piece.size();
    }
    *end = '\n';
    return text;
}

void TLineStore::PlaceGroup(const TLineGroup *group)
{
    GroupSlots[ProbeSlots(HashOf(group->File, group->Package), GroupSlots.size(),
                          [&](size_t slot) { return GroupSlots[slot] == nullptr; })] = group;
}

const TLineGroup *TLineStore::Group(TConfigFile *file, std::string_view package)
{
    if (!GroupSlots.empty()) {
        const TLineGroup *known = GroupSlots[ProbeSlots(HashOf(file, package), GroupSlots.size(), [&](size_t slot) {
            return GroupSlots[slot] == nullptr || (GroupSlots[slot]->File == file && GroupSlots[slot]->Package == package);
        })];
        if (known != nullptr)
            return known;
    }
    if (Crowded(Groups.size() + 1, GroupSlots.size()))
        ReserveGroups(Groups.size() + 1);
    const std::string_view kept(Keep({package}), package.size());
    PlaceGroup(&Groups.emplace_back(TLineGroup{file, kept, this, true}));
    return &Groups.back();
}

void TLineStore::ReserveGroups(size_t groups)
{
    if (!Crowded(Groups.size() + groups, GroupSlots.size()))
        return;
    GroupSlots.assign(SlotsFor(Groups.size() + std::max(groups, Groups.size())), nullptr);
    for (const TLineGroup &group : Groups)
        PlaceGroup(&group);
}

const TLineGroup *TLineStore::Unlinked(TConfigFile *file)
{
    for (const auto &[known, group] : UnlinkedGroups)
        if (known == file)
            return group;
    const TLineGroup *group = &Groups.emplace_back(TLineGroup{file, std::string_view(), this, false});
    UnlinkedGroups.emplace_back(file, group);
    return group;
}

void TLineStore::SetPackageOfName(std::function<std::string_view(std::string_view)> packageOfName)
{
    PackageOfName = std::move(packageOfName);
}

const TLineGroup *TLineStore::LinkedGroupOf(const TConfigLine &line)
{
    return Group(line.File(), PackageOfName && !line.IsComment() ? PackageOfName(line.Name()) : std::string_view());
}

TLineStore &TLineStore::Loose()
{
    static TLineStore store;
    return store;
}
