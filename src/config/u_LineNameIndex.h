#pragma once

#include "u_LargeArray.h"

#include <cstdint>
#include <string_view>

class TConfigLine;
class TLineStore;

// The first line of each variable name, found without scanning. An open
// addressing table of 6 bytes a slot, kept as two arrays: 16 bits of each
// name's hash, 0 for an empty slot, and the lines' numbers in their store, so
// that a probe reads only the small array until a hash matches and touches no
// line before.
class TLineNameIndex {
public:
    explicit TLineNameIndex(const TLineStore &store) : Store(store) {}

    TConfigLine *Find(std::string_view name) const;
    // Takes in the lines numbered from first to the store's last, which come
    // behind every line already known; names is how many of them are
    // variables, so that the table grows once.
    void RememberRead(uint32_t first, size_t names);
    // Takes in one line, wherever it stands: it wins when it stands before
    // the line of that name known so far.
    void Remember(uint32_t number);

private:
    // The slot that holds the name, or the empty slot where it belongs.
    size_t SlotOf(std::string_view name, uint64_t hash) const;
    void MakeRoom(size_t names);
    void Take(size_t slot, uint32_t number, uint64_t hash);

    const TLineStore &Store;
    size_t Slots = 0;
    TLargeArray<uint16_t> Tags;
    TLargeArray<uint32_t> Numbers; // meaningful where the tag is not 0
    size_t Used = 0;
};
