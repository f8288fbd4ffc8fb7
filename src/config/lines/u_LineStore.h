#pragma once

#include "u_LargeArray.h"
#include "u_LineBlock.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string_view>
#include <vector>

class TConfigFile;
class TConfigLine;
class TLineOrder;

// Where the lines of a set live, so that a line costs a record of 8 bytes and
// no allocation of its own: records in blocks (TLineBlock), the texts of
// changed and added lines in large chunks. Nothing is freed before the store
// itself, which frees it all at once.
class TLineStore {
public:
    static constexpr uint32_t PerBlock = TLineBlock::PerBlock;

    TLineStore();
    ~TLineStore();
    TLineStore(const TLineStore &) = delete;
    TLineStore &operator=(const TLineStore &) = delete;

    // Room for the lines of a file read, numbered one after another from the
    // number returned; bytes: what their offsets count into.
    uint32_t BeginRead(TConfigFile *file, const char *bytes, size_t lines);
    // The next record of the file being read, with its name's length.
    TConfigLine *NewReadLine(uint32_t text, uint32_t value, size_t nameLength);
    // A new record of the file for a line to be added.
    TConfigLine *NewLine(TConfigFile *file, uint32_t text, uint32_t value, size_t nameLength);
    // The record's name from now on has this length.
    void SetNameLength(const TConfigLine &line, size_t nameLength);

    TConfigLine *Line(uint32_t number) const;
    uint32_t NumberOf(const TConfigLine &line) const;
    // Every number is below this; the numbers of a block's unused records are never given out.
    uint32_t NumberLimit() const { return static_cast<uint32_t>(FBlocks.size()) * PerBlock; }
    // Calls visit(number, line) for every record, in the order of their numbers.
    template <typename TVisit>
    void ForEach(TVisit visit) const;

    // The pieces joined, kept for the life of the store and ended by an LF;
    // the number that a record names it by.
    uint32_t Keep(std::initializer_list<std::string_view> pieces);
    const char *Kept(uint32_t number) const { return FShared.KeptTexts[number]; }
    // The text kept, for the life of the store.
    std::string_view KeepText(std::string_view text);

    // Where the records' places are looked up.
    void SetOrder(const TLineOrder *order) { FShared.Order = order; }

    // The line's package from now on, instead of the one its name gives.
    void SetPackage(const TConfigLine &line, std::string_view package);
    // Where lines learn their package from their names.
    void SetPackageOfName(std::function<std::string_view(std::string_view name)> packageOfName);
    // Packages set for lines that are no switches are found anew from the names.
    void ForgetPackages();

private:
    TLineBlock *NewBlocks(TConfigFile *file, const char *bytes, size_t count);
    char *Allocate(size_t size);

    TLineShared FShared;
    std::vector<TLineBlock *> FBlocks; // by number
    std::vector<TLargeArray<std::byte>> FRegions;
    TLineBlock *FReading = nullptr;
    std::vector<std::pair<TConfigFile *, TLineBlock *>> FAddedTo; // one a file: few
    std::vector<std::unique_ptr<char[]>> FChunks;
    char *FFree = nullptr; // the unused rest of the last chunk
    size_t FFreeSize = 0;
};

template <typename TVisit>
void TLineStore::ForEach(TVisit visit) const
{
    for (const TLineBlock *block : FBlocks)
        for (uint32_t number = block->Number; number < block->Number + block->Used; ++number)
            visit(number, Line(number));
}
