#include "u_BwCollection.h"

#include "u_BwDebug.h"
#include "u_BwException.h"

#include <algorithm>

// The base's own FreeAll and SetLimit, on purpose: a subclass is gone by
// now, which is why one that overrides FreeItem calls FreeAll itself.
TBwCollection::~TBwCollection()
{
    FreeAll();   // NOLINT(clang-analyzer-optin.cplusplus.VirtualCall)
    // Has to follow FreeAll, because SetLimit never goes below the current count.
    SetLimit(0); // NOLINT(clang-analyzer-optin.cplusplus.VirtualCall)
}

const char *TBwCollection::ClassName() const
{
    return "TBwCollection";
}

TBwObject *TBwCollection::At(int32_t index)
{
    if (!CheckIndex(index, 0))
        return nullptr;
    return Items[static_cast<size_t>(index)];
}

void TBwCollection::AtPut(int32_t index, TBwObject *item)
{
    if (CheckIndex(index, 0))
        Items[static_cast<size_t>(index)] = item;
}

void TBwCollection::SetLimit(int32_t limit)
{
    limit = std::clamp(limit, FCount, MaxCollectionSize);
    if (limit == FLimit)
        return;
    Items.resize(static_cast<size_t>(limit));
    if (limit == 0)
        Items.shrink_to_fit();
    FLimit = limit;
}

void TBwCollection::SetCount(int32_t count)
{
    // Only slots that exist can be counted. Raising the count exposes what they hold: null in
    // fresh ones, old references where items were removed.
    if (count < 0 || count > FLimit) {
        if (ReportError(count, nullptr, ECollectionIndexOutOfRange::MessageFor(count)))
            throw ECollectionIndexOutOfRange(count);
        return;
    }
    FCount = count;
}

bool TBwCollection::CheckIndex(int32_t index, int32_t extra)
{
    if (IsValidIndex(index, extra))
        return true;
    if (ReportError(index, nullptr, ECollectionIndexOutOfRange::MessageFor(index)))
        throw ECollectionIndexOutOfRange(index);
    return false;
}

// Gives OnError its say; true when the error still has to be raised.
bool TBwCollection::ReportError(int32_t index, TBwObject *item, const std::string &message) const
{
    bool handled = false;
    if (OnError)
        OnError(index, item, message, handled);
    return !handled;
}

void TBwCollection::FreeItem(TBwObject *item)
{
    delete item;
}

int32_t TBwCollection::Insert(TBwObject *item)
{
    const int32_t index = FCount;
    AtInsert(index, item);
    return index;
}

int32_t TBwCollection::Delete(TBwObject *item)
{
    const int32_t index = IndexOf(item);
    AtDelete(index);
    return index;
}

TBwObject *TBwCollection::AtDelete(int32_t index)
{
    if (!CheckIndex(index, 0))
        return nullptr;
    const auto place = static_cast<size_t>(index);
    TBwObject *item = Items[place];
    // The handler runs while the item is still in its place and counted; it must not change the
    // collection, since the place is already fixed.
    if (OnDelete)
        OnDelete(index, item);
    // Closes the gap: with four items and index 1, places 2 and 3 move to 1 and 2. Slot 3 keeps
    // its old pointer, but lies beyond the new count.
    std::copy(Items.begin() + static_cast<std::ptrdiff_t>(place) + 1, Items.begin() + FCount,
              Items.begin() + static_cast<std::ptrdiff_t>(place));
    --FCount;
    return item;
}

void TBwCollection::AtFree(int32_t index)
{
    // When OnError handles a bad index, FreeItem receives null, so an override must accept it.
    FreeItem(AtDelete(index));
}

void TBwCollection::AtInsert(int32_t index, TBwObject *item)
{
    if (!CheckIndex(index, 1))
        return;
    if (FCount == FLimit) {
        // Added in 64 bits, so that a large Delta cannot overflow before the cap applies. At the
        // maximum the limit stays as it is, and the second test reports the overflow.
        const int64_t wanted = static_cast<int64_t>(FLimit) + GetDelta();
        SetLimit(static_cast<int32_t>(std::min<int64_t>(wanted, MaxCollectionSize)));
        if (FCount == FLimit) {
            if (ReportError(index, item, ECollectionOverflow::Message))
                throw ECollectionOverflow();
            return;
        }
    }
    // Taken only after SetLimit, because resizing may move the storage and invalidate iterators.
    const auto first = Items.begin() + index;
    std::copy_backward(first, Items.begin() + FCount, Items.begin() + FCount + 1);
    *first = item;
    ++FCount;
    if (OnInsert)
        OnInsert(index, item);
}

void TBwCollection::DeleteAll()
{
    FCount = 0;
}

void TBwCollection::Discard(TBwObject *item)
{
    AtFree(IndexOf(item));
}

void TBwCollection::FreeAll()
{
    // The count drops only after the loop, so an override of FreeItem must not touch places above
    // its item: they are already destroyed. OnDelete is not called here.
    for (int32_t i = FCount - 1; i >= 0; --i)
        FreeItem(Items[static_cast<size_t>(i)]);
    DeleteAll();
}

int32_t TBwCollection::IndexOf(TBwObject *item)
{
    const auto end = Items.begin() + FCount;
    const auto found = std::find(Items.begin(), end, item);
    return found == end ? -1 : static_cast<int32_t>(found - Items.begin());
}

void TBwCollection::Assign(TBwCollection &source)
{
    // Assigning a collection to itself would destroy the very items it is about to copy.
    if (&source == this)
        return;
    FreeAll();
    // Only references are copied, so both collections now hold the same objects. One must give
    // them up with DeleteAll before the other frees them.
    AddAll(source);
}

void TBwCollection::AddAll(TBwCollection &source)
{
    // Adding to itself would never reach the end, as each insertion raises the count. Insert is
    // virtual, so a sorted target puts every item in key order.
    if (&source == this)
        return;
    for (int32_t place = 0; place < source.Count(); ++place)
        Insert(source.At(place));
}

TBwObject *TBwCollection::FirstThat(TTestFunc test)
{
    return FirstThatWith(test);
}

TBwObject *TBwCollection::LastThat(TTestFunc test)
{
    return LastThatWith(test);
}

void TBwCollection::ForEach(TActionProc action)
{
    ForEachWith(action);
}

TBwObject *TBwCollection::FirstThatWith(const TTestMethod &test)
{
    for (int32_t i = 0; i < FCount; ++i)
        if (test(Items[static_cast<size_t>(i)]))
            return Items[static_cast<size_t>(i)];
    return nullptr;
}

TBwObject *TBwCollection::LastThatWith(const TTestMethod &test)
{
    for (int32_t i = FCount - 1; i >= 0; --i) {
        // The test may have removed items.
        if (i >= FCount)
            continue;
        if (test(Items[static_cast<size_t>(i)]))
            return Items[static_cast<size_t>(i)];
    }
    return nullptr;
}

void TBwCollection::ForEachWith(const TActionMethod &action)
{
    // The count is taken once; At checks every place, so an action that
    // removes items meets the index error instead of a freed reference.
    const int32_t count = FCount;
    for (int32_t i = 0; i < count; ++i)
        action(At(i));
}

bool TBwCollection::IsValidIndex(int32_t index, int32_t extra) const
{
    // An extra of 1 also admits the place just after the last item, as insertion needs: with three
    // items, index 3 passes with 1 but fails with 0.
    return index >= 0 && static_cast<int64_t>(index) < static_cast<int64_t>(FCount) + extra;
}

int32_t TBwCollection::GetDelta() const
{
    // With Delta 0 and nine items the step is 4; the added one keeps it above zero for an empty
    // array.
    return Delta != 0 ? Delta : FCount / 3 + 1;
}

void TBwCollection::Dump(TDumpWriter &writer, TItemDumper dumper)
{
    writer.OpenObjectFor(writer.NextName, this);
    writer.WriteValue("Count", IntToStr(FCount));
    writer.WriteValue("Limit", IntToStr(FLimit));
    writer.WriteValue("Delta", IntToStr(GetDelta()));
    for (int32_t place = 0; place < FCount; ++place) {
        writer.SetNextName("Items[" + IntToStr(place) + "]");
        dumper(writer, place, Items[static_cast<size_t>(place)]);
    }
    writer.CloseObject();
}
