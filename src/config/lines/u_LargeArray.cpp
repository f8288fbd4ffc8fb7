#include "u_LargeArray.h"

#include <new>
#include <sys/mman.h>

namespace {
constexpr size_t HugePage = 2u << 20;
constexpr size_t SmallPage = 4096;

size_t RoundedUp(size_t bytes, size_t unit)
{
    return (bytes + unit - 1) / unit * unit;
}
} // namespace

void *AllocateLarge(size_t bytes, size_t alignment)
{
    void *block = nullptr;
    if (bytes >= HugePage) {
        // posix_memalign, as aligned_alloc wants whole huge pages.
        if (posix_memalign(&block, HugePage, RoundedUp(bytes, SmallPage)) != 0)
            block = nullptr;
        // Only a request: where huge pages are off or short, ordinary pages
        // serve. The rest behind the last whole huge page stays in small
        // pages, so that no more than the array is made resident.
        if (block != nullptr)
            madvise(block, bytes / HugePage * HugePage, MADV_HUGEPAGE);
    } else if (alignment > alignof(std::max_align_t)) {
        if (posix_memalign(&block, alignment, bytes == 0 ? 1 : bytes) != 0)
            block = nullptr;
    } else {
        block = std::malloc(bytes == 0 ? 1 : bytes);
    }
    if (block == nullptr)
        throw std::bad_alloc();
    return block;
}
