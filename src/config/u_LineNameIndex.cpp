#include "u_LineNameIndex.h"

#include "u_LineStore.h"
#include "u_ConfigRecords.h"
#include "u_OpenSlots.h"

#include <algorithm>
#include <functional>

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

std::vector<TConfigLine *> TLineNameIndex::FindAll(std::span<const std::string_view> names) const
{
    std::vector<TConfigLine *> found(names.size(), nullptr);
    if (Slots == 0)
        return found;
    std::vector<uint64_t> hashes(std::min(names.size(), Ahead));
    const auto probe = [&](size_t i) {
        const size_t slot = SlotOf(names[i], hashes[i % Ahead]);
        if (Tags[slot] != 0)
            found[i] = Store.Line(Numbers[slot]);
    };
    for (size_t i = 0; i < names.size(); ++i) {
        if (i >= Ahead)
            probe(i - Ahead);
        const uint64_t hash = HashOf(names[i]);
        const size_t start = FirstSlot(hash, Slots);
        __builtin_prefetch(&Tags[start]);
        __builtin_prefetch(&Numbers[start]);
        hashes[i % Ahead] = hash;
    }
    for (size_t i = names.size() > Ahead ? names.size() - Ahead : 0; i < names.size(); ++i)
        probe(i);
    return found;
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
    std::vector<bool> known(Store.NumberLimit());
    for (size_t slot = 0; slot < Slots; ++slot)
        if (Tags[slot] != 0)
            known[Numbers[slot]] = true;
    Slots = SlotsFor(names);
    Numbers = NewLargeArray<uint32_t>(Slots);
    Tags = NewLargeArray<uint16_t>(Slots);
    std::fill_n(Tags.get(), Slots, uint16_t(0));
    Used = 0;
    Store.ForEach([&](uint32_t number, const TConfigLine *line) {
        if (!known[number])
            return;
        const uint64_t hash = HashOf(line->Name());
        Take(ProbeSlots(hash, Slots, [&](size_t free) { return Tags[free] == 0; }), number, hash);
    });
}

void TLineNameIndex::BeginRead(size_t names)
{
    MakeRoom(Used + names);
    Waiting = 0;
}

void TLineNameIndex::Probe(const TPending &line)
{
    const size_t slot = SlotOf(line.Name, line.Hash);
    // A name seen before stands earlier: the first stays.
    if (Tags[slot] == 0)
        Take(slot, line.Number, line.Hash);
    else
        FLater.push_back(line.Number);
}

void TLineNameIndex::TakeRead(uint32_t number, std::string_view name)
{
    const uint64_t hash = HashOf(name);
    const size_t start = FirstSlot(hash, Slots);
    __builtin_prefetch(&Tags[start]);
    __builtin_prefetch(&Numbers[start], 1);
    TPending &next = Pending[Waiting % Ahead];
    if (Waiting >= Ahead)
        Probe(next);
    next = {number, hash, name};
    ++Waiting;
}

void TLineNameIndex::EndRead()
{
    for (size_t rest = Waiting > Ahead ? Waiting - Ahead : 0; rest < Waiting; ++rest)
        Probe(Pending[rest % Ahead]);
    Waiting = 0;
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
    if (Tags[slot] == 0) {
        Take(slot, number, hash);
    } else if (line->Index() < Store.Line(Numbers[slot])->Index()) {
        FLater.push_back(Numbers[slot]);
        Numbers[slot] = number;
    } else {
        FLater.push_back(number);
    }
}
