#include "u_LineNameIndex.h"

#include "u_LineStore.h"
#include "u_NorrikConfig.h"

#include <functional>

namespace {
uint64_t HashOf(std::string_view name)
{
    return std::hash<std::string_view>()(name);
}

uint32_t TagOf(uint64_t hash)
{
    return static_cast<uint32_t>(hash);
}

// The first slot to probe: the hash's high half scaled to the table, which
// need not be a power of two. The tag is the low half.
size_t StartOf(uint64_t hash, size_t slots)
{
    return static_cast<size_t>(((hash >> 32) * slots) >> 32);
}
} // namespace

// The slot that holds the name, or the empty slot where it belongs.
size_t TLineNameIndex::SlotOf(std::string_view name, uint64_t hash) const
{
    const uint32_t tag = TagOf(hash);
    for (size_t slot = StartOf(hash, Slots.size());; slot = slot + 1 == Slots.size() ? 0 : slot + 1) {
        const TSlot &candidate = Slots[slot];
        if (candidate.Number == 0 || (candidate.Tag == tag && Store.Line(candidate.Number - 1)->Name() == name))
            return slot;
    }
}

TConfigLine *TLineNameIndex::Find(std::string_view name) const
{
    if (Slots.empty())
        return nullptr;
    const TSlot &slot = Slots[SlotOf(name, HashOf(name))];
    return slot.Number == 0 ? nullptr : Store.Line(slot.Number - 1);
}

// At most three quarters full, so that probes stay short.
void TLineNameIndex::MakeRoom(size_t names)
{
    if (4 * names <= 3 * Slots.size())
        return;
    std::vector<TSlot> old(names + names / 3 + 16);
    old.swap(Slots);
    Used = 0;
    for (const TSlot &entry : old)
        if (entry.Number != 0)
            Place(entry.Number - 1, HashOf(Store.Line(entry.Number - 1)->Name()));
}

// Into the first empty slot of its run; the name is not in the table yet.
void TLineNameIndex::Place(uint32_t number, uint64_t hash)
{
    size_t slot = StartOf(hash, Slots.size());
    while (Slots[slot].Number != 0)
        slot = slot + 1 == Slots.size() ? 0 : slot + 1;
    Slots[slot] = {number + 1, TagOf(hash)};
    ++Used;
}

void TLineNameIndex::RememberRead(uint32_t first, size_t names)
{
    MakeRoom(Used + names);
    // The slots of neighbouring lines lie far apart: each is fetched a few
    // lines before it is probed, so that the waits overlap.
    struct TPending {
        uint32_t Number;
        uint64_t Hash;
        std::string_view Name;
    };
    constexpr size_t Ahead = 16;
    TPending pending[Ahead];
    size_t waiting = 0;
    const auto probe = [&](const TPending &line) {
        TSlot &slot = Slots[SlotOf(line.Name, line.Hash)];
        // A name seen before stands earlier: the first stays.
        if (slot.Number == 0) {
            slot = {line.Number + 1, TagOf(line.Hash)};
            ++Used;
        }
    };
    for (uint32_t number = first; number < Store.LineCount(); ++number) {
        const TConfigLine *line = Store.Line(number);
        if (line->IsComment())
            continue;
        const std::string_view name = line->Name();
        const uint64_t hash = HashOf(name);
        __builtin_prefetch(&Slots[StartOf(hash, Slots.size())]);
        TPending &next = pending[waiting % Ahead];
        if (waiting >= Ahead)
            probe(next);
        next = {number, hash, name};
        ++waiting;
    }
    for (size_t rest = waiting > Ahead ? waiting - Ahead : 0; rest < waiting; ++rest)
        probe(pending[rest % Ahead]);
}

void TLineNameIndex::Remember(uint32_t number)
{
    const TConfigLine *line = Store.Line(number);
    if (line->IsComment())
        return;
    if (4 * (Used + 1) > 3 * Slots.size())
        MakeRoom(2 * Used + 1);
    const std::string_view name = line->Name();
    const uint64_t hash = HashOf(name);
    TSlot &slot = Slots[SlotOf(name, hash)];
    if (slot.Number == 0) {
        slot = {number + 1, TagOf(hash)};
        ++Used;
    } else if (line->Index() < Store.Line(slot.Number - 1)->Index()) {
        slot.Number = number + 1;
    }
}
