// Decoding a list of pictures on two threads: the loader gets each one as the image library
// gives it, whichever thread decoded it, and nothing that is not its own.
#include "VornAppFramework/resources/ImagePrefetch.h"

#include "tests/support/TestFolders.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Vorn {
namespace {

// Six small PNG files of differing size and content, plus one path with no file behind it, so the
// list has seven entries. Tests declare it before their ImagePrefetch: locals go in reverse order,
// so the folder outlives the prefetch that reads from it.
struct Pictures {
    Pictures()
    {
        ImageLib::InstallLoaders();
        // Widths run from 5 to 10, so a picture handed to the wrong request already differs in
        // size. The largest has 30 pixels, so the index stays below 0x20 and never overlaps the
        // shade bits: shade 2, pixel 7 gives 0xFF404047.
        for (uint32_t shade = 0; shade < 6; ++shade) {
            ImageLib::Image picture(5 + static_cast<int32_t>(shade), 3, false);
            for (int32_t i = 0; i < picture.width * picture.height; ++i)
                picture.bits[i] = 0xFF000000u | shade * 0x202020u | static_cast<uint32_t>(i);
            const std::string path = folder.path + "p" + std::to_string(shade) + ".png";
            // A failed write is recorded here and the path is still listed; an ASSERT would not
            // compile in a constructor.
            EXPECT_TRUE(ImageLib::WritePNG(path, picture));
            paths.push_back(path);
        }
        // Listed, but there is no such file.
        paths.push_back(folder.path + "missing.png");
    }

    // Builds a fresh list in the order of paths, so each prefetch starts with nothing taken.
    std::vector<ImageLoadRequest> Requests() const
    {
        std::vector<ImageLoadRequest> requests;
        for (const std::string& path : paths)
            requests.emplace_back(path, false);
        return requests;
    }

    test::TempFolder folder { "vorn-image-prefetch" };
    std::vector<std::string> paths;
};

// The picture's size and pixels, or "none".
std::string Describe(ImageLib::Image* picture)
{
    // A missing picture becomes text too, so two failed decodes compare as equal. A picture
    // without bits yields its size alone, such as "5x3:".
    if (picture == nullptr)
        return "none";
    std::string text = std::to_string(picture->width) + "x" + std::to_string(picture->height) + ":";
    const uint32_t* bits = picture->GetBits();
    for (int32_t i = 0; bits != nullptr && i < picture->width * picture->height; ++i)
        text += std::to_string(bits[i]) + ",";
    return text;
}

// Each path is decoded directly as well, and that result is the yardstick. Take must return true
// even for missing.png: true means the request was on the list, not that a picture came out.
TEST(ImagePrefetch, TheLoaderGetsEveryPictureAsTheLibraryGivesIt)
{
    struct Row {
        const char* name;
        bool helper;
        // Take the list back to front instead of in order.
        bool reversed;
    };
    static const Row rows[] = {
        { "with the helper, in order", true, false },
        { "with the helper, back to front", true, true },
        { "without the helper", false, false },
    };
    const Pictures pictures;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ImagePrefetch prefetch(pictures.Requests());
        // Without Start, Take must still deliver every entry, and the helper's count stays at 0.
        if (row.helper)
            prefetch.Start();
        for (size_t n = 0; n < pictures.paths.size(); ++n) {
            // Back to front, n = 0 gives index 6, so the missing file is asked for first.
            const std::string& path = pictures.paths[row.reversed ? pictures.paths.size() - 1 - n : n];
            SCOPED_TRACE(path);
            // Each call gets its own request, because errorText and foundPath are read back from
            // it and compared below.
            ImageLoadRequest direct(path, false);
            const std::unique_ptr<ImageLib::Image> expected(ImageLib::GetImage(direct));
            ImageLoadRequest request(path, false);
            std::unique_ptr<ImageLib::Image> picture;
            ASSERT_TRUE(prefetch.Take(request, picture));
            EXPECT_EQ(Describe(picture.get()), Describe(expected.get()));
            EXPECT_EQ(request.errorText, direct.errorText);
            EXPECT_EQ(request.foundPath, direct.foundPath);
        }
        if (!row.helper) {
            EXPECT_EQ(prefetch.DecodedByHelper(), 0u);
        }
    }
}

// The rows share one prefetch and their order matters. The second needs the first to have used up
// its entry, and the last shows that the refusal before it, for a differing alpha flag, did not
// use up paths[2].
TEST(ImagePrefetch, OnlyTheCreatorTakesAndOnlyListedPicturesOnce)
{
    const Pictures pictures;
    ImagePrefetch prefetch(pictures.Requests());
    prefetch.Start();
    struct Row {
        const char* name;
        std::string path;
        bool underscoreAlpha;
        bool taken;
    };
    const Row rows[] = {
        { "listed", pictures.paths[1], false, true },
        { "taken already", pictures.paths[1], false, false },
        { "not listed", pictures.folder.path + "other.png", false, false },
        { "listed, but asked with another alpha lookup", pictures.paths[2], true, false },
        { "listed, the next one", pictures.paths[2], false, true },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ImageLoadRequest request(row.path, row.underscoreAlpha);
        std::unique_ptr<ImageLib::Image> picture;
        EXPECT_EQ(prefetch.Take(request, picture), row.taken);
        // A refused Take must also leave the picture null.
        EXPECT_EQ(picture != nullptr, row.taken);
    }

    // paths[3] is listed and still untaken, so the calling thread is the one reason left to
    // refuse. The async policy forces a separate thread; a deferred task would run on the creator
    // inside get() and succeed.
    auto other = std::async(std::launch::async, [&] {
        ImageLoadRequest request(pictures.paths[3], false);
        std::unique_ptr<ImageLib::Image> picture;
        return prefetch.Take(request, picture);
    });
    EXPECT_FALSE(other.get());
}

// A prefetch started on one thread and handed to another, as start-up hands its early one to the
// loading thread: only the new taker gets pictures, and gets them as the library gives them.
TEST(ImagePrefetch, MovedToAnotherThreadOnlyThatThreadTakes)
{
    const Pictures pictures;
    ImagePrefetch prefetch(pictures.Requests());
    prefetch.Start();
    // Runs on whichever thread calls it. It returns the description, so the picture itself is
    // freed on that same thread.
    const auto takeOn = [&prefetch](const std::string& path) {
        ImageLoadRequest request(path, false);
        std::unique_ptr<ImageLib::Image> picture;
        const bool taken = prefetch.Take(request, picture);
        return std::make_pair(taken, Describe(picture.get()));
    };
    // The move and the take share one task, because the thread that calls MoveToThisThread is the
    // one that may take afterwards.
    auto mover = std::async(std::launch::async, [&] {
        prefetch.MoveToThisThread();
        return takeOn(pictures.paths[0]);
    });
    // Waiting here keeps the creator from touching the prefetch while the other thread still uses
    // it.
    const auto movedTake = mover.get();
    ImageLoadRequest direct(pictures.paths[0], false);
    const std::unique_ptr<ImageLib::Image> expected(ImageLib::GetImage(direct));
    EXPECT_TRUE(movedTake.first);
    EXPECT_EQ(movedTake.second, Describe(expected.get()));
    // The creator gave it away.
    EXPECT_FALSE(takeOn(pictures.paths[1]).first);
}

TEST(ImagePrefetch, IsFoundOnlyOnTheThreadThatInstalledIt)
{
    const Pictures pictures;
    ImagePrefetch prefetch(pictures.Requests());
    EXPECT_EQ(ImagePrefetch::ForThisThread(), nullptr);
    {
        // The installation lasts as long as this object, so it needs a name: an unnamed temporary
        // would end at the semicolon, before the lookups.
        const ImagePrefetch::Install installed(&prefetch);
        EXPECT_EQ(ImagePrefetch::ForThisThread(), &prefetch);
        auto other = std::async(std::launch::async, [] { return ImagePrefetch::ForThisThread(); });
        EXPECT_EQ(other.get(), nullptr);
    }
    EXPECT_EQ(ImagePrefetch::ForThisThread(), nullptr);
}

// Pictures left when loading stops early are freed with the prefetch (the leak checker sees it).
TEST(ImagePrefetch, StopsAndFreesWhatWasNeverTaken)
{
    const Pictures pictures;
    // One of seven entries is taken per run, then the prefetch is destroyed while its helper may
    // be at any point in the list. Repeating varies where that falls.
    for (int run = 0; run < 20; ++run) {
        ImagePrefetch prefetch(pictures.Requests());
        prefetch.Start();
        ImageLoadRequest request(pictures.paths[0], false);
        std::unique_ptr<ImageLib::Image> picture;
        ASSERT_TRUE(prefetch.Take(request, picture));
    }
}

} // namespace
} // namespace Vorn
