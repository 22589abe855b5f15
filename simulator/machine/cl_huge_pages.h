// Storage for the machine's largest arrays (the listing, the listing index, the execution counts).
//
// A reset writes all of them, and their first use would cost a page fault per 4 KiB, together as much as
// millions of steps; on huge pages, where the system offers them, it costs a few. NewHugePageArray
// returns count value-initialised elements of a trivially destructible T; DeleteHugePageArray frees them.
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>

void* AllocateHugePages(std::size_t bytes);
void FreeHugePages(void* storage);

template <class T>
T* NewHugePageArray(std::size_t count) {
    static_assert(std::is_trivially_destructible_v<T>);
    T* array = static_cast<T*>(AllocateHugePages(sizeof(T) * count));
    std::uninitialized_value_construct_n(array, count);
    return array;
}

template <class T>
void DeleteHugePageArray(T* array) {
    FreeHugePages(array);
}
