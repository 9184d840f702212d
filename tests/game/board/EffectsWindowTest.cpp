// The board's effects drawn with the game's own pictures (the generated data set) in the widget
// manager of an application with a real window on the X server: items flying into the work table
// and the machines, and the particles of a busy service (hearts over a customer served at once,
// the big smiley of happy gas, the cone's sparkle trail, speed bolts flying to the machines). The
// frames go to the build folder for people to look at and are pinned by the hash of their pixels.
#include "game/board/Board.h"
#include "game/board/Customer.h"
#include "game/board/stations/FillingStation.h"
#include "game/board/stations/Oven.h"
#include "game/board/stations/SandwichStation.h"
#include "game/board/stations/StationPresets.h"

#include "tests/game/board/BoardInputSupport.h"
#include "tests/game/board/BusyBoard.h"
#include "tests/game/board/GamePictures.h"
#include "tests/support/BuildPaths.h"
#include "tests/support/ShotPins.h"

#include "game/items/core/Item.h"
#include "game/items/core/ItemTypes.h"
#include "game/items/drawing/GameState.h"

#include "VornAppFramework/app/PlatformWin.h"
#include "VornAppFramework/base/TwisterRandom.h"
#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/graphics/MemoryImage.h"
#include "VornAppFramework/resources/ImageLib.h"
#include "VornAppFramework/widgets/WidgetManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace Vorn {

namespace {

using test::GameDataFolder;
std::string EffectShotFolder() { return test::ShotFolder("board"); }

// The machines', the table's and the particles' pictures, and those of the items that fly.
std::vector<std::string> EffectPictureNames(const std::vector<std::string>& taken)
{
    static const char* const prefixes[] = { "IMAGE_COLA_", "IMAGE_PLATFORM_COLA", "IMAGE_PLATFORMLIGHT_COLA", "IMAGE_OVEN",
                                            "IMAGE_CONVEYOR_WORKTABLE", "IMAGE_CONT_DRINK", "IMAGE_SODAMID_COLA",
                                            "IMAGE_FIZZY_COLA", "IMAGE_HAPPY_HEART", "IMAGE_BIGSMILEY", "IMAGE_SPARKLE",
                                            "IMAGE_SPEEDBOLT", "IMAGE_SERVICE_", "IMAGE_FOOD_Steak" };
    std::ifstream file(GameDataFolder() + "properties/resources.xml");
    std::stringstream text;
    text << file.rdbuf();
    const std::string manifest = text.str();
    std::vector<std::string> names;
    const std::regex entry("<Image id=\"(IMAGE_[A-Za-z0-9_]+)\"");
    for (auto it = std::sregex_iterator(manifest.begin(), manifest.end(), entry); it != std::sregex_iterator(); ++it) {
        const std::string name = (*it)[1].str();
        if (std::find(taken.begin(), taken.end(), name) != taken.end())
            continue;
        for (const char* prefix : prefixes) {
            if (name.rfind(prefix, 0) == 0) {
                names.push_back(name);
                break;
            }
        }
    }
    const std::string cup = GetResourceNameById(GetItemTypeImageId(ItemType::SmallDrinkCont));
    if (std::find(taken.begin(), taken.end(), cup) == taken.end() && std::find(names.begin(), names.end(), cup) == names.end())
        names.push_back(cup);
    return names;
}

// The frame's hash, as a window test's pin holds it.
uint64_t FrameHash(MemoryImage& image)
{
    return test::PinnedAreaHash(image.GetBits(), image.GetBitsWidth(),
                                Rect(0, 0, image.GetBitsWidth(), image.GetBitsHeight()));
}

// The busy board in the widget manager of an application with a real window, with the game's
// pictures for the effects; the frames are drawn by the widget manager into the screen.
class EffectsWindow {
public:
    EffectsWindow()
    {
        app.companyName = "VornTest";
        app.productName = "EffectsWindowTest" + std::to_string(::getpid());
        app.useAppDataFolder = false;
        app.width = 800;
        app.height = 600;
        app.platform = std::make_unique<PlatformWin>(&app);
        platform = static_cast<PlatformWin*>(app.platform.get());
        platform->Init();
        opened = platform->InitDisplay(true) == 0;
        if (!opened || !busy.Ready())
            return;
        screen.Create(app.width, app.height);
        app.widgetManager->screenImage = &screen;
        app.widgetManager->AddWidget(&busy.GetBoard());
        added = true;
        // The seated customers drew their looks from the game's generator, whose state the
        // level start and the tests before leave behind: the scene fixes both.
        int32_t kind = 0;
        for (CustomerSlot& slot : busy.GetBoard().EditSlots()) {
            slot.customer->kind = CustomerKindFromNumber(kind++ % 3);
            slot.customer->BuildAnimations();
        }
        SRand(7);
        // The soda machines' rising bubbles come from the runtime library's generator.
        std::srand(7);
        LevelTickCount = 0;
    }
    ~EffectsWindow()
    {
        if (added)
            app.widgetManager->RemoveWidget(&busy.GetBoard());
        if (opened) {
            app.widgetManager->screenImage = nullptr;
            platform->DestroyWindow();
        }
    }
    EffectsWindow(const EffectsWindow&) = delete;
    EffectsWindow& operator=(const EffectsWindow&) = delete;

    bool Ready() const { return added && pictures.Count() == names.size(); }
    Board& GetBoard() { return busy.GetBoard(); }

    // Ticks the particles, the stations and a closed seat's cone, not the customers: the scene
    // stays as it was set.
    void Tick(int32_t ticks)
    {
        for (int32_t i = 0; i < ticks; ++i) {
            ++LevelTickCount;
            for (CustomerSlot& slot : GetBoard().EditSlots()) {
                if (!slot.IsOpen())
                    ++slot.closedAt;
            }
            GetBoard().GetParticles().Update();
            for (const RefPtr<Station>& station : GetBoard().GetStations()) {
                if (station->typeId != Customer::TypeId)
                    station->Update();
            }
        }
    }

    MemoryImage& Shot(const std::string& name)
    {
        GetBoard().MarkDirty();
        app.widgetManager->DrawScreen();
        EXPECT_TRUE(test::WriteShot(screen, EffectShotFolder(), name));
        return screen;
    }

    test::SoundApp app;
    PlatformWin* platform = nullptr;
    bool opened = false;
    bool added = false;
    test::BusyBoard busy { GameDataFolder() };
    std::vector<std::string> names = EffectPictureNames(test::BusyBoardPictureNames(
        { ItemType::Bacon, ItemType::Lettuce, ItemType::Tomato, ItemType::Cheese }));
    test::GamePictures pictures { GameDataFolder(), names };
    MemoryImage screen;
};

} // namespace

TEST(EffectsWindow, ItemsFlyIntoTheTableAndTheMachines)
{
    EffectsWindow window;
    if (!window.opened)
        GTEST_SKIP() << "no X server to open a window on";
    ASSERT_TRUE(window.Ready()) << "the data set lacks pictures under " << GameDataFolder();
    Board& board = window.GetBoard();
    RefPtr<SandwichStation> table(new SandwichStation());
    RefPtr<FillingStation> cola = CreateSodaMachine(MachineKind::Cola);
    RefPtr<Oven> oven = CreateOven(true);
    oven->SetPosition(360, 330);
    oven->UpdateMoveDeltas();
    for (Station* station : { static_cast<Station*>(table.Get()), static_cast<Station*>(cola.Get()),
                              static_cast<Station*>(oven.Get()) })
        board.AddStation(*station);
    // The machines' bodies belong to the room picture.
    board.RenderBackground();

    RefPtr<Item> bacon(CreateItem(ItemType::Bacon));
    table->SetItem(bacon.Get());
    RefPtr<Item> cup(CreateItem(ItemType::SmallDrinkCont));
    cup->SetPosition(static_cast<float>(cola->x), static_cast<float>(cola->y));
    ASSERT_TRUE(cola->AcceptDrop(*cup, false, nullptr));
    RefPtr<Item> steak(CreateItem(ItemType::SteakRaw));
    steak->SetPosition(static_cast<float>(oven->x), static_cast<float>(oven->y));
    ASSERT_TRUE(oven->AcceptDrop(*steak, false, nullptr));
    for (Station* station : { static_cast<Station*>(table.Get()), static_cast<Station*>(cola.Get()),
                              static_cast<Station*>(oven.Get()) })
        station->LaunchItems();

    window.Tick(6);
    EXPECT_TRUE(table->IsBusy());
    EXPECT_EQ(FrameHash(window.Shot("effects-flights")), 0xb1ca12c7b4285769ull) << std::hex;
    window.Tick(4);
    EXPECT_FALSE(table->IsBusy());
    EXPECT_FALSE(cola->IsBusy());
    EXPECT_FALSE(oven->IsBusy());
    window.Tick(80);
    EXPECT_EQ(FrameHash(window.Shot("effects-pouring")), 0x4450439cdda7d828ull) << std::hex;
}

TEST(EffectsWindow, HeartsSmileysTheConeTrailAndSpeedBoltsOverABusyService)
{
    EffectsWindow window;
    if (!window.opened)
        GTEST_SKIP() << "no X server to open a window on";
    ASSERT_TRUE(window.Ready()) << "the data set lacks pictures under " << GameDataFolder();
    Board& board = window.GetBoard();
    RefPtr<FillingStation> cola = CreateSodaMachine(MachineKind::Cola);
    RefPtr<Oven> oven = CreateOven(true);
    oven->SetPosition(75, 300);
    oven->UpdateMoveDeltas();
    board.AddStation(*cola);
    board.AddStation(*oven);
    board.RenderBackground();

    std::vector<CustomerSlot>& seats = board.EditSlots();
    // The first customer is served everything at once: hearts rise over its head.
    Customer& happy = *seats[0].customer;
    happy.wait = 0;
    for (const int32_t type : { ItemType::Bacon, ItemType::Lettuce, ItemType::Tomato, ItemType::Cheese }) {
        RefPtr<Item> item(CreateItem(type));
        ASSERT_TRUE(happy.AcceptDrop(*item, false, nullptr));
    }
    ASSERT_EQ(happy.hearts, 5);
    board.ApplyPowerup(5, seats[1].customer.Get(), nullptr, 0);
    seats[3].customer = nullptr;
    seats[3].Close(1000);
    const FPoint served(430.0f, 360.0f);
    board.SetSpeedBoost(true, &served);

    window.Tick(12);
    EXPECT_EQ(FrameHash(window.Shot("effects-particles")), 0x301a18b1835a4e8full) << std::hex;
    window.Tick(20);
    EXPECT_EQ(FrameHash(window.Shot("effects-particles-later")), 0x7ec30ba29071ca52ull) << std::hex;
}

} // namespace Vorn
