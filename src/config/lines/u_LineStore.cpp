#include "u_LineStore.h"

#include "u_BwException.h"
#include "u_ConfigLine.h"

#include <cstring>
#include <new>

static_assert(sizeof(TLineBlock) == TLineBlock::HeaderSize && sizeof(TConfigLine) == TLineBlock::RecordSize);
static_assert(TLineBlock::HeaderSize + TLineBlock::PerBlock * (TLineBlock::RecordSize + 1) <= TLineBlock::Size);

namespace {
constexpr size_t ChunkSize = 1 << 16;

// Where the record at that place of the block lies, or is to be made.
std::byte *SlotAt(TLineBlock &block, uint32_t slot)
{
    return block.Records() + slot * TLineBlock::RecordSize;
}

TConfigLine *RecordAt(TLineBlock &block, uint32_t slot)
{
    return std::launder(reinterpret_cast<TConfigLine *>(SlotAt(block, slot)));
}
} // namespace

TLineStore::TLineStore() = default;

// The records and blocks hold nothing that needs destroying, so the regions go as they are.
TLineStore::~TLineStore() = default;

TLineBlock *TLineStore::NewBlocks(TConfigFile *file, const char *bytes, size_t count)
{
    BW_ASSERT(FBlocks.size() + count <= ~uint32_t(0) / PerBlock);
    FRegions.push_back(NewLargeArray<std::byte>(count * TLineBlock::Size, TLineBlock::Size));
    std::byte *region = FRegions.back().get();
    for (size_t i = 0; i < count; ++i) {
        const auto number = static_cast<uint32_t>(FBlocks.size()) * PerBlock;
        FBlocks.push_back(new (region + i * TLineBlock::Size) TLineBlock{
            .Shared = &FShared, .File = file, .Bytes = bytes, .Number = number, .Used = 0});
    }
    return FBlocks[FBlocks.size() - count];
}

uint32_t TLineStore::BeginRead(TConfigFile *file, const char *bytes, size_t lines)
{
    FReading = NewBlocks(file, bytes, std::max<size_t>(1, (lines + PerBlock - 1) / PerBlock));
    return FReading->Number;
}

TConfigLine *TLineStore::NewReadLine(uint32_t text, uint32_t value, size_t nameLength)
{
    if (FReading->Used == PerBlock)
        FReading = FBlocks[FReading->Number / PerBlock + 1]; // the read's blocks follow one another
    TConfigLine *line = new (SlotAt(*FReading, FReading->Used++)) TConfigLine(text, value);
    FReading->SetNameLength(line, nameLength);
    return line;
}

TConfigLine *TLineStore::NewLine(TConfigFile *file, uint32_t text, uint32_t value, size_t nameLength)
{
    auto added = std::find_if(FAddedTo.begin(), FAddedTo.end(), [&](const auto &entry) { return entry.first == file; });
    if (added == FAddedTo.end()) {
        FAddedTo.emplace_back(file, nullptr);
        added = FAddedTo.end() - 1;
    }
    if (added->second == nullptr || added->second->Used == PerBlock)
        added->second = NewBlocks(file, nullptr, 1);
    TLineBlock *block = added->second;
    TConfigLine *line = new (SlotAt(*block, block->Used++)) TConfigLine(text, value);
    block->SetNameLength(line, nameLength);
    return line;
}

void TLineStore::SetNameLength(const TConfigLine &line, size_t nameLength)
{
    FBlocks[NumberOf(line) / PerBlock]->SetNameLength(&line, nameLength);
}

TConfigLine *TLineStore::Line(uint32_t number) const
{
    return RecordAt(*FBlocks[number / PerBlock], number % PerBlock);
}

uint32_t TLineStore::NumberOf(const TConfigLine &line) const
{
    return TLineBlock::Of(&line).NumberOf(&line);
}

char *TLineStore::Allocate(size_t size)
{
    if (size > ChunkSize / 4) {
        // A long text gets a chunk of its own, so that the rest of the current one stays in use.
        FChunks.push_back(std::make_unique_for_overwrite<char[]>(size));
        return FChunks.back().get();
    }
    if (size > FFreeSize) {
        FChunks.push_back(std::make_unique_for_overwrite<char[]>(ChunkSize));
        FFree = FChunks.back().get();
        FFreeSize = ChunkSize;
    }
    char *text = FFree;
    FFree += size;
    FFreeSize -= size;
    return text;
}

uint32_t TLineStore::Keep(std::initializer_list<std::string_view> pieces)
{
    size_t size = 1;
    for (const std::string_view piece : pieces)
        size += piece.size();
    char *text = Allocate(size);
    char *end = text;
    for (const std::string_view piece : pieces) {
        if (piece.empty())
            continue; // its data may be no pointer at all
        std::memcpy(end, piece.data(), piece.size());
        end += piece.size();
    }
    *end = '\n';
    BW_ASSERT(FShared.KeptTexts.size() < TConfigLine::KeptBit);
    FShared.KeptTexts.push_back(text);
    return static_cast<uint32_t>(FShared.KeptTexts.size() - 1);
}

std::string_view TLineStore::KeepText(std::string_view text)
{
    if (text.empty())
        return {};
    char *kept = Allocate(text.size());
    std::memcpy(kept, text.data(), text.size());
    return {kept, text.size()};
}

void TLineStore::SetPackage(const TConfigLine &line, std::string_view package)
{
    FShared.SetPackages.insert_or_assign(NumberOf(line), KeepText(package));
}

void TLineStore::SetPackageOfName(std::function<std::string_view(std::string_view)> packageOfName)
{
    FShared.PackageOfName = std::move(packageOfName);
}

void TLineStore::ForgetPackages()
{
    std::erase_if(FShared.SetPackages,
                  [&](const auto &set) { return !Line(set.first)->Name().starts_with(SwitchPrefix); });
}
