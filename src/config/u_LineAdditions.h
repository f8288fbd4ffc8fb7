#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class TConfigLine;

// New lines waiting to go into the line list together, kept in the order that
// inserting them one after another would give. A line goes into a gap of the
// list as it is now: in front of the lines already waiting there (right behind
// the line before the gap), behind them, or right behind one of them.
class TLineAdditions {
public:
    using TNode = size_t;

    TNode AddFirst(int32_t place, std::unique_ptr<TConfigLine> line);
    TNode AddLast(int32_t place, std::unique_ptr<TConfigLine> line);
    TNode AddBehind(TNode node, std::unique_ptr<TConfigLine> line);
    TConfigLine *Line(TNode node) const;

    struct TInsertion {
        int32_t Place; // the line goes in front of the one now at Place
        std::unique_ptr<TConfigLine> Line;
    };
    // Gap by gap, in their order; takes the lines out.
    std::vector<TInsertion> TakeInOrder();

private:
    static constexpr TNode None = ~TNode(0);
    struct TWaiting {
        std::unique_ptr<TConfigLine> Line;
        int32_t Place;
        TNode Next;
    };
    struct TGap {
        TNode First = None;
        TNode Last = None;
    };
    TNode Added(int32_t place, std::unique_ptr<TConfigLine> line, TNode next);

    std::vector<TWaiting> Waiting;
    std::map<int32_t, TGap> Gaps;
};
