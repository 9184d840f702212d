#include "game/board/Board.h"

#include "tests/game/board/BoardFixtures.h"
#include "tests/game/board/BoardInputSupport.h"
#include "tests/game/board/BoardTestSupport.h"

#include "game/board/Customer.h"
#include "game/items/core/Item.h"
#include "game/items/core/ItemTypes.h"

#include "VornAppFramework/app/PlatformWin.h"
#include "VornAppFramework/graphics/MemoryImage.h"
#include "VornAppFramework/widgets/WidgetManager.h"
#include "host/window/Window.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace Vorn {

namespace {

using test::TrayStation;

// A board in the widget manager of an application with a real (hidden) window, fed by events
// pushed into SDL's own queue as the desktop would deliver them.
class WindowBoard {
public:
    WindowBoard()
    {
        app.companyName = "VornTest";
        app.productName = "BoardInputWindowTest" + std::to_string(::getpid());
        app.useAppDataFolder = false;
        app.platform = std::make_unique<PlatformWin>(&app);
        platform = static_cast<PlatformWin*>(app.platform.get());
        platform->Init();
        opened = platform->InitDisplay(true) == 0;
        if (!opened)
            return;
        screen.Create(app.width, app.height);
        app.widgetManager->screenImage = &screen;
        app.widgetManager->GotFocus();
        window = platform->GetMainWindow()->GetId();
        SDL_Event event {};
        event.type = SDL_WINDOWEVENT;
        event.window.windowID = window;
        event.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
        Push(event);
        board.EditQueue().clear();
        app.widgetManager->AddWidget(&board);
    }

    ~WindowBoard()
    {
        if (!opened)
            return;
        app.widgetManager->RemoveWidget(&board);
        app.widgetManager->screenImage = nullptr;
        platform->DestroyWindow();
    }

    WindowBoard(const WindowBoard&) = delete;
    WindowBoard& operator=(const WindowBoard&) = delete;

    TrayStation& Add(int32_t atX, int32_t atY)
    {
        const RefPtr<TrayStation> station(new TrayStation(atX, atY));
        board.AddStation(*station);
        return *station;
    }

    void Move(int32_t px, int32_t py)
    {
        SDL_Event event {};
        event.type = SDL_MOUSEMOTION;
        event.motion.windowID = window;
        event.motion.x = px;
        event.motion.y = py;
        Push(event);
        // The hover follows at the next tick.
        board.Tick();
    }

    // A press and a release of the left (or right) button.
    void Click(int32_t px, int32_t py, bool right = false)
    {
        for (const Uint32 type : { SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP }) {
            SDL_Event event {};
            event.type = type;
            event.button.windowID = window;
            event.button.button = static_cast<Uint8>(right ? SDL_BUTTON_RIGHT : SDL_BUTTON_LEFT);
            event.button.state = static_cast<Uint8>(type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED);
            event.button.clicks = 1;
            event.button.x = px;
            event.button.y = py;
            Push(event);
        }
    }

    void Push(SDL_Event& event)
    {
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
        platform->PumpMessages();
        app.ProcessInputQueue(false);
    }

    test::SoundApp app;
    PlatformWin* platform = nullptr;
    bool opened = false;
    MemoryImage screen;
    Uint32 window = 0;
    test::BoardWorld world { test::ModeLevels, test::BaconCustomers };
    Board& board = world.Start(0);
};

} // namespace

TEST(BoardInputRealWindow, MouseEventsTakeCarryDropServeAndSendItems)
{
    host::VideoScope video("x11");
    if (!video.Started())
        GTEST_SKIP() << "no X server: " << video.Error();
    host::WorkAreaOverrideScope workArea = host::OverrideWorkArea(host::WindowRect { 0, 0, 1280, 1024 });
    WindowBoard w;
    ASSERT_TRUE(w.opened);
    ASSERT_TRUE(w.world.started);
    ASSERT_TRUE(w.app.active);

    // Take from one tray, carry, drop on the other.
    TrayStation& from = w.Add(100, 100);
    TrayStation& to = w.Add(300, 100);
    Item& bacon = from.Hold(ItemType::Bacon);
    w.Move(110, 95);
    EXPECT_EQ(w.board.GetHoveredItem(), &bacon);
    w.Click(110, 95);
    ASSERT_EQ(w.board.GetCarriedItem(), &bacon);
    w.Move(310, 95);
    EXPECT_EQ(bacon.x, 300.0f);
    EXPECT_EQ(w.board.GetHoveredStation(), &to);
    EXPECT_TRUE(to.glowHeld);
    w.Click(310, 95);
    EXPECT_EQ(to.held.Get(), &bacon);
    EXPECT_EQ(w.board.GetCarriedItem(), nullptr);

    // A right click on the tray serves the bacon to the customer who wants it.
    const RefPtr<Customer> customer(new Customer());
    customer->SetPatience(5000, 800);
    const RefPtr<Item> wanted(CreateItem(ItemType::Bacon));
    customer->AddOrderItem(*wanted, false);
    w.board.EditSlots()[0].Seat(customer.Get());
    customer->walkStep = 0;
    w.Move(300, 100);
    w.Click(300, 100, true);
    EXPECT_EQ(customer->firstOrder[0].served, 1);
    EXPECT_EQ(to.held.Get(), nullptr);
    EXPECT_EQ(w.board.rightClickServes, 1);

    // A right click on an item nobody wants sends it flying into the machine that takes it.
    TrayStation& pot = w.Add(500, 300);
    pot.autoSendTarget = true;
    pot.accepts = { ItemType::Lettuce };
    Item& lettuce = from.Hold(ItemType::Lettuce);
    w.Move(100, 100);
    w.Click(100, 100, true);
    ASSERT_TRUE(w.board.IsAutoSendRunning());
    EXPECT_EQ(w.board.GetCarriedItem(), &lettuce);
    for (int32_t tick = 0; tick < Board::AutoSendTicks; ++tick)
        w.board.Tick();
    EXPECT_EQ(pot.held.Get(), &lettuce);
    EXPECT_EQ(w.board.GetCarriedItem(), nullptr);
    const std::vector<int> played = w.app.sounds->Played();
    EXPECT_EQ(std::count(played.begin(), played.end(), SOUND_PICKUP_ID), 1);
    EXPECT_EQ(std::count(played.begin(), played.end(), SOUND_RIGHTCLICK_COMPLETE_ID), 2);
}

} // namespace Vorn
