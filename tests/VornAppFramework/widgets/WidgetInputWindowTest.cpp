/*
 * Replays the shared mouse and key scripts through a hidden SDL window and expects the widget
 * calls that each script lists. A step is turned into an SDL event, pumped by the platform into
 * the application's input queue and dispatched to the widget manager before the next step is
 * posted. Every script gets its own scene, platform window and feeder, so no held modifier carries
 * over. Without an X server the test is skipped.
 */
#include "VornAppFramework/app/PlatformWin.h"
#include "host/window/Window.h"
#include "tests/VornAppFramework/widgets/InputScripts.h"
#include "tests/VornAppFramework/widgets/WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <memory>
#include <string>

#include <unistd.h>

namespace Vorn {
namespace {

using test::ScriptStep;
using test::StepKind;

struct SdlKey {
    SDL_Keycode sym;
    SDL_Scancode scancode;
    Uint16 modifier; // the modifier the key itself holds down
};

SdlKey SdlKeyOf(int virtualKey)
{
    switch (virtualKey) {
    case 9:
        return { SDLK_TAB, SDL_SCANCODE_TAB, 0 };
    case 16:
        return { SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, KMOD_LSHIFT };
    case 17:
        return { SDLK_LCTRL, SDL_SCANCODE_LCTRL, KMOD_LCTRL };
    case 65:
        return { SDLK_a, SDL_SCANCODE_A, 0 };
    // An unknown code fails the test but still returns a key, so the script runs on.
    default:
        ADD_FAILURE() << "no SDL key for " << virtualKey;
        return { SDLK_UNKNOWN, SDL_SCANCODE_UNKNOWN, 0 };
    }
}

// Posts one step of a script into SDL's event queue as the desktop would deliver it to the
// window; the modifiers held so far ride along with the keys.
class SdlFeeder {
public:
    explicit SdlFeeder(Uint32 windowId) : window(windowId) {}

    void Post(const ScriptStep& step)
    {
        SDL_Event event {};
        switch (step.kind) {
        case StepKind::Move:
            event.type = SDL_MOUSEMOTION;
            event.motion.windowID = window;
            event.motion.x = step.a;
            event.motion.y = step.b;
            break;
        case StepKind::Press:
        case StepKind::Release:
            event.type = step.kind == StepKind::Press ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            event.button.windowID = window;
            // The sign and size of c carry button and click count: -2 is a right double click, 2 a
            // left one, and 3 the middle button, which must go out as one click, not three.
            event.button.button = step.c == 3 ? SDL_BUTTON_MIDDLE : step.c < 0 ? SDL_BUTTON_RIGHT : SDL_BUTTON_LEFT;
            event.button.state = step.kind == StepKind::Press ? SDL_PRESSED : SDL_RELEASED;
            event.button.clicks = static_cast<Uint8>(step.c == 3 ? 1 : std::abs(step.c));
            event.button.x = step.a;
            event.button.y = step.b;
            break;
        case StepKind::Wheel:
            event.type = SDL_MOUSEWHEEL;
            event.wheel.windowID = window;
            event.wheel.y = step.a;
            event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
            break;
        case StepKind::KeyDown:
        case StepKind::KeyUp: {
            const bool down = step.kind == StepKind::KeyDown;
            const SdlKey key = SdlKeyOf(step.a);
            // Updated before the event is filled in, so Shift's own key-down already carries
            // KMOD_LSHIFT and its key-up no longer does.
            modifiers = static_cast<Uint16>(down ? (modifiers | key.modifier) : (modifiers & ~key.modifier));
            event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
            event.key.windowID = window;
            event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
            event.key.keysym.sym = key.sym;
            event.key.keysym.scancode = key.scancode;
            event.key.keysym.mod = modifiers;
            break;
        }
        case StepKind::Char:
            // The window makes Tab's character from its key-down by itself.
            EXPECT_EQ(step.a, 9);
            // Returns before the push, since no event was filled in.
            return;
        case StepKind::Deactivate:
        case StepKind::Activate:
            event.type = SDL_WINDOWEVENT;
            event.window.windowID = window;
            event.window.event = step.kind == StepKind::Activate ? SDL_WINDOWEVENT_FOCUS_GAINED
                                                                  : SDL_WINDOWEVENT_FOCUS_LOST;
            break;
        }
        // SDL_PushEvent gives 1 for a queued event, 0 for a filtered one and a negative value on
        // error, so a filtered event fails too. The assertion leaves only Post; the caller's loop
        // goes on.
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }

private:
    Uint32 window;
    // Kept from one Post to the next, so a key pressed while Ctrl is down carries its flag.
    Uint16 modifiers = 0;
};

// Everything waiting in SDL's queue through the platform's pump into the application's input
// queue, then out to the widget manager.
void Dispatch(VornAppBase& app, PlatformWin& platform)
{
    platform.PumpMessages();
    app.ProcessInputQueue(false);
}

TEST(WidgetInputRealWindow, SdlEventsReachTheSameWidgetCallsAsTheScripts)
{
    host::VideoScope video("x11");
    if (!video.Started())
        GTEST_SKIP() << "no X server: " << video.Error();
    // Held in a variable so that the override lasts through all the scripts.
    host::WorkAreaOverrideScope workArea = host::OverrideWorkArea(host::WindowRect { 0, 0, 1280, 1024 });
    for (const test::InputScript& script : test::MouseAndKeyScripts()) {
        SCOPED_TRACE(script.name);
        test::Scene scene;
        scene.app.companyName = "VornTest";
        // The process id keeps apart the names of test runs going on at the same time.
        scene.app.productName = "WidgetInputWindowTest" + std::to_string(::getpid());
        scene.app.useAppDataFolder = false;
        scene.app.platform = std::make_unique<PlatformWin>(&scene.app);
        auto* platform = static_cast<PlatformWin*>(scene.app.platform.get());
        platform->Init();
        ASSERT_EQ(platform->InitDisplay(true), 0);
        // The window stays hidden: a shown one would also get the desktop's own pointer crossings
        // and focus changes, which no script holds.
        SdlFeeder feeder(platform->GetMainWindow()->GetId());
        // Focus is fed in by hand, because the application must be active before the script
        // starts.
        feeder.Post(ScriptStep { StepKind::Activate });
        Dispatch(scene.app, *platform);
        ASSERT_TRUE(scene.app.active);
        script.build(scene);
        // Calls logged while the scene was built are not part of the expected list.
        scene.log.clear();

        for (const ScriptStep& step : script.steps) {
            feeder.Post(step);
            Dispatch(scene.app, *platform);
        }
        EXPECT_EQ(scene.TakeLog(), script.expected);
        scene.manager.screenImage = nullptr;
        platform->DestroyWindow();
    }
}

} // namespace
} // namespace Vorn
