#pragma once

#include "u_BwClassUtils.h"
#include "u_BwCollection.h"
#include "u_BwFileReader.h"
#include "u_ConfigRecords.h"
#include "u_FileIdentity.h"
#include "u_LineAdditions.h"
#include "u_LineNameIndex.h"
#include "u_LineOrder.h"
#include "u_LineStore.h"
#include "u_PackagePrefixes.h"
#include "u_SaveNotes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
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

// The lines of a set in the order they are written. The lines live in the
// collection's store, their order is kept apart.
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
    std::vector<TConfigLine *> FindAllByName(std::span<const std::string_view> names) const;
    // The variable lines whose name an earlier line holds, in no order.
    std::vector<const TConfigLine *> LaterOfTheirNames() const;
    // Appends the lines of the reader's bytes, as views into them where they
    // can be, and takes them into the name index in the same pass. Returns
    // the package switches among them.
    std::vector<TConfigLine *> AddRead(TConfigFile *file, TBwFileReader &reader);
    // A new variable line, in no place yet.
    TLineAdditions::TInsertion NewLine(TConfigFile *file, std::string_view name, std::string_view value,
                                       std::string_view comment);
    // Gives the line the written form of the parts.
    void Assign(TConfigLine &line, std::string_view name, std::string_view value, std::string_view comment);
    // The line's package from now on, instead of the one its name gives.
    void SetPackage(const TConfigLine &line, std::string_view package);
    // Lines read before a new package switch may belong to it: those not
    // named like a switch find their package from their names again.
    void ForgetPackages();
    // Where lines learn their package from their names.
    void SetPackageOfName(std::function<std::string_view(std::string_view name)> packageOfName);

    // Inserts them all in one pass; they come ordered by place, lines for the
    // same place in the order they go in.
    void InsertAll(const std::vector<TLineAdditions::TInsertion> &insertions);
    // Calls visit(line) for every line, in order.
    template <typename TVisit>
    void ForEach(TVisit visit) const;

private:
    TLineStore FStore;
    TLineOrder FOrder;
    TLineNameIndex FFirstByName;
};

template <typename TVisit>
void TLineColl::ForEach(TVisit visit) const
{
    FOrder.ForEachRun([&](uint32_t first, uint32_t count) {
        for (uint32_t number = first; number < first + count; ++number)
            visit(*FStore.Line(number));
    });
}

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
    std::unique_ptr<TBwSortedCollection> FItems;
};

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

    const std::vector<TPackageEntry> &Packages() const { return FPackages; }
    // The variable lines whose name stands on an earlier line of the set, in
    // no order: the lines that FindLine never finds.
    std::vector<const TConfigLine *> LaterLinesOfTheirNames() const;
    // The file of the first switch of that package, compared without regard to case.
    TConfigFile *PackageFile(std::string_view package) const;

    const TFileColl &Files() const { return FFiles; }

private:
    // Where AddLine put the last line of a package: behind its switch's block.
    struct TPackageEnd {
        const TConfigLine *Switch;
        const TConfigLine *Last;
    };

    // Lines to add, gathered and then inserted in one pass.
    struct TAdditions {
        TLineAdditions Lines;
        // For each package, its last line among them.
        std::unordered_map<std::string, std::pair<TLineAdditions::TNode, TPackageEnd>> LastOf;
    };

    std::optional<std::string_view> LastMatchingPackage(std::string_view name) const;
    TConfigLine *Prepare(TAdditions &additions, TConfigFile *file, const std::string &name, const std::string &value,
                         const std::string &comment);
    void InsertPrepared(TAdditions &additions);
    int32_t PlaceBehindPackage(const std::string &package, const TConfigLine &optSwitch);
    std::vector<TConfigFile *> FilesToSave(const std::string &fileName) const;
    void WriteFile(TConfigFile &file);

    TFileColl FFiles;
    TLineColl FLines;
    std::vector<TPackageEntry> FPackages;
    TPackagePrefixes FPackagePrefixes;
    // The packages' names as the switch lines hold them, which stay where they are.
    std::vector<std::string_view> FPackageNames;
    std::unordered_map<std::string, TPackageEnd> FPackageEnds;
};
