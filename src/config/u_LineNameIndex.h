#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

class TConfigLine;

// The first line of each variable name, found without scanning. An open
// addressing table of hashes and line references: growing it moves 16 bytes a
// name and never touches the lines, which are spread all over memory.
class TLineNameIndex {
public:
    TConfigLine *Find(std::string_view name) const;
    // Keeps the line if its name is new, or if it stands before the one kept.
    void Remember(TConfigLine *line);
    // Makes room for that many more names at once.
    void Reserve(size_t more);

private:
    struct TSlot {
        size_t Hash = 0;
        TConfigLine *Line = nullptr;
    };

    size_t SlotOf(std::string_view name, size_t hash) const;
    void Rehash(size_t slots);

    std::vector<TSlot> Slots; // a power of two in size, at most half full
    size_t Used = 0;
};
