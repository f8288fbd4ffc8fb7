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
    if (LastRun < Runs.size() && Starts[LastRun] <= place && place < Starts[LastRun + 1])
        return LastRun;
    LastRun = static_cast<size_t>(std::upper_bound(Starts.begin(), Starts.end(), place) - Starts.begin()) - 1;
    return LastRun;
}

uint32_t TLineOrder::NumberAt(int32_t place) const
{
    const size_t run = RunAt(place);
    return Runs[run].First + static_cast<uint32_t>(place - Starts[run]);
}

int32_t TLineOrder::PlaceOf(uint32_t number) const
{
    const auto after = std::upper_bound(ByFirst.begin(), ByFirst.end(), number,
                                        [&](uint32_t n, uint32_t run) { return n < Runs[run].First; });
    if (after == ByFirst.begin())
        return -1;
    const uint32_t run = *(after - 1);
    if (number - Runs[run].First >= Runs[run].Count)
        return -1;
    return Starts[run] + static_cast<int32_t>(number - Runs[run].First);
}

void TLineOrder::Append(uint32_t first, uint32_t count)
{
    AddTo(Runs, first, count);
    Reindex();
}

void TLineOrder::Insert(const std::vector<std::pair<int32_t, uint32_t>> &insertions)
{
    if (insertions.empty())
        return;
    std::vector<TRun> runs;
    runs.reserve(Runs.size() + 2 * insertions.size());
    size_t run = 0;
    int32_t place = 0; // of the next record of the old order that is not yet taken over
    uint32_t taken = 0; // of the current run
    const auto takeUntil = [&](int32_t end) {
        while (place < end) {
            const auto count = std::min<uint32_t>(Runs[run].Count - taken, static_cast<uint32_t>(end - place));
            AddTo(runs, Runs[run].First + taken, count);
            place += static_cast<int32_t>(count);
            taken += count;
            if (taken == Runs[run].Count) {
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
    Runs = std::move(runs);
    Reindex();
}

void TLineOrder::Reindex()
{
    Starts.resize(Runs.size() + 1);
    Starts[0] = 0;
    for (size_t run = 0; run < Runs.size(); ++run)
        Starts[run + 1] = Starts[run] + static_cast<int32_t>(Runs[run].Count);
    ByFirst.resize(Runs.size());
    for (size_t run = 0; run < Runs.size(); ++run)
        ByFirst[run] = static_cast<uint32_t>(run);
    std::sort(ByFirst.begin(), ByFirst.end(), [&](uint32_t a, uint32_t b) { return Runs[a].First < Runs[b].First; });
    LastRun = 0;
}
