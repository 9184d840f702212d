/*
 * Runs image loads ahead of time on a helper thread and hands the results to the owning thread
 * through Take. One mutex guards the slots, cursors and counters, and it is released around each
 * ImageLib::GetImage call so that both threads can decode at once. A slot goes from Waiting
 * through Decoding and Decoded to Taken, or straight from Waiting to Taken when the owner gets
 * there first. No slot returns to Waiting, which is why the helper's cursor only moves forward.
 */
#include "VornAppFramework/resources/ImagePrefetch.h"

#include "VornAppFramework/base/StartTimeline.h"

#include <algorithm>
#include <utility>

namespace Vorn {

namespace {

// Kept per thread, so an installation on the loading thread is not seen by the helper's own image
// loads.
thread_local ImagePrefetch* gInstalled = nullptr;

// The fields that decide which picture a load gives; what a load writes back is left out.
bool SamePicture(const ImageLoadRequest& a, const ImageLoadRequest& b)
{
    return a.path == b.path && a.alphaPath == b.alphaPath && a.colour == b.colour && a.deferred == b.deferred &&
           a.lookForUnderscoreAlpha == b.lookForUnderscoreAlpha && a.lookupFlag1 == b.lookupFlag1 &&
           a.lookupFlag2 == b.lookupFlag2 && a.headerOnly == b.headerOnly && a.gridColumns == b.gridColumns &&
           a.gridRows == b.gridRows;
}

// What ImageLib::GetImage leaves in the request besides the picture.
void CopyLoadResults(const ImageLoadRequest& from, ImageLoadRequest& to)
{
    to.errorText = from.errorText;
    to.foundPath = from.foundPath;
}

} // namespace

ImagePrefetch::ImagePrefetch(std::vector<ImageLoadRequest> requests)
    : ownerThread(host::GetCurrentThreadId())
{
    slots.reserve(requests.size());
    for (ImageLoadRequest& request : requests)
        slots.push_back(Slot { std::move(request), SlotState::Waiting, nullptr });
}

ImagePrefetch::~ImagePrefetch()
{
    {
        // The lock is dropped before the wait below: the helper needs it to finish its current
        // slot, and holding it here would block both threads for good.
        const std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
    }
    host::WaitAndCloseThread(helper);
}

void ImagePrefetch::Start()
{
    // A second call does nothing while the helper handle is valid, and an empty list starts no
    // thread.
    if (!helper.IsValid() && !slots.empty())
        helper = host::CreateThread(&ImagePrefetch::HelperEntry, this);
}

uint32_t ImagePrefetch::HelperEntry(void* argument)
{
    NameStartThread("prefetch");
    MarkStartStep("prefetch runs");
    static_cast<ImagePrefetch*>(argument)->RunHelper();
    MarkStartStep("prefetch done");
    return 0;
}

void ImagePrefetch::RunHelper()
{
    // Held for the whole loop except inside DecodeSlot, so the owner gets its turn while a picture
    // is being decoded.
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
        // Skips slots that the owner has begun or taken. With slot 0 Taken, 1 Decoding and 2
        // Waiting, the cursor stops at 2.
        while (helperCursor < slots.size() && slots[helperCursor].state != SlotState::Waiting)
            ++helperCursor;
        if (stopping || helperCursor >= slots.size())
            return;
        DecodeSlot(lock, slots[helperCursor]);
        ++helperDecoded;
    }
}

// Passing over Taken slots lets a request that is listed twice be taken twice, once from each
// slot.
size_t ImagePrefetch::Find(const ImageLoadRequest& request, size_t from) const
{
    for (size_t index = from; index < slots.size(); ++index) {
        if (slots[index].state != SlotState::Taken && SamePicture(slots[index].request, request))
            return index;
    }
    return slots.size();
}

void ImagePrefetch::MoveToThisThread()
{
    const std::lock_guard<std::mutex> lock(mutex);
    ownerThread = host::GetCurrentThreadId();
}

bool ImagePrefetch::Take(ImageLoadRequest& request, std::unique_ptr<ImageLib::Image>& picture)
{
    std::unique_lock<std::mutex> lock(mutex);
    if (host::GetCurrentThreadId() != ownerThread)
        return false;
    // Searches onward from the last take, then from the start for requests out of order. After
    // slot 4 the cursor is 5, so a request for slot 2 is found by the second search.
    size_t index = Find(request, takeCursor);
    if (index == slots.size())
        index = Find(request, 0);
    if (index == slots.size())
        return false;
    Slot& slot = slots[index];
    takeCursor = index + 1;
    if (slot.state == SlotState::Waiting) {
        // The helper has not come this far: decoded here, and the helper passes it by.
        slot.state = SlotState::Taken;
        lock.unlock();
        picture.reset(ImageLib::GetImage(request));
        return true;
    }
    // The state is tested again after every decode or wait, so a wake-up that came while this
    // thread was decoding elsewhere is not missed, and a spurious one does no harm.
    while (slot.state != SlotState::Decoded) {
        // Rather than wait idle for the helper, the loader decodes a picture the helper has not
        // reached, so that both threads decode.
        if (!DecodeAhead(lock, index + 1))
            decoded.wait(lock);
    }
    slot.state = SlotState::Taken;
    CopyLoadResults(slot.request, request);
    picture = std::move(slot.picture);
    return true;
}

bool ImagePrefetch::DecodeAhead(std::unique_lock<std::mutex>& lock, size_t from)
{
    // Slots before helperCursor are no longer Waiting, so the scan may begin there: with from at 3
    // and the cursor at 5, it begins at 5.
    size_t index = std::max(from, helperCursor);
    while (index < slots.size() && slots[index].state != SlotState::Waiting)
        ++index;
    if (index >= slots.size())
        return false;
    Slot& slot = slots[index];
    DecodeSlot(lock, slot);
    ++loaderDecodedAhead;
    return true;
}

void ImagePrefetch::DecodeSlot(std::unique_lock<std::mutex>& lock, Slot& slot)
{
    // Marked before the lock is released, so the other thread cannot pick the same slot.
    slot.state = SlotState::Decoding;
    // The slot is this thread's until it is marked decoded; the vector never grows.
    ImageLoadRequest request(slot.request);
    lock.unlock();
    std::unique_ptr<ImageLib::Image> picture(ImageLib::GetImage(request));
    lock.lock();
    CopyLoadResults(request, slot.request);
    slot.picture = std::move(picture);
    slot.state = SlotState::Decoded;
    decoded.notify_all();
}

// Pictures that Take decodes directly from a Waiting slot are not counted here.
size_t ImagePrefetch::DecodedAheadByLoader() const
{
    const std::lock_guard<std::mutex> lock(mutex);
    return loaderDecodedAhead;
}

size_t ImagePrefetch::DecodedByHelper() const
{
    const std::lock_guard<std::mutex> lock(mutex);
    return helperDecoded;
}

ImagePrefetch* ImagePrefetch::ForThisThread()
{
    return gInstalled;
}

// Remembers the earlier installation so that scopes can nest; they must end in reverse order on
// the thread that opened them.
ImagePrefetch::Install::Install(ImagePrefetch* prefetch)
    : previous(gInstalled)
{
    gInstalled = prefetch;
}

ImagePrefetch::Install::~Install()
{
    gInstalled = previous;
}

} // namespace Vorn
