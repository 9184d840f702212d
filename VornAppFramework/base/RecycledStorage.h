#pragma once

#include <cstddef>
#include <list>

namespace Vorn {

// Storage for objects made and dropped all through a level (the items the belt brings, the
// particles and rising texts of a serve): a class that derives from it takes its objects' storage
// from lists of freed blocks, one list per size, so that once the level has made as many at a time
// as it ever holds, making another allocates nothing. A freed block is kept for the next object
// of its size, never handed back to the system. Objects larger than MaxRecycledSize, and arrays,
// use the ordinary allocator. Safe from any thread.
class RecycledStorage {
public:
    static constexpr size_t MaxRecycledSize = 2048;

    static void* operator new(size_t size);
    static void operator delete(void* block, size_t size) noexcept;
};

// The same storage for the nodes of a container: a list whose elements come and go all through a
// level (the items riding the belt) allocates nothing once it has held as many as it ever holds.
template <typename T>
class RecycledAllocator {
public:
    using value_type = T;

    RecycledAllocator() = default;
    template <typename U>
    RecycledAllocator(const RecycledAllocator<U>& /*other*/) // NOLINT: rebinding, as std::allocator converts
    {
    }

    T* allocate(size_t elements) { return static_cast<T*>(RecycledStorage::operator new(elements * sizeof(T))); }
    void deallocate(T* storage, size_t elements) noexcept { RecycledStorage::operator delete(storage, elements * sizeof(T)); }

    template <typename U>
    bool operator==(const RecycledAllocator<U>& /*other*/) const
    {
        return true;
    }
    template <typename U>
    bool operator!=(const RecycledAllocator<U>& /*other*/) const
    {
        return false;
    }
};

template <typename T>
using RecycledList = std::list<T, RecycledAllocator<T>>;

} // namespace Vorn
