#pragma once

#include "u_BwClassUtils.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TDumpWriter;

// Writes one item of a collection's dump.
using TItemDumper = void (*)(TDumpWriter &writer, int32_t place, TBwObject *item);

// A growable array of owned object references. Every checked access goes
// through CheckIndex; OnError may mark an error as handled, and the operation
// then returns without changing anything.
//
// A subclass that overrides FreeItem must call FreeAll in its own destructor:
// the base destructor can only reach the base FreeItem.
class TBwCollection : public TBwObject {
public:
    using TErrorHandler =
        std::function<void(int32_t index, TBwObject *item, const std::string &message, bool &handled)>;
    using TItemHandler = std::function<void(int32_t index, TBwObject *item)>;
    using TTestFunc = bool (*)(TBwObject *item);
    using TActionProc = void (*)(TBwObject *item);
    using TTestMethod = std::function<bool(TBwObject *item)>;
    using TActionMethod = std::function<void(TBwObject *item)>;

    static constexpr int32_t MaxCollectionSize = 536870911;

    TBwCollection() = default;
    TBwCollection(const TBwCollection &) = delete;
    TBwCollection &operator=(const TBwCollection &) = delete;
    ~TBwCollection() override;

    const char *ClassName() const override;

    virtual TBwObject *At(int32_t index);
    // Replaces the reference; the old object is not destroyed.
    virtual void AtPut(int32_t index, TBwObject *item);
    // Resizes the storage, to no less than Count and no more than
    // MaxCollectionSize; removals never shrink it.
    virtual void SetLimit(int32_t limit);
    // Stores Count, and nothing else: no check, nothing freed.
    virtual void SetCount(int32_t count);
    // True when the index is valid; false when OnError handled the error.
    virtual bool CheckIndex(int32_t index, int32_t extra);
    virtual void FreeItem(TBwObject *item);
    // At the end; returns the place.
    virtual int32_t Insert(TBwObject *item);
    // Takes the item out without destroying it; an item not held raises the
    // index error with -1.
    virtual int32_t Delete(TBwObject *item);
    virtual TBwObject *AtDelete(int32_t index);
    virtual void AtFree(int32_t index);
    // Any place from 0 to Count; a full array grows by GetDelta, and at
    // MaxCollectionSize the insertion raises ECollectionOverflow.
    virtual void AtInsert(int32_t index, TBwObject *item);
    // Forgets every item, destroying none and keeping the storage.
    virtual void DeleteAll();
    virtual void Discard(TBwObject *item);
    // Destroys every item, the last one first, then DeleteAll.
    virtual void FreeAll();
    // The first place that holds this very reference, or -1.
    virtual int32_t IndexOf(TBwObject *item);
    virtual void Assign(TBwCollection &source);
    virtual void AddAll(TBwCollection &source);
    virtual TBwObject *FirstThat(TTestFunc test);
    virtual TBwObject *LastThat(TTestFunc test);
    virtual void ForEach(TActionProc action);
    virtual TBwObject *FirstThatWith(const TTestMethod &test);
    virtual TBwObject *LastThatWith(const TTestMethod &test);
    virtual void ForEachWith(const TActionMethod &action);
    virtual bool IsValidIndex(int32_t index, int32_t extra) const;
    virtual void Dump(TDumpWriter &writer, TItemDumper dumper);

    int32_t Count() const { return FCount; }
    int32_t Limit() const { return FLimit; }
    // Delta when it is set, else a third of Count plus one.
    int32_t GetDelta() const;

    TErrorHandler OnError;
    TItemHandler OnInsert;
    TItemHandler OnDelete;
    int32_t Delta = 1;

private:
    bool ReportError(int32_t index, TBwObject *item, const std::string &message) const;

    std::vector<TBwObject *> Items; // its size is Limit
    int32_t FCount = 0;
    int32_t FLimit = 0;
};
