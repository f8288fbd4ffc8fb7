#include "u_NorrikConfig.h"

#include "u_BwException.h"
#include "u_BwFileReader.h"
#include "u_BwFileWriter.h"
#include "u_BwStreamUtils.h"
#include "u_BwStringfunc.h"

#include <algorithm>
#include <cstring>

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

// The lines belong to the store, which frees them all at once.
class TInternalLineColl : public TBwSortedCollection {
public:
    TInternalLineColl() { Delta = 0; } // grow by a third, not by one place
    ~TInternalLineColl() override { DeleteAll(); }
    const char *ClassName() const override { return "TInternalLineColl"; }
    void FreeItem(TBwObject *) override {}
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

// Every CR of a line, which reading drops wherever it stands.
std::string WithoutCarriageReturns(std::string_view text)
{
    std::string result;
    result.reserve(text.size());
    for (const char c : text)
        if (c != '\r')
            result += c;
    return result;
}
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
    return OnDisk.StillHolds(FileName, Content.View());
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
    std::string written;
    written.reserve(name.size() + value.size() + comment.size() + 3);
    written.append(name).append("='").append(value).append("'").append(comment);
    const TLineParts parts = Parse(written);
    return parts.Name == name && parts.Value == value && parts.Comment == comment;
}

TConfigLine::TConfigLine(int32_t index, TConfigFile *file, std::string_view text)
    : TConfigLine(index, TLineStore::Loose().Group(file, ""), nullptr, NotAVariable)
{
    // As when read: the CRs go, and a line holds no LF.
    std::string read = WithoutCarriageReturns(text.substr(0, text.find('\n')));
    const TLineParts parts = Parse(read);
    TLineStore &store = TLineStore::Loose();
    if (parts.Name.empty()) {
        FText = store.Keep({read});
    } else {
        FText = store.Keep({parts.Name, "='", parts.Value, "'", parts.Comment});
        FValueLength = static_cast<uint32_t>(parts.Value.size());
    }
}

TConfigLine::TConfigLine(int32_t index, const TLineGroup *group, const char *text, uint32_t valueLength)
    : FText(text), FGroup(group), FIndex(index), FValueLength(valueLength)
{
}

size_t TConfigLine::NameLength() const
{
    // A name holds no "=", and a variable's written form has one behind it.
    return static_cast<size_t>(static_cast<const char *>(rawmemchr(FText, '=')) - FText);
}

std::string_view TConfigLine::Name() const
{
    return IsComment() ? std::string_view() : std::string_view(FText, NameLength());
}

std::string_view TConfigLine::Value() const
{
    return IsComment() ? std::string_view() : std::string_view(FText + NameLength() + 2, FValueLength);
}

std::string_view TConfigLine::Comment() const
{
    const std::string_view text = WrittenForm();
    return IsComment() ? text : text.substr(NameLength() + 2 + FValueLength + 1);
}

std::string_view TConfigLine::WrittenForm() const
{
    // Every text ends with an LF, or with a CR LF of the file's bytes; it holds no other CR.
    const char *lineFeed = static_cast<const char *>(rawmemchr(FText, '\n'));
    const auto length = static_cast<size_t>(lineFeed - FText);
    const void *carriageReturn = std::memchr(FText, '\r', length);
    return {FText, carriageReturn != nullptr ? static_cast<size_t>(static_cast<const char *>(carriageReturn) - FText)
                                             : length};
}

const char *TConfigLine::ClassName() const
{
    return "TConfigLine";
}

void TConfigLine::SetPackage(std::string_view package)
{
    FGroup = FGroup->Store->Group(FGroup->File, package);
}

std::string_view TConfigLine::Package() const
{
    if (!FGroup->Linked)
        FGroup = FGroup->Store->LinkedGroupOf(*this);
    return FGroup->Package;
}

bool TConfigLine::IsOptSwitch()
{
    const std::string_view name = Name();
    if (!StartsStr(OptPrefix, name))
        return false;
    SetPackage(name.substr(OptPrefix.size()));
    return true;
}

void TConfigLine::MatchPackage(std::string_view package)
{
    const std::string_view name = Name();
    if (name.size() > package.size() && StartsStr(package, name) && name[package.size()] == '_')
        SetPackage(package);
}

bool TConfigLine::GetPackage(std::string &package) const
{
    package = Package();
    return !package.empty();
}

TLineColl::TLineColl() : Items(std::make_unique<TInternalLineColl>()), FirstByName(Store) {}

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

std::vector<TConfigLine *> TLineColl::AddRead(TConfigFile *file, TBwFileReader &reader)
{
    const size_t wanted = static_cast<size_t>(Count()) + reader.Lines();
    Items->SetLimit(static_cast<int32_t>(std::min<size_t>(wanted, TBwCollection::MaxCollectionSize)));
    const uint32_t first = Store.LineCount();
    Store.Reserve(static_cast<uint32_t>(wanted - static_cast<size_t>(Count())));
    const TLineGroup *plain = Store.Unlinked(file);
    // A file that ends its lines with CR alone has no LF to end a view with.
    const bool viewsEnd = reader.LineTerminator() == '\n';
    const std::string_view bytes = reader.Remaining();
    const bool holdsCarriageReturn = bytes.find('\r') != std::string_view::npos;
    size_t variables = 0;
    std::vector<TConfigLine *> switches;
    std::string_view raw;
    while (ReadRawLine(reader, raw)) {
        std::string_view text = raw;
        if (viewsEnd && text.ends_with('\r'))
            text.remove_suffix(1); // the CR of a CR LF
        std::string cleaned;
        const bool isCleaned = holdsCarriageReturn && text.find('\r') != std::string_view::npos;
        if (isCleaned)
            text = cleaned = WithoutCarriageReturns(text);
        const TLineParts parts = TConfigLine::Parse(text);
        const bool isVariable = !parts.Name.empty();
        variables += isVariable ? 1u : 0u;
        const bool inWrittenForm = !isVariable || parts.Value.data() == text.data() + parts.Name.size() + 2;
        const char *stored = text.data();
        if (!viewsEnd || isCleaned || !inWrittenForm)
            stored = isVariable ? Store.Keep({parts.Name, "='", parts.Value, "'", parts.Comment}) : Store.Keep({text});
        BW_ASSERT(parts.Value.size() < TConfigLine::NotAVariable);
        const uint32_t valueLength = isVariable ? static_cast<uint32_t>(parts.Value.size()) : TConfigLine::NotAVariable;
        TConfigLine *line = Store.NewLine(Count(), plain, stored, valueLength);
        Items->AtInsert(Count(), line);
        if (parts.Name.starts_with(OptPrefix))
            switches.push_back(line);
    }
    FirstByName.RememberRead(first, variables);
    return switches;
}

TLineAdditions::TInsertion TLineColl::NewLine(TConfigFile *file, std::string_view name, std::string_view value,
                                              std::string_view comment)
{
    const char *text = Store.Keep({name, "='", value, "'", comment});
    TConfigLine *line = Store.NewLine(-1, Store.Group(file, ""), text, static_cast<uint32_t>(value.size()));
    return {-1, line, Store.LineCount() - 1};
}

void TLineColl::Assign(TConfigLine &line, std::string_view name, std::string_view value, std::string_view comment)
{
    // The parts may be views into the line's own text, which stays where it is.
    line.FText = Store.Keep({name, "='", value, "'", comment});
    line.FValueLength = static_cast<uint32_t>(value.size());
}

const TLineGroup *TLineColl::Group(TConfigFile *file, std::string_view package)
{
    return Store.Group(file, package);
}

void TLineColl::ReserveGroups(size_t groups)
{
    Store.ReserveGroups(groups);
}

void TLineColl::SetPackageOfName(std::function<std::string_view(std::string_view)> packageOfName)
{
    Store.SetPackageOfName(std::move(packageOfName));
}

void TLineColl::ForgetPackages(int32_t before)
{
    for (int32_t place = 0; place < before; ++place) {
        TConfigLine *line = At(place);
        if (!line->IsComment() && !StartsStr(OptPrefix, line->Name()))
            line->FGroup = Store.Unlinked(line->File());
    }
}

void TLineColl::InsertAll(const std::vector<TLineAdditions::TInsertion> &insertions)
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
    int32_t from = before - 1;
    int32_t to = before + added - 1;
    for (auto insertion = insertions.rbegin(); insertion != insertions.rend(); ++insertion) {
        for (; from >= insertion->Place; --from, --to)
            Items->AtPut(to, Items->At(from));
        Items->AtPut(to--, insertion->Line);
    }
    for (int32_t place = insertions.front().Place; place < Count(); ++place)
        At(place)->FIndex = place;
    for (const TLineAdditions::TInsertion &insertion : insertions)
        FirstByName.Remember(insertion.Number);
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
        throw EInvalidFilename(Format("File %s is already loaded.", {fileName}));
    // Everything that can fail (open, read) happens before the set changes.
    TBwFileReader reader(fileName);
    TConfigFile *file = FFiles.Add(fileName);
    file->FLineEnd = reader.FirstLineEnd();
    file->OnDisk = reader.Identity();
    const int32_t before = LineCount();
    const std::vector<TConfigLine *> switches = FLines.AddRead(file, reader);
    // The lines look into the bytes as read, which the file keeps from now on.
    file->Content = reader.TakeContent();
    // Mostly each switch brings a package of its own.
    PackagePrefixes.Reserve(switches.size());
    FLines.ReserveGroups(switches.size());
    FPackages.reserve(FPackages.size() + switches.size());
    for (TConfigLine *line : switches) {
        line->IsOptSwitch();
        // Its package's text stays with the line's group as long as the set.
        PackagePrefixes.Add(line->Package(), FPackages.size());
        FPackages.push_back({std::string(line->Package()), file});
    }
    // Each variable belongs to the last package entry whose name and "_"
    // begin its name, also a switch read in another file.
    if (!switches.empty())
        FLines.ForgetPackages(before);
    PackageEnds.clear();
}

std::optional<std::string_view> TNorrikConfig::LastMatchingPackage(std::string_view name) const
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

namespace {
// Whether the text at nextText follows the one at prevText in the bytes as
// read with the file's line end between them. Both are texts of lines as read
// that follow one another, which hold no CR or LF, so the bytes right before
// nextText end prevText's line.
bool FollowsWithLineEnd(const char *prevText, const char *nextText, std::string_view lineEnd)
{
    const auto gap = nextText - prevText;
    if (lineEnd == "\n")
        return gap >= 1 && nextText[-1] == '\n' && (gap == 1 || nextText[-2] != '\r');
    return gap >= 2 && nextText[-2] == '\r' && nextText[-1] == '\n';
}
} // namespace

void TNorrikConfig::WriteFile(TConfigFile &file)
{
    TBwFileWriter writer(file.FileName);
    writer.SetLineEnd(file.LineEnd());
    const std::string_view lineEnd = file.LineEnd();
    const std::string_view read = file.Content.View();
    const auto isRead = [&](const TConfigLine &line) {
        return !read.empty() && std::less_equal<>()(read.data(), line.FText)
               && std::less<>()(line.FText, read.data() + read.size());
    };
    // Lines as read that follow one another in the bytes go out as one piece;
    // the end of its last line is looked for only when the piece is written.
    const char *pieceStart = nullptr;
    const TConfigLine *pieceLast = nullptr;
    const auto writePiece = [&] {
        if (pieceLast == nullptr)
            return;
        const std::string_view last = pieceLast->WrittenForm();
        WriteLine(writer, std::string_view(pieceStart, static_cast<size_t>(last.data() + last.size() - pieceStart)));
        pieceLast = nullptr;
    };
    for (int32_t place = 0; place < FLines.Count(); ++place) {
        const TConfigLine *line = FLines.At(place);
        if (line->File() != &file)
            continue;
        if (!isRead(*line)) {
            writePiece();
            WriteLine(writer, line->WrittenForm());
            continue;
        }
        if (pieceLast == nullptr || !FollowsWithLineEnd(pieceLast->FText, line->FText, lineEnd)) {
            writePiece();
            pieceStart = line->FText;
        }
        pieceLast = line;
    }
    writePiece();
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
            FLines.Assign(*line, variable.Name, variable.Value, line->Comment());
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
    const TLineAdditions::TInsertion line = FLines.NewLine(file, name, value, comment);
    if (const std::optional<std::string_view> package = LastMatchingPackage(name))
        line.Line->FGroup = FLines.Group(file, *package);
    const std::string package(line.Line->Package());
    const TConfigLine *optSwitch = package.empty() ? nullptr : FindLine(OptPrefix + package);
    if (optSwitch == nullptr) {
        additions.Lines.AddLast({LineCount(), line.Line, line.Number});
        return line.Line;
    }
    // Right behind the package's last line: one added before, or the last one in the set.
    const auto known = additions.LastOf.find(package);
    const TLineAdditions::TNode node =
        known != additions.LastOf.end()
            ? additions.Lines.AddBehind(known->second.first, line.Line, line.Number)
            : additions.Lines.AddFirst({PlaceBehindPackage(package, *optSwitch), line.Line, line.Number});
    additions.LastOf.insert_or_assign(package, std::make_pair(node, TPackageEnd{optSwitch, line.Line}));
    return line.Line;
}

void TNorrikConfig::InsertPrepared(TAdditions &additions)
{
    FLines.InsertAll(additions.Lines.InOrder());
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
