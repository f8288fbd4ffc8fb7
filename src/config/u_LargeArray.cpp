#include "u_LargeArray.h"

#include <new>
#include <sys/mman.h>

namespace {
constexpr size_t HugePage = 2u << 20;
} // namespace

void *AllocateLarge(size_t bytes)
{
    void *block = nullptr;
    if (bytes >= HugePage) {
        const size_t whole = (bytes + HugePage - 1) / HugePage * HugePage;
        block = std::aligned_alloc(HugePage, whole);
        // Only a request: where huge pages are off or short, ordinary pages serve.
        if (block != nullptr)
            madvise(block, whole, MADV_HUGEPAGE);
    } else {
        block = std::malloc(bytes == 0 ? 1 : bytes);
    }
    if (block == nullptr)
        throw std::bad_alloc();
    return block;
}
