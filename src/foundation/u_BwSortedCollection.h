#pragma once

#include "u_BwCollection.h"

#include <cstdint>

// Keys are untyped: only KeyOf and Compare of a subclass give them a meaning,
// usually as a pointer to the key field of an item.
using TBwKey = const void *;

// Keeps its items ordered by key and finds them by binary search.
class TBwSortedCollection : public TBwCollection {
public:
    const char *ClassName() const override;

    // At its key's place: in front of equal keys with Duplicates; without,
    // an item whose key is there already stays out (and is not destroyed),
    // and the place of the one there is returned.
    int32_t Insert(TBwObject *item) override;
    // Without Duplicates the place of an equal key, with them the place of
    // this very reference among the equal keys; -1 when not found.
    int32_t IndexOf(TBwObject *item) override;
    void Dump(TDumpWriter &writer, TItemDumper dumper) override;

    virtual int32_t Compare(TBwKey key1, TBwKey key2) = 0;
    // The item reference itself unless a subclass says otherwise.
    virtual TBwKey KeyOf(TBwObject *item);
    // Binary search: whether an equal key is there, and the place found (the
    // first of equal keys with Duplicates) or where the key belongs.
    virtual bool Search(TBwKey key, int32_t &index);

    bool Duplicates = false;
};
