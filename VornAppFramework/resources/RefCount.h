#pragma once

#include <atomic>
#include <cassert>
#include <cstdint>

namespace Vorn {

// Intrusive reference count, the base of every shared object. An object starts with a count
// of 0 (factories hand it out as a raw pointer) and destroys itself through its virtual
// destructor when a release leaves the count at zero or below. Hold objects through RefPtr;
// never delete one directly.
class RefCount {
public:
    RefCount() = default;
    // A copy is a new object: it starts unreferenced, and assignment keeps each side's holders.
    RefCount(const RefCount& /*other*/) {}
    RefCount& operator=(const RefCount& /*other*/) { return *this; }
    virtual ~RefCount();

    void AddRef();
    // May destroy the object; the caller must not touch it afterwards.
    void Release();
    int32_t GetRefCount() const { return refCount.load(std::memory_order_relaxed); }

private:
    std::atomic<int32_t> refCount{0};
};

// Holds exactly one reference to its target (or none when null). Containers of RefPtr hold one
// reference per element.
template <typename T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* object) // NOLINT: implicit, so a factory's raw pointer can be stored directly
        : ptr(object)
    {
        if (ptr != nullptr)
            ptr->AddRef();
    }
    RefPtr(const RefPtr& other)
        : RefPtr(other.ptr)
    {
    }
    template <typename U>
    RefPtr(const RefPtr<U>& other) // NOLINT: implicit upcast, like a raw pointer
        : RefPtr(other.Get())
    {
    }
    ~RefPtr()
    {
        if (ptr != nullptr)
            ptr->Release();
    }

    // The new target gains its reference before the old one is released, so assigning an
    // object reachable only through the old target keeps it alive.
    RefPtr& operator=(T* object)
    {
        if (object == ptr)
            return *this;
        if (object != nullptr)
            object->AddRef();
        T* old = ptr;
        ptr = object;
        if (old != nullptr)
            old->Release();
        return *this;
    }
    RefPtr& operator=(const RefPtr& other) { return *this = other.ptr; }
    template <typename U>
    RefPtr& operator=(const RefPtr<U>& other)
    {
        return *this = other.Get();
    }

    void Swap(RefPtr& other)
    {
        T* mine = ptr;
        ptr = other.ptr;
        other.ptr = mine;
    }

    T* Get() const { return ptr; }
    T* operator->() const
    {
        assert(ptr != nullptr);
        return ptr;
    }
    T& operator*() const
    {
        assert(ptr != nullptr);
        return *ptr;
    }
    explicit operator bool() const { return ptr != nullptr; }

private:
    T* ptr = nullptr;
};

template <typename T, typename U>
bool operator==(const RefPtr<T>& a, const RefPtr<U>& b)
{
    return a.Get() == b.Get();
}
template <typename T, typename U>
bool operator!=(const RefPtr<T>& a, const RefPtr<U>& b)
{
    return a.Get() != b.Get();
}

template <typename T>
void swap(RefPtr<T>& a, RefPtr<T>& b)
{
    a.Swap(b);
}

} // namespace Vorn
