// The kitchen robot under the pointer glows and brightens, unless the running board forbids item
// glows (a lesson step that wants the player's eyes elsewhere).
#include "game/items/dishes/RobotItem.h"

#include "game/items/drawing/GameState.h"
#include "game/resources/ResourceIds.h"
#include "game/resources/ResourceTable.h"
#include "tests/support/GraphicsTestSupport.h"

#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/graphics/MemoryImage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace Vorn {
namespace {

// A paused board (so the jet, which is not loaded here anyway, would not flicker) that answers
// whether items may glow.
class GlowBoard : public BoardQueries, public GameAppQueries {
public:
    GlowBoard() { SetGameAppQueries(this); }
    ~GlowBoard() override { SetGameAppQueries(nullptr); }
    GlowBoard(const GlowBoard&) = delete;
    GlowBoard& operator=(const GlowBoard&) = delete;

    bool IsPaused() override { return true; }
    bool IsWaitingFlagSet() override { return false; }
    int32_t GetLevelMode() override { return 0; }
    BoardLesson* GetTutorial() override { return nullptr; }
    bool IsTutorialActive() override { return true; }
    bool AllowsItemGlow() override { return glowAllowed; }
    BoardQueries* GetCurrentBoard() override { return this; }
    bool CheatsEnabled() override { return false; }
    bool IsTransitionRunning() override { return false; }

    bool glowAllowed = true;
};

// The robot's rotation strip: six grey cels of 40 x 40 with a clear border of 8 pixels, which
// the glow may fill.
class StripScope {
public:
    StripScope()
    {
        std::vector<uint32_t> pixels(240 * 40, 0);
        for (int32_t y = 8; y < 32; ++y) {
            for (int32_t x = 0; x < 240; ++x) {
                if (x % 40 >= 8 && x % 40 < 32)
                    pixels[static_cast<size_t>(y * 240 + x)] = 0xFF606060u;
            }
        }
        strip = test::NewImage(240, 40, pixels);
        strip->columns = 6;
        SetResourceGlobal(IMAGE_CHEFBOT_ROTATE_ID, strip.get());
    }
    ~StripScope() { ClearResourceGlobal(IMAGE_CHEFBOT_ROTATE_ID); }
    StripScope(const StripScope&) = delete;
    StripScope& operator=(const StripScope&) = delete;

private:
    std::unique_ptr<MemoryImage> strip;
};

std::vector<uint32_t> DrawRobot(bool hovered)
{
    RefPtr<RobotItem> robot(new RobotItem());
    robot->SetPosition(60.0f, 90.0f);
    robot->highlighted = hovered;
    MemoryImage canvas(nullptr);
    canvas.SetBits(std::vector<uint32_t>(120 * 120, 0xFFD8C8A8u), 120, 120);
    Graphics g(&canvas);
    robot->Draw(g);
    const uint32_t* bits = canvas.GetBits();
    return std::vector<uint32_t>(bits, bits + 120 * 120);
}

} // namespace

TEST(RobotGlow, AHoveredRobotGlowsOnlyWhereTheBoardAllowsItemGlows)
{
    const StripScope strip;
    GlowBoard board;
    const std::vector<uint32_t> plain = DrawRobot(false);

    board.glowAllowed = true;
    EXPECT_NE(DrawRobot(true), plain) << "hovered, the robot glows and brightens";
    board.glowAllowed = false;
    EXPECT_EQ(DrawRobot(true), plain) << "a lesson step without glows shows the hovered robot as it stands";
}

} // namespace Vorn
