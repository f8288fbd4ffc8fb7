#pragma once

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <type_traits>

// Memory for large arrays that are filled soon after they are made. Where
// the system offers transparent huge pages on request, a large array asks
// for them: a file of 100 MB then costs some fifty page faults instead of
// tens of thousands, and its random lookups far fewer TLB misses. Small
// arrays come from the ordinary heap. alignment: a power of two of at most
// 2 MB, which the start of the memory is a multiple of.
void *AllocateLarge(size_t bytes, size_t alignment = alignof(std::max_align_t));

struct TLargeFree {
    void operator()(void *block) const { std::free(block); }
};

template <typename T>
using TLargeArray = std::unique_ptr<T[], TLargeFree>;

// count elements, not initialised.
template <typename T>
TLargeArray<T> NewLargeArray(size_t count, size_t alignment = alignof(std::max_align_t))
{
    static_assert(std::is_trivially_default_constructible_v<T> && std::is_trivially_destructible_v<T>);
    return TLargeArray<T>(static_cast<T *>(AllocateLarge(count * sizeof(T), alignment)));
}
