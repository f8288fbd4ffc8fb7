#pragma once

#include "u_BwClassUtils.h"
#include "u_BwFileReader.h"
#include "u_FileIdentity.h"
#include "u_SaveNotes.h"
#include "u_TextEncoding.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

struct TLineBlock;
class TPinnedFile;

// What a variable's name begins with when it switches a package on or off.
inline constexpr std::string_view SwitchPrefix = "OPT_";

class TConfigFile : public TBwObject {
public:
    explicit TConfigFile(std::string fileName);
    ~TConfigFile() override;
    TConfigFile(const TConfigFile &) = delete;
    TConfigFile &operator=(const TConfigFile &) = delete;
    const char *ClassName() const override;

    // The path exactly as it was loaded; the file is written back under it.
    const std::string FileName;
    // What the file's lines are written with: the line end of its first line
    // as read, CR LF for a file without any LF.
    const std::string &LineEnd() const { return FLineEnd; }
    // What its texts are read and written in: UTF-8 when the bytes as read
    // are UTF-8 (or ASCII), Latin-1 otherwise.
    TTextEncoding Encoding() const { return FEncoding; }
    // Whether the file's name still holds the file that the set last read or
    // wrote, and that file the same bytes.
    bool UnchangedOnDisk() const;
    // What its last save could not do as expected, for the user to be told.
    const TSaveNotes &LastSaveNotes() const { return FSaveNotes; }

private:
    friend class TNorrikConfig;

    std::string FLineEnd = "\r\n";
    TTextEncoding FEncoding = TTextEncoding::Utf8;
    // The folder and the file as they were read or last written.
    std::unique_ptr<TPinnedFile> FPin;
    TFileIdentity FOnDisk;
    TSaveNotes FSaveNotes;
    // The bytes as read, which the lines read from them look into.
    TFileContent FContent;
};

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
    // A line outside any set, parsed from a text line, which is copied.
    TConfigLine(int32_t index, TConfigFile *file, std::string_view text);
    TConfigLine(const TConfigLine &) = delete;
    TConfigLine &operator=(const TConfigLine &) = delete;

    // Splits a line by the variable-line pattern. Linear in the length.
    static TLineParts Parse(std::string_view text);
    // Whether a variable with these parts reads back from its written form as
    // the same name, value and comment.
    static bool ReadsBackAs(std::string_view name, std::string_view value, std::string_view comment);
    // A line's text without the CRs at its end, which belong to its line end
    // (a CR LF, and any CR before it). A CR inside the line is the line's own.
    static std::string_view WithoutLineEnd(std::string_view text);

    // The line's place in the set.
    int32_t Index() const;
    std::string_view Name() const;
    std::string_view Value() const;
    std::string_view Comment() const;
    // Found from the name: a switch's own package, else the package of the
    // last switch whose package name and "_" begin the name.
    std::string_view Package() const;
    TConfigFile *File() const;

    bool IsComment() const { return (FValue & LengthBits) == NotAVariable; }
    // True for a package switch OPT_<package>; then Package is set to the package name.
    bool IsOptSwitch();
    // Claims the line for the package when its name begins with the package name and "_".
    void MatchPackage(std::string_view package);
    bool GetPackage(std::string &package) const;

    // The line as it is written: a non-variable line as read, a variable as "%s='%s'%s".
    std::string_view WrittenForm() const;

private:
    friend class TLineColl;
    friend class TLineStore;
    friend class TNorrikConfig;

    static constexpr uint32_t KeptBit = uint32_t(1) << 31;
    static constexpr uint32_t LooseBit = uint32_t(1) << 31;
    static constexpr uint32_t LengthBits = ~LooseBit;
    static constexpr uint32_t NotAVariable = LengthBits;

    TConfigLine(uint32_t text, uint32_t value) : FText(text), FValue(value) {}
    bool IsLoose() const { return (FValue & LooseBit) != 0; }
    bool IsRead() const { return (FText & KeptBit) == 0; }
    const TLineBlock &Block() const;
    // The written form's first byte.
    const char *Text() const;
    size_t NameLength() const;
    size_t ValueLength() const { return FValue & LengthBits; }
    void SetPackage(std::string_view package);

    // An offset into the file's bytes as read, or with KeptBit the number of
    // a text that the store keeps; for a loose line the number of its entry.
    uint32_t FText;
    // The value's length, or NotAVariable; with LooseBit for a line outside any set.
    uint32_t FValue;
};
