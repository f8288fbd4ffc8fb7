#include "u_ConfigLine.h"

#include "u_LineBlock.h"
#include "u_LineOrder.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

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

std::string_view TConfigLine::NameOfBrokenVariable(std::string_view text)
{
    size_t at = 0;
    while (at < text.size() && IsNameChar(text[at]))
        ++at;
    const std::string_view name = text.substr(0, at);
    while (at < text.size() && IsSpace(text[at]))
        ++at;
    if (name.empty() || at == text.size() || text[at] != '=' || !Parse(text).Name.empty())
        return {};
    return name;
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

const TLineBlock &TConfigLine::Block() const
{
    return TLineBlock::Of(this);
}

const char *TConfigLine::Text() const
{
    const TLineBlock &block = Block();
    return IsRead() ? block.Bytes + FText : block.Shared->KeptTexts[FText & ~KeptBit];
}

int32_t TConfigLine::Index() const
{
    const TLineBlock &block = Block();
    return block.Shared->Order->PlaceOf(block.NumberOf(this));
}

TConfigFile *TConfigLine::File() const
{
    return Block().File;
}

size_t TConfigLine::NameLength() const
{
    const uint8_t kept = Block().NameLengthOf(this);
    if (kept != TLineBlock::LongName)
        return kept;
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

std::string_view TConfigLine::Package() const
{
    const TLineBlock &block = Block();
    const TLineShared &shared = *block.Shared;
    if (!shared.SetPackages.empty())
        if (const auto set = shared.SetPackages.find(block.NumberOf(this)); set != shared.SetPackages.end())
            return set->second;
    if (IsComment())
        return {};
    const std::string_view name = Name();
    // A switch read from a file is its own package's.
    if (name.starts_with(SwitchPrefix))
        return name.substr(SwitchPrefix.size());
    return shared.PackageOfName ? shared.PackageOfName(name) : std::string_view();
}
