#pragma once

#include "VornAppFramework/resources/ImageLib.h"
#include "host/thread/Thread.h"

#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

namespace Vorn {

// Decodes a known list of pictures on two threads: a helper thread of its own walks the list in
// order, and the thread that made the prefetch (the loader) decodes whatever the helper has not
// reached when it asks for it, and while the helper still decodes the picture it asks for, the
// next one the helper has not begun. The loader still takes every picture in its own order, so
// what it does with them, and when, stays as without the prefetch; only the decoding overlaps.
//
// Only the creating thread may take pictures; it installs the prefetch for itself (Install), and
// image loading on that thread asks ForThisThread. Destruction stops the helper after the picture
// it is decoding and waits for it; pictures never taken are freed.
class ImagePrefetch {
public:
    explicit ImagePrefetch(std::vector<ImageLoadRequest> requests);
    ~ImagePrefetch();
    ImagePrefetch(const ImagePrefetch&) = delete;
    ImagePrefetch& operator=(const ImagePrefetch&) = delete;

    // Starts the helper thread; without one the loader decodes everything itself.
    void Start();
    // The decoded picture of a listed request that was not yet taken, as ImageLib::GetImage would
    // give it (null when that gives null), with the request's error text and found path filled in
    // as that load left them; decoded here when the helper has not begun it, awaited when it has.
    // False, with picture untouched, when the request is not listed, was taken already, or the
    // calling thread is not the creator.
    bool Take(ImageLoadRequest& request, std::unique_ptr<ImageLib::Image>& picture);

    // Makes the calling thread the one that takes, in place of the creator: a prefetch started
    // early on one thread is handed to the thread that then loads.
    void MoveToThisThread();

    // The prefetch installed on the calling thread, or null.
    static ImagePrefetch* ForThisThread();
    // Installs prefetch on the calling thread for the scope's life (null: none).
    class Install {
    public:
        explicit Install(ImagePrefetch* prefetch);
        ~Install();
        Install(const Install&) = delete;
        Install& operator=(const Install&) = delete;

    private:
        ImagePrefetch* previous = nullptr;
    };

    // Pictures the helper thread decoded (for tests and measurements).
    size_t DecodedByHelper() const;
    // Pictures the loader decoded ahead of the one it asked for while it waited for the helper.
    size_t DecodedAheadByLoader() const;

private:
    enum class SlotState { Waiting, Decoding, Decoded, Taken };
    struct Slot {
        ImageLoadRequest request;
        SlotState state = SlotState::Waiting;
        std::unique_ptr<ImageLib::Image> picture;
    };

    static uint32_t HelperEntry(void* argument);
    void RunHelper();
    // The first slot at or after from whose request asks for the same picture; slots.size() when none.
    size_t Find(const ImageLoadRequest& request, size_t from) const;
    // Under the lock: decodes the first picture at or after from that nobody has begun, the lock
    // released meanwhile. False when there is none.
    bool DecodeAhead(std::unique_lock<std::mutex>& lock, size_t from);
    // Decodes one waiting slot with the lock let go meanwhile; wakes whoever waits for it.
    void DecodeSlot(std::unique_lock<std::mutex>& lock, Slot& slot);

    std::vector<Slot> slots;
    // The loader takes in list order, so its next slot is found where the last one was.
    size_t takeCursor = 0;
    size_t helperCursor = 0;
    size_t helperDecoded = 0;
    size_t loaderDecodedAhead = 0;
    bool stopping = false;
    uint32_t ownerThread = 0;
    mutable std::mutex mutex;
    std::condition_variable decoded;
    host::ThreadHandle helper;
};

} // namespace Vorn
