#pragma once

#include "u_LargeArray.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TConfigFile;
class TConfigLine;
class TLineStore;

// What many lines share: the file they are written to and the package they
// belong to ("" for none), whose text the store keeps. The lines of a file as
// read start in the file's unlinked group, and learn their package when it is
// first asked for.
struct TLineGroup {
    TConfigFile *File;
    std::string_view Package;
    TLineStore *Store;
    bool Linked;
};

// Where the lines of a set live, so that a line costs a small record and no
// allocation of its own: records in large blocks, the texts of changed and
// added lines in large chunks, and the groups the lines share. Nothing is
// freed before the store itself, which frees it all at once.
class TLineStore {
public:
    TLineStore();
    ~TLineStore();
    TLineStore(const TLineStore &) = delete;
    TLineStore &operator=(const TLineStore &) = delete;

    // Room for that many records made one after another, in one piece.
    void Reserve(uint32_t lines);
    // A new record. The text must stay where it is for the life of the store
    // and be ended by a CR or an LF (see Keep). Lines are numbered in the order
    // they are made, from 0.
    TConfigLine *NewLine(int32_t index, const TLineGroup *group, const char *text, uint32_t valueLength);
    TConfigLine *Line(uint32_t number) const;
    uint32_t LineCount() const { return Made; }
    // Calls visit(number, line) for the lines numbered from first on, in order.
    template <typename TVisit>
    void ForEachFrom(uint32_t first, TVisit visit) const;

    // The pieces joined, kept for the life of the store and ended by an LF.
    const char *Keep(std::initializer_list<std::string_view> pieces);

    const TLineGroup *Group(TConfigFile *file, std::string_view package);
    // Makes room for that many more groups at once.
    void ReserveGroups(size_t groups);
    // The group of the file's lines whose package is not known yet.
    const TLineGroup *Unlinked(TConfigFile *file);
    // Where an unlinked line learns its package from its name.
    void SetPackageOfName(std::function<std::string_view(std::string_view name)> packageOfName);
    // The linked group of the line, found from its name.
    const TLineGroup *LinkedGroupOf(const TConfigLine &line);

    // The store of the lines that belong to no set.
    static TLineStore &Loose();

private:
    // Records numbered from First on, Capacity of them.
    struct TSegment {
        uint32_t First;
        uint32_t Capacity;
        TLargeArray<std::byte> Bytes;

        TConfigLine *At(uint32_t number) const;
    };

    const TSegment &SegmentOf(uint32_t number) const;
    void PlaceGroup(const TLineGroup *group);

    std::vector<TSegment> Segments;
    uint32_t Made = 0;
    std::vector<std::unique_ptr<char[]>> Chunks;
    char *Free = nullptr; // the unused rest of the last chunk
    size_t FreeSize = 0;
    std::deque<TLineGroup> Groups;
    std::vector<std::pair<TConfigFile *, const TLineGroup *>> UnlinkedGroups; // one a file: few
    std::function<std::string_view(std::string_view)> PackageOfName;
    // The groups in an open addressing table, found by file and package.
    std::vector<const TLineGroup *> GroupSlots;
};

template <typename TVisit>
void TLineStore::ForEachFrom(uint32_t first, TVisit visit) const
{
    for (const TSegment &segment : Segments)
        for (uint32_t number = std::max(first, segment.First); number < std::min(Made, segment.First + segment.Capacity);
             ++number)
            visit(number, segment.At(number));
}
