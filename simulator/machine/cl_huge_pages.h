// Storage for the machine's largest arrays (the listing, the listing index, the execution counts).
//
// A reset writes all of them, and their first use would cost a page fault per 4 KiB, together as much as
// millions of steps; on huge pages, where the system offers them, it costs a few. NewHugePageArray
// returns count value-initialised elements, owned: the unique_ptr destroys them and frees the storage.
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>

// The storage AllocateHugePages takes for bytes: whole huge pages.
std::size_t HugePageBytes(std::size_t bytes);
void* AllocateHugePages(std::size_t bytes);
void FreeHugePages(void* storage);

// Storage of its own pages, page-aligned, given back to the system when it is freed: for blocks that
// come and go by the thousand, which in the heap would leave holes the process keeps.
void* AllocatePages(std::size_t bytes);
void FreePages(void* storage, std::size_t bytes);

template <class T>
struct clHugePageDeleter {
    std::size_t m_count = 0;
    void operator()(T* array) const {
        std::destroy_n(array, m_count);
        FreeHugePages(array);
    }
};

template <class T>
using clHugePageArray = std::unique_ptr<T[], clHugePageDeleter<T>>;

template <class T>
clHugePageArray<T> NewHugePageArray(std::size_t count) {
    static_assert(std::is_nothrow_default_constructible_v<T>);
    T* array = static_cast<T*>(AllocateHugePages(sizeof(T) * count));
    std::uninitialized_value_construct_n(array, count);
    return clHugePageArray<T>(array, clHugePageDeleter<T>{count});
}
