#include "u_NorrikConfig.h"

#include "u_BwException.h"
#include "u_BwFileReader.h"
#include "u_BwFileWriter.h"
#include "u_BwStreamUtils.h"
#include "u_BwStringfunc.h"

#include <algorithm>

namespace {
const std::string OptPrefix = "OPT_";

// White space as the line format knows it: no vertical tab.
bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f';
}

bool IsNameChar(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool IsValidName(std::string_view name)
{
    return !name.empty() && std::all_of(name.begin(), name.end(), IsNameChar);
}

// What may follow a closing quote: nothing, white space, or white space and a "#" comment.
bool IsTail(std::string_view rest)
{
    const auto firstVisible = std::find_if_not(rest.begin(), rest.end(), IsSpace);
    return firstVisible == rest.end() || *firstVisible == '#';
}

class TInternalLineColl : public TBwSortedCollection {
public:
    TInternalLineColl() { Delta = 0; } // grow by a third, not by one place
    const char *ClassName() const override { return "TInternalLineColl"; }
    TBwKey KeyOf(TBwObject *item) override { return &static_cast<TConfigLine *>(item)->Index(); }
    int32_t Compare(TBwKey key1, TBwKey key2) override
    {
        const int32_t a = *static_cast<const int32_t *>(key1);
        const int32_t b = *static_cast<const int32_t *>(key2);
        return (a > b) - (a < b);
    }
};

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

const char *TConfigFile::ClassName() const
{
    return "TConfigFile";
}

bool TConfigFile::UnchangedOnDisk() const
{
    return OnDisk.StillHolds(FileName);
}

TLineParts TConfigLine::Parse(std::string_view text)
{
    const TLineParts notVariable{{}, {}, text};
    size_t at = 0;
    while (at < text.size() && IsNameChar(text[at]))
        ++at;
    if (at == 0)
        return notVariable;
    const size_t nameEnd = at;
    while (at < text.size() && IsSpace(text[at]))
        ++at;
    if (at == text.size() || text[at] != '=')
        return notVariable;
    ++at;
    while (at < text.size() && IsSpace(text[at]))
        ++at;
    if (at == text.size() || text[at] != '\'')
        return notVariable;
    const size_t valueStart = ++at;
    // The closing quote is the first one after which only a tail follows. The
    // stretches that IsTail skips end before the next quote, so this stays linear.
    for (size_t quote = text.find('\'', valueStart); quote != std::string_view::npos;
         quote = text.find('\'', quote + 1)) {
        if (IsTail(text.substr(quote + 1)))
            return TLineParts{text.substr(0, nameEnd), text.substr(valueStart, quote - valueStart),
                              text.substr(quote + 1)};
    }
    return notVariable;
}

bool TConfigLine::ReadsBackAs(std::string_view name, std::string_view value, std::string_view comment)
{
    // Two memchr scans; find_first_of would test every byte against the set.
    const auto breaksLine = [](std::string_view part) {
        return part.find('\n') != std::string_view::npos || part.find('\r') != std::string_view::npos;
    };
    if (!IsValidName(name) || breaksLine(value) || breaksLine(comment))
        return false;
    const TConfigLine written(nullptr, name, value, comment);
    const TLineParts parts = Parse(written.WrittenForm());
    return parts.Name == name && parts.Value == value && parts.Comment == comment;
}

TConfigLine::TConfigLine(int32_t index, TConfigFile *file, std::string_view text)
    : FIndex(index), FFile(file)
{
    const TLineParts parts = Parse(text);
    if (parts.Name.empty())
        Text = text;
    else
        Assign(parts.Name, parts.Value, parts.Comment);
}

TConfigLine::TConfigLine(TConfigFile *file, std::string_view name, std::string_view value, std::string_view comment)
    : FIndex(-1), FFile(file)
{
    Assign(name, value, comment);
}

void TConfigLine::Assign(std::string_view name, std::string_view value, std::string_view comment)
{
    // The parts may be views into Text itself, so the new text is built aside.
    std::string text;
    text.reserve(name.size() + value.size() + comment.size() + 3);
    text.append(name).append("='").append(value).append("'").append(comment);
    Text = std::move(text);
    NameLength = name.size();
    ValueLength = value.size();
}

std::string_view TConfigLine::Name() const
{
    return std::string_view(Text).substr(0, NameLength);
}

std::string_view TConfigLine::Value() const
{
    return IsComment() ? std::string_view() : std::string_view(Text).substr(NameLength + 2, ValueLength);
}

std::string_view TConfigLine::Comment() const
{
    return IsComment() ? std::string_view(Text) : std::string_view(Text).substr(NameLength + 2 + ValueLength + 1);
}

const char *TConfigLine::ClassName() const
{
    return "TConfigLine";
}

bool TConfigLine::IsOptSwitch()
{
    if (!StartsStr(OptPrefix, Name()))
        return false;
    FPackage = Name().substr(OptPrefix.size());
    return true;
}

void TConfigLine::MatchPackage(std::string_view package)
{
    const std::string_view name = Name();
    if (name.size() > package.size() && StartsStr(package, name) && name[package.size()] == '_')
        FPackage = package;
}

bool TConfigLine::GetPackage(std::string &package) const
{
    package = FPackage;
    return !FPackage.empty();
}

TLineColl::TLineColl() : Items(std::make_unique<TInternalLineColl>()) {}

TLineColl::~TLineColl() = default;

int32_t TLineColl::Count() const
{
    return Items->Count();
}

TConfigLine *TLineColl::At(int32_t place) const
{
    return static_cast<TConfigLine *>(Items->At(place));
}

TConfigLine *TLineColl::FindByName(std::string_view name) const
{
    return FirstByName.Find(name);
}

void TLineColl::Reserve(size_t more)
{
    const size_t wanted = static_cast<size_t>(Count()) + more;
    Items->SetLimit(static_cast<int32_t>(std::min<size_t>(wanted, TBwCollection::MaxCollectionSize)));
    FirstByName.Reserve(more);
}

TConfigLine *TLineColl::AddFromText(TConfigFile *file, std::string_view text)
{
    auto line = std::make_unique<TConfigLine>(Count(), file, text);
    // Its key is greater than every other, so by key it belongs at the end;
    // appending there spares a binary search that visits lines all over memory.
    Items->AtInsert(Count(), line.get());
    Remember(line.get());
    return line.release();
}

int32_t TLineColl::InsertAt(int32_t place, TConfigLine *line)
{
    std::vector<TLineAdditions::TInsertion> insertion;
    insertion.push_back({place, std::unique_ptr<TConfigLine>(line)});
    InsertAll(std::move(insertion));
    return place;
}

void TLineColl::InsertAll(std::vector<TLineAdditions::TInsertion> insertions)
{
    if (insertions.empty())
        return;
    BW_ASSERT(std::is_sorted(insertions.begin(), insertions.end(),
                             [](const auto &a, const auto &b) { return a.Place < b.Place; }));
    const int32_t before = Count();
    if (insertions.front().Place < 0 || insertions.back().Place > before)
        throw ECollectionIndexOutOfRange(insertions.front().Place < 0 ? insertions.front().Place
                                                                      : insertions.back().Place);
    const auto added = static_cast<int32_t>(insertions.size());
    // Room grows by a third at least, so that single insertions stay cheap on average.
    if (Items->Limit() < before + added)
        Items->SetLimit(std::max(before + added, before + Items->GetDelta()));
    Items->SetCount(before + added);
    // From the end backwards, each line moves once.
    std::vector<TConfigLine *> inserted;
    inserted.reserve(insertions.size());
    int32_t from = before - 1;
    int32_t to = before + added - 1;
    for (auto insertion = insertions.rbegin(); insertion != insertions.rend(); ++insertion) {
        for (; from >= insertion->Place; --from, --to)
            Items->AtPut(to, Items->At(from));
        inserted.push_back(insertion->Line.release());
        Items->AtPut(to--, inserted.back());
    }
    for (int32_t place = insertions.front().Place; place < Count(); ++place)
        At(place)->FIndex = place;
    for (TConfigLine *line : inserted)
        Remember(line);
}

// Called once the line has its place, which decides which line comes first.
void TLineColl::Remember(TConfigLine *line)
{
    if (!line->IsComment())
        FirstByName.Remember(line);
}

TFileColl::TFileColl() : Items(std::make_unique<TInternalFileColl>()) {}

TFileColl::~TFileColl() = default;

int32_t TFileColl::Count() const
{
    return Items->Count();
}

TConfigFile *TFileColl::At(int32_t place) const
{
    return static_cast<TConfigFile *>(Items->At(place));
}

TConfigFile *TFileColl::Add(const std::string &fileName)
{
    BW_ASSERT(Find(fileName) == nullptr);
    auto file = std::make_unique<TConfigFile>(fileName);
    Items->Insert(file.get());
    return file.release();
}

TConfigFile *TFileColl::Find(std::string_view fileName) const
{
    const std::string key(fileName);
    int32_t place = 0;
    return Items->Search(&key, place) ? At(place) : nullptr;
}

TNorrikConfig::TNorrikConfig() = default;

TNorrikConfig::~TNorrikConfig() = default;

void TNorrikConfig::LoadFile(const std::string &fileName)
{
    BW_ASSERT(!fileName.empty());
    if (FFiles.Find(fileName) != nullptr)
        throw EInvalidFilename(Format("File %s is already loaded.", {fileName}));
    // Everything that can fail (open, read) happens before the set changes.
    TBwFileReader reader(fileName);
    TConfigFile *file = FFiles.Add(fileName);
    file->FLineEnd = reader.FirstLineEnd();
    file->OnDisk = reader.Identity();
    FLines.Reserve(reader.CountLines());
    std::string text;
    while (ReadLine(reader, text)) {
        TConfigLine *line = FLines.AddFromText(file, text);
        if (line->IsOptSwitch()) {
            PackagePrefixes.Add(line->Package(), FPackages.size());
            FPackages.push_back({line->Package(), file});
        }
    }
    LinkPackages();
}

// Each variable belongs to the last package entry whose name and "_" begin its
// name.
void TNorrikConfig::LinkPackages()
{
    PackageEnds.clear();
    for (int32_t place = 0; place < FLines.Count(); ++place) {
        TConfigLine *line = FLines.At(place);
        if (line->IsComment() || line->IsOptSwitch())
            continue;
        if (auto package = LastMatchingPackage(line->Name()))
            line->FPackage = std::move(*package);
    }
}

std::optional<std::string> TNorrikConfig::LastMatchingPackage(std::string_view name) const
{
    const std::optional<size_t> entry = PackagePrefixes.LastMatching(name);
    if (!entry)
        return std::nullopt;
    return FPackages[*entry].Name;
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
        throw EInvalidFilename(Format("File %s is unknown.", {lowered}));
    files.push_back(file);
    return files;
}

void TNorrikConfig::SaveFile(const std::string &fileName)
{
    for (TConfigFile *file : FilesToSave(fileName))
        WriteFile(*file);
}

std::vector<const TConfigFile *> TNorrikConfig::ChangedOnDisk(const std::string &fileName) const
{
    std::vector<const TConfigFile *> changed;
    for (const TConfigFile *file : FilesToSave(fileName))
        if (!file->UnchangedOnDisk())
            changed.push_back(file);
    return changed;
}

void TNorrikConfig::WriteFile(TConfigFile &file)
{
    TBwFileWriter writer(file.FileName);
    writer.SetLineEnd(file.LineEnd());
    for (int32_t place = 0; place < FLines.Count(); ++place) {
        const TConfigLine *line = FLines.At(place);
        if (line->File() == &file)
            WriteLine(writer, line->WrittenForm());
    }
    writer.Commit();
    file.OnDisk = writer.Identity();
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

namespace {
void RequireStorable(std::string_view name, std::string_view value, std::string_view comment)
{
    // The message names the variable only: its value may be a password.
    if (!TConfigLine::ReadsBackAs(name, value, comment))
        throw EInvalidVariable(Format(
            "The variable %s cannot be written: its name, value or comment would not read back "
            "unchanged (a line break, or a quote followed by \"#\").",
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
    line->Assign(name, value, line->Comment());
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
    // among the values keeps the comment that its first setting leaves it.
    std::unordered_map<std::string_view, std::string_view> commentOf;
    for (const TVariableValue &variable : values) {
        const TConfigLine *line = FindLine(variable.Name);
        const auto comment = commentOf.try_emplace(variable.Name, line != nullptr ? line->Comment() : variable.Comment);
        RequireStorable(variable.Name, variable.Value, comment.first->second);
    }
    TAdditions additions;
    std::unordered_map<std::string_view, TConfigLine *> prepared;
    for (const TVariableValue &variable : values) {
        TConfigLine *line = FindLine(variable.Name);
        if (line == nullptr) {
            const auto found = prepared.find(variable.Name);
            line = found != prepared.end() ? found->second : nullptr;
        }
        if (line != nullptr)
            line->Assign(variable.Name, variable.Value, line->Comment());
        else
            prepared.emplace(variable.Name, Prepare(additions, file, variable.Name, variable.Value, variable.Comment));
    }
    InsertPrepared(additions);
}

// Builds the line and finds its place as AddLine would if every line prepared
// before it were in the set already.
TConfigLine *TNorrikConfig::Prepare(TAdditions &additions, TConfigFile *file, const std::string &name,
                                    const std::string &value, const std::string &comment)
{
    auto line = std::make_unique<TConfigLine>(file, name, value, comment);
    line->FPackage = LastMatchingPackage(name).value_or(std::string());
    TConfigLine *added = line.get();
    const std::string &package = added->Package();
    const TConfigLine *optSwitch = package.empty() ? nullptr : FindLine(OptPrefix + package);
    if (optSwitch == nullptr) {
        additions.Lines.AddLast(LineCount(), std::move(line));
        return added;
    }
    // Right behind the package's last line: one added before, or the last one in the set.
    const auto known = additions.LastOf.find(package);
    const TLineAdditions::TNode node = known != additions.LastOf.end()
                                           ? additions.Lines.AddBehind(known->second.first, std::move(line))
                                           : additions.Lines.AddFirst(PlaceBehindPackage(package, *optSwitch),
                                                                      std::move(line));
    additions.LastOf.insert_or_assign(package, std::make_pair(node, TPackageEnd{optSwitch, added}));
    return added;
}

void TNorrikConfig::InsertPrepared(TAdditions &additions)
{
    FLines.InsertAll(additions.Lines.TakeInOrder());
    for (const auto &[package, last] : additions.LastOf)
        PackageEnds.insert_or_assign(package, last.second);
}

// The place behind the last variable of the package in the block that follows
// its switch: comments and lines of no package are passed over, the first
// variable of another package ends the block. The scan runs once per package;
// later calls continue from the line that AddLine put there last.
int32_t TNorrikConfig::PlaceBehindPackage(const std::string &package, const TConfigLine &optSwitch)
{
    auto known = PackageEnds.find(package);
    if (known == PackageEnds.end() || known->second.Switch != &optSwitch) {
        const TConfigLine *last = &optSwitch;
        for (int32_t place = optSwitch.Index() + 1; place < LineCount(); ++place) {
            const TConfigLine *line = LineAt(place);
            if (line->IsComment() || line->Package().empty())
                continue;
            if (line->Package() != package)
                break;
            last = line;
        }
        known = PackageEnds.insert_or_assign(package, TPackageEnd{&optSwitch, last}).first;
    }
    return known->second.Last->Index() + 1;
}

TConfigFile *TNorrikConfig::PackageFile(std::string_view package) const
{
    const auto entry = std::find_if(FPackages.begin(), FPackages.end(),
                                    [&](const TPackageEntry &e) { return SameText(e.Name, package); });
    return entry == FPackages.end() ? nullptr : entry->File;
}
