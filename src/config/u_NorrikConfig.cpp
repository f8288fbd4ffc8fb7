#include "u_NorrikConfig.h"

#include "u_BwException.h"
#include "u_BwFileReader.h"
#include "u_BwFileWriter.h"
#include "u_BwStreamUtils.h"
#include "u_BwStringfunc.h"
#include "u_PinnedFile.h"
#include "u_SaveLock.h"
#include "u_Translated.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {
bool IsSwitchName(std::string_view name)
{
    // Most names are not, and tell it by their first byte.
    return !name.empty() && name.front() == 'O' && name.starts_with(SwitchPrefix);
}

class TInternalFileColl : public TBwSortedCollection {
public:
    TInternalFileColl() { Delta = 0; }
    const char *ClassName() const override { return "TInternalFileColl"; }
    TBwKey KeyOf(TBwObject *item) override { return &static_cast<TConfigFile *>(item)->FileName; }
    int32_t Compare(TBwKey key1, TBwKey key2) override
    {
        return CompareText(*static_cast<const std::string *>(key1), *static_cast<const std::string *>(key2));
    }
};
} // namespace

std::string YesNo(bool flag)
{
    return flag ? "yes" : "no";
}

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
        std::string_view text = TConfigLine::WithoutLineEnd(bytes.substr(start, length));
        start += length + 1;
        const TLineParts parts = TConfigLine::Parse(text);
        const bool isVariable = !parts.Name.empty();
        const bool inWrittenForm = !isVariable || parts.Value.data() == text.data() + parts.Name.size() + 2;
        uint32_t stored = static_cast<uint32_t>(text.data() - bytes.data());
        // The index holds on to the name for a while: it must lie where the line's text stays.
        std::string_view name = parts.Name;
        if (!viewsEnd || !inWrittenForm) {
            const uint32_t kept =
                isVariable ? FStore.Keep({parts.Name, "='", parts.Value, "'", parts.Comment}) : FStore.Keep({text});
            stored = TConfigLine::KeptBit | kept;
            name = {FStore.Kept(kept), parts.Name.size()};
        }
        const uint32_t value = isVariable ? static_cast<uint32_t>(parts.Value.size()) : TConfigLine::NotAVariable;
        TConfigLine *line = FStore.NewReadLine(stored, value);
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
    TConfigLine *line = FStore.NewLine(file, text, static_cast<uint32_t>(value.size()));
    return {.Place = -1, .Line = line, .Number = FStore.NumberOf(*line)};
}

void TLineColl::Assign(TConfigLine &line, std::string_view name, std::string_view value, std::string_view comment)
{
    // The parts may be views into the line's own text, which stays where it is.
    line.FText = TConfigLine::KeptBit | FStore.Keep({name, "='", value, "'", comment});
    line.FValue = static_cast<uint32_t>(value.size());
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

TFileColl::TFileColl() : FItems(std::make_unique<TInternalFileColl>())
{}

TFileColl::~TFileColl() = default;

int32_t TFileColl::Count() const
{
    return FItems->Count();
}

TConfigFile *TFileColl::At(int32_t place) const
{
    return static_cast<TConfigFile *>(FItems->At(place));
}

TConfigFile *TFileColl::Add(const std::string &fileName)
{
    BW_ASSERT(Find(fileName) == nullptr);
    auto file = std::make_unique<TConfigFile>(fileName);
    FItems->Insert(file.get());
    return file.release();
}

TConfigFile *TFileColl::Find(std::string_view fileName) const
{
    const std::string key(fileName);
    int32_t place = 0;
    return FItems->Search(&key, place) ? At(place) : nullptr;
}

TNorrikConfig::TNorrikConfig()
{
    FLines.SetPackageOfName(
        [this](std::string_view name) { return LastMatchingPackage(name).value_or(std::string_view()); });
}

TNorrikConfig::~TNorrikConfig() = default;

void TNorrikConfig::LoadFile(const std::string &fileName)
{
    BW_ASSERT(!fileName.empty());
    if (FFiles.Find(fileName) != nullptr)
        throw EInvalidFilename(Format(Translated("TNorrikConfig", "File %s is already loaded."), {fileName}));
    // Everything that can fail (open, read) happens before the set changes.
    TBwFileReader reader(fileName);
    TConfigFile *file = FFiles.Add(fileName);
    file->FLineEnd = reader.FirstLineEnd();
    file->FEncoding = EncodingOf(reader.Remaining());
    file->FOnDisk = reader.Identity();
    file->FPin = reader.TakePin();
    const std::vector<TConfigLine *> switches = FLines.AddRead(file, reader);
    // The lines look into the bytes as read, which the file keeps from now on.
    file->FContent = reader.TakeContent();
    // Mostly each switch brings a package of its own.
    FPackagePrefixes.Reserve(switches.size());
    FPackages.reserve(FPackages.size() + switches.size());
    FPackageNames.reserve(FPackageNames.size() + switches.size());
    for (TConfigLine *line : switches) {
        line->IsOptSwitch();
        // Its package's text stays in the line's text as long as the set.
        const std::string_view package = line->Name().substr(SwitchPrefix.size());
        FPackagePrefixes.Add(package, FPackages.size());
        FPackages.push_back({std::string(package), file});
        FPackageNames.push_back(package);
    }
    // Each variable belongs to the last package entry whose name and "_"
    // begin its name, also a switch read in another file.
    if (!switches.empty())
        FLines.ForgetPackages();
    FPackageEnds.clear();
}

std::optional<std::string_view> TNorrikConfig::LastMatchingPackage(std::string_view name) const
{
    const std::optional<size_t> entry = FPackagePrefixes.LastMatching(name);
    if (!entry)
        return std::nullopt;
    return FPackageNames[*entry];
}

std::vector<TConfigFile *> TNorrikConfig::FilesToSave(const std::string &fileName) const
{
    std::vector<TConfigFile *> files;
    if (fileName.empty()) {
        for (int32_t place = 0; place < FFiles.Count(); ++place)
            files.push_back(FFiles.At(place));
        return files;
    }
    const std::string lowered = LowerCase(fileName);
    TConfigFile *file = FFiles.Find(lowered);
    if (file == nullptr)
        throw EInvalidFilename(Format(Translated("TNorrikConfig", "File %s is unknown."), {lowered}));
    files.push_back(file);
    return files;
}

void TNorrikConfig::SaveFile(const std::string &fileName)
{
    for (TConfigFile *file : FilesToSave(fileName))
        WriteFile(*file);
}

void TNorrikConfig::AllowOverwrite(const TConfigFile &file)
{
    TConfigFile *record = FFiles.Find(file.FileName);
    BW_ASSERT(record == &file);
    record->FPin->Repin();
    if (record->FPin->File() >= 0)
        record->FOnDisk = TFileIdentity::Of(record->FPin->File(), record->FileName);
}

std::vector<const TConfigFile *> TNorrikConfig::ChangedOnDisk(const std::string &fileName) const
{
    std::vector<const TConfigFile *> changed;
    for (const TConfigFile *file : FilesToSave(fileName))
        if (!file->UnchangedOnDisk())
            changed.push_back(file);
    return changed;
}

namespace {
// Whether the bytes between the texts of two lines as read that follow one
// another go out as they are. Between them lies the end of the first line:
// its CRs and an LF. An LF file writes every such end as read, a CR LF file
// gives a bare LF its CR.
bool FollowsWithLineEnd(const char *prevText, const char *nextText, std::string_view lineEnd)
{
    const auto gap = nextText - prevText;
    if (lineEnd == "\n")
        return gap >= 1 && nextText[-1] == '\n';
    return gap >= 2 && nextText[-2] == '\r' && nextText[-1] == '\n';
}

// The bytes of a line as read, up to its LF, that go out before the file's
// line end: its text and the CRs behind it, less the CR that a CR LF line
// end writes itself.
const char *WrittenEnd(const TConfigLine &line, std::string_view lineEnd)
{
    const std::string_view written = line.WrittenForm();
    const char *end = static_cast<const char *>(rawmemchr(written.data() + written.size(), '\n'));
    if (lineEnd == "\r\n" && end > written.data() + written.size() && end[-1] == '\r')
        --end;
    return end;
}
} // namespace

void TNorrikConfig::WriteFile(TConfigFile &file)
{
    // Held from the check to the end of the replacement, so that another
    // Kalmora's save of the file comes wholly before or after this one.
    const TSaveLock lock(*file.FPin);
    if (!file.UnchangedOnDisk())
        throw EChangedOnDisk(file.FileName);
    TBwFileWriter writer(*file.FPin, lock.Writable());
    writer.SetLineEnd(file.LineEnd());
    const std::string_view lineEnd = file.LineEnd();
    // Lines as read that follow one another in the bytes go out as one piece;
    // the end of its last line is looked for only when the piece is written.
    const char *pieceStart = nullptr;
    const TConfigLine *pieceLast = nullptr;
    const char *lastText = nullptr;
    const auto writePiece = [&] {
        if (pieceLast == nullptr)
            return;
        WriteLine(writer,
                  std::string_view(pieceStart, static_cast<size_t>(WrittenEnd(*pieceLast, lineEnd) - pieceStart)));
        pieceLast = nullptr;
    };
    FLines.ForEach([&](const TConfigLine &line) {
        if (line.File() != &file)
            return;
        if (!line.IsRead()) {
            writePiece();
            WriteLine(writer, line.WrittenForm());
            return;
        }
        const char *text = line.Text();
        if (pieceLast == nullptr || !FollowsWithLineEnd(lastText, text, lineEnd)) {
            writePiece();
            pieceStart = text;
        }
        pieceLast = &line;
        lastText = text;
    });
    writePiece();
    writer.Commit();
    file.FOnDisk = writer.Identity();
    file.FSaveNotes = writer.Notes();
}

int32_t TNorrikConfig::LineCount() const
{
    return FLines.Count();
}

TConfigLine *TNorrikConfig::LineAt(int32_t place) const
{
    return FLines.At(place);
}

TConfigLine *TNorrikConfig::FindLine(std::string_view name) const
{
    return FLines.FindByName(name);
}

std::vector<TConfigLine *> TNorrikConfig::FindLines(std::span<const std::string_view> names) const
{
    return FLines.FindAllByName(names);
}

std::vector<const TConfigLine *> TNorrikConfig::LaterLinesOfTheirNames() const
{
    return FLines.LaterOfTheirNames();
}

namespace {
void RequireStorable(std::string_view name, std::string_view value, std::string_view comment)
{
    // The message names the variable only: its value may be a password.
    if (!TConfigLine::ReadsBackAs(name, value, comment))
        throw EInvalidVariable(
            Format(Translated("TNorrikConfig",
                              "The variable %s cannot be written: its name, value or comment would not read back "
                              "unchanged (a line break, or a quote followed by \"#\")."),
                   {name}));
}
} // namespace

TConfigLine *TNorrikConfig::SetValue(TConfigFile *file, const std::string &name, const std::string &value,
                                     const std::string &comment)
{
    TConfigLine *line = FindLine(name);
    if (line == nullptr)
        return AddLine(file, name, value, comment);
    RequireStorable(name, value, line->Comment());
    FLines.Assign(*line, name, value, line->Comment());
    return line;
}

TConfigLine *TNorrikConfig::AddLine(TConfigFile *file, const std::string &name, const std::string &value,
                                    const std::string &comment)
{
    RequireStorable(name, value, comment);
    TAdditions additions;
    TConfigLine *added = Prepare(additions, file, name, value, comment);
    InsertPrepared(additions);
    return added;
}

void TNorrikConfig::SetValues(TConfigFile *file, const std::vector<TVariableValue> &values)
{
    // Everything is checked before anything changes. A name that stands twice
    // among the values keeps the comment that its first setting leaves it;
    // only names still missing can be added twice, so only they are remembered.
    std::vector<std::string_view> names;
    names.reserve(values.size());
    for (const TVariableValue &variable : values)
        names.push_back(variable.Name);
    const std::vector<TConfigLine *> lines = FindLines(names);
    std::unordered_map<std::string_view, size_t> firstMissing;
    for (size_t i = 0; i < values.size(); ++i) {
        const TVariableValue &variable = values[i];
        const std::string_view comment = lines[i] != nullptr
                                             ? lines[i]->Comment()
                                             : values[firstMissing.try_emplace(variable.Name, i).first->second].Comment;
        RequireStorable(variable.Name, variable.Value, comment);
    }
    TAdditions additions;
    std::unordered_map<std::string_view, TConfigLine *> prepared;
    for (size_t i = 0; i < values.size(); ++i) {
        const TVariableValue &variable = values[i];
        TConfigLine *line = lines[i];
        if (line == nullptr && firstMissing.at(variable.Name) != i)
            line = prepared.at(variable.Name);
        if (line == nullptr)
            prepared.emplace(variable.Name, Prepare(additions, file, variable.Name, variable.Value, variable.Comment));
        else if (line->Value() != variable.Value) // the same value leaves the same line
            FLines.Assign(*line, variable.Name, variable.Value, line->Comment());
    }
    InsertPrepared(additions);
}

// Builds the line and finds its place as AddLine would if every line prepared
// before it were in the set already.
TConfigLine *TNorrikConfig::Prepare(TAdditions &additions, TConfigFile *file, const std::string &name,
                                    const std::string &value, const std::string &comment)
{
    const TLineAdditions::TInsertion line = FLines.NewLine(file, name, value, comment);
    // An added line named like a switch keeps the package it was added for,
    // as no load takes it for a switch.
    if (name.starts_with(SwitchPrefix))
        FLines.SetPackage(*line.Line, LastMatchingPackage(name).value_or(std::string_view()));
    const std::string package(line.Line->Package());
    const TConfigLine *optSwitch = package.empty() ? nullptr : FindLine(std::string(SwitchPrefix) + package);
    if (optSwitch == nullptr) {
        additions.Lines.AddLast({.Place = LineCount(), .Line = line.Line, .Number = line.Number});
        return line.Line;
    }
    // Right behind the package's last line: one added before, or the last one in the set.
    const auto known = additions.LastOf.find(package);
    const TLineAdditions::TNode node =
        known != additions.LastOf.end()
            ? additions.Lines.AddBehind(known->second.first, line.Line, line.Number)
            : additions.Lines.AddFirst(
                {.Place = PlaceBehindPackage(package, *optSwitch), .Line = line.Line, .Number = line.Number});
    additions.LastOf.insert_or_assign(package, std::make_pair(node, TPackageEnd{optSwitch, line.Line}));
    return line.Line;
}

void TNorrikConfig::InsertPrepared(TAdditions &additions)
{
    FLines.InsertAll(additions.Lines.InOrder());
    for (const auto &[package, last] : additions.LastOf)
        FPackageEnds.insert_or_assign(package, last.second);
}

// The place behind the last variable of the package in the block that follows
// its switch: comments and lines of no package are passed over, the first
// variable of another package ends the block. The scan runs once per package;
// later calls continue from the line that AddLine put there last.
int32_t TNorrikConfig::PlaceBehindPackage(const std::string &package, const TConfigLine &optSwitch)
{
    auto known = FPackageEnds.find(package);
    if (known == FPackageEnds.end() || known->second.Switch != &optSwitch) {
        const TConfigLine *last = &optSwitch;
        for (int32_t place = optSwitch.Index() + 1; place < LineCount(); ++place) {
            const TConfigLine *line = LineAt(place);
            if (line->IsComment() || line->Package().empty())
                continue;
            if (line->Package() != package)
                break;
            last = line;
        }
        known = FPackageEnds.insert_or_assign(package, TPackageEnd{&optSwitch, last}).first;
    }
    return known->second.Last->Index() + 1;
}

TConfigFile *TNorrikConfig::PackageFile(std::string_view package) const
{
    const auto entry = std::find_if(FPackages.begin(), FPackages.end(),
                                    [&](const TPackageEntry &e) { return SameText(e.Name, package); });
    return entry == FPackages.end() ? nullptr : entry->File;
}
