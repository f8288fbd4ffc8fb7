#include "u_NorrikConfig.h"

#include "u_BwException.h"
#include "u_BwFileReader.h"
#include "u_BwFileWriter.h"
#include "u_BwStreamUtils.h"
#include "u_BwStringfunc.h"
#include "u_LineColl.h"
#include "u_PackagePrefixes.h"
#include "u_SaveLock.h"
#include "u_Translated.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <unordered_map>

namespace {
// Where AddLine put the last line of a package: behind its switch's block.
struct TPackageEnd {
    const TConfigLine *Switch;
    const TConfigLine *Last;
};
} // namespace

struct TNorrikConfig::TState {
    TFileColl Files;
    TLineColl Lines;
    std::vector<TPackageEntry> Packages;
    TPackagePrefixes PackagePrefixes;
    // The packages' names as the switch lines hold them, which stay where they are.
    std::vector<std::string_view> PackageNames;
    std::unordered_map<std::string, TPackageEnd> PackageEnds;
};

struct TNorrikConfig::TAdditions {
    TLineAdditions Lines;
    // For each package, its last line among them.
    std::unordered_map<std::string, std::pair<TLineAdditions::TNode, TPackageEnd>> LastOf;
};

std::string YesNo(bool flag)
{
    return flag ? "yes" : "no";
}

TNorrikConfig::TNorrikConfig() : FState(std::make_unique<TState>())
{
    FState->Lines.SetPackageOfName(
        [this](std::string_view name) { return LastMatchingPackage(name).value_or(std::string_view()); });
}

TNorrikConfig::~TNorrikConfig() = default;

void TNorrikConfig::LoadFile(const std::string &fileName)
{
    BW_ASSERT(!fileName.empty());
    if (FState->Files.Find(fileName) != nullptr)
        throw EInvalidFilename(Format(Translated("TNorrikConfig", "File %s is already loaded."), {fileName}));
    // Everything that can fail (open, read) happens before the set changes.
    TBwFileReader reader(fileName);
    TConfigFile *file = FState->Files.Add(fileName);
    file->TakeRead(reader);
    const std::vector<TConfigLine *> switches = FState->Lines.AddRead(file, reader);
    // The lines look into the bytes as read, which the file keeps from now on.
    file->KeepContent(reader.TakeContent());
    // Mostly each switch brings a package of its own.
    FState->PackagePrefixes.Reserve(switches.size());
    FState->Packages.reserve(FState->Packages.size() + switches.size());
    FState->PackageNames.reserve(FState->PackageNames.size() + switches.size());
    for (const TConfigLine *line : switches) {
        // Its package's text stays in the line's text as long as the set.
        const std::string_view package = line->Name().substr(SwitchPrefix.size());
        FState->PackagePrefixes.Add(package, FState->Packages.size());
        FState->Packages.push_back({std::string(package), file});
        FState->PackageNames.push_back(package);
    }
    // Each variable belongs to the last package entry whose name and "_"
    // begin its name, also a switch read in another file.
    if (!switches.empty())
        FState->Lines.ForgetPackages();
    FState->PackageEnds.clear();
}

std::optional<std::string_view> TNorrikConfig::LastMatchingPackage(std::string_view name) const
{
    const std::optional<size_t> entry = FState->PackagePrefixes.LastMatching(name);
    if (!entry)
        return std::nullopt;
    return FState->PackageNames[*entry];
}

std::vector<TConfigFile *> TNorrikConfig::FilesToSave(const std::string &fileName) const
{
    std::vector<TConfigFile *> files;
    if (fileName.empty()) {
        for (int32_t place = 0; place < FState->Files.Count(); ++place)
            files.push_back(FState->Files.At(place));
        return files;
    }
    const std::string lowered = LowerCase(fileName);
    TConfigFile *file = FState->Files.Find(lowered);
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
    TConfigFile *record = FState->Files.Find(file.FileName);
    BW_ASSERT(record == &file);
    record->Repin();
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

// The bytes of a line, up to its LF, that go out before the file's line
// end: its text and the CRs behind it (which only a line as read has, viewed
// or brought into the written form), less the CR that a CR LF line end
// writes itself.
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
    const TSaveLock lock(file.Pin());
    if (!file.UnchangedOnDisk())
        throw EChangedOnDisk(file.FileName);
    TBwFileWriter writer(file.Pin(), lock.Writable());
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
    FState->Lines.ForEach([&](const TConfigLine &line) {
        if (line.File() != &file)
            return;
        if (!line.IsRead()) {
            writePiece();
            const char *text = line.WrittenForm().data();
            WriteLine(writer, std::string_view(text, static_cast<size_t>(WrittenEnd(line, lineEnd) - text)));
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
    file.TakeWritten(writer);
}

const std::vector<TPackageEntry> &TNorrikConfig::Packages() const
{
    return FState->Packages;
}

const TFileColl &TNorrikConfig::Files() const
{
    return FState->Files;
}

int32_t TNorrikConfig::LineCount() const
{
    return FState->Lines.Count();
}

TConfigLine *TNorrikConfig::LineAt(int32_t place) const
{
    return FState->Lines.At(place);
}

TConfigLine *TNorrikConfig::FindLine(std::string_view name) const
{
    return FState->Lines.FindByName(name);
}

std::vector<TConfigLine *> TNorrikConfig::FindLines(std::span<const std::string_view> names) const
{
    return FState->Lines.FindAllByName(names);
}

std::vector<const TConfigLine *> TNorrikConfig::LaterLinesOfTheirNames() const
{
    return FState->Lines.LaterOfTheirNames();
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
    FState->Lines.Assign(*line, name, value, line->Comment());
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
            FState->Lines.Assign(*line, variable.Name, variable.Value, line->Comment());
    }
    InsertPrepared(additions);
}

// Builds the line and finds its place as AddLine would if every line prepared
// before it were in the set already.
TConfigLine *TNorrikConfig::Prepare(TAdditions &additions, TConfigFile *file, const std::string &name,
                                    const std::string &value, const std::string &comment)
{
    const TLineAdditions::TInsertion line = FState->Lines.NewLine(file, name, value, comment);
    // An added line named like a switch keeps the package it was added for,
    // as no load takes it for a switch.
    if (name.starts_with(SwitchPrefix))
        FState->Lines.SetPackage(*line.Line, LastMatchingPackage(name).value_or(std::string_view()));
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
    FState->Lines.InsertAll(additions.Lines.InOrder());
    for (const auto &[package, last] : additions.LastOf)
        FState->PackageEnds.insert_or_assign(package, last.second);
}

// The place behind the last variable of the package in the block that follows
// its switch: comments and lines of no package are passed over, the first
// variable of another package ends the block. The scan runs once per package;
// later calls continue from the line that AddLine put there last.
int32_t TNorrikConfig::PlaceBehindPackage(const std::string &package, const TConfigLine &optSwitch)
{
    auto known = FState->PackageEnds.find(package);
    if (known == FState->PackageEnds.end() || known->second.Switch != &optSwitch) {
        const TConfigLine *last = &optSwitch;
        for (int32_t place = optSwitch.Index() + 1; place < LineCount(); ++place) {
            const TConfigLine *line = LineAt(place);
            if (line->IsComment() || line->Package().empty())
                continue;
            if (line->Package() != package)
                break;
            last = line;
        }
        known = FState->PackageEnds.insert_or_assign(package, TPackageEnd{&optSwitch, last}).first;
    }
    return known->second.Last->Index() + 1;
}

TConfigFile *TNorrikConfig::PackageFile(std::string_view package) const
{
    const auto entry = std::find_if(FState->Packages.begin(), FState->Packages.end(),
                                    [&](const TPackageEntry &e) { return SameText(e.Name, package); });
    return entry == FState->Packages.end() ? nullptr : entry->File;
}
