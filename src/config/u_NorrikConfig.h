#pragma once

#include "u_BwClassUtils.h"
#include "u_BwCollection.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class TBwFileWriter;

// A file name that the set does not hold, or holds already.
class EInvalidFilename : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A variable that the model cannot write so that it reads back the same.
class EInvalidVariable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// "yes" or "no", the form of yes/no variables.
std::string YesNo(bool flag);

class TConfigFile : public TBwObject {
public:
    explicit TConfigFile(std::string fileName) : FileName(std::move(fileName)) {}
    const char *ClassName() const override;

    // The path exactly as it was loaded; the file is written back under it.
    const std::string FileName;
};

// The parts of a text line: a variable NAME='value' with what follows the
// closing quote as its comment, or any other line, held whole as the comment.
struct TLineParts {
    std::string Name;
    std::string Value;
    std::string Comment;
};

class TConfigLine : public TBwObject {
public:
    // A line read from a file.
    TConfigLine(int32_t index, TConfigFile *file, std::string_view text);
    // A variable to be added; its Index is -1 until it is inserted.
    TConfigLine(TConfigFile *file, std::string name, std::string value, std::string comment);
    const char *ClassName() const override;

    // Splits a line by the variable-line pattern. Linear in the length.
    static TLineParts Parse(std::string_view text);
    // Whether a variable with these parts reads back from its written form as
    // the same name, value and comment.
    static bool ReadsBackAs(std::string_view name, std::string_view value, std::string_view comment);

    const int32_t &Index() const { return FIndex; }
    const std::string &Name() const { return FName; }
    const std::string &Value() const { return FValue; }
    const std::string &Comment() const { return FComment; }
    const std::string &Package() const { return FPackage; }
    TConfigFile *File() const { return FFile; }

    bool IsComment() const { return FName.empty(); }
    // True for a package switch OPT_<package>; then Package is set to the package name.
    bool IsOptSwitch();
    // Claims the line for the package when its name begins with the package name and "_".
    void MatchPackage(std::string_view package);
    bool GetPackage(std::string &package) const;

    void WriteTo(TBwFileWriter &stream) const;

private:
    friend class TLineColl;
    friend class TNorrikConfig;

    TConfigLine(TConfigFile *file, TLineParts parts);

    int32_t FIndex;
    const std::string FName;
    std::string FValue;
    std::string FComment;
    std::string FPackage;
    TConfigFile *FFile;
};

// The lines of a set in the order they are written. Every line's Index is its
// current place, also after insertions in the middle.
class TLineColl {
public:
    TLineColl();
    ~TLineColl();
    TLineColl(const TLineColl &) = delete;
    TLineColl &operator=(const TLineColl &) = delete;

    int32_t Count() const;
    TConfigLine *At(int32_t place) const;
    // The first line of that exact name, or none. Looked up, not scanned.
    TConfigLine *FindByName(std::string_view name) const;
    TConfigLine *AddFromText(TConfigFile *file, std::string_view text);
    // Takes ownership of the line, which goes to the place whatever its key.
    int32_t InsertAt(int32_t place, TConfigLine *line);

private:
    void Remember(TConfigLine *line);

    std::unique_ptr<TBwSortedCollection> Items;
    std::unordered_map<std::string_view, TConfigLine *> FirstByName;
};

// The file records of a set, ordered by name without regard to case.
class TFileColl {
public:
    TFileColl();
    ~TFileColl();
    TFileColl(const TFileColl &) = delete;
    TFileColl &operator=(const TFileColl &) = delete;

    int32_t Count() const;
    TConfigFile *At(int32_t place) const;
    TConfigFile *Add(const std::string &fileName);
    TConfigFile *Find(std::string_view fileName) const;

private:
    std::unique_ptr<TBwSortedCollection> Items;
};

// One package switch as read: the package's name and the file it stands in.
struct TPackageEntry {
    std::string Name;
    TConfigFile *File;
};

// A set of router configuration files: their lines in one list, the
// variables linked to their package switches.
class TNorrikConfig {
public:
    TNorrikConfig();
    ~TNorrikConfig();
    TNorrikConfig(const TNorrikConfig &) = delete;
    TNorrikConfig &operator=(const TNorrikConfig &) = delete;

    // Appends the file's lines. A failure leaves the set as it was.
    void LoadFile(const std::string &fileName);
    // Writes the named loaded file, or every loaded file for an empty name.
    void SaveFile(const std::string &fileName) const;

    int32_t LineCount() const;
    TConfigLine *LineAt(int32_t place) const;
    TConfigLine *FindLine(std::string_view name) const;
    TConfigLine *SetValue(TConfigFile *file, const std::string &name, const std::string &value,
                          const std::string &comment);
    TConfigLine *AddLine(TConfigFile *file, const std::string &name, const std::string &value,
                         const std::string &comment);

    const std::vector<TPackageEntry> &Packages() const { return FPackages; }
    // The file of the first switch of that package, compared without regard to case.
    TConfigFile *PackageFile(std::string_view package) const;

    const TFileColl &Files() const { return FFiles; }

private:
    // Where AddLine put the last line of a package: behind its switch's block.
    struct TPackageEnd {
        const TConfigLine *Switch;
        const TConfigLine *Last;
    };

    void LinkPackages();
    std::optional<std::string> LastMatchingPackage(std::string_view name) const;
    int32_t PlaceBehindPackage(const std::string &package, const TConfigLine &optSwitch);
    void WriteFile(const TConfigFile &file) const;

    TFileColl FFiles;
    TLineColl FLines;
    std::vector<TPackageEntry> FPackages;
    // For each package name, the place of its last entry in FPackages.
    std::unordered_map<std::string, size_t> LastEntryOf;
    std::unordered_map<std::string, TPackageEnd> PackageEnds;
};
