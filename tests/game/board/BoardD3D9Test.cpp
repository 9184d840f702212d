// The board in busy service drawn through the Direct3D 9 renderer (over OpenGL, Mesa's software
// rasteriser in the test command) matches the frame the software path draws, pixel by pixel
// within the tolerance the display tests hold the renderers to.
#include "tests/game/board/BusyBoard.h"
#include "tests/support/BuildPaths.h"
#include "tests/support/FrameCompare.h"
#include "tests/VornAppFramework/display/X3DTestSupport.h"

#include "VornAppFramework/display/D3D9Interface.h"
#include "VornAppFramework/display/X3DImage.h"
#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/graphics/MemoryImage.h"
#include "VornAppFramework/rasteriser/TriFillContext.h"
#include "host/d3d9/D3D9.h"
#include "host/window/Window.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

namespace Vorn {
namespace {

constexpr int32_t FrameWidth = 800;
constexpr int32_t FrameHeight = 600;
// The sky behind the room's window reaches down to here.
constexpr int32_t SkyStripHeight = 120;
// About one pixel column or row along each edge of the strip's cloud layers.
constexpr int32_t SkyEdgePixels = 1200;
// Two translucent layers, each rounded on its own path.
constexpr int32_t StackedBlendTolerance = 8;

TEST(BoardD3D9, ABusyFrameMatchesTheSoftwareFrame)
{
    host::d3d9::RegisterD3D9Module();
    ASSERT_NE(ProbeD3D9(), nullptr) << "Direct3D 9 over OpenGL did not start";
    const TextureGlobalsScope globals;
    const TriFillContextScope rasteriser;
    const std::unique_ptr<host::Window> window = host::Window::Create("board d3d9 test", FrameWidth, FrameHeight);
    ASSERT_NE(window, nullptr);
    test::BusyBoard busy(test::GameDataFolder());
    ASSERT_TRUE(busy.Ready()) << "the generated data set is missing";
    for (const int32_t tick : { 0, 1234 }) {
        SCOPED_TRACE(tick);
        LevelTickCount = tick;
        auto reference = MakeImage(FrameWidth, FrameHeight, [](int32_t, int32_t) { return 0xFF000000u; });
        {
            Graphics g(reference.get());
            busy.GetBoard().Draw(g);
        }
        auto renderer = std::make_unique<D3D9Interface>(nullptr);
        renderer->window = window.get();
        renderer->width = FrameWidth;
        renderer->height = FrameHeight;
        ASSERT_TRUE(renderer->Init()) << LastRendererError;
        {
            X3DImage screen(renderer.get(), FrameWidth, FrameHeight);
            Graphics g(&screen);
            busy.GetBoard().Draw(g);
            renderer->EndDrawing();
        }
        std::unique_ptr<MemoryImage> frame(renderer->CaptureScreen());
        ASSERT_NE(frame, nullptr);
        // Below the sky strip the frames match, but for the rounding of a translucent picture
        // blended over another (the belt's running surface, the window's glass), which each path
        // rounds once per layer; in the strip the cloud layers glide at float positions, whose
        // edges the two paths place a pixel apart.
        const int32_t strip = FrameWidth * SkyStripHeight;
        const SceneDifference room = CompareFrames(reference->GetBits() + strip, frame->GetBits() + strip,
                                                   FrameWidth * FrameHeight - strip, StackedBlendTolerance);
        EXPECT_EQ(room.far, 0) << "worst channel difference " << room.worst << ", first at ("
                               << room.firstFar % FrameWidth << ", " << SkyStripHeight + room.firstFar / FrameWidth
                               << ")";
        const SceneDifference sky = CompareFrames(reference->GetBits(), frame->GetBits(), strip);
        EXPECT_LE(sky.far, SkyEdgePixels) << "worst channel difference " << sky.worst;
        EXPECT_EQ(room.translucent + sky.translucent, 0);
        renderer->Cleanup();
    }
    LevelTickCount = 0;
}

} // namespace
} // namespace Vorn
