#include "u_BwQuicksort.h"

bool BinarySearch(int32_t low, int32_t high, TBinarySearchCompare compare, const void *data, const void *key,
                  bool duplicates, int32_t &place)
{
    bool found = false;
    while (low <= high) {
        // A logical shift of the unsigned sum cannot overflow as (low + high) / 2 could.
        const auto middle = static_cast<int32_t>((static_cast<uint32_t>(low) + static_cast<uint32_t>(high)) >> 1);
        const int32_t c = compare(data, key, middle);
        if (c > 0) {
            low = middle + 1;
        } else {
            high = middle - 1;
            if (c == 0) {
                found = true;
                if (!duplicates)
                    low = middle;
            }
        }
    }
    place = low;
    return found;
}
