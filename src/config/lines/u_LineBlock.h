#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <unordered_map>
#include <vector>

class TConfigFile;
class TLineOrder;

// What the records of one store share, which each of them reaches through
// its block: the store fills it in, the records only read it.
struct TLineShared {
    // The texts that the store keeps for changed and added lines, by the
    // number a record names them by.
    std::vector<const char *> KeptTexts;
    // Where the records' places are looked up.
    const TLineOrder *Order = nullptr;
    // Where lines learn their package from their names.
    std::function<std::string_view(std::string_view name)> PackageOfName;
    // The packages set for single lines, by their records' numbers; seldom any.
    std::unordered_map<uint32_t, std::string_view> SetPackages;
};

// Records lie in blocks of Size bytes, aligned to their size, each behind a
// header that all its records share: a record finds its header from its own
// address and needs no pointer of its own. All records of a block belong to
// one file. Behind the records, a byte for each holds the length of its
// name, which every lookup and every value needs and would otherwise scan
// the text for; a name longer than a byte can tell is scanned for.
struct TLineBlock {
    static constexpr size_t Size = size_t(1) << 14;
    static constexpr size_t RecordSize = 8;  // sizeof(TConfigLine)
    static constexpr size_t HeaderSize = 32; // sizeof(TLineBlock)
    static constexpr uint32_t PerBlock = (Size - HeaderSize) / (RecordSize + 1);
    // A name's length that the byte does not hold.
    static constexpr uint8_t LongName = 255;

    const TLineShared *Shared;
    TConfigFile *File;
    const char *Bytes; // the file's bytes as read, which the records' offsets count into
    uint32_t Number;   // the number of the first record
    uint32_t Used;

    // The header of the block that the record lies in. It is reached from the
    // record's own address, not made from an integer, so that the compiler
    // still knows where the pointer points.
    static const TLineBlock &Of(const void *record)
    {
        const uintptr_t intoBlock = reinterpret_cast<uintptr_t>(record) & (Size - 1);
        return *reinterpret_cast<const TLineBlock *>(static_cast<const std::byte *>(record) - intoBlock);
    }
    // Where the records begin, right behind the header.
    std::byte *Records() { return reinterpret_cast<std::byte *>(this) + sizeof(TLineBlock); }
    const std::byte *Records() const { return reinterpret_cast<const std::byte *>(this) + sizeof(TLineBlock); }
    // The place in the block of its record at that address.
    uint32_t SlotOf(const void *record) const
    {
        return static_cast<uint32_t>(static_cast<size_t>(static_cast<const std::byte *>(record) - Records())
                                     / RecordSize);
    }
    // The number of the block's record at that address.
    uint32_t NumberOf(const void *record) const { return Number + SlotOf(record); }
    // The record's name length, or LongName.
    uint8_t NameLengthOf(const void *record) const { return NameLengths()[SlotOf(record)]; }
    void SetNameLength(const void *record, size_t length)
    {
        NameLengths()[SlotOf(record)] = length < LongName ? static_cast<uint8_t>(length) : LongName;
    }

private:
    uint8_t *NameLengths() { return reinterpret_cast<uint8_t *>(Records() + PerBlock * RecordSize); }
    const uint8_t *NameLengths() const { return reinterpret_cast<const uint8_t *>(Records() + PerBlock * RecordSize); }
};
