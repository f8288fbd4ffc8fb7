#pragma once

#include <cstddef>
#include <cstdint>

// Open addressing, as the model's tables use it: a key's probes start at the
// slot that the high half of its hash points to, scaled to a table that need
// not be a power of two, and go on slot by slot, wrapping at the end.
inline size_t FirstSlot(uint64_t hash, size_t slots)
{
    return static_cast<size_t>(((hash >> 32) * slots) >> 32);
}

// The first slot, in probing order, for which found is true; the table must
// hold an empty slot, which found is true for.
template <typename TFound>
size_t ProbeSlots(uint64_t hash, size_t slots, TFound found)
{
    for (size_t slot = FirstSlot(hash, slots);; slot = slot + 1 == slots ? 0 : slot + 1)
        if (found(slot))
            return slot;
}

// Probes stay short while at most 85 slots in 100 are taken.
inline bool Crowded(size_t keys, size_t slots)
{
    return 20 * keys > 17 * slots;
}

// Slots for that many keys, four in five taken: a table filled at once still
// takes a few more keys, lines added to a file just read for example, before
// it must grow and place every key anew.
inline size_t SlotsFor(size_t keys)
{
    return keys + keys / 4 + 16;
}
