#include "u_LineAdditions.h"

TLineAdditions::TNode TLineAdditions::Added(const TInsertion &insertion, TNode next)
{
    Waiting.push_back({insertion, next});
    return Waiting.size() - 1;
}

TLineAdditions::TNode TLineAdditions::AddFirst(const TInsertion &insertion)
{
    TGap &gap = Gaps[insertion.Place];
    gap.First = Added(insertion, gap.First);
    if (gap.Last == None)
        gap.Last = gap.First;
    return gap.First;
}

TLineAdditions::TNode TLineAdditions::AddLast(const TInsertion &insertion)
{
    TGap &gap = Gaps[insertion.Place];
    if (gap.Last == None)
        return AddFirst(insertion);
    const TNode node = Added(insertion, None);
    Waiting[gap.Last].Next = node;
    gap.Last = node;
    return node;
}

TLineAdditions::TNode TLineAdditions::AddBehind(TNode node, TConfigLine *line, uint32_t number)
{
    const int32_t place = Waiting[node].Insertion.Place;
    const TNode added = Added({place, line, number}, Waiting[node].Next);
    Waiting[node].Next = added;
    TGap &gap = Gaps[place];
    if (gap.Last == node)
        gap.Last = added;
    return added;
}

std::vector<TLineAdditions::TInsertion> TLineAdditions::InOrder() const
{
    std::vector<TInsertion> ordered;
    ordered.reserve(Waiting.size());
    for (const auto &[place, gap] : Gaps)
        for (TNode node = gap.First; node != None; node = Waiting[node].Next)
            ordered.push_back(Waiting[node].Insertion);
    return ordered;
}
