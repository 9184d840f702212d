/*
 * Builds configured machines: a factory makes the station, fills in sounds, recipes or add-ons,
 * pictures and home, and hands it back. CreateStationForType looks up the family of a type number
 * and calls the matching factory. The drink, sides, ice cream and condiment factories take a kind,
 * return null for one of another family, and use its index within the family to pick rows from
 * their tables. Those rows therefore have to stay in the order that IndexInFamily counts in. The
 * image pointers are read while a factory runs, so the images have to be loaded first.
 */
#include "game/board/stations/StationPresets.h"

#include "game/board/Board.h"
#include "game/board/stations/BoilingPot.h"
#include "game/board/stations/FillingStation.h"
#include "game/board/stations/Oven.h"
#include "game/board/stations/Toaster.h"

#include "game/items/drawing/BubbleSystem.h"

#include <array>

namespace Vorn {

namespace {

constexpr int32_t DrinkStreamSpeed = 30;
constexpr int32_t OvenStreamSpeed = 15;
constexpr int32_t OvenLoopStart = 20;

// The image pointer is copied here, so a global image pointer that is set later does not reach a
// picture already made.
RefPtr<ImageInfo> Picture(Image* image, int32_t px, int32_t py, int32_t cels = 1, int32_t loopStart = -1,
                          int32_t loopEnd = -1, bool inBounds = false)
{
    return RefPtr<ImageInfo>(new ImageInfo(image, px, py, cels, loopStart, loopEnd, inBounds));
}

void SetHome(Station& station, int32_t hx, int32_t hy)
{
    station.homeX = station.lastX = hx;
    station.homeY = station.lastY = hy;
    station.SetPosition(hx, hy);
}

// The kind's number becomes the machine's state. The sounds and the lead are starting values that
// a factory may overwrite afterwards, as the cereal, soup and whip cream machines do. Oven,
// toaster and boiling pot are classes of their own and do not come through here.
RefPtr<FillingStation> NewMachine(MachineKind kind, int32_t loopSound, int32_t readySound,
                                  int32_t readyLead = FillingStation::DefaultReadyLead)
{
    RefPtr<FillingStation> machine(new FillingStation());
    machine->SetState(MachineKindNumber(kind));
    machine->loopSound = loopSound;
    machine->readySound = readySound;
    machine->readyLead = readyLead;
    return machine;
}

// In each pair the first number is the item put in and the second the item it becomes.
void AddRecipes(FillingStation& machine, std::initializer_list<std::array<int32_t, 2>> pairs)
{
    for (const std::array<int32_t, 2>& pair : pairs)
        machine.AddRecipe(pair[0], pair[1]);
}

// The add-on comes first here but second in SetAddOnFor. Both are plain int32_t, so a mix-up would
// still compile.
void AddOnFor(FillingStation& machine, int32_t addOn, std::initializer_list<int32_t> inputs)
{
    for (int32_t input : inputs)
        machine.SetAddOnFor(input, addOn);
}

// The three machine places of the drink row, the sides row and the condiment row.
struct Place {
    int32_t homeX;
    int32_t homeY;
    // The address of the global pointer, not its value: the static tables can be set up before the
    // images are loaded, and the picture is looked up when a machine is made.
    Image* const* shadow;
    int32_t shadowX;
    int32_t shadowY;
    Image* const* main;
    int32_t mainX;
    int32_t mainY;
    Image* const* stage;
    int32_t stageX;
    int32_t stageY;
};

// A machine's own pictures: the base (its shadow), the body behind, the platform, the stream and
// the stage lights, each at its board point, and the home they belong to.
struct Spot {
    Image* const* image;
    int32_t x;
    int32_t y;
};
struct Looks {
    int32_t homeX;
    int32_t homeY;
    Spot base;
    Spot back;
    Spot main;
    Spot stream;
    Spot stage;
};

// All but the stream, whose cels and loop differ by machine.
void ApplyLooks(FillingStation& machine, const Looks& looks, bool withBase)
{
    // Without the base, basePicture stays as the constructor left it.
    if (withBase)
        machine.basePicture = Picture(*looks.base.image, looks.base.x, looks.base.y);
    machine.AddBackPicture(*looks.back.image, looks.back.x, looks.back.y);
    // Platforms have 3 cels and stage lights 4, here, in ApplyPlace and in the two machines set up
    // by hand, so a new picture has to be cut the same way.
    machine.mainPicture = Picture(*looks.main.image, looks.main.x, looks.main.y, 3);
    machine.stagePicture = Picture(*looks.stage.image, looks.stage.x, looks.stage.y, 4);
    SetHome(machine, looks.homeX, looks.homeY);
}

// Unlike ApplyLooks this sets neither the body nor the home; the caller adds the back picture and
// calls SetHome itself.
void ApplyPlace(FillingStation& machine, const Place& place, bool withShadow)
{
    if (withShadow)
        machine.basePicture = Picture(*place.shadow, place.shadowX, place.shadowY);
    machine.mainPicture = Picture(*place.main, place.mainX, place.mainY, 3);
    machine.stagePicture = Picture(*place.stage, place.stageX, place.stageY, 4);
}

} // namespace

// The second step of a shake: the Pre items are what the ice cream machines make from an empty
// cup. SmallDrinkCont becomes SmallChocolateShakePre at the chocolate machine and
// SmallChocolateShake here.
RefPtr<FillingStation> CreateShakeMachinePreset()
{
    RefPtr<FillingStation> machine = NewMachine(MachineKind::Shake, SOUND_MILKSHAKE, SOUND_MILKSHAKE_DONE, 30);
    machine->streamGlows = true;
    AddRecipes(*machine, { { ItemType::SmallVanillaShakePre, ItemType::SmallVanillaShake },
                           { ItemType::LargeVanillaShakePre, ItemType::LargeVanillaShake },
                           { ItemType::SmallChocolateShakePre, ItemType::SmallChocolateShake },
                           { ItemType::LargeChocolateShakePre, ItemType::LargeChocolateShake },
                           { ItemType::SmallStrawberryShakePre, ItemType::SmallStrawberryShake },
                           { ItemType::LargeStrawberryShakePre, ItemType::LargeStrawberryShake } });
    machine->mainPicture = Picture(IMAGE_PLATFORM_SHAKE, 710, 333, 3);
    machine->basePicture = Picture(IMAGE_SHAKE_PLATFORM_SHADOW, 710, 333);
    machine->basePictureHighlighted = false;
    machine->streamPicture = Picture(IMAGE_SHAKEMIXERANIM, 722, 234, 45, 6, 39, true);
    machine->stagePicture = Picture(IMAGE_PLATFORMLIGHT_SHAKE, 711, 343, 4);
    SetHome(*machine, 739, 339);
    return machine;
}

// Works in two ways: the listed desserts and the breakfast side take hot fudge as an add-on, while
// the two mugs have recipes and turn into another item.
RefPtr<FillingStation> CreateToppingMachine()
{
    RefPtr<FillingStation> machine = NewMachine(MachineKind::Topping, SOUND_FUDGE_FILL, SOUND_FUDGE_FILL_DONE);
    AddOnFor(*machine, ItemType::HotFudge,
             { ItemType::SmallVanillaSundae, ItemType::LargeVanillaSundae, ItemType::SmallChocolateSundae,
               ItemType::LargeChocolateSundae, ItemType::SmallStrawberrySundae, ItemType::LargeStrawberrySundae,
               ItemType::Sundae, ItemType::Donut, ItemType::BreakfastSide });
    // Together with the milk machine's recipes this makes hot chocolate in either order:
    // CoffeeMug, FudgeMug, HotChocolate with fudge first, or CoffeeMug, MilkMug, HotChocolate with
    // milk first.
    AddRecipes(*machine, { { ItemType::CoffeeMug, ItemType::FudgeMug }, { ItemType::MilkMug, ItemType::HotChocolate } });
    machine->AddBackPicture(IMAGE_HOTFUDGEMACHINE, 666, 220);
    machine->mainPicture = Picture(IMAGE_PLATFORM_HOTFUDGE, 652, 317, 3);
    machine->basePicture = Picture(IMAGE_HOTFUDGE_PLAFORM_SHADOW, 652, 317);
    machine->basePictureHighlighted = false;
    machine->streamPicture = Picture(IMAGE_HOTFUDGESTREAM, 679, 261, 61, 20, 40);
    machine->stagePicture = Picture(IMAGE_PLATFORMLIGHT_HOTFUDGE, 654, 327, 4);
    SetHome(*machine, 685, 325);
    return machine;
}

// No sounds, recipes or home are given here, unlike in the other factories; changes to those
// belong in Toaster itself.
RefPtr<Station> CreateToasterPreset()
{
    return RefPtr<Station>(new Toaster());
}

// The picture points are counted from the oven's own corner and not the board's: the body is at 0,
// 0 and the feet 107 below it. That way the same numbers serve an oven at any height.
RefPtr<Oven> CreateOven(bool bottom)
{
    RefPtr<Oven> oven(new Oven(bottom));
    oven->startSound = SOUND_OVEN_CLOSE;
    oven->loopSound = SOUND_SIDE_FILL;
    oven->loopStartTick = OvenLoopStart;
    oven->loopSoundLooping = true;
    oven->readySound = SOUND_OVEN_OPEN;
    AddRecipes(*oven, { { ItemType::ChickenRaw, ItemType::ChickenGrilled },
                        { ItemType::HamRaw, ItemType::HamGrilled },
                        { ItemType::RibSteakRaw, ItemType::RibSteakGrilled },
                        { ItemType::SalmonRaw, ItemType::SalmonGrilled },
                        { ItemType::SteakRaw, ItemType::SteakGrilled },
                        { ItemType::PotatoRaw, ItemType::PotatoBaked } });
    // Only the lowest oven of a stack stands on the floor, so one built with bottom false gets
    // neither feet nor shadow.
    if (bottom) {
        oven->AddBackPicture(IMAGE_OVEN_FEET, -1, 107);
        oven->basePicture = Picture(IMAGE_OVEN_SHADOW, -25, 109);
    }
    oven->AddBackPicture(IMAGE_OVEN, 0, 0);
    oven->streamPicture = Picture(IMAGE_OVENANIM_GRILL, 10, 30, 11, 0, 10);
    oven->streamPicture->speedPercent = OvenStreamSpeed;
    SetHome(*oven, Oven::DrawOffsetX, Oven::DrawOffsetY);
    return oven;
}

RefPtr<BoilingPot> CreateBoilingPot()
{
    RefPtr<BoilingPot> pot(new BoilingPot());
    pot->loopSound = SOUND_BOILINGPOT;
    pot->readySound = SOUND_BOILINGPOT_END;
    // A raw potato is accepted by the oven as well; the machine decides whether it ends up mashed
    // or baked.
    AddRecipes(*pot, { { ItemType::CarrotsRaw, ItemType::CarrotsBoiled },
                       { ItemType::PeasRaw, ItemType::PeasBoiled },
                       { ItemType::PotatoRaw, ItemType::PotatoMashed },
                       { ItemType::PastaRaw, ItemType::PastaBoiled } });
    pot->AddBackPicture(IMAGE_BOILINGPOT, 0, 0);
    SetHome(*pot, BoilingPot::DrawOffsetX, BoilingPot::DrawOffsetY);
    return pot;
}

// Sets up a drink machine in two steps: the kind picks the recipes, then its index picks the looks
// and the place. A kind of another family gives null, before a table is read with its index.
RefPtr<FillingStation> CreateSodaMachine(MachineKind kind)
{
    const MachineKindInfo& info = GetMachineKindInfo(kind);
    if (info.family != MachineFamily::Drink)
        return RefPtr<FillingStation>();
    const bool soda = info.fizzy;
    RefPtr<FillingStation> machine = NewMachine(kind, soda ? SOUND_SODA_FILL : SOUND_DRINK_FILL,
                                                soda ? SOUND_SODA_FILL_DONE : SOUND_DRINK_FILL_DONE, 40);
    using namespace ItemType;
    switch (kind) {
    // The float can be made from both ends: the shake base is filled up with cola here, and a
    // finished cola gets its ice cream at the vanilla machine. Both ways have to lead to the same
    // item.
    case MachineKind::Cola:
        AddRecipes(*machine, { { SmallDrinkCont, SmallCola }, { LargeDrinkCont, LargeCola },
                               { SmallVanillaShakePre, SmallVanillaColaFloat },
                               { LargeVanillaShakePre, LargeVanillaColaFloat } });
        break;
    case MachineKind::Orange:
        AddRecipes(*machine, { { SmallDrinkCont, SmallOrangeSoda }, { LargeDrinkCont, LargeOrangeSoda } });
        break;
    case MachineKind::LemonLime:
        AddRecipes(*machine, { { SmallDrinkCont, SmallLemonLimeSoda }, { LargeDrinkCont, LargeLemonLimeSoda } });
        break;
    case MachineKind::Coffee:
        AddRecipes(*machine, { { CoffeeMug, Coffee } });
        break;
    case MachineKind::Juice:
        AddRecipes(*machine, { { Glass, OJ } });
        break;
    // With the five other drinks listed above, this is the milk machine. A drink kind added
    // without a case of its own would get these recipes too.
    default:
        AddRecipes(*machine, { { Glass, MilkGlass }, { Bowl, MilkBowl }, { FlakesBowl, FlakesMilkBowl },
                               { FruityOsBowl, FruityOsMilkBowl }, { OatmealBowl, OatmealMilkBowl },
                               { CoffeeMug, MilkMug }, { FudgeMug, HotChocolate } });
        machine->SetRedirectByContents(Cereal);
        machine->SetRecipeContents(Mug, None);
        break;
    }

    // The rows follow the sodas, not the board from left to right: the home x values are 530, 472
    // and 585, so row 0 is the middle place.
    static const Place places[] = {
        { 530, 104, &IMAGE_COLA_MACHINE_SHADOW, 443, 134, &IMAGE_PLATFORM_COLA, 509, 99, &IMAGE_PLATFORMLIGHT_COLA, 512, 107 },
        { 472, 101, &IMAGE_ORANGE_MACHINE_SHADOW, 484, 120, &IMAGE_PLATFORM_ORANGE, 448, 96, &IMAGE_PLATFORMLIGHT_ORANGE, 449,
          104 },
        { 585, 99, &IMAGE_LEMONLIME_MACHINE_SHADOW, 566, 134, &IMAGE_PLATFORM_LIME, 564, 96, &IMAGE_PLATFORMLIGHT_LIME, 572,
          102 },
    };
    struct TapLooks {
        Image* const* back;
        int32_t backX;
        Image* const* front;
        int32_t frontX;
        Image* const* stream;
        int32_t streamX;
        int32_t streamY;
    };
    // One row per drink kind, while places has one row per place. Juice has index 4, so it takes
    // its own body and nozzle from row 4 here, but placeOf[4] is 0 and it stands at 530, 104 on
    // the cola platform.
    static const TapLooks looks[] = {
        { &IMAGE_COLA_MACHINE, 504, &IMAGE_COLA_NOZZLE, 506, &IMAGE_COLA_ANIM, 529, 42 },
        { &IMAGE_ORANGE_MACHINE, 461, &IMAGE_ORANGE_NOZZLE, 459, &IMAGE_ORANGE_ANIM, 470, 39 },
        { &IMAGE_LEMONLIME_MACHINE, 533, &IMAGE_LEMONLIME_NOZZLE, 549, &IMAGE_LIME_ANIM, 583, 39 },
        { &IMAGE_COFFEE_MACHINE, 533, &IMAGE_COFFEE_NOZZLE, 549, &IMAGE_COLA_ANIM, 583, 39 },
        { &IMAGE_OJ_MACHINE, 504, &IMAGE_OJ_NOZZLE, 506, &IMAGE_ORANGE_ANIM, 529, 42 },
        { &IMAGE_MILK_MACHINE, 461, &IMAGE_MILK_NOZZLE, 460, &IMAGE_MILK_ANIM, 470, 39 },
    };
    // Cola and juice share a place, orange and milk, lemon-lime and coffee.
    static const int32_t placeOf[] = { 0, 1, 2, 2, 0, 1 };
    const auto index = static_cast<size_t>(IndexInFamily(kind));
    const Place& place = places[placeOf[index]];
    const TapLooks& look = looks[index];
    // The flag is read once, while the machine is built; changing it later neither adds nor
    // removes the shadow of a machine that exists.
    ApplyPlace(*machine, place, StationExtrasFlag);
    machine->AddBackPicture(*look.back, look.backX, 0);
    machine->AddFrontPicture(*look.front, look.frontX, 0);
    machine->streamPicture = Picture(*look.stream, look.streamX, look.streamY, 7, 0, 6);
    machine->streamPicture->speedPercent = DrinkStreamSpeed;
    // Coffee, juice and milk get no bubbles; their effect stays as the constructor left it.
    if (kind == MachineKind::Cola)
        machine->effect = RefPtr<BubbleSystem>(new BubbleSystem(509, 0, 40, 73, 40, 20, 0.2f, 0.1f, 50, 50));
    else if (kind == MachineKind::Orange)
        machine->effect = RefPtr<BubbleSystem>(new BubbleSystem(468, 0, 36, 68, 40, 20, 0.2f, 0.1f, 30, 50));
    else if (kind == MachineKind::LemonLime)
        machine->effect = RefPtr<BubbleSystem>(new BubbleSystem(553, 0, 33, 69, 50, 10, 0.2f, 0.1f, 30, 30));
    SetHome(*machine, place.homeX, place.homeY);
    return machine;
}

// Three flags or kinds decide the recipes: fryers, pourers and oatmeal have branches of their own,
// and what is left is a soup. The looks come afterwards from tables that the branches share.
RefPtr<FillingStation> CreateSidesMachine(MachineKind kind)
{
    const MachineKindInfo& info = GetMachineKindInfo(kind);
    if (info.family != MachineFamily::Sides)
        return RefPtr<FillingStation>();
    const auto index = static_cast<size_t>(IndexInFamily(kind));
    RefPtr<FillingStation> machine = NewMachine(kind, SOUND_SIDE_FILL, SOUND_SIDE_FILL_DONE);
    using namespace ItemType;
    if (info.fryer) {
        // The table names just the small portions, since a large one is taken as the next item
        // number: for onion rings, index 1, the large container gives SmallOnionRings + 1. The
        // fryers also have to be the first three kinds of the family, or index would run past the
        // end.
        static const int32_t smallFry[] = { SmallFries, SmallOnionRings, SmallCurlyFries };
        const int32_t small = smallFry[index];
        AddRecipes(*machine, { { SmallSideCont, small }, { LargeSideCont, small + 1 } });
        machine->SetRecipeContents(Fry, small, small + 1);
    } else if (info.pourer) {
        const bool flakes = kind == MachineKind::Flakes;
        const int32_t bowl = flakes ? FlakesBowl : FruityOsBowl;
        const int32_t withMilk = flakes ? FlakesMilkBowl : FruityOsMilkBowl;
        AddRecipes(*machine, { { Bowl, bowl }, { MilkBowl, withMilk } });
        // This lookup has to follow AddRecipes, which creates the recipe it changes. A bowl that
        // already holds milk ends with its own sound, an empty one with the machine's readySound.
        machine->GetRecipe(MilkBowl)->readySound = SOUND_CEREAL_MILK_DONE;
        machine->SetRecipeContents(Cereal, withMilk);
        // Replaces the sounds given to NewMachine above, which remain in use for the fryers.
        machine->loopSound = SOUND_CEREAL_LOOP;
        machine->loopSoundLooping = true;
        machine->readySound = SOUND_CEREAL_DONE;
    } else if (kind == MachineKind::Oatmeal) {
        // Oatmeal and milk can go into the bowl in either order: the milk machine turns
        // OatmealBowl into the same OatmealMilkBowl.
        AddRecipes(*machine, { { Bowl, OatmealBowl }, { MilkBowl, OatmealMilkBowl } });
        machine->SetRecipeContents(Cereal, OatmealMilkBowl, OatmealBowl);
        machine->loopSound = SOUND_OATMEAL_LOOP;
        machine->loopSoundLooping = true;
        machine->readySound = SOUND_OATMEAL_DONE;
    } else {
        // Tomato is the fallback, so a further sides kind without a branch would be filled with
        // tomato soup.
        const int32_t soup = kind == MachineKind::ChickenSoup ? ChickenSoup
                             : kind == MachineKind::PotatoSoup ? PotatoSoup
                                                               : TomatoSoup;
        AddRecipes(*machine, { { Bowl, soup } });
        machine->SetRecipeContents(Soup, soup);
        machine->loopSound = SOUND_SOUP;
        machine->loopSoundLooping = true;
        machine->readySound = SOUND_OATMEAL_DONE;
    }

    // As with the drinks, row 0 is the middle place: the home x values are 287, 234 and 342.
    static const Place places[] = {
        { 287, 101, &IMAGE_FRENCHFRY_MACHINE_SHADOW, 196, 0, &IMAGE_PLATFORM_FRIES, 267, 97, &IMAGE_PLATFORMLIGHT_COLA, 269,
          105 },
        { 234, 101, &IMAGE_ONIONRING_MACHINE_SHADOW, 173, 0, &IMAGE_PLATFORM_ONIONRING, 212, 97, &IMAGE_PLATFORMLIGHT_ORANGE,
          213, 104 },
        { 342, 96, &IMAGE_CURLYFRY_MACHINE_SHADOW, 212, 0, &IMAGE_PLATFORM_CURLYFRIES, 316, 93, &IMAGE_PLATFORMLIGHT_LIME, 323,
          99 },
    };
    struct Body {
        Image* const* back;
        int32_t backX;
    };
    // Indexed by place and not by kind. The cereal, oatmeal and soup machines reuse the three
    // fryer bodies and are told apart by their front picture.
    static const Body bodies[] = {
        { &IMAGE_FRENCHFRY_MACHINE, 247 },
        { &IMAGE_ONIONRING_MACHINE, 221 },
        { &IMAGE_CURLYFRY_MACHINE, 289 },
    };
    // Per kind of the family: the cage behind, the front picture, the pour stream (null for none).
    struct SideLooks {
        // Row number for places, bodies and cageBackX alike, so those three tables have to keep
        // the same order.
        int32_t place;
        Image* const* cageBack;
        Image* const* front;
        int32_t frontX;
        int32_t frontY;
        Image* const* stream;
        int32_t streamX;
    };
    // Potato soup has index 7, for example: place 2 gives it the home 342, 96 and the curly fry
    // body at x 289, and its own row adds the front at 310, -2 and the stream at x 337.
    static const SideLooks looks[] = {
        { 0, &IMAGE_CAGEBACK_FRIES, &IMAGE_CAGE_FRIES, 262, 0, nullptr, 0 },
        { 1, &IMAGE_CAGEBACK_ONIONRINGS, &IMAGE_CAGE_ONIONRINGS, 209, 0, nullptr, 0 },
        { 2, &IMAGE_CAGEBACK_CURLYFRIES, &IMAGE_CAGE_CURLYFRIES, 314, 0, nullptr, 0 },
        { 1, nullptr, &IMAGE_FLAKES_SHAKE, 210, 0, nullptr, 0 },
        { 0, nullptr, &IMAGE_FRUITYOS_SHAKE, 260, 0, nullptr, 0 },
        { 2, nullptr, &IMAGE_OATMEAL_SHAKE, 310, 0, &IMAGE_OATMEAL_POUR, 330 },
        { 1, nullptr, &IMAGE_CHICKENSOUP_SHAKE, 210, 0, &IMAGE_CHICKENSOUP_POUR, 229 },
        { 2, nullptr, &IMAGE_POTATOSOUP_SHAKE, 310, -2, &IMAGE_POTATOSOUP_POUR, 337 },
        { 0, nullptr, &IMAGE_TOMATOSOUP_SHAKE, 260, -2, &IMAGE_TOMATOSOUP_POUR, 282 },
    };
    const SideLooks& look = looks[index];
    const Place& place = places[look.place];
    ApplyPlace(*machine, place, StationExtrasFlag);
    machine->AddBackPicture(*bodies[look.place].back, bodies[look.place].backX, 0);
    // The fryers' cages: the back half behind the basket, the front half in front of it.
    static const int32_t cageBackX[] = { 262, 209, 313 };
    if (look.cageBack != nullptr)
        machine->AddBackPicture(*look.cageBack, cageBackX[look.place], 0);
    // A fryer's front is a single still picture; the other kinds have a strip of 4 cels.
    const int32_t frontCels = look.cageBack != nullptr ? 1 : 4;
    machine->AddFrontPicture(*look.front, look.frontX, look.frontY, frontCels);
    // Fryers and the two cereals have no pour stream, and their streamPicture is left alone. The
    // streams that exist share y 20 and 26 cels.
    if (look.stream != nullptr)
        machine->streamPicture = Picture(*look.stream, look.streamX, 20, 26);
    SetHome(*machine, place.homeX, place.homeY);
    return machine;
}

RefPtr<FillingStation> CreateIceCreamMachine(MachineKind kind)
{
    if (GetMachineKindInfo(kind).family != MachineFamily::IceCream)
        return RefPtr<FillingStation>();
    const auto index = static_cast<size_t>(IndexInFamily(kind));
    RefPtr<FillingStation> machine = NewMachine(kind, SOUND_ICECREAM_FILL, SOUND_ICECREAM_FILL_DONE, 30);
    using namespace ItemType;
    // The shakes and the sundaes come in small and large pairs per flavour, in the machines' order.
    const int32_t shake = SmallVanillaShakePre + 2 * static_cast<int32_t>(index);
    const int32_t sundae = SmallVanillaSundae + 2 * static_cast<int32_t>(index);
    // This relies on the item numbers running small, large, flavour by flavour. For chocolate,
    // index 1, shake is SmallVanillaShakePre + 2, which is the small chocolate one, and the large
    // container gets + 3. An item inserted between them would shift the recipes of the later
    // flavours.
    AddRecipes(*machine, { { SmallDrinkCont, shake }, { LargeDrinkCont, shake + 1 }, { SmallSundaeCont, sundae },
                           { LargeSundaeCont, sundae + 1 } });
    machine->SetRecipeContents(Sundae, sundae, sundae + 1);
    // The counterpart of the cola machine's float recipes, for a cup that was filled with cola
    // first.
    if (kind == MachineKind::Vanilla)
        AddRecipes(*machine, { { SmallCola, SmallVanillaColaFloat }, { LargeCola, LargeVanillaColaFloat } });

    static const Looks looks[] = {
        { 643, 142, { &IMAGE_VANILLA_MACHINE_SHADOW, 677, 32 }, { &IMAGE_VANILLA_MACHINE, 638, 32 },
          { &IMAGE_PLATFORM_VANILLA, 617, 136 }, { &IMAGE_STREAM_VANILLA, 628, 66 },
          { &IMAGE_PLATFORMLIGHT_VANILLA, 618, 142 } },
        { 698, 150, { &IMAGE_CHOCOLATE_MACHINE_SHADOW, 720, 22 }, { &IMAGE_CHOCOLATE_MACHINE, 677, 35 },
          { &IMAGE_PLATFORM_CHOCOLATE, 675, 143 }, { &IMAGE_STREAM_CHOCOLATE, 685, 73 },
          { &IMAGE_PLATFORMLIGHT_CHOCOLATE, 676, 151 } },
        { 765, 150, { &IMAGE_STRAWBERRY_MACHINE_SHADOW, 768, 165 }, { &IMAGE_STRAWBERRY_MACHINE, 729, 36 },
          { &IMAGE_PLATFORM_STRAWBERRY, 737, 143 }, { &IMAGE_STREAM_STRAWBERRY, 750, 74 },
          { &IMAGE_PLATFORMLIGHT_STRAWBERRY, 743, 152 } },
    };
    static const Spot knobs[] = {
        { &IMAGE_KNOB_VANILLA, 625, 37 },
        { &IMAGE_KNOB_CHOCOLATE, 680, 44 },
        { &IMAGE_KNOB_STRAWBERRY, 743, 45 },
    };
    const Looks& look = looks[index];
    ApplyLooks(*machine, look, StationExtrasFlag);
    machine->streamPicture = Picture(*look.stream.image, look.stream.x, look.stream.y, 41, 20, 41, true);
    // The knob uses the second stream slot because the ice cream takes the first. It has its own
    // strip of 51 cels, and -1 for both loop bounds is the same as leaving them out.
    machine->secondStreamPicture = Picture(*knobs[index].image, knobs[index].x, knobs[index].y, 51, -1, -1, true);
    return machine;
}

// Condiments have add-ons and no recipes, so the lists below say which items a machine accepts. An
// item missing from its list gets nothing from this setup.
RefPtr<FillingStation> CreateCondimentMachine(MachineKind kind)
{
    if (GetMachineKindInfo(kind).family != MachineFamily::Condiment)
        return RefPtr<FillingStation>();
    const auto index = static_cast<size_t>(IndexInFamily(kind));
    RefPtr<FillingStation> machine = NewMachine(kind, SOUND_CONDIMENT_FILL, SOUND_CONDIMENT_FILL_DONE, 30);
    machine->addsAtDrop = true;
    using namespace ItemType;
    switch (kind) {
    // The index serves as the offset from Ketchup, so ranch, index 2, adds Ketchup + 2. These
    // three kinds therefore have to stay first in the family, in the same order as the items.
    case MachineKind::Ketchup:
    case MachineKind::Mustard:
    case MachineKind::Ranch:
        // Ketchup, mustard and ranch follow each other as items as they do as machines.
        AddOnFor(*machine, Ketchup + static_cast<int32_t>(index),
                 { Fry, Pizza, Sandwich, Snack, Salad, Sundae, BottomBun, BeefPatty, ChickenPatty, Cheese, Lettuce, Tomato,
                   Bacon, TopBun, SmallFries, LargeFries, SmallOnionRings, LargeOnionRings, SmallCurlyFries,
                   LargeCurlyFries, LargeVanillaSundae, LargeChocolateSundae, LargeStrawberrySundae, LargeSideCont,
                   SnackTray, Onions, Olives, Croutons, BaconBits, GreenOnions, GreenPeppers, DinnerCheese, Mushrooms,
                   Bowl });
        machine->pourStart = -20;
        break;
    case MachineKind::Syrup:
        AddOnFor(*machine, Syrup, { Breakfast, Pancake, Waffle });
        machine->plainStream = true;
        break;
    case MachineKind::WhipCream:
        // Replaces the two sounds and the lead of 30 that NewMachine was given above.
        machine->loopSound = SOUND_WHIPCREAM_FILL;
        machine->readySound = SOUND_WHIPCREAM_END;
        machine->readyLead = 40;
        AddOnFor(*machine, WhipCream,
                 { Breakfast, Pancake, Waffle, ApplePie, CarrotCake, CheeseCake, CherryPie, ChocolateCake,
                   StrawberryCake, Dessert, HotChocolate, Mug, Dinner, ChickenGrilled, HamGrilled, RibSteakGrilled,
                   SteakGrilled, SalmonGrilled, Pizza, ChickenSoup, PotatoSoup, TomatoSoup, Soup });
        machine->plainStream = true;
        break;
    // The remaining kind is gravy. As in the drinks, a new kind without a case would end up here.
    default:
        AddOnFor(*machine, Gravy, { Dinner, ChickenGrilled, HamGrilled, PotatoMashed, RibSteakGrilled, SteakGrilled });
        machine->plainStream = true;
        break;
    }

    // Ketchup, syrup and gravy share a place, mustard and whip cream.
    static const Spot ketchupBase = { &IMAGE_KETCHUP_MACHINE_SHADOW, 84, 334 };
    // The shared spots are written once, so moving one moves the machines that stand there
    // together. Ranch has its place to itself and keeps its points in its own row.
    static const Spot ketchupMain = { &IMAGE_PLATFORM_KETCHUP, 118, 339 };
    static const Spot ketchupStage = { &IMAGE_PLATFORMLIGHT_KETCHUP, 124, 351 };
    static const Spot mustardBase = { &IMAGE_MUSTARD_MACHINE_SHADOW, 0, 364 };
    static const Spot mustardMain = { &IMAGE_PLATFORM_MUSTARD, 42, 360 };
    static const Spot mustardStage = { &IMAGE_PLATFORMLIGHT_MUSTARD, 54, 371 };
    // Rows run ketchup, mustard, ranch, syrup, whip cream, gravy. Gravy repeats the syrup
    // pictures, so those two machines look alike and differ in what they add.
    static const Looks looks[] = {
        { 142, 347, ketchupBase, { &IMAGE_KETCHUP_MACHINE, 59, 238 }, ketchupMain, { &IMAGE_STREAM_KETCHUP, 130, 265 },
          ketchupStage },
        { 69, 367, mustardBase, { &IMAGE_MUSTARD_MACHINE, 0, 257 }, mustardMain, { &IMAGE_STREAM_MUSTARD, 47, 284 },
          mustardStage },
        { 215, 342, { &IMAGE_RANCH_MACHINE_SHADOW, 182, 320 }, { &IMAGE_RANCH_MACHINE, 174, 233 },
          { &IMAGE_PLATFORM_RANCH, 191, 334 }, { &IMAGE_STREAM_RANCH, 212, 260 }, { &IMAGE_PLATFORMLIGHT_RANCH, 195, 346 } },
        { 142, 347, ketchupBase, { &IMAGE_SYRUP_MACHINE, 59, 238 }, ketchupMain, { &IMAGE_STREAM_SYRUP, 130, 265 },
          ketchupStage },
        { 69, 367, mustardBase, { &IMAGE_WHIPCREAM_MACHINE, 0, 257 }, mustardMain, { &IMAGE_STREAM_WHIP, 47, 284 },
          mustardStage },
        { 142, 347, ketchupBase, { &IMAGE_SYRUP_MACHINE, 59, 238 }, ketchupMain, { &IMAGE_STREAM_SYRUP, 130, 265 },
          ketchupStage },
    };
    const Looks& look = looks[index];
    // The base is asked for outright, so condiment machines have their shadow whatever
    // StationExtrasFlag says.
    ApplyLooks(*machine, look, true);
    machine->streamPicture = Picture(*look.stream.image, look.stream.x, look.stream.y, 61, 20, 41);
    // The sauces splash onto the dish; syrup, whip cream and gravy show only their stream.
    static Image* const* const splashes[] = { &IMAGE_SPLOOGE_KETCHUP, &IMAGE_SPLOOGE_MUSTARD, &IMAGE_SPLOOGE_RANCH };
    // The splash table has three rows while index goes up to 5. The plainStream set for syrup,
    // whip cream and gravy is what keeps index inside it, so a new kind beyond the third needs
    // either the flag or a splash of its own.
    if (!machine->plainStream)
        machine->pourPicture = *splashes[index];
    return machine;
}

// The type number is used just for the lookup; the factories with several kinds then get
// info.kind. The result can be null, so a caller has to check it.
RefPtr<Station> CreateStationForType(int32_t typeId)
{
    const MachineKindInfo& info = GetMachineKindInfo(typeId);
    switch (info.family) {
    case MachineFamily::Shake:
        // The typed pointer is a temporary that lives until the end of the statement, so the new
        // RefPtr<Station> takes its reference before the old one is released. The same holds for
        // the cases below that use Get.
        return RefPtr<Station>(CreateShakeMachinePreset().Get());
    case MachineFamily::Topping:
        return RefPtr<Station>(CreateToppingMachine().Get());
    case MachineFamily::Toaster:
        return CreateToasterPreset();
    case MachineFamily::Oven:
        // An oven made from a type number is a bottom one, with feet and shadow; an upper oven has
        // to come from CreateOven(false).
        return RefPtr<Station>(CreateOven(true).Get());
    case MachineFamily::BoilingPot:
        return RefPtr<Station>(CreateBoilingPot().Get());
    case MachineFamily::Drink:
        return RefPtr<Station>(CreateSodaMachine(info.kind).Get());
    case MachineFamily::Sides:
        return RefPtr<Station>(CreateSidesMachine(info.kind).Get());
    case MachineFamily::IceCream:
        return RefPtr<Station>(CreateIceCreamMachine(info.kind).Get());
    case MachineFamily::Condiment:
        return RefPtr<Station>(CreateCondimentMachine(info.kind).Get());
    // Listed so that the switch names the family that has no machine; it leaves by the null return
    // below.
    case MachineFamily::None:
        break;
    }
    return RefPtr<Station>();
}

} // namespace Vorn
