#include "VornAppFramework/resources/RefCount.h"

namespace Vorn {

RefCount::~RefCount() = default;

void RefCount::AddRef()
{
    refCount.fetch_add(1, std::memory_order_relaxed);
}

void RefCount::Release()
{
    // acq_rel: the holder that destroys the object must see every other holder's writes.
    if (refCount.fetch_sub(1, std::memory_order_acq_rel) - 1 <= 0)
        delete this;
}

} // namespace Vorn
