#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

class TConfigLine;

// New lines waiting to go into the line list together, kept in the order that
// inserting them one after another would give. A line goes into a gap of the
// list as it is now: in front of the lines already waiting there (right behind
// the line before the gap), behind them, or right behind one of them.
class TLineAdditions {
public:
    using TNode = size_t;

    struct TInsertion {
        int32_t Place; // the line goes in front of the one now at Place
        TConfigLine *Line;
        uint32_t Number; // the line's number in its store
    };

    TNode AddFirst(const TInsertion &insertion);
    TNode AddLast(const TInsertion &insertion);
    // Into the same gap as the node, right behind it.
    TNode AddBehind(TNode node, TConfigLine *line, uint32_t number);

    // Gap by gap, in their order.
    std::vector<TInsertion> InOrder() const;

private:
    static constexpr TNode None = ~TNode(0);
    struct TWaiting {
        TInsertion Insertion;
        TNode Next;
    };
    struct TGap {
        TNode First = None;
        TNode Last = None;
    };
    TNode Added(const TInsertion &insertion, TNode next);

    std::vector<TWaiting> FWaiting;
    std::map<int32_t, TGap> FGaps;
};
