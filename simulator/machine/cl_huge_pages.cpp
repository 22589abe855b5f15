#include "simulator/machine/cl_huge_pages.h"

#include <cstdlib>
#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;

}  // namespace

std::size_t HugePageBytes(std::size_t bytes) {
    return (bytes + kHugePage - 1) / kHugePage * kHugePage;
}

void* AllocateHugePages(std::size_t bytes) {
    // Whole huge pages, aligned, so that none of them is shared with other allocations.
    bytes = HugePageBytes(bytes);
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

void* AllocatePages(std::size_t bytes) {
#if defined(__linux__)
    void* storage = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (storage == MAP_FAILED) throw std::bad_alloc();
#else
    void* storage = std::aligned_alloc(4096, (bytes + 4095) / 4096 * 4096);
    if (!storage) throw std::bad_alloc();
#endif
    return storage;
}

void FreePages(void* storage, std::size_t bytes) {
#if defined(__linux__)
    munmap(storage, bytes);
#else
    (void)bytes;
    std::free(storage);
#endif
}
