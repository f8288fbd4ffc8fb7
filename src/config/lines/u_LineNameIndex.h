#pragma once

#include "u_LargeArray.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

class TConfigLine;
class TLineStore;

// The first line of each variable name, found without scanning. An open
// addressing table of 6 bytes a slot, kept as two arrays: 16 bits of each
// name's hash, 0 for an empty slot, and the lines' numbers in their store, so
// that a probe reads only the small array until a hash matches and touches no
// line before. The lines whose name an earlier line holds are kept apart.
class TLineNameIndex {
public:
    explicit TLineNameIndex(const TLineStore &store) : FStore(store) {}

    TConfigLine *Find(std::string_view name) const;
    // Find for each name, with the lookups overlapping.
    std::vector<TConfigLine *> FindAll(std::span<const std::string_view> names) const;
    // The lines of a file read, which come behind every line already known,
    // are taken in one by one as they are made: at most names of them, so
    // that the table grows once.
    void BeginRead(size_t names);
    void TakeRead(uint32_t number, std::string_view name);
    void EndRead();
    // Takes in one line, wherever it stands: it wins when it stands before
    // the line of that name known so far.
    void Remember(uint32_t number);
    // The numbers of the variable lines that an earlier line of their name hides.
    const std::vector<uint32_t> &Later() const { return FLater; }

private:
    struct TPending {
        uint32_t Number;
        uint64_t Hash;
        std::string_view Name;
    };
    // The slots of neighbouring lines lie far apart: each is fetched this
    // many lines before it is probed, so that the waits overlap.
    static constexpr size_t Ahead = 32;

    // The slot that holds the name, or the empty slot where it belongs.
    size_t SlotOf(std::string_view name, uint64_t hash) const;
    void MakeRoom(size_t names);
    void Take(size_t slot, uint32_t number, uint64_t hash);
    void Probe(const TPending &line);

    const TLineStore &FStore;
    size_t FSlots = 0;
    TLargeArray<uint16_t> FTags;
    TLargeArray<uint32_t> FNumbers; // meaningful where the tag is not 0
    size_t FUsed = 0;
    std::vector<uint32_t> FLater;
    TPending FPending[Ahead] = {};
    size_t FWaiting = 0;
};
