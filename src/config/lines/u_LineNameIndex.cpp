#include "u_LineNameIndex.h"

#include "u_ConfigLine.h"
#include "u_LineStore.h"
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
    return ProbeSlots(hash, FSlots, [&](size_t slot) {
        return FTags[slot] == 0 || (FTags[slot] == tag && FStore.Line(FNumbers[slot])->Name() == name);
    });
}

TConfigLine *TLineNameIndex::Find(std::string_view name) const
{
    if (FSlots == 0)
        return nullptr;
    const size_t slot = SlotOf(name, HashOf(name));
    return FTags[slot] == 0 ? nullptr : FStore.Line(FNumbers[slot]);
}

std::vector<TConfigLine *> TLineNameIndex::FindAll(std::span<const std::string_view> names) const
{
    std::vector<TConfigLine *> found(names.size(), nullptr);
    if (FSlots == 0)
        return found;
    std::vector<uint64_t> hashes(std::min(names.size(), Ahead));
    const auto probe = [&](size_t i) {
        const size_t slot = SlotOf(names[i], hashes[i % Ahead]);
        if (FTags[slot] != 0)
            found[i] = FStore.Line(FNumbers[slot]);
    };
    for (size_t i = 0; i < names.size(); ++i) {
        if (i >= Ahead)
            probe(i - Ahead);
        const uint64_t hash = HashOf(names[i]);
        const size_t start = FirstSlot(hash, FSlots);
        __builtin_prefetch(&FTags[start]);
        __builtin_prefetch(&FNumbers[start]);
        hashes[i % Ahead] = hash;
    }
    for (size_t i = names.size() > Ahead ? names.size() - Ahead : 0; i < names.size(); ++i)
        probe(i);
    return found;
}

void TLineNameIndex::Take(size_t slot, uint32_t number, uint64_t hash)
{
    FNumbers[slot] = number;
    FTags[slot] = TagOf(hash);
    ++FUsed;
}

void TLineNameIndex::MakeRoom(size_t names)
{
    if (!Crowded(names, FSlots))
        return;
    // The names are hashed anew from the lines, which are visited in the
    // order they lie in memory, not in the random order of the slots.
    std::vector<bool> known(FStore.NumberLimit());
    for (size_t slot = 0; slot < FSlots; ++slot)
        if (FTags[slot] != 0)
            known[FNumbers[slot]] = true;
    FSlots = SlotsFor(names);
    FNumbers = NewLargeArray<uint32_t>(FSlots);
    FTags = NewLargeArray<uint16_t>(FSlots);
    std::fill_n(FTags.get(), FSlots, uint16_t(0));
    FUsed = 0;
    FStore.ForEach([&](uint32_t number, const TConfigLine *line) {
        if (!known[number])
            return;
        const uint64_t hash = HashOf(line->Name());
        Take(ProbeSlots(hash, FSlots, [&](size_t free) { return FTags[free] == 0; }), number, hash);
    });
}

void TLineNameIndex::BeginRead(size_t names)
{
    MakeRoom(FUsed + names);
    FWaiting = 0;
}

void TLineNameIndex::Probe(const TPending &line)
{
    const size_t slot = SlotOf(line.Name, line.Hash);
    // A name seen before stands earlier: the first stays.
    if (FTags[slot] == 0)
        Take(slot, line.Number, line.Hash);
    else
        FLater.push_back(line.Number);
}

void TLineNameIndex::TakeRead(uint32_t number, std::string_view name)
{
    const uint64_t hash = HashOf(name);
    const size_t start = FirstSlot(hash, FSlots);
    __builtin_prefetch(&FTags[start]);
    __builtin_prefetch(&FNumbers[start], 1);
    TPending &next = FPending[FWaiting % Ahead];
    if (FWaiting >= Ahead)
        Probe(next);
    next = {number, hash, name};
    ++FWaiting;
}

void TLineNameIndex::EndRead()
{
    for (size_t rest = FWaiting > Ahead ? FWaiting - Ahead : 0; rest < FWaiting; ++rest)
        Probe(FPending[rest % Ahead]);
    FWaiting = 0;
}

void TLineNameIndex::Remember(uint32_t number)
{
    const TConfigLine *line = FStore.Line(number);
    if (line->IsComment())
        return;
    if (Crowded(FUsed + 1, FSlots))
        MakeRoom(2 * FUsed + 1);
    const std::string_view name = line->Name();
    const uint64_t hash = HashOf(name);
    const size_t slot = SlotOf(name, hash);
    if (FTags[slot] == 0) {
        Take(slot, number, hash);
    } else if (line->Index() < FStore.Line(FNumbers[slot])->Index()) {
        FLater.push_back(FNumbers[slot]);
        FNumbers[slot] = number;
    } else {
        FLater.push_back(number);
    }
}
