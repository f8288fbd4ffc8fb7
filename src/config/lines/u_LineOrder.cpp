#include "u_LineOrder.h"

#include <algorithm>

void TLineOrder::AddTo(std::vector<TRun> &runs, uint32_t first, uint32_t count)
{
    if (count == 0)
        return;
    if (!runs.empty() && runs.back().First + runs.back().Count == first)
        runs.back().Count += count;
    else
        runs.push_back({first, count});
}

size_t TLineOrder::RunAt(int32_t place) const
{
    if (FLastRun < FRuns.size() && FStarts[FLastRun] <= place && place < FStarts[FLastRun + 1])
        return FLastRun;
    FLastRun = static_cast<size_t>(std::upper_bound(FStarts.begin(), FStarts.end(), place) - FStarts.begin()) - 1;
    return FLastRun;
}

uint32_t TLineOrder::NumberAt(int32_t place) const
{
    const size_t run = RunAt(place);
    return FRuns[run].First + static_cast<uint32_t>(place - FStarts[run]);
}

int32_t TLineOrder::PlaceOf(uint32_t number) const
{
    const auto after = std::upper_bound(FByFirst.begin(), FByFirst.end(), number,
                                        [&](uint32_t n, uint32_t run) { return n < FRuns[run].First; });
    if (after == FByFirst.begin())
        return -1;
    const uint32_t run = *(after - 1);
    if (number - FRuns[run].First >= FRuns[run].Count)
        return -1;
    return FStarts[run] + static_cast<int32_t>(number - FRuns[run].First);
}

void TLineOrder::Append(uint32_t first, uint32_t count)
{
    AddTo(FRuns, first, count);
    Reindex();
}

void TLineOrder::Insert(const std::vector<std::pair<int32_t, uint32_t>> &insertions)
{
    if (insertions.empty())
        return;
    std::vector<TRun> runs;
    runs.reserve(FRuns.size() + 2 * insertions.size());
    size_t run = 0;
    int32_t place = 0;  // of the next record of the old order that is not yet taken over
    uint32_t taken = 0; // of the current run
    const auto takeUntil = [&](int32_t end) {
        while (place < end) {
            const auto count = std::min<uint32_t>(FRuns[run].Count - taken, static_cast<uint32_t>(end - place));
            AddTo(runs, FRuns[run].First + taken, count);
            place += static_cast<int32_t>(count);
            taken += count;
            if (taken == FRuns[run].Count) {
                ++run;
                taken = 0;
            }
        }
    };
    for (const auto &[at, number] : insertions) {
        takeUntil(at);
        AddTo(runs, number, 1);
    }
    takeUntil(Count());
    FRuns = std::move(runs);
    Reindex();
}

void TLineOrder::Reindex()
{
    FStarts.resize(FRuns.size() + 1);
    FStarts[0] = 0;
    for (size_t run = 0; run < FRuns.size(); ++run)
        FStarts[run + 1] = FStarts[run] + static_cast<int32_t>(FRuns[run].Count);
    FByFirst.resize(FRuns.size());
    for (size_t run = 0; run < FRuns.size(); ++run)
        FByFirst[run] = static_cast<uint32_t>(run);
    std::sort(FByFirst.begin(), FByFirst.end(),
              [&](uint32_t a, uint32_t b) { return FRuns[a].First < FRuns[b].First; });
    FLastRun = 0;
}
