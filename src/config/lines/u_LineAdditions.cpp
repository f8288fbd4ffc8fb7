#include "u_LineAdditions.h"

TLineAdditions::TNode TLineAdditions::Added(const TInsertion &insertion, TNode next)
{
    FWaiting.push_back({insertion, next});
    return FWaiting.size() - 1;
}

TLineAdditions::TNode TLineAdditions::AddFirst(const TInsertion &insertion)
{
    TGap &gap = FGaps[insertion.Place];
    gap.First = Added(insertion, gap.First);
    if (gap.Last == None)
        gap.Last = gap.First;
    return gap.First;
}

TLineAdditions::TNode TLineAdditions::AddLast(const TInsertion &insertion)
{
    TGap &gap = FGaps[insertion.Place];
    if (gap.Last == None)
        return AddFirst(insertion);
    const TNode node = Added(insertion, None);
    FWaiting[gap.Last].Next = node;
    gap.Last = node;
    return node;
}

TLineAdditions::TNode TLineAdditions::AddBehind(TNode node, TConfigLine *line, uint32_t number)
{
    const int32_t place = FWaiting[node].Insertion.Place;
    const TNode added = Added({.Place = place, .Line = line, .Number = number}, FWaiting[node].Next);
    FWaiting[node].Next = added;
    TGap &gap = FGaps[place];
    if (gap.Last == node)
        gap.Last = added;
    return added;
}

std::vector<TLineAdditions::TInsertion> TLineAdditions::InOrder() const
{
    std::vector<TInsertion> ordered;
    ordered.reserve(FWaiting.size());
    for (const auto &[place, gap] : FGaps)
        for (TNode node = gap.First; node != None; node = FWaiting[node].Next)
            ordered.push_back(FWaiting[node].Insertion);
    return ordered;
}
