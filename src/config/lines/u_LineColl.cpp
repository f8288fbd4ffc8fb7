#include "u_LineColl.h"

#include "u_BwCollection.h"
#include "u_BwException.h"
#include "u_BwFileReader.h"
#include "u_ConfigLine.h"

#include <algorithm>
#include <cstring>

namespace {
bool IsSwitchName(std::string_view name)
{
    // Most names are not, and tell it by their first byte.
    return !name.empty() && name.front() == 'O' && name.starts_with(SwitchPrefix);
}
} // namespace

TLineColl::TLineColl() : FFirstByName(FStore)
{
    FStore.SetOrder(&FOrder);
}

TLineColl::~TLineColl() = default;

int32_t TLineColl::Count() const
{
    return FOrder.Count();
}

TConfigLine *TLineColl::At(int32_t place) const
{
    if (place < 0 || place >= Count())
        throw ECollectionIndexOutOfRange(place);
    return FStore.Line(FOrder.NumberAt(place));
}

TConfigLine *TLineColl::FindByName(std::string_view name) const
{
    return FFirstByName.Find(name);
}

std::vector<TConfigLine *> TLineColl::FindAllByName(std::span<const std::string_view> names) const
{
    return FFirstByName.FindAll(names);
}

std::vector<const TConfigLine *> TLineColl::LaterOfTheirNames() const
{
    std::vector<const TConfigLine *> lines;
    lines.reserve(FFirstByName.Later().size());
    for (const uint32_t number : FFirstByName.Later())
        lines.push_back(FStore.Line(number));
    return lines;
}

std::vector<TConfigLine *> TLineColl::AddRead(TConfigFile *file, TBwFileReader &reader)
{
    const std::string_view bytes = reader.Remaining();
    const size_t lines = reader.Lines();
    // Places are 32-bit; a set holds far fewer lines than its files' limits allow.
    BW_ASSERT(static_cast<uint64_t>(Count()) + lines < uint64_t(TBwCollection::MaxCollectionSize));
    const uint32_t first = FStore.BeginRead(file, bytes.data(), lines);
    FFirstByName.BeginRead(lines);
    const char terminator = reader.LineTerminator();
    // A file that ends its lines with CR alone has no LF to end a view with.
    const bool viewsEnd = terminator == '\n';
    std::vector<TConfigLine *> switches;
    uint32_t number = first;
    for (size_t start = 0; start < bytes.size(); ++number) {
        const char *end =
            static_cast<const char *>(std::memchr(bytes.data() + start, terminator, bytes.size() - start));
        const size_t length = (end != nullptr ? static_cast<size_t>(end - bytes.data()) : bytes.size()) - start;
        const std::string_view whole = bytes.substr(start, length);
        const std::string_view text = TConfigLine::WithoutLineEnd(whole);
        start += length + 1;
        const TLineParts parts = TConfigLine::Parse(text);
        const bool isVariable = !parts.Name.empty();
        const bool inWrittenForm = !isVariable || parts.Value.data() == text.data() + parts.Name.size() + 2;
        uint32_t stored = static_cast<uint32_t>(text.data() - bytes.data());
        // The index holds on to the name for a while: it must lie where the line's text stays.
        std::string_view name = parts.Name;
        if (!viewsEnd || !inWrittenForm) {
            // The CRs of the line's end stay behind the text brought into
            // the written form, and go out with it, as a view's do.
            const uint32_t kept =
                isVariable ? FStore.Keep({parts.Name, "='", parts.Value, "'", parts.Comment, whole.substr(text.size())})
                           : FStore.Keep({text});
            stored = TConfigLine::KeptBit | kept;
            name = {FStore.Kept(kept), parts.Name.size()};
        }
        const uint32_t value = isVariable ? static_cast<uint32_t>(parts.Value.size()) : TConfigLine::NotAVariable;
        TConfigLine *line = FStore.NewReadLine(stored, value, parts.Name.size());
        if (isVariable)
            FFirstByName.TakeRead(number, name);
        if (IsSwitchName(parts.Name))
            switches.push_back(line);
    }
    FFirstByName.EndRead();
    FOrder.Append(first, static_cast<uint32_t>(lines));
    return switches;
}

TLineAdditions::TInsertion TLineColl::NewLine(TConfigFile *file, std::string_view name, std::string_view value,
                                              std::string_view comment)
{
    const uint32_t text = TConfigLine::KeptBit | FStore.Keep({name, "='", value, "'", comment});
    TConfigLine *line = FStore.NewLine(file, text, static_cast<uint32_t>(value.size()), name.size());
    return {.Place = -1, .Line = line, .Number = FStore.NumberOf(*line)};
}

void TLineColl::Assign(TConfigLine &line, std::string_view name, std::string_view value, std::string_view comment)
{
    // The parts may be views into the line's own text, which stays where it is.
    line.FText = TConfigLine::KeptBit | FStore.Keep({name, "='", value, "'", comment});
    line.FValue = static_cast<uint32_t>(value.size());
    FStore.SetNameLength(line, name.size());
}

void TLineColl::SetPackage(const TConfigLine &line, std::string_view package)
{
    FStore.SetPackage(line, package);
}

void TLineColl::SetPackageOfName(std::function<std::string_view(std::string_view)> packageOfName)
{
    FStore.SetPackageOfName(std::move(packageOfName));
}

void TLineColl::ForgetPackages()
{
    FStore.ForgetPackages();
}

void TLineColl::InsertAll(const std::vector<TLineAdditions::TInsertion> &insertions)
{
    if (insertions.empty())
        return;
    BW_ASSERT(std::is_sorted(insertions.begin(), insertions.end(),
                             [](const auto &a, const auto &b) { return a.Place < b.Place; }));
    if (insertions.front().Place < 0 || insertions.back().Place > Count())
        throw ECollectionIndexOutOfRange(insertions.front().Place < 0 ? insertions.front().Place
                                                                      : insertions.back().Place);
    std::vector<std::pair<int32_t, uint32_t>> places;
    places.reserve(insertions.size());
    for (const TLineAdditions::TInsertion &insertion : insertions)
        places.emplace_back(insertion.Place, insertion.Number);
    FOrder.Insert(places);
    for (const TLineAdditions::TInsertion &insertion : insertions)
        FFirstByName.Remember(insertion.Number);
}
