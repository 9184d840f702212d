#include "game/board/Board.h"

#include "tests/game/board/BoardFixtures.h"
#include "tests/game/board/BoardInputSupport.h"
#include "tests/game/board/BoardTestSupport.h"

#include "game/board/Customer.h"
#include "game/board/CustomerAnim.h"
#include "game/board/layout/LayoutParser.h"
#include "game/board/stations/ChefTron.h"
#include "game/board/stations/ConveyorBelt.h"
#include "game/board/stations/FillingStation.h"
#include "game/board/stations/Oven.h"
#include "game/board/stations/Toaster.h"
#include "game/board/stations/TrashCan.h"
#include "game/board/stations/TreatStation.h"
#include "game/items/core/Item.h"
#include "game/items/core/ItemCoords.h"
#include "game/items/core/ItemTypes.h"
#include "game/items/drawing/ImageInfo.h"
#include "game/items/core/MachineKinds.h"
#include "game/levels/CoordParser.h"
#include "tests/game/board/GamePictures.h"
#include "tests/support/BuildPaths.h"

#include "VornAppFramework/app/PlatformWin.h"
#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/graphics/MemoryImage.h"
#include "VornAppFramework/widgets/WidgetManager.h"
#include "host/window/Window.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

namespace Vorn {

namespace {

using test::TrayStation;

// Starts level 0 of the world on a kitchen laid out by the layout text (none: no layout), on the
// data set's belt path.
Board& StartKitchen(test::BoardWorld& world, const char* layout)
{
    if (layout != nullptr) {
        std::filesystem::create_directories(world.folder.path + "levels/paths");
        std::filesystem::copy_file(test::GameDataFolder() + "levels/paths/r1.path", world.folder.path + "levels/paths/r1.path");
        world.folder.Write("levels/b.xml", layout);
        world.host.makeLayout = [](Board& board) { return std::make_unique<LayoutParser>(board); };
    }
    return world.Start(0);
}

// A board in the widget manager of an application with a real (hidden) window, fed by events
// pushed into SDL's own queue as the desktop would deliver them.
class WindowBoard {
public:
    explicit WindowBoard(const char* layout = nullptr) : board(StartKitchen(world, layout))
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
    Board& board;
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
    EXPECT_EQ(bacon.x, 310.0f) << "the hand holds it by its point, on the pointer";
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

namespace {

// The kitchen a player meets: the stations at their spots of the restaurants' layouts.
const char* const ClickKitchenLayout = "<SodaMachine type=\"milk\" x=\"472\" y=\"101\"/>\n"
                                  "<Oven x=\"695\" y=\"222\" bottom=\"true\"/>\n"
                                  "<ConveyorBelt x=\"0\" y=\"0\" spacing=\"50\">paths/r1.path</ConveyorBelt>\n"
                                  "<TreatTray x=\"553\" y=\"272\"/>\n"
                                  "<TrashCan x=\"505\" y=\"259\"/>\n"
                                  "<Toaster x=\"725\" y=\"290\"/>\n"
                                  "<WorkStation x=\"567\" y=\"370\"/>\n";

// The data set's pictures for the scope: the stations take theirs when they are made.
struct DataSetPictures {
    test::GamePictures pictures { test::GameDataFolder(), test::ManifestPictureNames(test::GameDataFolder()) };
};

// That kitchen in a real window, its items placed and drawn as the data set has them.
class KitchenWindow : public testing::Test {
protected:
    void SetUp() override
    {
        if (!video.Started())
            GTEST_SKIP() << "no X server: " << video.Error();
        ASSERT_TRUE(coords.LoadFile(test::GameDataFolder() + "levels/Coords.xml", false));
        w = std::make_unique<WindowBoard>(ClickKitchenLayout);
        ASSERT_TRUE(w->opened);
        ASSERT_TRUE(w->world.started) << testing::PrintToString(w->world.host.loadErrors);
        SetItemCoordsTable(&coords.GetTable());
        can = Find<TrashCan>();
        belt = Find<ConveyorBelt>();
        robot = Find<ChefTron>();
        oven = Find<Oven>();
        toaster = Find<Toaster>();
        stand = Find<TreatStation>();
        for (const RefPtr<Station>& station : w->board.GetStations()) {
            if (station->typeId == MachineKindNumber(MachineKind::Milk))
                milk = static_cast<FillingStation*>(station.Get());
            else if (station->id.empty() && station->x == 567 && station->y == 370)
                workStation = station.Get();
        }
        for (const Station* station : { static_cast<Station*>(can), static_cast<Station*>(belt), static_cast<Station*>(robot),
                                        static_cast<Station*>(oven), static_cast<Station*>(toaster),
                                        static_cast<Station*>(stand), static_cast<Station*>(milk), workStation })
            ASSERT_NE(station, nullptr);
    }

    // With the robot at rest, new items of the types ride onto the belt one after another, as
    // many as it takes, and close up: the belt's items, front to back.
    std::vector<RefPtr<Item>> RideOntoTheBelt(const std::vector<int32_t>& types)
    {
        robot->SetDelay(1000000);
        for (size_t i = 0; i < types.size() && belt->CanAcceptNewItem(); ++i) {
            belt->AddItemAtStart(*RefPtr<Item>(CreateItem(types[i])));
            for (int32_t tick = 0; tick < 40; ++tick)
                w->board.Tick();
        }
        for (int32_t tick = 0; tick < 200; ++tick)
            w->board.Tick();
        return std::vector<RefPtr<Item>>(belt->GetItems().begin(), belt->GetItems().end());
    }

    template <class Kind>
    Kind* Find() const
    {
        for (const RefPtr<Station>& station : w->board.GetStations()) {
            if (auto* found = dynamic_cast<Kind*>(station.Get()))
                return found;
        }
        return nullptr;
    }

    host::VideoScope video { "x11" };
    host::WorkAreaOverrideScope workArea = host::OverrideWorkArea(host::WindowRect { 0, 0, 1280, 1024 });
    DataSetPictures data;
    CoordParser coords;
    std::unique_ptr<WindowBoard> w;
    TrashCan* can = nullptr;
    ConveyorBelt* belt = nullptr;
    ChefTron* robot = nullptr;
    Oven* oven = nullptr;
    Toaster* toaster = nullptr;
    TreatStation* stand = nullptr;
    FillingStation* milk = nullptr;
    Station* workStation = nullptr;
};

// Puts a new item of the type on the work station and takes it off with a click at the offset
// from its point, where a player may take it: it comes into the hand.
Item& TakeFromWorkStation(WindowBoard& w, Station& workStation, int32_t type, int32_t grabDx, int32_t grabDy)
{
    const RefPtr<Item> item(CreateItem(type));
    item->SetPosition(static_cast<float>(workStation.x), static_cast<float>(workStation.y));
    EXPECT_TRUE(workStation.AcceptDrop(*item, false, nullptr));
    const int32_t atX = static_cast<int32_t>(item->x) + grabDx;
    const int32_t atY = static_cast<int32_t>(item->y) + grabDy;
    w.Move(atX, atY);
    w.Click(atX, atY);
    EXPECT_EQ(w.board.GetCarriedItem(), item.Get()) << "taken at " << atX << "," << atY;
    return *item;
}

} // namespace

// A player takes an item wherever on its picture and clicks on a station: the item goes to the
// station under the pointer, wherever the item was taken by.
TEST_F(KitchenWindow, AClickPutsTheHandsItemOnTheStationUnderThePointer)
{
    struct Row {
        const char* name;
        int32_t type;
        // Where on the item's picture it is taken, from its point.
        int32_t grabDx;
        int32_t grabDy;
        // The click on the station's picture.
        int32_t clickX;
        int32_t clickY;
        bool intoCan;
    };
    static const Row rows[] = {
        { "a bun taken by its upper left, clicked into the middle of the can", ItemType::BottomBun, -25, -4, 505, 282, true },
        { "a bun clicked onto the can's lower part", ItemType::BottomBun, 0, 0, 505, 315, true },
        { "a glass taken by its foot, clicked onto the milk machine", ItemType::Glass, 0, 20, 490, 60, false },
        { "a glass taken by its rim, clicked onto the milk machine's nozzle", ItemType::Glass, -10, -20, 472, 100, false },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Item& item = TakeFromWorkStation(*w, *workStation, row.type, row.grabDx, row.grabDy);
        w->Move(row.clickX, row.clickY);
        w->Click(row.clickX, row.clickY);
        EXPECT_EQ(w->board.GetCarriedItem(), nullptr);
        if (row.intoCan) {
            EXPECT_TRUE(std::find(can->inCan.begin(), can->inCan.end(), RefPtr<Item>(&item)) != can->inCan.end());
        } else {
            EXPECT_EQ(milk->GetHeldItem(), &item);
            milk->Clear();
        }
        w->board.SetCarriedItem(nullptr);
    }
}

// The belt's items ride apart, their pictures clear of each other. A plate in the hand, over an
// egg on the belt, stands behind it and shows faintly over it: both are in sight. A click takes the plate off the belt and the
// items behind it hold still while the pointer stays over the belt, so the next click, a moment
// later, finds the egg the player aimed at.
TEST_F(KitchenWindow, BeltItemsRideApartAndTheOneAimedAtStaysUnderThePointer)
{
    const std::vector<RefPtr<Item>> riding = RideOntoTheBelt({ ItemType::Bacon, ItemType::EggFried, ItemType::PlateEntreeSmall,
                                                               ItemType::EggFried, ItemType::PlateEntreeSmall });
    ASSERT_EQ(riding.size(), 5u);
    for (size_t i = 1; i < riding.size(); ++i) {
        Rect behind;
        Rect ahead;
        riding[i - 1]->GetHitRect(behind);
        riding[i]->GetHitRect(ahead);
        EXPECT_LE(behind.x + behind.width, ahead.x) << "items " << i - 1 << " and " << i << " overlap";
    }
    // Front to back: plate, egg, plate, egg, bacon. The player takes the plate ahead of the first egg.
    Item& plate = *riding[2];
    Item& egg = *riding[1];
    ASSERT_EQ(plate.type, ItemType::PlateEntreeSmall);
    ASSERT_EQ(egg.type, ItemType::EggFried);
    const int32_t plateX = static_cast<int32_t>(plate.x);
    const int32_t eggX = static_cast<int32_t>(egg.x);
    const int32_t lineY = static_cast<int32_t>(egg.y);
    w->Move(plateX, lineY);
    w->Click(plateX, lineY);
    ASSERT_EQ(w->board.GetCarriedItem(), &plate);

    // The plate goes behind the egg under the pointer: the egg's middle shows in the frame.
    w->Move(eggX, lineY);
    // The pixel under the egg's middle, with the item given moved off the board for the frame.
    const auto pixelWithout = [this, eggX, lineY](Item* away) {
        const FPoint at = away != nullptr ? FPoint(away->x, away->y) : FPoint(0.0f, 0.0f);
        if (away != nullptr)
            away->SetPosition(-1000.0f, -1000.0f);
        MemoryImage frame;
        frame.Create(800, 600);
        {
            Graphics g(&frame);
            w->board.Draw(g);
        }
        if (away != nullptr)
            away->SetPosition(at.x, at.y);
        return GetImagePixel(frame, eggX, lineY);
    };
    const auto both = pixelWithout(nullptr);
    EXPECT_NE(both, pixelWithout(&egg)) << "the plate hides the egg";
    // And the plate still shows over it: the hand never vanishes behind its target.
    EXPECT_NE(both, pixelWithout(&plate)) << "the plate vanished behind the egg";

    // A moment later (under the belt's longest hold) the click finds the egg where it was, on a
    // belt full back to the robot.
    for (int32_t tick = 0; tick < ConveyorBelt::TakeHoldLongest - 5; ++tick)
        w->board.Tick();
    EXPECT_EQ(static_cast<int32_t>(egg.x), eggX) << "the egg held still";
    w->Click(eggX, lineY);
    Item* hand = w->board.GetCarriedItem();
    ASSERT_NE(hand, nullptr);
    EXPECT_TRUE(hand->IsComplex());
    EXPECT_EQ(egg.slotIndex, -1) << "the egg went onto the plate";
    EXPECT_EQ(std::count_if(belt->GetItems().begin(), belt->GetItems().end(),
                            [](const RefPtr<Item>& item) { return item->type == ItemType::Bacon; }),
              1)
        << "the bacon behind it stays on the belt";
}

namespace {

// Where a player points at the item: the middle of its picture.
Point MiddleOf(const Item& item)
{
    Rect picture;
    item.GetHitRect(picture);
    return Point(picture.x + picture.width / 2, picture.y + picture.height / 2);
}

} // namespace

// A player takes a bun off a belt that stands full back to the robot, moves on to the patty
// behind it and clicks a move's time later: the patty is still there, and goes onto the bun.
TEST_F(KitchenWindow, AClickAMoveAfterATakeFindsTheItemAimedAtBehindIt)
{
    struct Row {
        const char* name;
        // Ticks from the take to the second click.
        int32_t ticks;
    };
    static const Row rows[] = {
        { "a practised player's move", 60 },
        { "a new player's move", 120 },
        { "near the longest hold", ConveyorBelt::TakeHoldLongest - 5 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        belt->ClearItems();
        robot->Reset();
        std::vector<int32_t> buns;
        for (int32_t i = 0; i < 20; ++i)
            buns.push_back(i % 2 == 0 ? ItemType::BottomBun : ItemType::BeefPatty);
        const std::vector<RefPtr<Item>> riding = RideOntoTheBelt(buns);
        ASSERT_GE(riding.size(), 4u);
        ASSERT_LT(riding.front()->slotIndex, GetBeltSpacing()) << "the line stands back to the robot";
        // Front to back; the second bun from the end, and the patty behind it.
        const size_t bunAt = riding.back()->type == ItemType::BottomBun ? riding.size() - 3 : riding.size() - 2;
        Item& bun = *riding[bunAt];
        Item& patty = *riding[bunAt - 1];
        Item& behind = *riding[bunAt - 2];
        ASSERT_EQ(bun.type, ItemType::BottomBun);
        ASSERT_EQ(patty.type, ItemType::BeefPatty);
        const Point bunPoint = MiddleOf(bun);
        const Point pattyPoint = MiddleOf(patty);
        w->Move(bunPoint.x, bunPoint.y);
        w->Click(bunPoint.x, bunPoint.y);
        ASSERT_EQ(w->board.GetCarriedItem(), &bun);
        w->Move(pattyPoint.x, pattyPoint.y);
        for (int32_t tick = 1; tick < row.ticks; ++tick)
            w->board.Tick();
        w->Click(pattyPoint.x, pattyPoint.y);
        EXPECT_EQ(patty.slotIndex, -1) << "the patty went onto the bun";
        Item* hand = w->board.GetCarriedItem();
        ASSERT_NE(hand, nullptr);
        EXPECT_TRUE(hand->IsComplex());
        EXPECT_GE(behind.slotIndex, 0) << "the item behind the patty stays on the belt";
        w->board.SetCarriedItem(nullptr);
    }
}

// The newest item rides up from the robot toward the line: the player points at it and clicks a
// moment later. It stopped under the pointer and comes into the hand.
TEST_F(KitchenWindow, TheNewestItemRidingUpStopsUnderThePointerAndAClickTakesIt)
{
    robot->SetDelay(1000000);
    for (int32_t i = 0; i < 3; ++i) {
        belt->AddItemAtStart(*RefPtr<Item>(CreateItem(ItemType::Lettuce)));
        for (int32_t tick = 0; tick < 60; ++tick)
            w->board.Tick();
    }
    const RefPtr<Item> tomato(CreateItem(ItemType::Tomato));
    belt->AddItemAtStart(*tomato);
    for (int32_t tick = 0; tick < 3; ++tick)
        w->board.Tick();
    const Point at = MiddleOf(*tomato);
    w->Move(at.x, at.y);
    for (int32_t tick = 0; tick < 30; ++tick)
        w->board.Tick();
    w->Click(at.x, at.y);
    EXPECT_EQ(w->board.GetCarriedItem(), tomato.Get());
}

// A patty clicked onto the bun on the work table: the burger comes into the hand at once, shown
// held there in full, not as another drop onto the table, which would look as before the click
// and ask for a second one. The hand that clicked moves a little and the burger still shows held;
// once the pointer has left the table and comes back, the table shows as the place it would go.
TEST_F(KitchenWindow, WhatTheWorkTableHandsBackShowsHeldUntilThePointerLeavesIt)
{
    const RefPtr<Item> bun(CreateItem(ItemType::BottomBun));
    bun->SetPosition(static_cast<float>(workStation->x), static_cast<float>(workStation->y));
    ASSERT_TRUE(workStation->AcceptDrop(*bun, false, nullptr));
    const RefPtr<Item> patty(CreateItem(ItemType::BeefPatty));
    w->board.SetCarriedItem(patty.Get());
    const Point at = MiddleOf(*bun);
    w->Move(at.x, at.y);
    EXPECT_EQ(w->board.GetHoveredStation(), workStation) << "before the click the table is the patty's target";
    w->Click(at.x, at.y);
    Item* hand = w->board.GetCarriedItem();
    ASSERT_NE(hand, nullptr);
    ASSERT_TRUE(hand->IsComplex()) << "the first click put the two together";
    std::vector<RefPtr<Item>> onTable;
    workStation->CollectItems(onTable);
    EXPECT_TRUE(onTable.empty());
    w->board.Tick();
    EXPECT_EQ(w->board.GetHoveredStation(), nullptr) << "the burger shows held, not as a drop onto the table";
    // The hand's own jitter after a click.
    for (const Point step : { Point(2, 0), Point(3, 2), Point(-2, 4) }) {
        w->Move(at.x + step.x, at.y + step.y);
        EXPECT_EQ(w->board.GetHoveredStation(), nullptr) << "moved by " << step.x << "," << step.y;
    }
    w->Move(at.x, at.y - 150);
    EXPECT_NE(w->board.GetHoveredStation(), workStation);
    w->Move(at.x, at.y);
    EXPECT_EQ(w->board.GetHoveredStation(), workStation) << "back over the table, it takes the burger";
    w->Click(at.x, at.y);
    EXPECT_EQ(w->board.GetCarriedItem(), nullptr);
    w->board.SetCarriedItem(nullptr);
}

// A click on the oven or the toaster, beside the food it has ready, takes the food.
TEST_F(KitchenWindow, AClickOnTheOvenOrTheToasterTakesWhatItHasReady)
{
    const RefPtr<Item> chicken(CreateItem(ItemType::ChickenRaw));
    chicken->SetPosition(static_cast<float>(oven->x), static_cast<float>(oven->y));
    ASSERT_TRUE(oven->AcceptDrop(*chicken, false, nullptr));
    const RefPtr<Item> bread(CreateItem(ItemType::Bread));
    bread->SetPosition(static_cast<float>(toaster->x + 10), static_cast<float>(toaster->y));
    ASSERT_TRUE(toaster->AcceptDrop(*bread, false, nullptr));
    std::vector<RefPtr<Item>> ready;
    for (int32_t tick = 0; tick < 3000 && ready.size() < 2; ++tick) {
        w->board.Tick();
        ready.clear();
        oven->CollectItems(ready);
        toaster->CollectItems(ready);
    }
    ASSERT_EQ(ready.size(), 2u);
    for (const RefPtr<Item>& food : ready) {
        SCOPED_TRACE(food->type);
        Rect picture;
        food->GetHitRect(picture);
        // 20 pixels below the food's picture, on the machine.
        const int32_t atX = picture.x + picture.width / 2;
        const int32_t atY = picture.y + picture.height + 20;
        w->Move(atX, atY);
        w->Click(atX, atY);
        EXPECT_EQ(w->board.GetCarriedItem(), food.Get());
        w->board.SetCarriedItem(nullptr);
    }
}

// The tray's treats go to a customer clicked with the tray, or a treat of it, in the hand: on the
// body as on the order bubble, wherever the tray was taken by.
TEST_F(KitchenWindow, TheTrayGivesATreatToTheCustomerClickedOn)
{
    const RefPtr<Customer> customer(new Customer());
    customer->SetPatience(5000, 800);
    customer->AddOrderItem(*RefPtr<Item>(CreateItem(ItemType::Bacon)), false);
    w->board.EditSlots()[0].Seat(customer.Get());
    customer->walkStep = 0;
    // The left side of the figure's chest, below and left of the order bubble.
    const int32_t chestY = customer->GetDrawY() + 100;
    int32_t chestLeft = customer->x - 150;
    while (chestLeft < customer->x && !customer->IsPictureAt(chestLeft, chestY))
        ++chestLeft;
    ASSERT_LT(chestLeft, customer->x) << "the figure shows below its bubble";
    const Point body(chestLeft + 8, chestY);
    const Point bubble(customer->x, customer->GetDrawY());
    struct Row {
        const char* name;
        bool onePerClick;
        Point at;
    };
    const Row rows[] = {
        { "the tray on the body", false, body },
        { "the tray on the bubble", false, bubble },
        { "one treat on the body", true, body },
        { "one treat on the bubble", true, bubble },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        stand->SetSinglePickup(row.onePerClick);
        ASSERT_TRUE(stand->held);
        Item& tray = *stand->held;
        const int32_t treats = stand->GetTreatCount();
        customer->wait = 2000;
        // Taken by the tray's right side.
        Rect picture;
        tray.GetHitRect(picture);
        const int32_t takeX = picture.x + picture.width * 4 / 5;
        const int32_t takeY = picture.y + picture.height / 2;
        w->Move(takeX, takeY);
        w->Click(takeX, takeY);
        ASSERT_NE(w->board.GetCarriedItem(), nullptr);
        w->Move(row.at.x, row.at.y);
        w->Click(row.at.x, row.at.y);
        EXPECT_EQ(stand->GetTreatCount(), treats - 1);
        EXPECT_LT(customer->wait, 2000) << "the treat eased the customer's wait";
        if (row.onePerClick) {
            EXPECT_EQ(w->board.GetCarriedItem(), nullptr) << "the treat was eaten";
            continue;
        }
        EXPECT_EQ(w->board.GetCarriedItem(), &tray) << "the tray stays in the hand";
        // Back onto its stand.
        w->Move(stand->x, stand->y);
        w->Click(stand->x, stand->y);
        EXPECT_EQ(stand->held.Get(), &tray);
    }
}

// The dog stands beside its owner and is drawn as part of her: a dish clicked onto the dog goes to
// the owner who ordered it.
TEST_F(KitchenWindow, ADishClickedOntoTheDogServesItsOwner)
{
    const RefPtr<Customer> owner(new Customer());
    owner->kind = CustomerKind::DogBag;
    owner->BuildAnimations();
    ASSERT_NE(owner->overlay, nullptr);
    owner->SetPatience(5000, 800);
    owner->AddOrderItem(*RefPtr<Item>(CreateItem(ItemType::Bacon)), false);
    w->board.EditSlots()[1].Seat(owner.Get());
    owner->walkStep = 0;
    // A point on the dog, below the owner's bubble and off her own figure, which shows alone
    // while the dog is taken away for a moment.
    const auto onOwnerAlone = [&owner](int32_t px, int32_t py) {
        const CustomerAnim* dog = std::exchange(owner->overlay, nullptr);
        const bool hit = owner->IsPictureAt(px, py);
        owner->overlay = dog;
        return hit;
    };
    std::optional<Point> onDog;
    for (int32_t py = owner->GetDrawY() + 60; py < 600 && !onDog; py += 2) {
        for (int32_t px = owner->x - 160; px < owner->x && !onDog; px += 2) {
            if (owner->IsPictureAt(px, py) && !onOwnerAlone(px, py))
                onDog = Point(px, py);
        }
    }
    ASSERT_TRUE(onDog.has_value()) << "the dog shows beside its owner";
    const RefPtr<Item> bacon(CreateItem(ItemType::Bacon));
    w->board.SetCarriedItem(bacon.Get());
    w->Move(onDog->x, onDog->y);
    EXPECT_EQ(w->board.GetHoveredStation(), owner.Get()) << "the owner lights up under the dish";
    w->Click(onDog->x, onDog->y);
    EXPECT_EQ(w->board.GetCarriedItem(), nullptr);
    EXPECT_EQ(owner->firstOrder[0].served, 1);
}

// Finished toast glows in the toaster as a machine's ready light does: the levers alone, back up
// where they stand when the toaster is idle, do not tell the player it is ready.
TEST_F(KitchenWindow, FinishedToastGlowsInTheToaster)
{
    const RefPtr<Item> bread(CreateItem(ItemType::Bread));
    bread->SetPosition(static_cast<float>(toaster->x + 10), static_cast<float>(toaster->y));
    ASSERT_TRUE(toaster->AcceptDrop(*bread, false, nullptr));
    // Glow-green pixels in a band 4 pixels wide above and beside the toast's picture.
    const auto glowAround = [this, &bread](const char* shot) {
        MemoryImage frame;
        frame.Create(800, 600);
        {
            Graphics g(&frame);
            w->board.Draw(g);
        }
        EXPECT_TRUE(test::WriteShot(frame, test::ShotFolder("board"), shot));
        Rect picture;
        bread->GetHitRect(picture);
        int32_t green = 0;
        for (int32_t py = picture.y - 4; py < picture.y + picture.height / 2; ++py) {
            for (int32_t px = picture.x - 4; px < picture.x + picture.width + 4; ++px) {
                const bool inside = px >= picture.x && px < picture.x + picture.width && py >= picture.y;
                const uint32_t colour = GetImagePixel(frame, px, py);
                const uint32_t r = (colour >> 16) & 0xFF;
                const uint32_t g = (colour >> 8) & 0xFF;
                const uint32_t b = colour & 0xFF;
                green += !inside && g > 120 && g > r + 60 && g > b + 60 ? 1 : 0;
            }
        }
        return green;
    };
    w->Move(100, 550);
    for (int32_t tick = 0; tick < 200 && !toaster->IsDone(Toaster::Right) && !toaster->IsDone(Toaster::Left); ++tick)
        w->board.Tick();
    const int32_t whileToasting = glowAround("toaster-toasting");
    for (int32_t tick = 0; tick < 3000 && !toaster->IsDone(Toaster::Right) && !toaster->IsDone(Toaster::Left); ++tick)
        w->board.Tick();
    ASSERT_TRUE(toaster->IsDone(Toaster::Right) || toaster->IsDone(Toaster::Left));
    EXPECT_EQ(whileToasting, 0);
    EXPECT_GT(glowAround("toaster-ready"), 10) << "the finished toast glows";
}

namespace {

// The first lunch's fryers at their spots, with the belt under them.
const char* const FryerKitchenLayout = "<SidesMachine type=\"onionrings\" x=\"234\" y=\"81\"/>\n"
                                       "<SidesMachine type=\"fries\" x=\"287\" y=\"81\"/>\n"
                                       "<SidesMachine type=\"curlyfries\" x=\"342\" y=\"76\"/>\n"
                                       "<ConveyorBelt x=\"0\" y=\"0\" spacing=\"50\">paths/r1.path</ConveyorBelt>\n"
                                       "<WorkStation x=\"567\" y=\"370\"/>\n";

} // namespace

// An empty carton clicked anywhere on a fryer's body goes into that fryer, not only on its small
// tray.
TEST(BoardInputRealWindow, ACartonClickedOnAFryersBodyGoesIntoIt)
{
    host::VideoScope video("x11");
    if (!video.Started())
        GTEST_SKIP() << "no X server: " << video.Error();
    host::WorkAreaOverrideScope workArea = host::OverrideWorkArea(host::WindowRect { 0, 0, 1280, 1024 });
    const DataSetPictures data;
    CoordParser coords;
    ASSERT_TRUE(coords.LoadFile(test::GameDataFolder() + "levels/Coords.xml", false));
    WindowBoard w(FryerKitchenLayout);
    ASSERT_TRUE(w.opened);
    ASSERT_TRUE(w.world.started) << testing::PrintToString(w.world.host.loadErrors);
    SetItemCoordsTable(&coords.GetTable());
    for (const MachineKind kind : { MachineKind::OnionRings, MachineKind::Fries, MachineKind::CurlyFries }) {
        FillingStation* fryer = nullptr;
        for (const RefPtr<Station>& station : w.board.GetStations()) {
            if (station->typeId == MachineKindNumber(kind))
                fryer = static_cast<FillingStation*>(station.Get());
        }
        const char* id = GetMachineKindInfo(kind).layoutIds[0];
        ASSERT_NE(fryer, nullptr) << id;
        ASSERT_FALSE(fryer->backPictures.empty());
        const ImageInfo& body = *fryer->backPictures.front();
        auto* picture = dynamic_cast<MemoryImage*>(body.image);
        ASSERT_NE(picture, nullptr);
        // Down the drawn body, from its top to its foot, at its left, middle and right: the
        // pictures of the row overlap far beyond the bodies drawn in them.
        for (const int32_t part : { 10, 35, 60, 85 }) {
            const int32_t row = picture->GetHeight() * part / 100;
            int32_t left = -1;
            int32_t right = -1;
            for (int32_t column = 0; column < picture->GetWidth(); ++column) {
                if ((GetImagePixel(*picture, column, row) >> 24) > 200) {
                    left = left < 0 ? column : left;
                    right = column;
                }
            }
            if (left < 0)
                continue;
            for (const int32_t across : { 15, 50, 85 }) {
                SCOPED_TRACE(testing::Message() << id << " at " << part << "% of its height, " << across << "% across");
                const int32_t atX = body.x + left + (right - left) * across / 100;
                const int32_t atY = body.y + row;
                if (atY < Board::TouchMargin)
                    continue;
                const RefPtr<Item> carton(CreateItem(ItemType::SmallSideCont));
                w.board.SetCarriedItem(carton.Get());
                w.Move(atX, atY);
                EXPECT_EQ(w.board.GetHoveredStation(), fryer);
                w.Click(atX, atY);
                EXPECT_EQ(fryer->GetHeldItem(), carton.Get());
                for (const RefPtr<Station>& station : w.board.GetStations())
                    station->Clear();
                w.board.SetCarriedItem(nullptr);
            }
        }
    }
    SetItemCoordsTable(nullptr);
}

} // namespace Vorn
