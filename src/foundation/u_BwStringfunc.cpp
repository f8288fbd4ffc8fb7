#include "u_BwStringfunc.h"

#include <algorithm>
#include <charconv>

std::string LeftStr(std::string_view text, int32_t count)
{
    if (count <= 0)
        return {};
    return std::string(text.substr(0, static_cast<size_t>(count)));
}

std::string TailStr(std::string_view text, int32_t position)
{
    const size_t start = position < 1 ? 0 : static_cast<size_t>(position) - 1;
    if (start >= text.size())
        return {};
    return std::string(text.substr(start));
}

bool StartsStr(std::string_view prefix, std::string_view text)
{
    return text.substr(0, prefix.size()) == prefix;
}

namespace {
unsigned char FoldAscii(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return (byte >= 'A' && byte <= 'Z') ? static_cast<unsigned char>(byte + ('a' - 'A')) : byte;
}
} // namespace

int CompareText(std::string_view a, std::string_view b)
{
    const size_t common = std::min(a.size(), b.size());
    for (size_t i = 0; i < common; ++i) {
        const unsigned char ca = FoldAscii(a[i]);
        const unsigned char cb = FoldAscii(b[i]);
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

bool SameText(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && CompareText(a, b) == 0;
}

std::string LowerCase(std::string_view text)
{
    std::string result(text);
    for (char &c : result)
        c = static_cast<char>(FoldAscii(c));
    return result;
}

std::optional<int32_t> ToWholeNumber(std::string_view text)
{
    // from_chars takes no "+", so the sign is read here.
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty() || text.front() < '0' || text.front() > '9')
        return std::nullopt;
    int64_t magnitude = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    const int64_t value = negative ? -magnitude : magnitude;
    if (value < INT32_MIN || value > INT32_MAX)
        return std::nullopt;
    return static_cast<int32_t>(value);
}

std::string IntToStr(int64_t value)
{
    return std::to_string(value);
}

namespace {
void AppendHex(std::string &text, char c)
{
    static constexpr char Hex[] = "0123456789abcdef";
    const auto byte = static_cast<unsigned char>(c);
    text += Hex[byte >> 4];
    text += Hex[byte & 0x0F];
}
} // namespace

std::string ByteText(char c)
{
    std::string text = "0x";
    AppendHex(text, c);
    return text;
}

std::string ShownText(std::string_view text)
{
    std::string shown;
    shown.reserve(text.size());
    for (const char c : text) {
        if (!IsControlByte(c)) {
            shown += c;
            continue;
        }
        shown += "\\x";
        AppendHex(shown, c);
    }
    return shown;
}

namespace {
// The length of the well-formed UTF-8 sequence at the start of text and its
// code point; 0 when none starts there.
size_t Utf8Sequence(std::string_view text, char32_t &codePoint)
{
    const auto lead = static_cast<unsigned char>(text[0]);
    struct TForm {
        unsigned char First, Last; // the lead bytes
        size_t Length;
        char32_t Least; // below it the sequence is overlong
    };
    static constexpr TForm Forms[] = {{0xC2, 0xDF, 2, 0x80}, {0xE0, 0xEF, 3, 0x800}, {0xF0, 0xF4, 4, 0x10000}};
    for (const TForm &form : Forms) {
        if (lead < form.First || lead > form.Last || text.size() < form.Length)
            continue;
        char32_t value = lead & (0x7F >> form.Length);
        for (size_t at = 1; at < form.Length; ++at) {
            const auto next = static_cast<unsigned char>(text[at]);
            if ((next & 0xC0) != 0x80)
                return 0;
            value = (value << 6) | (next & 0x3F);
        }
        if (value < form.Least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
            return 0;
        codePoint = value;
        return form.Length;
    }
    return 0;
}

bool ActsOnTerminal(char32_t codePoint)
{
    return (codePoint >= 0x80 && codePoint <= 0x9F) || (codePoint >= 0x202A && codePoint <= 0x202E)
           || (codePoint >= 0x2066 && codePoint <= 0x2069);
}

void AppendEscaped(std::string &text, std::string_view bytes)
{
    for (const char c : bytes) {
        text += "\\x";
        AppendHex(text, c);
    }
}
} // namespace

std::string TerminalText(std::string_view text)
{
    std::string shown;
    shown.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        const char c = text[at];
        if (static_cast<unsigned char>(c) < 0x80) {
            if (IsControlByte(c) && c != '\n')
                AppendEscaped(shown, text.substr(at, 1));
            else
                shown += c;
            ++at;
            continue;
        }
        char32_t codePoint = 0;
        const size_t length = Utf8Sequence(text.substr(at), codePoint);
        // A byte of no sequence is a letter of an 8-bit code, or a raw C1 control.
        const std::string_view piece = text.substr(at, std::max<size_t>(length, 1));
        const bool acts = length > 0 ? ActsOnTerminal(codePoint) : ActsOnTerminal(static_cast<unsigned char>(c));
        if (acts)
            AppendEscaped(shown, piece);
        else
            shown += piece;
        at += piece.size();
    }
    return shown;
}

std::string Format(std::string_view format, std::initializer_list<TFormatArg> args)
{
    const auto mismatch = [&] {
        return EConvertError("The format \"" + std::string(format) + "\" does not match its arguments.");
    };
    std::string result;
    result.reserve(format.size() + 16 * args.size());
    const TFormatArg *next = args.begin();
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') {
            result += format[i];
            continue;
        }
        if (++i == format.size())
            throw mismatch();
        const char directive = format[i];
        if (directive == '%') {
            result += '%';
            continue;
        }
        if (next == args.end() || (directive != 's' && directive != 'd') || next->IsNumber != (directive == 'd'))
            throw mismatch();
        if (next->IsNumber)
            result += IntToStr(next->Number);
        else
            result += next->Text;
        ++next;
    }
    if (next != args.end())
        throw mismatch();
    return result;
}
