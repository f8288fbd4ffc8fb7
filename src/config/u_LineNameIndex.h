#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

class TConfigLine;
class TLineStore;

// The first line of each variable name, found without scanning. An open
// addressing table of 8 bytes a name: the number of the line in its store
// and a part of the name's hash, so that a probe touches no line until the
// hash matches.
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
    struct TSlot {
        uint32_t Number = 0; // the line's number + 1; 0 for an empty slot
        uint32_t Tag = 0;
    };

    size_t SlotOf(std::string_view name, uint64_t hash) const;
    void MakeRoom(size_t names);
    void Place(uint32_t number, uint64_t hash);

    const TLineStore &Store;
    std::vector<TSlot> Slots;
    size_t Used = 0;
};
