// The story's own panels as the story dialog lays them out over the generated data set, against
// what the data generator knows of its pictures: no speech bubble covers a face or what the panel
// shows on its wall, no bubble's tail reaches a face or a caption box, and no bubble lies on a
// caption.
#include "game/app/MyApp.h"
#include "game/app/StoryParser.h"
#include "game/resources/ResourceIds.h"
#include "game/screens/StoryScreen.h"
#include "tests/game/screens/GameDataSetup.h"
#include "tests/game/screens/PlacedPictures.h"
#include "tests/support/BuildPaths.h"
#include "tools/datagen/Story.h"

#include "VornAppFramework/graphics/CalcBoundsImage.h"
#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/graphics/Image.h"
#include "VornAppFramework/widgets/DialogSkin.h"
#include "host/settings/Settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Vorn {
namespace {

using test::Describe;

// Overlap of two boxes in pixels (0 when apart).
int32_t Overlap(const Rect& a, const Rect& b)
{
    const int32_t w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
    const int32_t h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
    return w > 0 && h > 0 ? w * h : 0;
}

// Where each turned picture turns: the destination point its pivot lands on.
class PivotRecorder : public CalcBoundsImage {
public:
    PivotRecorder()
    {
        width = 800;
        height = 600;
    }
    void BltRotated(Image* image, float x, float y, const Rect& srcRect, const Rect& clipRect, const Color& color,
                    int drawMode, double angle, float centerX, float centerY) override
    {
        CalcBoundsImage::BltRotated(image, x, y, srcRect, clipRect, color, drawMode, angle, centerX, centerY);
        pivots.push_back({ image, FPoint(x + centerX, y + centerY) });
    }

    std::vector<std::pair<Image*, FPoint>> pivots;
};

// A panel laid out as the dialog draws it, in the picture's coordinates.
struct PanelLayout {
    std::string picture;
    std::vector<Rect> bubbles;
    // The tails' pictures where they are drawn.
    std::vector<Rect> tails;
    std::vector<Rect> captions;
};

class StoryPanels : public ::testing::Test {
protected:
    void SetUp() override
    {
        previousFolder = std::filesystem::current_path();
        std::string error;
        ASSERT_TRUE(test::LoadGameData(*app, test::GameDataFolder(), { "Init", "LoadingThread", "Story" }, error)) << error;
        ASSERT_TRUE(app->GetStoryParser().LoadFile("properties/story.xml", false))
            << app->GetStoryParser().GetErrorText().ToNarrowString();
    }
    void TearDown() override
    {
        SetCurrentDialogSkin(nullptr);
        app.reset();
        std::filesystem::current_path(previousFolder);
    }

    PanelLayout LayOut(StoryDialog& dialog, int32_t chapter, int32_t panel)
    {
        PanelLayout layout;
        dialog.SetPanel(chapter, panel);
        const StoryPanel* entries = app->GetStoryParser().GetPanel(chapter, panel);
        if (entries == nullptr || entries->empty())
            return layout;
        layout.picture = (*entries)[0]->imageName;
        // The picture's top-left in the dialog, and the bubbles' origin 10 pixels below it.
        const int32_t left = (StoryDialog::DialogWidth - datagen::StoryPictureWidth) / 2;
        const int32_t top = StoryDialog::PanelTop;
        for (const StoryBubble& bubble : dialog.GetBubbles()) {
            layout.bubbles.push_back({ bubble.x, bubble.y + 10, bubble.width, bubble.height });
            Image* tail = bubble.py < 0 ? IMAGE_STORY_SPEECHBUBBLE_POINTER_UP : IMAGE_STORY_SPEECHBUBBLE_POINTER_DOWN;
            if (bubble.px1 > 0 && tail != nullptr) {
                const int32_t tailY = bubble.py < 0 ? bubble.y - 13 : bubble.y + bubble.height - 8;
                for (const int32_t at : { bubble.px1, bubble.px2, bubble.px3 }) {
                    if (at != 0)
                        layout.tails.push_back({ at - tail->GetWidth() / 2, tailY + 10, tail->GetWidth(), tail->GetHeight() });
                }
            }
        }
        for (const StoryText& text : dialog.GetTexts()) {
            // A tinted caption sits on its box.
            const Rect place = text.tint ? dialog.CaptionBox(text) : dialog.LayOutText(text);
            layout.captions.push_back({ place.x - left, place.y - top, place.width, place.height });
        }
        return layout;
    }

    host::MemorySettingsStore settings;
    host::SettingsStoreScope settingsScope = host::InstallSettingsStore(settings);
    std::unique_ptr<MyApp> app = std::make_unique<MyApp>();
    std::filesystem::path previousFolder;
};

TEST_F(StoryPanels, BubblesKeepOffFacesAndCaptions)
{
    StoryDialog dialog(*app, false);
    dialog.Resize(100, 20, StoryDialog::DialogWidth, StoryDialog::DialogHeight);
    int32_t checked = 0;
    for (int32_t chapter = 0; chapter < app->GetStoryParser().GetChapterCount(); ++chapter) {
        for (int32_t panel = 0; panel < app->GetStoryParser().GetPanelCount(chapter); ++panel) {
            SCOPED_TRACE("chapter " + std::to_string(chapter) + ", panel " + std::to_string(panel));
            const PanelLayout layout = LayOut(dialog, chapter, panel);
            // The closing scene in space has no picture of the generator's faces to hold it to.
            if (dialog.IsClosingSceneShown() || !dialog.HasPicture())
                continue;
            const datagen::StoryLayers layers = datagen::DrawStoryLayers(layout.picture);
            const std::vector<datagen::FaceBox>& faces = layers.faces;
            ASSERT_FALSE(faces.empty()) << layout.picture << " has no faces the generator knows of";
            ++checked;
            for (const datagen::FaceBox& face : faces) {
                const Rect box { static_cast<int32_t>(face.x), static_cast<int32_t>(face.y), static_cast<int32_t>(face.w),
                                 static_cast<int32_t>(face.h) };
                for (const Rect& bubble : layout.bubbles)
                    EXPECT_EQ(Overlap(bubble, box), 0) << "the bubble " << Describe(bubble) << " covers the face " << Describe(box);
                // A tail may touch the top of a hat or a head, not reach into the face.
                for (const Rect& tail : layout.tails)
                    EXPECT_LE(Overlap(tail, box), tail.width * 4) << "the tail " << Describe(tail) << " reaches into the face " << Describe(box);
            }
            // What the panel's words speak of on its wall stays in sight.
            for (const datagen::WallPiece& piece : layers.pieces) {
                const Rect box { static_cast<int32_t>(piece.x), static_cast<int32_t>(piece.y), static_cast<int32_t>(piece.w),
                                 static_cast<int32_t>(piece.h) };
                for (const Rect& bubble : layout.bubbles)
                    EXPECT_EQ(Overlap(bubble, box), 0) << "the bubble " << Describe(bubble) << " covers " << piece.name << " " << Describe(box);
                for (const Rect& tail : layout.tails)
                    EXPECT_EQ(Overlap(tail, box), 0) << "the tail " << Describe(tail) << " covers " << piece.name << " " << Describe(box);
            }
            for (const Rect& caption : layout.captions) {
                for (const Rect& bubble : layout.bubbles)
                    EXPECT_EQ(Overlap(bubble, caption), 0) << "the bubble " << Describe(bubble) << " lies on the caption " << Describe(caption);
                for (const Rect& tail : layout.tails)
                    EXPECT_EQ(Overlap(tail, caption), 0) << "the tail " << Describe(tail) << " points into the caption " << Describe(caption);
            }
        }
    }
    EXPECT_GE(checked, 17) << "every panel with a picture of a room or the office";
}

// Both hands of the office clock turn about the middle of the face the generator drew.
TEST_F(StoryPanels, TheClockHandsTurnTogetherAboutTheMiddleOfTheOfficeClock)
{
    StoryDialog dialog(*app, false);
    dialog.Resize(100, 20, StoryDialog::DialogWidth, StoryDialog::DialogHeight);
    std::string picture;
    for (int32_t chapter = 0; chapter < app->GetStoryParser().GetChapterCount() && picture.empty(); ++chapter) {
        for (int32_t panel = 0; panel < app->GetStoryParser().GetPanelCount(chapter); ++panel) {
            const PanelLayout layout = LayOut(dialog, chapter, panel);
            if (dialog.IsClockShown() && dialog.HasPicture()) {
                picture = layout.picture;
                break;
            }
        }
    }
    ASSERT_FALSE(picture.empty()) << "a panel shows the office with its clock";
    const datagen::StoryLayers layers = datagen::DrawStoryLayers(picture);
    const auto clock = std::find_if(layers.pieces.begin(), layers.pieces.end(),
                                    [](const datagen::WallPiece& piece) { return std::string(piece.name) == "the clock"; });
    ASSERT_NE(clock, layers.pieces.end());
    const float left = static_cast<float>((StoryDialog::DialogWidth - datagen::StoryPictureWidth) / 2);
    const FPoint middle(left + clock->x + clock->w / 2, static_cast<float>(StoryDialog::PanelTop) + clock->y + clock->h / 2);

    PivotRecorder recorder;
    Graphics g(&recorder);
    dialog.Draw(g);
    ASSERT_EQ(recorder.pivots.size(), 2u);
    EXPECT_EQ(recorder.pivots[0].first, IMAGE_STORY_CLOCK_HOUR);
    EXPECT_EQ(recorder.pivots[1].first, IMAGE_STORY_CLOCK_MINUTE);
    for (const auto& [hand, pivot] : recorder.pivots) {
        EXPECT_NEAR(pivot.x, middle.x, 1.0f);
        EXPECT_NEAR(pivot.y, middle.y, 1.0f);
    }
}

} // namespace
} // namespace Vorn
