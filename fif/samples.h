#pragma once

// Storage for samples and pixels that every user writes before it reads, so
// that nothing fills it first: a fill touches each page twice, and the first
// touch of a large buffer already costs more than drawing into it.

#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>
#include <vector>

namespace fif {

// Large blocks are asked for in large pages where the system offers them.
void* AllocateSamples(std::size_t bytes);
void FreeSamples(void* p, std::size_t bytes);

// Leaves new elements of a trivial type unset on resize.
template <class T, bool kLargePages = true>
struct Uninitialised : std::allocator<T> {
    template <class U>
    struct rebind {
        using other = Uninitialised<U, kLargePages>;
    };
    Uninitialised() = default;
    template <class U>
    Uninitialised(const Uninitialised<U, kLargePages>&) {}
    T* allocate(std::size_t n) {
        if (n > SIZE_MAX / sizeof(T)) {
            throw std::bad_alloc();
        }
        if constexpr (kLargePages) {
            return static_cast<T*>(AllocateSamples(n * sizeof(T)));
        } else {
            return static_cast<T*>(::operator new(n * sizeof(T)));
        }
    }
    void deallocate(T* p, std::size_t n) {
        if constexpr (kLargePages) {
            FreeSamples(p, n * sizeof(T));
        } else {
            ::operator delete(p);
        }
    }
    template <class U>
    void construct(U* p) {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

template <class T, bool kLargePages>
bool operator==(const Uninitialised<T, kLargePages>&, const Uninitialised<T, kLargePages>&) {
    return true;
}

using Samples = std::vector<float, Uninitialised<float>>;

}  // namespace fif
