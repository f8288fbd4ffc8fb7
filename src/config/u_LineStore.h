#pragma once

#include "u_LargeArray.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

class TConfigFile;
class TConfigLine;
class TLineOrder;
class TLineStore;

// Records lie in blocks of BlockSize bytes, aligned to their size, each
// behind a header that all its records share: a record finds its header from
// its own address and needs no pointer of its own. All records of a block
// belong to one file.
struct TLineBlock {
    static constexpr size_t Size = size_t(1) << 14;

    TLineStore *Store;
    TConfigFile *File;
    const char *Bytes; // the file's bytes as read, which the records' offsets count into
    uint32_t Number;   // the number of the first record
    uint32_t Used;

    TConfigLine *Records();
    const TConfigLine *Records() const;
};

// Where the lines of a set live, so that a line costs a record of 8 bytes and
// no allocation of its own: records in blocks, the texts of changed and added
// lines in large chunks. Nothing is freed before the store itself, which frees
// it all at once.
class TLineStore {
public:
    static constexpr size_t RecordSize = 8; // sizeof(TConfigLine), which needs this header
    static constexpr uint32_t PerBlock = (TLineBlock::Size - sizeof(TLineBlock)) / RecordSize;

    TLineStore();
    ~TLineStore();
    TLineStore(const TLineStore &) = delete;
    TLineStore &operator=(const TLineStore &) = delete;

    // Room for the lines of a file read, numbered one after another from the
    // number returned; bytes: what their offsets count into.
    uint32_t BeginRead(TConfigFile *file, const char *bytes, size_t lines);
    // The next record of the file being read.
    TConfigLine *NewReadLine(uint32_t text, uint32_t value);
    // A new record of the file for a line to be added.
    TConfigLine *NewLine(TConfigFile *file, uint32_t text, uint32_t value);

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
    const char *Kept(uint32_t number) const { return FKeptTexts[number]; }
    // The text kept, for the life of the store.
    std::string_view KeepText(std::string_view text);

    // Where the records' places are looked up.
    void SetOrder(const TLineOrder *order) { FOrder = order; }
    const TLineOrder &Places() const { return *FOrder; }

    // A line's package: set for it, or found from its name.
    std::string_view PackageOf(const TConfigLine &line) const;
    void SetPackage(const TConfigLine &line, std::string_view package);
    // The line's package is found from its name again.
    void UnsetPackage(const TConfigLine &line);
    // Where lines learn their package from their names.
    void SetPackageOfName(std::function<std::string_view(std::string_view name)> packageOfName);
    // Packages set for lines that are no switches are found anew from the names.
    void ForgetPackages();

    // A line outside any set: what its record cannot hold.
    struct TLoose {
        const char *Text;
        TConfigFile *File;
        std::string_view Package;
        int32_t Index;
    };
    // The store of the lines that belong to no set.
    static TLineStore &Loose();
    uint32_t AddLoose(const TLoose &line);
    TLoose &LooseLine(uint32_t number) { return FLooseLines[number]; }

private:
    TLineBlock *NewBlocks(TConfigFile *file, const char *bytes, size_t count);
    char *Allocate(size_t size);

    std::vector<TLineBlock *> FBlocks; // by number
    std::vector<TLargeArray<std::byte>> FRegions;
    TLineBlock *FReading = nullptr;
    std::vector<std::pair<TConfigFile *, TLineBlock *>> FAddedTo; // one a file: few
    std::vector<const char *> FKeptTexts;
    std::vector<std::unique_ptr<char[]>> FChunks;
    char *FFree = nullptr; // the unused rest of the last chunk
    size_t FFreeSize = 0;
    const TLineOrder *FOrder = nullptr;
    std::function<std::string_view(std::string_view)> FPackageOfName;
    std::unordered_map<uint32_t, std::string_view> FSetPackages; // by number; seldom any
    std::vector<TLoose> FLooseLines;
};

template <typename TVisit>
void TLineStore::ForEach(TVisit visit) const
{
    for (const TLineBlock *block : FBlocks)
        for (uint32_t number = block->Number; number < block->Number + block->Used; ++number)
            visit(number, Line(number));
}
