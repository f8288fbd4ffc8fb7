#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

// The first count characters of text; all of it when shorter, none for count <= 0.
std::string LeftStr(std::string_view text, int32_t count);
// The characters from the 1-based position to the end; empty past the end.
std::string TailStr(std::string_view text, int32_t position);
// True when text begins with prefix, compared case-sensitively.
bool StartsStr(std::string_view prefix, std::string_view text);

// Compares without regard to case. Only ASCII letters are folded: texts may be
// Latin-1 or UTF-8, and folding any other byte would corrupt UTF-8.
int CompareText(std::string_view a, std::string_view b);
bool SameText(std::string_view a, std::string_view b);
std::string LowerCase(std::string_view text);

// A whole number: an optional sign and decimal digits within the 32-bit range.
// Anything else (spaces, hex, overflow, nothing at all) is no number.
std::optional<int32_t> ToWholeNumber(std::string_view text);
std::string IntToStr(int64_t value);

// The bytes 0x00 to 0x1F and 0x7F: a terminal or a shell acts on them instead
// of showing them. Bytes from 0x80 up are letters of UTF-8 or Latin-1.
// Inline: asked of every byte of every value on the way to the router's script.
inline bool IsControlByte(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
}
// The place of the first control byte, looked for in the whole text: a NUL
// does not end it.
inline std::optional<size_t> FirstControlByte(std::string_view text)
{
    for (size_t at = 0; at < text.size(); ++at)
        if (IsControlByte(text[at]))
            return at;
    return std::nullopt;
}
// The byte as a person reads it in a message: "0x1b".
std::string ByteText(char c);
// The text with each control byte written as \xHH, to show it where its
// bytes would act ("\x1b[2J" instead of a cleared terminal).
std::string ShownText(std::string_view text);
// The text as a terminal may be given it: besides the control bytes (LF
// stays), the C1 controls, raw or as UTF-8 (0x9b starts a sequence like
// ESC [), and the bidirectional overrides and isolates, which reorder what
// follows them, are written as \xHH of each of their bytes. Other UTF-8
// and other 8-bit bytes stay as they are.
std::string TerminalText(std::string_view text);

// One argument of Format: a text for "%s" or a whole number for "%d".
class TFormatArg {
public:
    TFormatArg(std::string_view text) : Text(text), IsNumber(false) {}
    TFormatArg(const std::string &text) : Text(text), IsNumber(false) {}
    TFormatArg(const char *text) : Text(text), IsNumber(false) {}
    TFormatArg(int32_t number) : Number(number), IsNumber(true) {}
    TFormatArg(int64_t number) : Number(number), IsNumber(true) {}

    std::string_view Text;
    int64_t Number = 0;
    bool IsNumber;
};

// A format string whose directives do not match the arguments.
class EConvertError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Formats "%s" (text), "%d" (whole number) and "%%". A directive that does not
// match its argument, or a missing or surplus argument, raises EConvertError.
std::string Format(std::string_view format, std::initializer_list<TFormatArg> args);
