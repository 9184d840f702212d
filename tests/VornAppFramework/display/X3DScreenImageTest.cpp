/*
 * Starts the display with a recording device in place of a real renderer and checks where its
 * drawing ends up. The recorder is handed over before Init, so Init works with it; the screen
 * image that the display then gives out draws into the recorder, and the recorded draw is compared
 * with the expected geometry. The whole sequence is repeated for two renderer names.
 */
#include "VornAppFramework/display/DDInterface.h"

#include "VornAppFramework/app/VornAppBase.h"
#include "VornAppFramework/display/X3DImage.h"
#include "VornAppFramework/display/X3DRecordingDevice.h"
#include "VornAppFramework/rasteriser/TriFillContext.h"
#include "X3DTestSupport.h"
#include "host/ddraw/DDraw.h"
#include "host/window/Window.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace Vorn {
namespace {

// On the hardware path the display's screen image is the renderer's render target at the game's
// logical size, and what is drawn into it reaches the renderer.
TEST(X3DScreenImage, TheThreeDDisplayDrawsThroughTheRenderer)
{
    for (const char* rendererName : { "D3D9", "D3D7" }) {
        SCOPED_TRACE(rendererName);
        TextureGlobalsScope globals;
        TriFillContextScope rasteriser;
        host::VideoScope video;
        host::DesktopMode mode;
        mode.width = 1024;
        mode.height = 768;
        mode.layout = host::PixelLayout::X8R8G8B8;
        mode.refreshRate = 60;
        host::DesktopModeOverrideScope desktop = host::OverrideDesktopMode(mode);
        host::RegisterDDrawModule();
        VornAppBase app;
        app.width = 800;
        app.height = 600;
        std::unique_ptr<host::Window> window;
        // Without a started video system the window stays null, and Init is still expected to
        // succeed with it.
        if (video.Started())
            window = host::Window::Create("screen image test", 800, 600);
        auto display = std::make_unique<DDInterface>(&app, 0);
        auto* device = new X3DRecordingDevice(800, 600);
        device->name = rendererName;
        display->renderer = device;
        display->rendererType = std::string(rendererName) == "D3D9" ? 1 : 0;
        display->is3D = true;

        ASSERT_EQ(display->Init(window.get(), true, display->rendererType), DisplayResultOk) << display->errorText;
        Image* screen = display->GetScreenImage();
        ASSERT_NE(dynamic_cast<X3DImage*>(screen), nullptr);
        EXPECT_TRUE(screen->Is3D());
        EXPECT_EQ(screen->GetWidth(), 800);
        EXPECT_EQ(screen->GetHeight(), 600);
        screen->FillRect(Rect(1, 2, 3, 4), Color(), 0);
        // Ends the batch so that the fill shows up in Draws(). The rectangle at (1, 2) must give a
        // first vertex at (0.5, 1.5), half a pixel up and left.
        device->EndDrawing();
        ASSERT_EQ(device->Draws().size(), 1u);
        ExpectVertex(device->Draws()[0]->vertices[0], 0.5f, 1.5f, 0, 0);
    }
}

} // namespace
} // namespace Vorn
