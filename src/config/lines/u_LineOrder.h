#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

// Where the lines of a set stand: their records' numbers in the order the
// lines are written, kept as runs of consecutive numbers. A file read is one
// run and lines added together mostly one more, so the order costs nothing
// per line, and a place or a line's place is found among a few runs.
class TLineOrder {
public:
    int32_t Count() const { return FStarts.back(); }
    // The number of the record at that place, 0 to Count - 1.
    uint32_t NumberAt(int32_t place) const;
    // The place of the record; -1 for one that stands nowhere yet.
    int32_t PlaceOf(uint32_t number) const;
    // count records numbered from first on, behind all others.
    void Append(uint32_t first, uint32_t count);
    // Each record goes in front of the one now at its place; they come
    // ordered by place, records for the same place in the order they go in.
    void Insert(const std::vector<std::pair<int32_t, uint32_t>> &insertions);
    // Calls visit(first number, count) for each run, in order.
    template <typename TVisit>
    void ForEachRun(TVisit visit) const;

private:
    struct TRun {
        uint32_t First;
        uint32_t Count;
    };

    static void AddTo(std::vector<TRun> &runs, uint32_t first, uint32_t count);
    size_t RunAt(int32_t place) const;
    void Reindex();

    std::vector<TRun> FRuns;
    std::vector<int32_t> FStarts{0}; // the place of each run's first record, and the count last
    std::vector<uint32_t> FByFirst;  // the runs ordered by their first number
    mutable size_t FLastRun = 0;     // loops go from place to place, mostly within one run
};

template <typename TVisit>
void TLineOrder::ForEachRun(TVisit visit) const
{
    for (const TRun &run : FRuns)
        visit(run.First, run.Count);
}
