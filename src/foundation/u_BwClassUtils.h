#pragma once

#include <vector>

// The root of every object that a collection owns: collections destroy their
// items through this class, so the destructor must be virtual.
class TBwObject {
public:
    TBwObject() = default;
    TBwObject(const TBwObject &) = default;
    TBwObject &operator=(const TBwObject &) = default;
    virtual ~TBwObject() = default;

    virtual const char *ClassName() const;
};

using TObjectList = std::vector<TBwObject *>;

// Destroys every object of the list from the first to the last, then the list,
// and leaves the variable empty. Does nothing when it already is.
void FreeObjectList(TObjectList *&list);
