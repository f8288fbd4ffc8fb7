#pragma once

#include <cstdint>

// Compares the key with the element at the place: negative, 0 or positive as
// the key sorts before, together with or after it.
using TBinarySearchCompare = int32_t (*)(const void *data, const void *key, int32_t place);

// Bisects the places low..high. Returns whether an equal element was found;
// place receives the equal element's place (with duplicates the first of a run
// of equal elements) or the place where the key belongs.
bool BinarySearch(int32_t low, int32_t high, TBinarySearchCompare compare, const void *data, const void *key,
                  bool duplicates, int32_t &place);
