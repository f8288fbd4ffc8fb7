#pragma once

#include "u_ConfigFile.h"
#include "u_ConfigLine.h"
#include "u_FileColl.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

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

// One package switch as read: the package's name and the file it stands in.
struct TPackageEntry {
    std::string Name;
    TConfigFile *File;
};

// A variable to set: its name, its value, and its comment if it is added.
struct TVariableValue {
    std::string Name;
    std::string Value;
    std::string Comment;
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
    // What is written becomes what the files are compared with afterwards.
    // Each file is written into the folder it was read from and replaces the
    // file that was read, and only while no other program has changed it
    // since: otherwise it raises EChangedOnDisk and leaves it. A file that
    // another Kalmora is saving is waited for, a few seconds at most.
    void SaveFile(const std::string &fileName);
    // Of the files that SaveFile would write, those that another program has
    // changed, replaced or removed since the set read or wrote them, so that
    // the caller can ask before overwriting them.
    std::vector<const TConfigFile *> ChangedOnDisk(const std::string &fileName) const;
    // What the file's name holds now is what a save may replace: another
    // program's version, which the user chose to overwrite. No link is
    // followed. Raises ENotRegularFile, EFCreateError or EReadError.
    void AllowOverwrite(const TConfigFile &file);

    int32_t LineCount() const;
    TConfigLine *LineAt(int32_t place) const;
    // The first line of the set, in any of its files, whose name is exactly
    // this one (case-sensitive); none when no line has it.
    TConfigLine *FindLine(std::string_view name) const;
    // FindLine for each name, in one go: the lookups overlap.
    std::vector<TConfigLine *> FindLines(std::span<const std::string_view> names) const;
    // Gives the first line of that name the value, where it stands and with
    // its own comment; a name that no line has is added with AddLine. Raises
    // EInvalidVariable for a value that would not read back the same.
    TConfigLine *SetValue(TConfigFile *file, const std::string &name, const std::string &value,
                          const std::string &comment);
    // A new variable line of the file, placed behind the lines of its
    // package: the package is the last switch whose name and "_" begin the
    // name; the line goes behind the last variable of that package in the
    // block that follows its switch (the line right behind the switch is not
    // looked at, comments and lines of no package are passed over, a variable
    // of another package ends the block). A name of no package, or of a
    // package without a switch in the set, goes to the end. The comment is
    // written right behind the closing quote, as given.
    TConfigLine *AddLine(TConfigFile *file, const std::string &name, const std::string &value,
                         const std::string &comment);
    // SetValue for each in turn, with the same result, but the added lines go
    // in together, so that the cost does not grow with added lines times the
    // lines behind them. Either all are set or, when one would not read back
    // (EInvalidVariable), none.
    void SetValues(TConfigFile *file, const std::vector<TVariableValue> &values);

    const std::vector<TPackageEntry> &Packages() const;
    // The variable lines whose name stands on an earlier line of the set, in
    // no order: the lines that FindLine never finds.
    std::vector<const TConfigLine *> LaterLinesOfTheirNames() const;
    // The file of the first switch of that package, compared without regard to case.
    TConfigFile *PackageFile(std::string_view package) const;

    const TFileColl &Files() const;

private:
    // The lines, the files and the packages of the set.
    struct TState;
    // Lines to add, gathered and then inserted in one pass.
    struct TAdditions;

    std::optional<std::string_view> LastMatchingPackage(std::string_view name) const;
    TConfigLine *Prepare(TAdditions &additions, TConfigFile *file, const std::string &name, const std::string &value,
                         const std::string &comment);
    void InsertPrepared(TAdditions &additions);
    int32_t PlaceBehindPackage(const std::string &package, const TConfigLine &optSwitch);
    std::vector<TConfigFile *> FilesToSave(const std::string &fileName) const;
    void WriteFile(TConfigFile &file);

    std::unique_ptr<TState> FState;
};
