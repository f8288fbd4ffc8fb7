#include "u_LineAdditions.h"

#include "u_NorrikConfig.h"

TLineAdditions::TNode TLineAdditions::Added(int32_t place, std::unique_ptr<TConfigLine> line, TNode next)
{
    Waiting.push_back({std::move(line), place, next});
    return Waiting.size() - 1;
}

TLineAdditions::TNode TLineAdditions::AddFirst(int32_t place, std::unique_ptr<TConfigLine> line)
{
    TGap &gap = Gaps[place];
    gap.First = Added(place, std::move(line), gap.First);
    if (gap.Last == None)
        gap.Last = gap.First;
    return gap.First;
}

TLineAdditions::TNode TLineAdditions::AddLast(int32_t place, std::unique_ptr<TConfigLine> line)
{
    TGap &gap = Gaps[place];
    if (gap.Last == None)
        return AddFirst(place, std::move(line));
    const TNode node = Added(place, std::move(line), None);
    Waiting[gap.Last].Next = node;
    gap.Last = node;
    return node;
}

TLineAdditions::TNode TLineAdditions::AddBehind(TNode node, std::unique_ptr<TConfigLine> line)
{
    const int32_t place = Waiting[node].Place;
    const TNode added = Added(place, std::move(line), Waiting[node].Next);
    Waiting[node].Next = added;
    TGap &gap = Gaps[place];
    if (gap.Last == node)
        gap.Last = added;
    return added;
}

TConfigLine *TLineAdditions::Line(TNode node) const
{
    return Waiting[node].Line.get();
}

std::vector<TLineAdditions::TInsertion> TLineAdditions::TakeInOrder()
{
    std::vector<TInsertion> ordered;
    ordered.reserve(Waiting.size());
    for (const auto &[place, gap] : Gaps)
        for (TNode node = gap.First; node != None; node = Waiting[node].Next)
            ordered.push_back({place, std::move(Waiting[node].Line)});
    Waiting.clear();
    Gaps.clear();
    return ordered;
}
