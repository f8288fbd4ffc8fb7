#include "u_ConfigRecords.h"

#include "u_BwException.h"
#include "u_BwStringfunc.h"
#include "u_LineOrder.h"
#include "u_LineStore.h"
#include "u_PinnedFile.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {
// White space as the line format knows it: no vertical tab.
bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f';
}

// Looked up, as every byte of every name read is tested.
constexpr auto NameChars = [] {
    std::array<bool, 256> chars{};
    for (char c = 'A'; c <= 'Z'; ++c)
        chars[static_cast<unsigned char>(c)] = true;
    for (char c = '0'; c <= '9'; ++c)
        chars[static_cast<unsigned char>(c)] = true;
    chars['_'] = true;
    return chars;
}();

bool IsNameChar(char c)
{
    return NameChars[static_cast<unsigned char>(c)];
}

bool IsValidName(std::string_view name)
{
    return !name.empty() && std::all_of(name.begin(), name.end(), IsNameChar);
}

// What may follow a closing quote: nothing, white space, or white space and a "#" comment.
inline bool IsTail(std::string_view rest)
{
    const auto firstVisible = std::find_if_not(rest.begin(), rest.end(), IsSpace);
    return firstVisible == rest.end() || *firstVisible == '#';
}
} // namespace

std::string_view TConfigLine::WithoutLineEnd(std::string_view text)
{
    while (text.ends_with('\r'))
        text.remove_suffix(1);
    return text;
}

const char *TConfigFile::ClassName() const
{
    return "TConfigFile";
}

TConfigFile::TConfigFile(std::string fileName) : FileName(std::move(fileName))
{}

TConfigFile::~TConfigFile() = default;

bool TConfigFile::UnchangedOnDisk() const
{
    // The name must still hold the file that was read or written, and the file the same bytes.
    if (!FPin || !FPin->StillNamed())
        return false;
    return FPin->File() < 0 || FOnDisk.StillHolds(FPin->File(), FContent.View());
}

TLineParts TConfigLine::Parse(std::string_view text)
{
    const TLineParts notVariable{.Name = {}, .Value = {}, .Comment = text};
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
            return TLineParts{.Name = text.substr(0, nameEnd),
                              .Value = text.substr(valueStart, quote - valueStart),
                              .Comment = text.substr(quote + 1)};
    }
    return notVariable;
}

bool TConfigLine::ReadsBackAs(std::string_view name, std::string_view value, std::string_view comment)
{
    // A CR inside a line is the line's own; one at its end would read as part
    // of its line end. The value always has the closing quote behind it.
    if (!IsValidName(name) || value.size() >= NotAVariable || value.find('\n') != std::string_view::npos
        || comment.find('\n') != std::string_view::npos || comment.ends_with('\r'))
        return false;
    // Without a quote in the value, nothing but the closing quote can end it.
    if (value.find('\'') == std::string_view::npos)
        return IsTail(comment);
    std::string written;
    written.reserve(name.size() + value.size() + comment.size() + 3);
    written.append(name).append("='").append(value).append("'").append(comment);
    const TLineParts parts = Parse(written);
    return parts.Name == name && parts.Value == value && parts.Comment == comment;
}

TConfigLine::TConfigLine(int32_t index, TConfigFile *file, std::string_view text)
    : FText(0), FValue(LooseBit | NotAVariable)
{
    // As when read: a line holds no LF, and the CRs of its line end go.
    const std::string read(WithoutLineEnd(text.substr(0, text.find('\n'))));
    const TLineParts parts = Parse(read);
    TLineStore &store = TLineStore::Loose();
    uint32_t kept = 0;
    if (parts.Name.empty()) {
        kept = store.Keep({read});
    } else {
        BW_ASSERT(parts.Value.size() < NotAVariable);
        kept = store.Keep({parts.Name, "='", parts.Value, "'", parts.Comment});
        FValue = LooseBit | static_cast<uint32_t>(parts.Value.size());
    }
    FText = store.AddLoose({.Text = store.Kept(kept), .File = file, .Package = {}, .Index = index});
}

const TLineBlock &TConfigLine::Block() const
{
    // Blocks are aligned to their size, and a record lies in its block. The
    // header is reached from the record's own address, not made from an
    // integer, so that the compiler still knows where the pointer points.
    const uintptr_t intoBlock = reinterpret_cast<uintptr_t>(this) & (TLineBlock::Size - 1);
    return *reinterpret_cast<const TLineBlock *>(reinterpret_cast<const char *>(this) - intoBlock);
}

const char *TConfigLine::Text() const
{
    if (IsLoose())
        return TLineStore::Loose().LooseLine(FText).Text;
    const TLineBlock &block = Block();
    return IsRead() ? block.Bytes + FText : block.Store->Kept(FText & ~KeptBit);
}

int32_t TConfigLine::Index() const
{
    if (IsLoose())
        return TLineStore::Loose().LooseLine(FText).Index;
    const TLineStore &store = *Block().Store;
    return store.Places().PlaceOf(store.NumberOf(*this));
}

TConfigFile *TConfigLine::File() const
{
    return IsLoose() ? TLineStore::Loose().LooseLine(FText).File : Block().File;
}

size_t TConfigLine::NameLength() const
{
    // A name holds no "=", and a variable's written form has one behind it.
    const char *text = Text();
    return static_cast<size_t>(static_cast<const char *>(rawmemchr(text, '=')) - text);
}

std::string_view TConfigLine::Name() const
{
    return IsComment() ? std::string_view() : std::string_view(Text(), NameLength());
}

std::string_view TConfigLine::Value() const
{
    return IsComment() ? std::string_view() : std::string_view(Text() + NameLength() + 2, ValueLength());
}

std::string_view TConfigLine::Comment() const
{
    const std::string_view text = WrittenForm();
    return IsComment() ? text : text.substr(NameLength() + 2 + ValueLength() + 1);
}

std::string_view TConfigLine::WrittenForm() const
{
    // Every text ends with an LF, in the file's bytes behind the CRs of its line end.
    const char *text = Text();
    const char *lineFeed = static_cast<const char *>(rawmemchr(text, '\n'));
    return WithoutLineEnd({text, static_cast<size_t>(lineFeed - text)});
}

void TConfigLine::SetPackage(std::string_view package)
{
    if (IsLoose()) {
        TLineStore &store = TLineStore::Loose();
        store.LooseLine(FText).Package = store.KeepText(package);
    } else {
        Block().Store->SetPackage(*this, package);
    }
}

std::string_view TConfigLine::Package() const
{
    return IsLoose() ? TLineStore::Loose().LooseLine(FText).Package : Block().Store->PackageOf(*this);
}

bool TConfigLine::IsOptSwitch()
{
    const std::string_view name = Name();
    if (!StartsStr(SwitchPrefix, name))
        return false;
    // In a set a switch is its own package's without being told.
    if (IsLoose())
        SetPackage(name.substr(SwitchPrefix.size()));
    else
        Block().Store->UnsetPackage(*this);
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
