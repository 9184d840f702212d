#pragma once

#include <atomic>

namespace Vorn {

class MemoryImage;

// One entry of the application's table of images shared by file name and variant.
struct SharedImage {
    SharedImage() = default;
    SharedImage(const SharedImage&) = delete;
    SharedImage& operator=(const SharedImage&) = delete;

    // Owned by the table; null while not loaded.
    MemoryImage* image = nullptr;
    // Handles that point at the entry. Handles on the loading thread and the main thread change
    // it outside the table's lock.
    std::atomic<int> refCount {0};
};

// A counted handle on a shared entry, or on an image of its own that no table knows (optionally
// owned). When the last handle of an entry lets go, the application is told that a clean-up is
// due; the entry itself goes at its next clean-up pass.
class SharedImageRef {
public:
    SharedImageRef() = default;
    explicit SharedImageRef(SharedImage* entry);
    // Same entry and the same own image, which the copy does not own.
    SharedImageRef(const SharedImageRef& other);
    ~SharedImageRef();

    // The other's own image is not taken over.
    SharedImageRef& operator=(const SharedImageRef& other);
    // entry must not be null.
    SharedImageRef& operator=(SharedImage* entry);
    // Leaves ownsOwnImage as it was.
    SharedImageRef& operator=(MemoryImage* image);

    void Release();
    // The own image when set, else the entry's.
    MemoryImage* GetImage() const;
    // The entry's image, ignoring any own image.
    MemoryImage* SharedMemoryImage() const;
    bool IsNull() const { return GetImage() == nullptr; }
    operator MemoryImage*() const { return GetImage(); }

    SharedImage* shared = nullptr;
    MemoryImage* ownImage = nullptr;
    // The holder sets this after assigning an own image that the handle is to delete.
    bool ownsOwnImage = false;
};

} // namespace Vorn
