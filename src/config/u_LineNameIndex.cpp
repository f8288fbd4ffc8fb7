#include "u_LineNameIndex.h"

#include "u_NorrikConfig.h"

#include <functional>

namespace {
size_t HashOf(std::string_view name)
{
    return std::hash<std::string_view>()(name);
}
} // namespace

// The slot that holds the name, or the empty slot where it belongs.
size_t TLineNameIndex::SlotOf(std::string_view name, size_t hash) const
{
    const size_t mask = Slots.size() - 1;
    for (size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const TSlot &candidate = Slots[slot];
        if (candidate.Line == nullptr || (candidate.Hash == hash && candidate.Line->Name() == name))
            return slot;
    }
}

TConfigLine *TLineNameIndex::Find(std::string_view name) const
{
    if (Slots.empty())
        return nullptr;
    return Slots[SlotOf(name, HashOf(name))].Line;
}

void TLineNameIndex::Remember(TConfigLine *line)
{
    if (2 * (Used + 1) > Slots.size())
        Rehash(Slots.empty() ? 16 : 2 * Slots.size());
    const size_t hash = HashOf(line->Name());
    TSlot &slot = Slots[SlotOf(line->Name(), hash)];
    if (slot.Line == nullptr) {
        slot = {hash, line};
        ++Used;
    } else if (line->Index() < slot.Line->Index()) {
        slot.Line = line;
    }
}

void TLineNameIndex::Reserve(size_t more)
{
    size_t slots = Slots.empty() ? 16 : Slots.size();
    while (slots < 2 * (Used + more))
        slots *= 2;
    if (slots != Slots.size())
        Rehash(slots);
}

void TLineNameIndex::Rehash(size_t slots)
{
    std::vector<TSlot> old(slots);
    old.swap(Slots);
    const size_t mask = Slots.size() - 1;
    for (const TSlot &entry : old) {
        if (entry.Line == nullptr)
            continue;
        size_t slot = entry.Hash & mask;
        while (Slots[slot].Line != nullptr)
            slot = (slot + 1) & mask;
        Slots[slot] = entry;
    }
}
