#include "VornAppFramework/base/RecycledStorage.h"

#include <array>
#include <mutex>
#include <new>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VORN_RECYCLED_POISON 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) && !defined(VORN_RECYCLED_POISON)
#define VORN_RECYCLED_POISON 1
#endif
#ifdef VORN_RECYCLED_POISON
#include <sanitizer/asan_interface.h>
#endif

namespace Vorn {

namespace {

constexpr size_t BlockGranule = 16;
constexpr size_t FreeListCount = RecycledStorage::MaxRecycledSize / BlockGranule;

// A freed block holds the link to the next one of its size.
struct FreeBlock {
    FreeBlock* next = nullptr;
};

struct FreeLists {
    std::mutex lock;
    std::array<FreeBlock*, FreeListCount> heads {};
};

// Never destroyed: objects freed while the program ends still find their list.
FreeLists& RecycledLists()
{
    static auto* lists = new FreeLists();
    return *lists;
}

// The list of the block size a size rounds up to; sizes of 0 share the first.
size_t FreeListOf(size_t size)
{
    return size == 0 ? 0 : (size - 1) / BlockGranule;
}

// Under the address sanitizer a freed block stays poisoned while it waits, so that a use after
// free is still caught; all but its link, which the leak checker follows to the blocks after it.
void PoisonFreed([[maybe_unused]] void* block, [[maybe_unused]] size_t size)
{
#ifdef VORN_RECYCLED_POISON
    ASAN_POISON_MEMORY_REGION(block, size);
#endif
}

void UnpoisonReused([[maybe_unused]] void* block, [[maybe_unused]] size_t size)
{
#ifdef VORN_RECYCLED_POISON
    ASAN_UNPOISON_MEMORY_REGION(block, size);
#endif
}

} // namespace

void* RecycledStorage::operator new(size_t size)
{
    if (size > MaxRecycledSize)
        return ::operator new(size);
    const size_t list = FreeListOf(size);
    const size_t blockSize = (list + 1) * BlockGranule;
    FreeLists& lists = RecycledLists();
    {
        const std::lock_guard<std::mutex> held(lists.lock);
        FreeBlock* block = lists.heads[list];
        if (block != nullptr) {
            lists.heads[list] = block->next;
            UnpoisonReused(block, blockSize);
            return block;
        }
    }
    return ::operator new(blockSize);
}

void RecycledStorage::operator delete(void* block, size_t size) noexcept
{
    if (block == nullptr)
        return;
    if (size > MaxRecycledSize) {
        ::operator delete(block);
        return;
    }
    const size_t list = FreeListOf(size);
    FreeLists& lists = RecycledLists();
    const std::lock_guard<std::mutex> held(lists.lock);
    auto* freed = ::new (block) FreeBlock { lists.heads[list] };
    lists.heads[list] = freed;
    PoisonFreed(freed + 1, (list + 1) * BlockGranule - sizeof(FreeBlock));
}

} // namespace Vorn
