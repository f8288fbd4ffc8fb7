#pragma once

#include "u_LineAdditions.h"
#include "u_LineNameIndex.h"
#include "u_LineOrder.h"
#include "u_LineStore.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

class TBwFileReader;
class TConfigFile;
class TConfigLine;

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
