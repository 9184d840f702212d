/*
 * Counts heap allocations to show that the storage of a dropped object serves the next one of the
 * same block size, and that a RecycledList reuses the storage of its elements. Objects are dropped
 * before the counter starts, so it sees only what the later ones cost. Builds that cannot count
 * skip the tests.
 */
#include "VornAppFramework/base/RecycledStorage.h"

#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <memory>

namespace Vorn {

namespace {

// Dropped through the base, as a reference count drops its objects: the size the storage gets
// back is the whole object's.
struct Shared : RecycledStorage {
    virtual ~Shared() = default;
};

// The virtual destructor adds a table pointer, 8 bytes on a 64-bit build, to the array. That is
// why the table below uses MaxRecycledSize - 8 to land exactly on the limit, and MaxRecycledSize
// to pass it.
template <size_t Bytes>
struct Sized : Shared {
    char bytes[Bytes] = {};
};

template <size_t Bytes>
std::unique_ptr<Shared> Make()
{
    return std::make_unique<Sized<Bytes>>();
}

} // namespace

TEST(RecycledStorage, AnObjectMadeAfterOneOfItsSizeWentReusesItsStorage)
{
    if (!test::CanCountAllocations())
        GTEST_SKIP() << "this build cannot count allocations";
    struct Row {
        const char* name;
        std::function<std::unique_ptr<Shared>()> dropped;
        std::function<std::unique_ptr<Shared>()> made;
        size_t allocations;
    };
    static const Row rows[] = {
        { "the same size", Make<40>, Make<40>, 0 },
        { "a size that rounds to the same block", Make<33>, Make<40>, 0 },
        { "the largest recycled size", Make<RecycledStorage::MaxRecycledSize - 8>,
          Make<RecycledStorage::MaxRecycledSize - 8>, 0 },
        { "a larger size than the block that went", Make<40>, Make<200>, 1 },
        { "one past the largest recycled size", Make<RecycledStorage::MaxRecycledSize>,
          Make<RecycledStorage::MaxRecycledSize>, 1 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::unique_ptr<Shared> first = row.dropped();
        first.reset();
        test::StartCountingAllocations();
        const std::unique_ptr<Shared> second = row.made();
        EXPECT_EQ(test::StopCountingAllocations(), row.allocations);
    }
}

TEST(RecycledStorage, AListWhoseElementsComeAndGoAllocatesNothingOnceItHeldAsMany)
{
    if (!test::CanCountAllocations())
        GTEST_SKIP() << "this build cannot count allocations";
    RecycledList<int> riding;
    for (int i = 0; i < 8; ++i)
        riding.push_back(i);
    riding.clear();
    test::StartCountingAllocations();
    for (int i = 0; i < 100; ++i) {
        // Popping before pushing keeps the list at eight elements or fewer; the other order would
        // need a ninth block. Of the values 0 to 99 the last eight remain, 99 in front and 92 at
        // the back.
        if (riding.size() == 8)
            riding.pop_back();
        riding.push_front(i);
    }
    EXPECT_EQ(test::StopCountingAllocations(), 0u);
    EXPECT_EQ(riding.front(), 99);
    EXPECT_EQ(riding.back(), 92);
}

} // namespace Vorn
