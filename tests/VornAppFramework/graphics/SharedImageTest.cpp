/*
 * Checks the counting handle for shared images and the application's table that hands such images
 * out. A handle raises its entry's refCount when it is copied or assigned and lowers it on
 * release; the release that reaches 0 only marks the application dirty, and the image is freed
 * later by CleanSharedImages. The first tests build entries by hand and watch the count directly.
 * The table tests go through GetSharedImage with a small loader of their own, so which entries
 * exist, and when their images go, does not depend on a real picture format.
 */
#include "VornAppFramework/graphics/SharedImage.h"

#include "VornAppFramework/app/VornAppBase.h"
#include "VornAppFramework/graphics/MemoryImage.h"
#include "VornAppFramework/resources/ImageLib.h"
#include "tests/support/TestFolders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace Vorn {
namespace {

// An image that reports its own destruction.
class TrackedImage : public MemoryImage {
public:
    // The flag is written from the destructor, so it has to be declared before whatever ends up
    // deleting the image.
    explicit TrackedImage(bool* destroyedFlag) : MemoryImage(nullptr), destroyed(destroyedFlag) {}
    ~TrackedImage() override { *destroyed = true; }

    bool* destroyed = nullptr;
};

TEST(SharedImageRef, CopiesCountAndTheLastReleaseMarksTheCleanUp)
{
    // No handle is given this object, yet the last release sets its flag, so it has to exist
    // before the handles go.
    VornAppBase app;
    SharedImage entry;
    MemoryImage image(nullptr);
    entry.image = &image;
    {
        // The count goes 1, 2 with the copy, 1 after the first release, and 0 when second leaves
        // the block.
        SharedImageRef first(&entry);
        SharedImageRef second(first);
        EXPECT_EQ(entry.refCount, 2);
        EXPECT_EQ(second.GetImage(), &image);
        EXPECT_EQ(second.SharedMemoryImage(), &image);
        first.Release();
        EXPECT_EQ(entry.refCount, 1);
        EXPECT_FALSE(app.sharedImagesDirty);
        first.Release();
        EXPECT_EQ(entry.refCount, 1) << "releasing an empty handle does nothing";
    }
    EXPECT_EQ(entry.refCount, 0);
    EXPECT_TRUE(app.sharedImagesDirty);
    EXPECT_EQ(entry.image, &image) << "the entry's image waits for the clean-up pass";
}

TEST(SharedImageRef, OwnImagesAndAssignment)
{
    SharedImage entry;
    bool ownedGone = false;
    {
        SharedImageRef owner;
        // Assigning a plain pointer makes it the handle's own image but does not hand over
        // ownership; the flag on the next line does that.
        owner = new TrackedImage(&ownedGone);
        owner.ownsOwnImage = true;
        {
            SharedImageRef copy(owner);
            EXPECT_EQ(copy.GetImage(), owner.GetImage());
            EXPECT_FALSE(copy.ownsOwnImage);
            EXPECT_EQ(copy.SharedMemoryImage(), nullptr);
        }
        EXPECT_FALSE(ownedGone) << "a copy never deletes the own image";

        // Assigning a handle drops the target's own image (deleted, as owned) and takes only the
        // source's entry.
        SharedImageRef source(&entry);
        // The source holds one reference and the owner now adds another, which gives the 2 below.
        owner = source;
        EXPECT_TRUE(ownedGone);
        EXPECT_EQ(owner.shared, &entry);
        EXPECT_EQ(entry.refCount, 2);

        // A source that only holds an own image leaves the target empty.
        bool keptGone = false;
        // This image is a local, so the handle must not delete it; ownsOwnImage is left unset for
        // that reason.
        TrackedImage kept(&keptGone);
        SharedImageRef ownOnly;
        ownOnly = &kept;
        // The owner gives up its reference to the entry, 2 down to 1, and gets nothing in return,
        // because an own image does not travel with an assignment.
        owner = ownOnly;
        EXPECT_TRUE(owner.IsNull());
        EXPECT_EQ(entry.refCount, 1);
        ownOnly.Release();
        EXPECT_FALSE(keptGone) << "an image not owned is only forgotten";
        EXPECT_EQ(ownOnly.GetImage(), nullptr);

        // Assigning a handle of the same entry never lets the count reach 0 on the way.
        SharedImageRef same(source);
        same = source;
        EXPECT_EQ(entry.refCount, 2);
    }
    EXPECT_EQ(entry.refCount, 0);
}

TEST(SharedImageRef, CountsAcrossThreads)
{
    SharedImage entry;
    SharedImageRef root(&entry);
    // Each pass adds two references and drops both again, so a count that is not updated
    // atomically would drift from 1 over the 20000 passes in two threads. The root's own reference
    // keeps the count above 0 throughout.
    auto churn = [&root]() {
        for (int i = 0; i < 20000; ++i) {
            SharedImageRef copy(root);
            SharedImageRef another;
            another = copy;
            another.Release();
        }
    };
    std::thread loader(churn);
    churn();
    loader.join();
    EXPECT_EQ(entry.refCount, 1);
}

// The application's table, with a stand-in reader so that no real decoder is needed: every
// existing ".png" file is a 2 x 1 picture.
ImageLib::Image* TwoPixelLoader(const std::string& fileName, ImageLoadRequest& request)
{
    if (!std::filesystem::exists(fileName))
        return nullptr;
    // A header-only request gets the size with no pixels, which is what the deferred loading test
    // relies on.
    if (request.headerOnly)
        return new ImageLib::Image(nullptr, 2, 1, false);
    auto* image = new ImageLib::Image(2, 1, false);
    image->bits[0] = 0xFF112233;
    image->bits[1] = 0x80445566;
    return image;
}

class SharedImageTable : public ::testing::Test {
protected:
    SharedImageTable()
    {
        // Every slot is first emptied, so a lookup can only succeed through the one reader set
        // below.
        for (int32_t slot = 0; slot < ImageLib::LoaderSlotCount; ++slot)
            ImageLib::SetLoader(slot, ".none", nullptr);
        ImageLib::SetLoader(1, ".png", TwoPixelLoader);
        // An empty file is enough, because the reader only asks whether the file exists.
        temp.Write("pic.png", "");
    }
    ~SharedImageTable() override
    {
        // The table's images are registered with the application: they go before it does.
        app.sharedImagesDirty = true;
        app.CleanSharedImages();
        ImageLib::SetLoader(1, ".png", nullptr);
    }

    // Declared before the application and so destroyed after it: the folder outlasts everything
    // that was loaded from it.
    test::TempFolder temp {"vorn-shared"};
    VornAppBase app;
};

TEST_F(SharedImageTable, OnePicturePerPathAndVariant)
{
    ImageLoadRequest request(temp.path + "pic", false);
    SharedImageRef first;
    bool created = false;
    app.GetSharedImage(first, request, "", created, false);
    EXPECT_TRUE(created);
    ASSERT_NE(first.GetImage(), nullptr);
    MemoryImage* picture = first.GetImage();
    EXPECT_EQ(picture->width, 2);
    // Two pixels and the guard word that follows them.
    ASSERT_EQ(picture->bits.size(), 3u);
    EXPECT_EQ(picture->bits[1], 0x80445566u);
    EXPECT_EQ(picture->requestedPath, temp.path + "pic");
    EXPECT_EQ(picture->filePath, "pic.png");
    EXPECT_TRUE(picture->CanReload());

    ImageLoadRequest otherCase(temp.path + "PIC", false);
    SharedImageRef second;
    app.GetSharedImage(second, otherCase, "", created, false);
    EXPECT_FALSE(created) << "names compare without case";
    EXPECT_EQ(second.GetImage(), picture);
    EXPECT_EQ(first.shared->refCount, 2);

    // The same file under another variant name is a separate entry with a picture of its own.
    SharedImageRef variant;
    app.GetSharedImage(variant, request, "grey", created, false);
    EXPECT_TRUE(created);
    EXPECT_NE(variant.GetImage(), picture);

    SharedImageRef empty;
    // A name starting with '!' yields an image object without pixels instead of a file lookup.
    ImageLoadRequest bang("!blank", false);
    app.GetSharedImage(empty, bang, "", created, false);
    EXPECT_TRUE(created);
    ASSERT_NE(empty.GetImage(), nullptr);
    EXPECT_FALSE(empty.GetImage()->HasImageData());

    // A file that cannot be loaded still makes an entry, which is why created is true while the
    // handle is null. It is the fourth one counted below, after the plain picture, its grey
    // variant and the blank image.
    SharedImageRef missing;
    ImageLoadRequest absent(temp.path + "absent", false);
    app.GetSharedImage(missing, absent, "", created, false);
    EXPECT_TRUE(created);
    EXPECT_TRUE(missing.IsNull());
    EXPECT_EQ(app.sharedImages.size(), 4u);
}

TEST_F(SharedImageTable, CleanUpFreesOnlyEntriesNobodyHolds)
{
    ImageLoadRequest request(temp.path + "pic", false);
    bool created = false;
    SharedImageRef kept;
    app.GetSharedImage(kept, request, "kept", created, false);
    {
        SharedImageRef dropped;
        app.GetSharedImage(dropped, request, "dropped", created, false);
        app.CleanSharedImages();
        EXPECT_EQ(app.sharedImages.size(), 2u) << "nothing is due while every entry is held";
    }
    // Leaving the block released the only handle on the second entry, which marks the table but
    // frees nothing yet.
    EXPECT_TRUE(app.sharedImagesDirty);
    const size_t imagesBefore = app.imageSet.size();
    app.CleanSharedImages();
    EXPECT_FALSE(app.sharedImagesDirty);
    ASSERT_EQ(app.sharedImages.size(), 1u);
    // The second half of the key is the variant name, stored in upper case.
    EXPECT_EQ(app.sharedImages.begin()->first.second, "KEPT");
    EXPECT_EQ(app.imageSet.size(), imagesBefore - 1) << "the dropped entry's image is deleted";
    EXPECT_NE(kept.GetImage(), nullptr);
}

TEST_F(SharedImageTable, DeferredLoadingReadsOnlyTheSize)
{
    ImageLoadRequest request(temp.path + "pic", false);
    request.deferred = true;
    // A file that does not exist: an attempt to read it now would show in errorText.
    request.alphaPath = temp.path + "absent";
    // Without commit: committing scans the pixels, which loads them.
    const std::unique_ptr<MemoryImage> image(app.GetImage(request, false, false));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width, 2);
    EXPECT_EQ(image->height, 1);
    EXPECT_FALSE(image->HasImageData());
    ASSERT_TRUE(image->CanReload());
    EXPECT_FALSE(image->loadRequest->headerOnly) << "the full request is kept for the later load";
    EXPECT_EQ(image->loadRequest->alphaPath, temp.path + "absent");
    EXPECT_EQ(request.errorText, "") << "the alpha image is not looked at yet";
}

} // namespace
} // namespace Vorn
