#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

class TConfigFile;
struct TLineBlock;

// What a variable's name begins with when it switches a package on or off.
inline constexpr std::string_view SwitchPrefix = "OPT_";

// The parts of a text line, as views into it: a variable NAME='value' with
// what follows the closing quote as its comment, or any other line, held whole
// as the comment.
struct TLineParts {
    std::string_view Name;
    std::string_view Value;
    std::string_view Comment;
};

// One line of a loaded file, or a variable added to the set. A record of 8
// bytes: its text, in the written form "%s='%s'%s" for a variable, lies
// elsewhere and ends at the CRs before the first LF after it. A line read from a file
// looks into the file's bytes as read; only a line that was changed or added,
// or whose text had to be brought into the written form, has a text of its
// own. What the record cannot hold (its file, the places) it finds through
// the block it lies in. Lines stay where they are made: they are not copied,
// and as records they own nothing a destructor would free.
// NOLINTNEXTLINE(cppcoreguidelines-special-member-functions)
class TConfigLine {
public:
    TConfigLine(const TConfigLine &) = delete;
    TConfigLine &operator=(const TConfigLine &) = delete;

    // Splits a line by the variable-line pattern. Linear in the length.
    static TLineParts Parse(std::string_view text);
    // Whether a variable with these parts reads back from its written form as
    // the same name, value and comment.
    static bool ReadsBackAs(std::string_view name, std::string_view value, std::string_view comment);
    // The name that a line which is no variable begins with, where a name
    // and "=" begin it as they begin a variable (its closing quote missing,
    // say): a shell reads it otherwise. Empty for any other line.
    static std::string_view NameOfBrokenVariable(std::string_view text);
    // A line's text without the CRs at its end, which belong to its line end
    // (a CR LF, and any CR before it). A CR inside the line is the line's own.
    static std::string_view WithoutLineEnd(std::string_view text);

    // The line's place in the set.
    int32_t Index() const;
    std::string_view Name() const;
    std::string_view Value() const;
    std::string_view Comment() const;
    // Set for it, or found from the name: a switch's own package, else the
    // package of the last switch whose package name and "_" begin the name.
    std::string_view Package() const;
    TConfigFile *File() const;

    bool IsComment() const { return FValue == NotAVariable; }

    // The line as it is written: a non-variable line as read, a variable as "%s='%s'%s".
    std::string_view WrittenForm() const;

private:
    friend class TLineColl;
    friend class TLineStore;
    friend class TNorrikConfig;

    static constexpr uint32_t KeptBit = uint32_t(1) << 31;
    static constexpr uint32_t NotAVariable = ~KeptBit;

    TConfigLine(uint32_t text, uint32_t value) : FText(text), FValue(value) {}
    bool IsRead() const { return (FText & KeptBit) == 0; }
    const TLineBlock &Block() const;
    // The written form's first byte.
    const char *Text() const;
    size_t NameLength() const;
    size_t ValueLength() const { return FValue; }

    // An offset into the file's bytes as read, or with KeptBit the number of
    // a text that the store keeps.
    uint32_t FText;
    // The value's length, or NotAVariable.
    uint32_t FValue;
};
