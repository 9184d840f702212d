// The story's pictures tell their panels apart by what happens in them, not only by their room,
// and each knows where its faces are.
#include "tools/datagen/ArtKit.h"
#include "tools/datagen/Story.h"
#include "tools/datagen/StoryCheck.h"

#include "host/font/Font.h"
#include "tests/support/BuildPaths.h"
#include "tests/support/SourceRoot.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Vorn::datagen {
namespace {

// A scene of the old kind: the cook behind the counter at the same place, two guests of the
// given kinds at the same places.
StoryScene SameShot(const std::string& name, int32_t left, int32_t right)
{
    Canvas c(StoryPictureWidth, StoryPictureHeight);
    StoryCook(c, 150, 118, 0.9f, StoryPose::Rest);
    StoryCustomer(c, left, 70, 250, 0.75f, StoryPose::Rest);
    StoryCustomer(c, right, 290, 250, 0.75f, StoryPose::Rest);
    return { name, StoryPictureWidth, c.ToArgb() };
}

TEST(StoryScenes, PanelsThatDifferOnlyInTheirRoomAreCaught)
{
    ASSERT_TRUE(host::SetFontConfiguration(test::SourceRoot() + "/tools/data/fonts.conf", test::DejaVuFolder()));
    Canvas elsewhere(StoryPictureWidth, StoryPictureHeight);
    StoryCook(elsewhere, 380, 150, 0.8f, StoryPose::Cheer);
    const std::vector<StoryScene> scenes = {
        SameShot("diner", 9, 1),
        SameShot("cafe", 15, 7),
        { "party", StoryPictureWidth, elsewhere.ToArgb() },
    };
    const std::vector<std::string> faults = CheckStoryScenesDiffer(scenes);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_NE(faults[0].find("diner and cafe"), std::string::npos) << faults[0];

    const std::vector<std::string> story = CheckStoryScenesDiffer();
    EXPECT_TRUE(story.empty()) << story.front();
}

TEST(StoryScenes, EveryPanelPictureHasItsFacesInsideIt)
{
    ASSERT_TRUE(host::SetFontConfiguration(test::SourceRoot() + "/tools/data/fonts.conf", test::DejaVuFolder()));
    for (const std::string& name : StoryPanelPictures()) {
        SCOPED_TRACE(name);
        const StoryLayers layers = DrawStoryLayers(name);
        EXPECT_EQ(layers.room.size(), static_cast<size_t>(StoryPictureWidth * StoryPictureHeight));
        ASSERT_FALSE(layers.faces.empty());
        for (const FaceBox& face : layers.faces) {
            EXPECT_GE(face.x, 0.0f);
            EXPECT_LE(face.x + face.w, static_cast<float>(StoryPictureWidth));
            EXPECT_GE(face.y, 0.0f);
            EXPECT_LE(face.y + face.h, static_cast<float>(StoryPictureHeight));
        }
    }
}

} // namespace
} // namespace Vorn::datagen
