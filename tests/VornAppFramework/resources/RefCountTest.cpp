/*
 * Checks the intrusive counting of RefCount and the RefPtr that drives it: copying, assigning,
 * swapping, converting, use in a vector and use from several threads. Probe adds one to a counter
 * owned by the test whenever it is destroyed, so the tests can compare the live count with the
 * number of destructions. An object starts at count 0, each RefPtr holding it adds one, and the
 * last one to let go destroys it.
 */
#include "VornAppFramework/resources/RefCount.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

namespace Vorn {
namespace {

// Counts its destructions so a test can see "destroyed exactly once".
class Probe : public RefCount {
public:
    // The counter is held by reference and must outlive the probe; the tests declare it before
    // their RefPtrs, so it is destroyed after them.
    explicit Probe(int& destroyedCount, int order = 0)
        : destroyed(destroyedCount)
        , sortKey(order)
    {
    }
    ~Probe() override { ++destroyed; }

    // Lets one probe own another, for the chain in the assignment test.
    RefPtr<Probe> next;
    int& destroyed;
    int sortKey = 0;
};

class DerivedProbe : public Probe {
public:
    using Probe::Probe;
};

TEST(RefCount, NewObjectStartsUnreferencedUntilARefPtrTakesIt)
{
    // Count 0 does not destroy a new object; only a drop back to 0 does, here when the holder's
    // block ends.
    int destroyed = 0;
    auto* raw = new Probe(destroyed);
    EXPECT_EQ(raw->GetRefCount(), 0);
    {
        RefPtr<Probe> holder(raw);
        EXPECT_EQ(raw->GetRefCount(), 1);
        EXPECT_EQ(holder.Get(), raw);
    }
    EXPECT_EQ(destroyed, 1);
}

TEST(RefCount, CopyKeepsTheObjectAliveUntilTheLastHolderGoes)
{
    int destroyed = 0;
    RefPtr<Probe> first(new Probe(destroyed));
    RefPtr<Probe> copy(first);
    EXPECT_EQ(first->GetRefCount(), 2);

    first = nullptr;
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(copy->GetRefCount(), 1);

    copy = new Probe(destroyed); // reassigning the last holder destroys the old target
    EXPECT_EQ(destroyed, 1);
    copy = nullptr;
    EXPECT_EQ(destroyed, 2);
}

TEST(RefCount, AssigningTheHeldTargetChangesNothing)
{
    int destroyed = 0;
    RefPtr<Probe> holder(new Probe(destroyed));
    Probe* raw = holder.Get();
    // The count is 1, so releasing before referencing would destroy the very object being
    // assigned. The raw pointer and the RefPtr overload are both tried.
    holder = raw;
    EXPECT_EQ(raw->GetRefCount(), 1);
    RefPtr<Probe>& alias = holder;
    holder = alias;
    EXPECT_EQ(raw->GetRefCount(), 1);
    EXPECT_EQ(destroyed, 0);
}

TEST(RefCount, AssignmentReferencesTheNewTargetBeforeReleasingTheOld)
{
    // The second node is reachable only through the first; moving the holder to it must not
    // destroy it along with the first.
    int destroyed = 0;
    RefPtr<Probe> head(new Probe(destroyed));
    head->next = new Probe(destroyed);
    Probe* second = head->next.Get();

    // The second node goes from 1 to 2 as head takes it, then back to 1 when the first node dies
    // and its next lets go.
    head = head->next.Get();
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(head.Get(), second);
    EXPECT_EQ(second->GetRefCount(), 1);
}

TEST(RefCount, SwapExchangesTargetsAndKeepsCounts)
{
    int destroyed = 0;
    RefPtr<Probe> a(new Probe(destroyed));
    RefPtr<Probe> b(new Probe(destroyed));
    Probe* rawA = a.Get();
    Probe* rawB = b.Get();
    swap(a, b);
    EXPECT_EQ(a.Get(), rawB);
    EXPECT_EQ(b.Get(), rawA);
    EXPECT_EQ(rawA->GetRefCount(), 1);
    EXPECT_EQ(rawB->GetRefCount(), 1);
    EXPECT_EQ(destroyed, 0);
}

TEST(RefCount, VectorHoldsOneReferencePerElementThroughEraseAndSort)
{
    int destroyed = 0;
    RefPtr<Probe> shared(new Probe(destroyed, 5));
    // The list holds shared twice, which with the variable itself makes 3; the temporary copies in
    // the initializer list are gone after this statement.
    std::vector<RefPtr<Probe>> items{shared, RefPtr<Probe>(new Probe(destroyed, 1)), shared,
                                     RefPtr<Probe>(new Probe(destroyed, 3))};
    EXPECT_EQ(shared->GetRefCount(), 3);

    std::sort(items.begin(), items.end(),
              [](const RefPtr<Probe>& x, const RefPtr<Probe>& y) { return x->sortKey < y->sortKey; });
    EXPECT_EQ(shared->GetRefCount(), 3);
    EXPECT_EQ(items[0]->sortKey, 1);

    items.erase(items.begin()); // the only holder of key 1
    EXPECT_EQ(destroyed, 1);
    // The sorted keys were 1, 3, 5, 5, so this drops one of the two references to shared.
    items.pop_back();
    EXPECT_EQ(shared->GetRefCount(), 2);
    items.clear();
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(shared->GetRefCount(), 1);
}

TEST(RefCount, DerivedPointerConvertsToBase)
{
    int destroyed = 0;
    RefPtr<DerivedProbe> derived(new DerivedProbe(destroyed));
    RefPtr<Probe> base(derived);
    EXPECT_EQ(derived->GetRefCount(), 2);
    EXPECT_TRUE(base == derived);
    // Leaves the base pointer as the last holder, so the derived object is destroyed through it.
    derived = nullptr;
    base = nullptr;
    EXPECT_EQ(destroyed, 1);
}

TEST(RefCount, CopiedObjectStartsWithItsOwnCount)
{
    int destroyed = 0;
    RefPtr<Probe> original(new Probe(destroyed));
    // If the copy took over the count of 1, its holder would raise it to 2 and the object would
    // never be destroyed.
    RefPtr<Probe> copy(new Probe(*original));
    EXPECT_EQ(original->GetRefCount(), 1);
    EXPECT_EQ(copy->GetRefCount(), 1);
}

TEST(RefCount, ConcurrentCopiesKeepTheCountExact)
{
    int destroyed = 0;
    RefPtr<Probe> shared(new Probe(destroyed));
    std::vector<std::thread> threads;
    // Four threads make 20000 rounds of two copies, 160000 increments and as many decrements. A
    // single lost update would leave the count off 1 or destroy the probe early.
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&shared] {
            for (int i = 0; i < 20000; ++i) {
                RefPtr<Probe> local(shared);
                RefPtr<Probe> another(local);
            }
        });
    }
    // The threads use shared by reference, so they must end before the count is read and before
    // shared goes away.
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(shared->GetRefCount(), 1);
    EXPECT_EQ(destroyed, 0);
}

} // namespace
} // namespace Vorn
