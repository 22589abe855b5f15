#include "simulator/machine/cl_huge_pages.h"

#include <cstdlib>
#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;

}  // namespace

void* AllocateHugePages(std::size_t bytes) {
    // Whole huge pages, aligned, so that none of them is shared with other allocations.
    bytes = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    void* storage = std::aligned_alloc(kHugePage, bytes);
    if (!storage) throw std::bad_alloc();
#if defined(MADV_HUGEPAGE)
    // Only a hint: without huge pages the storage works the same, page by page.
    madvise(storage, bytes, MADV_HUGEPAGE);
#endif
    return storage;
}

void FreeHugePages(void* storage) {
    std::free(storage);
}
