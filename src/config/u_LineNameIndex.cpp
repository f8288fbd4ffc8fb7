#include "u_LineNameIndex.h"

#include "u_LineStore.h"
#include "u_NorrikConfig.h"
#include "u_OpenSlots.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace {
uint64_t HashOf(std::string_view name)
{
    return std::hash<std::string_view>()(name);
}

// The low bits, independent of the slot the high bits choose; never 0, which
// marks an empty slot.
uint16_t TagOf(uint64_t hash)
{
    const auto tag = static_cast<uint16_t>(hash);
    return tag == 0 ? 1 : tag;
}
} // namespace

size_t TLineNameIndex::SlotOf(std::string_view name, uint64_t hash) const
{
    const uint16_t tag = TagOf(hash);
    // Only the small array is read until a tag matches.
    return ProbeSlots(hash, Slots, [&](size_t slot) {
        return Tags[slot] == 0 || (Tags[slot] == tag && Store.Line(Numbers[slot])->Name() == name);
    });
}

TConfigLine *TLineNameIndex::Find(std::string_view name) const
{
    if (Slots == 0)
        return nullptr;
    const size_t slot = SlotOf(name, HashOf(name));
    return Tags[slot] == 0 ? nullptr : Store.Line(Numbers[slot]);
}

void TLineNameIndex::Take(size_t slot, uint32_t number, uint64_t hash)
{
    Numbers[slot] = number;
    Tags[slot] = TagOf(hash);
    ++Used;
}

void TLineNameIndex::MakeRoom(size_t names)
{
    if (!Crowded(names, Slots))
        return;
    // The names are hashed anew from the lines, which are visited in the
    // order they lie in memory, not in the random order of the slots.
    std::vector<bool> known(Store.LineCount());
    for (size_t slot = 0; slot < Slots; ++slot)
        if (Tags[slot] != 0)
            known[Numbers[slot]] = true;
    Slots = SlotsFor(names);
    Numbers = NewLargeArray<uint32_t>(Slots);
    Tags = NewLargeArray<uint16_t>(Slots);
    std::fill_n(Tags.get(), Slots, uint16_t(0));
    Used = 0;
    Store.ForEachFrom(0, [&](uint32_t number, const TConfigLine *line) {
        if (!known[number])
            return;
        const uint64_t hash = HashOf(line->Name());
        Take(ProbeSlots(hash, Slots, [&](size_t free) { return Tags[free] == 0; }), number, hash);
    });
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
    constexpr size_t Ahead = 32;
    TPending pending[Ahead];
    size_t waiting = 0;
    const auto probe = [&](const TPending &line) {
        const size_t slot = SlotOf(line.Name, line.Hash);
        // A name seen before stands earlier: the first stays.
        if (Tags[slot] == 0)
            Take(slot, line.Number, line.Hash);
    };
    Store.ForEachFrom(first, [&](uint32_t number, const TConfigLine *line) {
        if (line->IsComment())
            return;
        const std::string_view name = line->Name();
        const uint64_t hash = HashOf(name);
        const size_t start = FirstSlot(hash, Slots);
        __builtin_prefetch(&Tags[start]);
        __builtin_prefetch(&Numbers[start], 1);
        TPending &next = pending[waiting % Ahead];
        if (waiting >= Ahead)
            probe(next);
        next = {number, hash, name};
        ++waiting;
    });
    for (size_t rest = waiting > Ahead ? waiting - Ahead : 0; rest < waiting; ++rest)
        probe(pending[rest % Ahead]);
}

void TLineNameIndex::Remember(uint32_t number)
{
    const TConfigLine *line = Store.Line(number);
    if (line->IsComment())
        return;
    if (Crowded(Used + 1, Slots))
        MakeRoom(2 * Used + 1);
    const std::string_view name = line->Name();
    const uint64_t hash = HashOf(name);
    const size_t slot = SlotOf(name, hash);
    if (Tags[slot] == 0)
        Take(slot, number, hash);
    else if (line->Index() < Store.Line(Numbers[slot])->Index())
        Numbers[slot] = number;
}
