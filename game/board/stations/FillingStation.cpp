/*
 * Runs a kitchen machine that holds one item and turns it into a product over a counted number of
 * ticks. A drop goes through AcceptDrop, where ChooseRecipe decides between a fill and an item
 * that is placed as it is; StartFill then sets the counters, Update advances them, and ProduceItem
 * changes the item at the end. The pair elapsed and total drives the state, the pour, the stage
 * picture and the sounds alike. Recipes have to be set up before items are dropped, and the loop
 * sound needs OnAddedToBoard first. Drawing is split into a back and a front layer so that linked
 * machines can interleave theirs.
 */
#include "game/board/stations/FillingStation.h"

#include "game/board/Board.h"
#include "game/board/stations/ImageStation.h"

#include "game/items/core/ComplexItem.h"
#include "game/items/dishes/ItemHelpers.h"
#include "game/items/drawing/BubbleSystem.h"
#include "game/items/drawing/GameDrawing.h"
#include "game/items/drawing/GameState.h"
#include "game/items/menu/AvailableItems.h"

#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/graphics/MemoryImage.h"
#include "VornAppFramework/sound/SoundInstance.h"

#include "VornAppFramework/base/TwisterRandom.h"

#include <algorithm>

namespace Vorn {

namespace {

// Bounds for the loop sound's length, which otherwise follows the fill time: a fill of 20 ticks
// still gets a loop of 50.
constexpr int32_t MinLoopTicks = 50;
constexpr int32_t MaxLoopTicks = 100000;
// The loop's volume falls in a straight line over its last ticks: with 15 left it plays at half
// volume.
constexpr int32_t LoopFadeTicks = 30;
constexpr int32_t MainGlowAlpha = 80;
constexpr int32_t StreamGlowAlpha = 140;
// The stage picture shows cels 0 to 2 during the fill, a third of the time each, and cel 3 under a
// finished product.
constexpr int32_t StageCels = 3;
// For a machine whose stream stops early, a fill of 200 ticks hands 180 to the stream drawing as
// its end.
constexpr int32_t StreamEndGap = 20;
constexpr int32_t JitterStart = 10;
// Bubbles jitter in turn, not together, because the index shifts the tick: bubble 0 moves at ticks
// 20 and 30, bubble 1 at 19 and 29.
constexpr int32_t JitterEvery = 10;
// The age the newest piece must reach before another follows. A piece ages in the tick that
// creates it, so a gap of 6 gives one piece per 6 ticks.
constexpr int32_t FryPieceGap = 6;
constexpr int32_t CerealPieceGap = 2;
constexpr float PieceSpeed = 0.5f;
constexpr float FastCerealSpeed = 3.0f;
// Added to a piece's speed after each step. From a height of 30 and a speed of 0.5, a fry passes
// the end at 80 in its 31st tick.
constexpr float Gravity = 0.08f;
constexpr float FryPieceEnd = 80.0f;
constexpr float CerealPieceEnd = 90.0f;

bool IsFryer(int32_t typeId)
{
    return GetMachineKindInfo(typeId).fryer;
}

bool IsCerealPourer(int32_t typeId)
{
    return GetMachineKindInfo(typeId).pourer;
}

// The single piece each fryer and cereal machine pours.
Image* PiecePicture(int32_t typeId)
{
    switch (GetMachineKindInfo(typeId).kind) {
    case MachineKind::Fries:
        return IMAGE_INDIVIDUAL_FRIES;
    case MachineKind::OnionRings:
        return IMAGE_INDIVIDUAL_ONIONRINGS;
    case MachineKind::CurlyFries:
        return IMAGE_INDIVIDUAL_CURLYFRIES;
    case MachineKind::Flakes:
        return IMAGE_CEREAL_FLAKES_SINGLE;
    case MachineKind::FruityOs:
        return IMAGE_CEREAL_FRUITYOS_SINGLE;
    default:
        return nullptr;
    }
}

// A value from -2 to 2 from the game's generator.
int32_t Jitter()
{
    return Rand() % 5 - 2;
}

// A dish's content type is its first child's; a plain item's its own.
int32_t ContentType(Item& item)
{
    if (item.IsComplex())
        return static_cast<ComplexItem&>(item).GetFirstChildType();
    return item.type;
}

void ShiftPicture(ImageInfo* info, int32_t dx, int32_t dy)
{
    if (info == nullptr)
        return;
    info->x += dx;
    info->y += dy;
}

// A sound id of 0 means that no sound is set.
void PlaySound(int32_t soundId)
{
    if (soundId != 0)
        PlaySample(soundId);
}

} // namespace

FillingStation::FillingStation() = default;

// A loop may still be playing when the station goes away, so its instance is stopped and released
// here.
FillingStation::~FillingStation()
{
    StopLoopSound();
}

// Creates an empty recipe at the first use of an input, which lets the setters below be called in
// any order for the same input.
FillRecipe& FillingStation::EditRecipe(int32_t input)
{
    return recipes[input];
}

// Looks up without inserting, unlike EditRecipe: a mere query must not make the machine accept a
// new input.
FillRecipe* FillingStation::GetRecipe(int32_t input)
{
    const auto found = recipes.find(input);
    return found == recipes.end() ? nullptr : &found->second;
}

// The output also counts as a product, so ChooseRecipe later lets a finished one be set down on
// the machine again without a fill. A second call for the same input replaces its output, but the
// earlier one stays a product.
void FillingStation::AddRecipe(int32_t input, int32_t output)
{
    EditRecipe(input).output = output;
    productTypes.insert(output);
}

// The prototype is kept for ChooseRecipe, which tries the combination on each test without
// creating an item. The real add-on is created anew for each dish.
void FillingStation::SetAddOnFor(int32_t input, int32_t addOn)
{
    FillRecipe& recipe = EditRecipe(input);
    recipe.addOn = addOn;
    recipe.addOnPrototype = RefPtr<Item>(CreateItem(addOn));
}

// Unused places are passed as ItemTypeNone and skipped. With all three unused the list stays
// empty, and ChooseRecipe then asks for no particular content. Further calls add to the list.
void FillingStation::SetRecipeContents(int32_t input, int32_t content1, int32_t content2, int32_t content3)
{
    FillRecipe& recipe = EditRecipe(input);
    recipe.needsContents = true;
    for (int32_t content : { content1, content2, content3 }) {
        if (content != ItemTypeNone)
            recipe.requiredContents.push_back(content);
    }
}

// The recipe under this input then serves as a signpost: ChooseRecipe looks up a second recipe by
// the dish's content type and uses that one.
void FillingStation::SetRedirectByContents(int32_t input)
{
    EditRecipe(input).redirectByContents = true;
}

// Matches an input by its own type or by its base type, so one call can set the time of several
// recipes. A time of 0 makes StartFill fall back to the default; false means that no recipe
// matched.
bool FillingStation::SetTimeFor(int32_t ticks, int32_t type)
{
    bool matched = false;
    for (auto& [input, recipe] : recipes) {
        if (input == type || GetBaseItemType(input) == type) {
            recipe.time = ticks;
            matched = true;
        }
    }
    return matched;
}

// Inputs that the other station doesn't know keep their own time.
void FillingStation::CopyTimesFrom(const FillingStation& other)
{
    defaultFillTime = other.defaultFillTime;
    for (auto& [input, recipe] : recipes) {
        const auto found = other.recipes.find(input);
        if (found != other.recipes.end())
            recipe.time = found->second.time;
    }
}

// Clear has to come first: it drops currentRecipe, which may point into the map emptied next.
void FillingStation::ClearRecipes()
{
    Clear();
    recipes.clear();
    productTypes.clear();
}

// This station takes over drawing the other's front layer, so the other stops doing it itself;
// otherwise it would be drawn twice. There are two places, and a third station replaces the
// second.
void FillingStation::AddLinkedStation(FillingStation& other)
{
    if (linked[0] == nullptr)
        linked[0] = &other;
    else
        linked[1] = &other;
    other.drawsOwnFrontLayer = false;
}

// The list keeps the picture alive; the returned pointer is for adjusting it and stays valid while
// the list grows, since the list holds references and not the pictures themselves.
ImageInfo* FillingStation::AddBackPicture(Image* image, int32_t px, int32_t py, int32_t cels)
{
    backPictures.emplace_back(new ImageInfo(image, px, py, cels, -1, -1, true));
    return backPictures.back().Get();
}

ImageInfo* FillingStation::AddFrontPicture(Image* image, int32_t px, int32_t py, int32_t cels)
{
    frontPictures.emplace_back(new ImageInfo(image, px, py, cels, -1, -1, true));
    return frontPictures.back().Get();
}

// Multiplies in 64 bits before dividing, so long fills don't overflow. The result is rounded down:
// with a range of 3 and a total of 200, tick 100 gives 1 and tick 134 gives 2.
int32_t FillingStation::ScaledProgress(int32_t range) const
{
    if (total <= 0)
        return 0;
    return static_cast<int32_t>(int64_t { elapsed } * range / total);
}

// A recipe's own sound goes before the station's; 0 from both means silence.
int32_t FillingStation::ReadySoundFor(const FillRecipe* recipe) const
{
    if (recipe != nullptr && recipe->readySound != 0)
        return recipe->readySound;
    return readySound;
}

bool FillingStation::GetDropDistance(Item& item, float& distanceSq)
{
    return IsWithinDropArea(item, distanceSq);
}

// Decides whether the item may be set down and whether it needs a fill. When this returns true
// with finished false, the recipe is not null, and AcceptDrop relies on that when it dereferences
// it. When finished is true the recipe may be null, as for a product put back.
bool FillingStation::ChooseRecipe(Item& item, FillRecipe*& recipe, bool& finished)
{
    recipe = GetRecipe(item.type);
    finished = false;
    if (recipe != nullptr && recipe->redirectByContents) {
        if (!item.IsComplex())
            return false;
        // The second recipe's own redirect flag is not followed. If there is no recipe for the
        // content, the item goes on to the hook and the product check below.
        recipe = GetRecipe(ContentType(item));
    }
    if (recipe != nullptr) {
        if (recipe->needsContents) {
            if (!recipe->requiredContents.empty()) {
                if (!item.IsComplex())
                    return false;
                const std::vector<int32_t>& allowed = recipe->requiredContents;
                if (std::find(allowed.begin(), allowed.end(), ContentType(item)) == allowed.end())
                    return false;
            }
            // A dish that meets the contents rule is set down as it is, without a fill, and the
            // add-on check below is skipped.
            finished = true;
        }
        if (recipe->addOn != ItemTypeNone && !finished) {
            // A dish that already carries the add-on counts as finished, so it isn't given a
            // second one.
            if (item.IsComplex() && ItemHasType(item, recipe->addOn, -1)) {
                finished = true;
            } else {
                // Tests the combination without changing either item; a dish that can't take the
                // add-on is turned away before anything is poured.
                RefPtr<Item> probe;
                if (!recipe->addOnPrototype || !CombineItems(*recipe->addOnPrototype, item, true, probe))
                    return false;
            }
        }
        return true;
    }
    // Derived stations can supply a recipe of their own here. The hook may also return null and
    // set the flag, which accepts the item as finished.
    bool hookFinished = false;
    recipe = FindRecipeFor(item, hookFinished);
    if (recipe != nullptr) {
        finished = hookFinished;
        return true;
    }
    finished = hookFinished || acceptsAnyProduct || productTypes.count(item.type) != 0;
    return finished;
}

// Tries two things in order: combining with a finished product on the tray, then setting the item
// down, with the previous product going to the hand. With testOnly nothing on the station changes,
// but outHand is still filled with what the station holds, so the caller can see what a swap would
// bring.
bool FillingStation::AcceptDrop(Item& item, bool testOnly, RefPtr<Item>* outHand)
{
    // The hand may hold the only other reference to the item; it changes below.
    RefPtr<Item> dropped(&item);
    if (heldItem) {
        // An item still being filled can be neither combined nor swapped, because the running
        // recipe belongs to it.
        if (AutoSendActive || !IsFinished())
            return false;
        // A shared ingredient rules out the combination but not the swap, so the code goes on
        // below instead of refusing.
        const bool sharesIngredient = !combineDespiteSharedIngredient && heldItem->IsComplex() &&
                                      static_cast<ComplexItem&>(*heldItem).SharesIngredient(item);
        if (!sharesIngredient) {
            RefPtr<Item> combined;
            if (CombineItems(item, *heldItem, testOnly, combined)) {
                if (testOnly) {
                    if (outHand != nullptr)
                        *outHand = heldItem;
                    return true;
                }
                // With a hand the combined dish leaves the tray; without one it stays there in
                // place of the old product.
                if (outHand != nullptr) {
                    *outHand = combined;
                    ReleaseHeldItem();
                } else {
                    heldItem = combined;
                }
                return true;
            }
        }
        // Without a hand to take the product back there is no swap.
        if (outHand == nullptr)
            return false;
    }

    FillRecipe* recipe = nullptr;
    bool finished = false;
    if (!ChooseRecipe(item, recipe, finished))
        return false;
    // With AutoSendActive set, items that need no fill are refused; those that start a fill are
    // still taken.
    if (finished && AutoSendActive)
        return false;
    // Keeps the old product alive while heldItem is overwritten. It is null for an empty tray, and
    // the hand then ends up empty.
    RefPtr<Item> previous = heldItem;
    if (outHand != nullptr)
        *outHand = previous;
    if (testOnly)
        return true;

    if (!finished) {
        // Condiments go onto the dish at once; the fill only animates the pour.
        if (addsAtDrop && recipe->addOn != ItemTypeNone) {
            RefPtr<Item> addOn(CreateItem(recipe->addOn));
            RefPtr<Item> combined;
            if (addOn && CombineItems(*addOn, *dropped, false, combined)) {
                dropped = combined;
                if (dropped->IsComplex()) {
                    ComplexItem& dish = static_cast<ComplexItem&>(*dropped);
                    // The mark singles out the new condiment among the dish's parts.
                    // AdvancePourState then raises its tint during the fill, and ProduceItem
                    // clears the marks at the end.
                    if (Item* part = dish.FindLastChildOfType(recipe->addOn))
                        dish.MarkPart(*part);
                }
            }
        }
        heldItem = dropped;
        StartFill(*recipe);
    } else {
        heldItem = dropped;
        // Equal counters make Update skip the fill, so no recipe is applied to this item.
        elapsed = total;
    }
    // What is left of the previous item's pour, blinking and flight must not show on the new one.
    pieces.clear();
    blinkCount = 0;
    flights.Clear();
    heldItem->SetPosition(static_cast<float>(x), static_cast<float>(y));
    return true;
}

// The time is chosen in this order: the fast mode's, the tutorial's, the recipe's own, the
// default. The recipe is kept by pointer until the next fill or Clear, so it has to outlive the
// fill.
void FillingStation::StartFill(FillRecipe& recipe)
{
    currentRecipe = &recipe;
    total = recipe.time != 0 ? recipe.time : defaultFillTime;
    if (fastMode)
        total = FastFillTime;
    else if (IsTutorialRunning())
        total = TutorialFillTime;
    elapsed = 0;
    if (recipe.output != ItemTypeNone && heldItem) {
        // The product's bubbles or steam show while the item still looks like the input.
        const int32_t shown = heldItem->displayType;
        heldItem->displayType = recipe.output;
        heldItem->CreateEffect();
        heldItem->displayType = shown;
    }
    PlaySound(startSound);
    const int32_t ready = ReadySoundFor(&recipe);
    // In fast mode the ready sound is played right at the drop and takes the loop's place.
    if (fastMode && ready != 0) {
        StopLoopSound();
        PlaySound(ready);
    } else if (loopSound != 0) {
        StopLoopSound();
        // With a start tick other than 0, the loop waits until Update reaches that tick.
        if (loopStartTick == 0)
            StartLoopSound();
    }
    if (BoardLesson* tutorial = GetBoardTutorial())
        tutorial->OnMachineInput();
}

void FillingStation::OnAddedToBoard(Board& owner)
{
    board = &owner;
}

// Stops a running loop first, so the station holds one instance at most. Without a board, or when
// no instance is to be had, the fill simply runs without the loop.
void FillingStation::StartLoopSound()
{
    StopLoopSound();
    if (loopSound == 0 || board == nullptr)
        return;
    loopInstance = board->GetSounds().NewInstance(loopSound);
    if (loopInstance == nullptr)
        return;
    loopTicks = std::clamp(total, MinLoopTicks, MaxLoopTicks);
    loopInstance->Play(loopSoundLooping, false);
}

// Can be called with no loop playing. The pointer is cleared after Release, and Update relies on
// it to know whether there is a loop.
void FillingStation::StopLoopSound()
{
    if (loopInstance != nullptr) {
        loopInstance->Stop(true);
        loopInstance->Release();
        loopInstance = nullptr;
    }
    loopTicks = 0;
    loopPaused = false;
}

// Advances the station by one tick. Flights and the loop's countdown come before the check for a
// held item, so a loop can still fade out after the product was taken.
void FillingStation::Update()
{
    Station::Update();
    if (effect)
        effect->Update();
    // Both countdowns run in fast mode alone; outside it their values stand still.
    if (fastMode) {
        if (boostWarning > 0)
            --boostWarning;
        if (sparkDelay > 0)
            --sparkDelay;
    }
    flights.Update();
    if (loopTicks > 0) {
        if (loopInstance == nullptr) {
            loopTicks = 0;
        } else {
            // StopSound left the loop paused with its remaining ticks; the first update afterwards
            // plays it again.
            if (loopPaused && !loopInstance->IsPlaying()) {
                loopInstance->Play(loopSoundLooping, false);
                loopPaused = false;
            }
            --loopTicks;
            if (loopTicks == 0)
                StopLoopSound();
            else if (loopTicks < LoopFadeTicks)
                loopInstance->SetVolume(static_cast<double>(loopTicks) / LoopFadeTicks);
        }
    }
    if (!heldItem)
        return;
    heldItem->Update();
    // A finished item is still updated above, but its fill must not run on, or ProduceItem would
    // be applied again.
    if (elapsed >= total)
        return;
    ++elapsed;
    if (elapsed == loopStartTick)
        StartLoopSound();
    AdvancePourState();
    const int32_t ready = ReadySoundFor(currentRecipe);
    // The sound comes readyLead ticks before the end: with a total of 200 and a lead of 20, at
    // tick 180.
    if (ready != 0 && elapsed == total - readyLead)
        PlaySound(ready);
    AdvancePour();
    // Comes last in the tick, since ProduceItem clears the pieces that AdvancePour has just moved.
    if (elapsed == total)
        ProduceItem();
}

// Applies the recipe to the held item: an output changes its type, an add-on is combined into it.
// The caller has brought elapsed up to total, which keeps this to once per fill.
void FillingStation::ProduceItem()
{
    if (currentRecipe != nullptr && heldItem) {
        if (currentRecipe->output != ItemTypeNone) {
            // Cereal at the milk machine keeps its type and gets the milk as part of the dish. The
            // cast relies on cereal items being ComplexItem objects.
            if (heldItem->type == ItemType::Cereal && typeId == MachineKindNumber(MachineKind::Milk)) {
                static_cast<ComplexItem&>(*heldItem).AddMilkToOatmeal(false);
            } else {
                heldItem->SetType(currentRecipe->output);
                // The old effect belongs to the input's look, so it is dropped before one is made
                // for the new type.
                heldItem->effect = nullptr;
                heldItem->CreateEffect();
            }
        } else if (currentRecipe->addOn != ItemTypeNone) {
            // The condiment has been on the dish since the drop, and combining here would add it
            // twice; the marks used for its pour are all that is left to remove.
            if (addsAtDrop) {
                if (heldItem->IsComplex())
                    static_cast<ComplexItem&>(*heldItem).ClearChildMarks();
            } else {
                RefPtr<Item> addOn(CreateItem(currentRecipe->addOn));
                RefPtr<Item> combined;
                // If the combination fails, the item stays on the tray unchanged.
                if (addOn && CombineItems(*addOn, *heldItem, false, combined))
                    heldItem = combined;
            }
        }
    }
    if (BoardLesson* tutorial = GetBoardTutorial())
        tutorial->OnCookingDone();
    pieces.clear();
    for (BubbleSpot& spot : bubbleSpots)
        spot.jitterX = spot.jitterY = 0;
}

FillRecipe* FillingStation::FindRecipeFor(Item&, bool&)
{
    return nullptr;
}

// Switching on finishes a running fill at once. Setting elapsed to total keeps the next Update
// from producing a second time. A call that changes nothing returns early and leaves a running
// warning alone.
void FillingStation::SetSpeedBoost(bool on)
{
    if (fastMode == on)
        return;
    fastMode = on;
    boostWarning = 0;
    if (on && IsFilling()) {
        elapsed = total;
        ProduceItem();
        StopLoopSound();
    }
}

// DrawBackLayer and DrawBoostBolt blink while this count is above 0 and fade during its last
// BlinkPhase ticks.
void FillingStation::NotifySpeedBoost(int32_t ticksLeft)
{
    boostWarning = ticksLeft;
}

// Besides giving the target, it delays the boosted look: drawing ignores fast mode until the given
// ticks have passed.
bool FillingStation::GetDropTarget(float& targetX, float& targetY, int32_t ticks)
{
    targetX = static_cast<float>(x);
    targetY = static_cast<float>(y);
    sparkDelay = ticks;
    return true;
}

// The qualified call sets the delay without entering a derived override, which could itself call
// this method. The target it gives is then replaced by a point relative to the home offset.
bool FillingStation::GetDropTargetAt(float& targetX, float& targetY, int32_t ticks, int32_t dx, int32_t dy)
{
    FillingStation::GetDropTarget(targetX, targetY, ticks);
    targetX = static_cast<float>(homeOffsetX + dx);
    targetY = static_cast<float>(homeOffsetY + dy);
    return true;
}

// A pause rather than an end: the instance and its remaining ticks are kept, and Update starts it
// again.
void FillingStation::StopSound()
{
    if (loopInstance == nullptr)
        return;
    loopPaused = true;
    loopInstance->Stop(false);
}

void FillingStation::Clear()
{
    ReleaseHeldItem();
    currentRecipe = nullptr;
    elapsed = 0;
}

// The flights go with the item, or its picture would still be flying after it has left the
// station.
void FillingStation::ReleaseHeldItem()
{
    heldItem = nullptr;
    flights.Clear();
}

// The held item is already in its place; the flight is for show, and DrawProduct leaves the item
// out until the flight is over.
void FillingStation::LaunchItems()
{
    if (heldItem)
        flights.AddFlight(*heldItem, FPoint(0.0f, 0.0f), FPoint(static_cast<float>(x), static_cast<float>(y)), LaunchTicks);
}

bool FillingStation::IsBusy()
{
    return !flights.IsEmpty();
}

void FillingStation::DrawForeground(Graphics& g)
{
    flights.Draw(g);
}

// During a fill the item is reported together with the type it will become, so a product on its
// way is counted too.
void FillingStation::CollectItemTypes(AvailableItems& items)
{
    if (!heldItem)
        return;
    int32_t becoming = ItemTypeNone;
    if (IsFilling() && currentRecipe != nullptr)
        becoming = currentRecipe->output;
    items.Add(*heldItem, becoming);
}

void FillingStation::CollectItems(std::vector<RefPtr<Item>>& items)
{
    if (heldItem && IsFinished())
        items.push_back(heldItem);
}

RefPtr<Item> FillingStation::TakeItem(Item& key)
{
    if (heldItem.Get() != &key || !IsFinished())
        return RefPtr<Item>();
    RefPtr<Item> taken = heldItem;
    ReleaseHeldItem();
    return taken;
}

// With peekOnly the item is returned but stays on the station. Unfinished items are not found
// here; IsCookingAt answers for those.
RefPtr<Item> FillingStation::TakeItemAt(int32_t px, int32_t py, bool peekOnly)
{
    if (!heldItem || !IsFinished() || !HitTestItem(heldItem.Get(), px, py))
        return RefPtr<Item>();
    RefPtr<Item> taken = heldItem;
    if (!peekOnly)
        ReleaseHeldItem();
    return taken;
}

bool FillingStation::IsCookingAt(int32_t px, int32_t py)
{
    return heldItem && !IsFinished() && HitTestItem(heldItem.Get(), px, py);
}

bool FillingStation::RemoveItem(Item& item, bool evenIfUnfinished)
{
    if (heldItem.Get() != &item || !(evenIfUnfinished || IsFinished()))
        return false;
    ReleaseHeldItem();
    return true;
}

// The bubbles are built anew from fixed places, so a repeated call doesn't double them. The tables
// have three entries, and the kind's index in its family has to be 0 to 2. For index 0, bubble 5
// stands at x 260 + 8 + 12 = 280 and y 64 + 5 = 69.
void FillingStation::SetState(int32_t newTypeId)
{
    Station::SetState(newTypeId);
    bubbleSpots.clear();
    if (!IsFryer(newTypeId))
        return;
    // The oil's bubbles stand in rows of four across each fryer's basket, from its left side on.
    static const int32_t counts[] = { 12, 6, 7 };
    static const int32_t lefts[] = { 260, 206, 313 };
    const auto index = static_cast<size_t>(IndexInFamily(GetMachineKindInfo(newTypeId).kind));
    for (int32_t i = 0; i < counts[index]; ++i) {
        BubbleSpot spot;
        spot.x = static_cast<float>(lefts[index] + 8 + (i % 4) * 12);
        spot.y = static_cast<float>(64 + (i / 4) * 5);
        spot.kind = i % 2;
        bubbleSpots.push_back(spot);
    }
}

// Update calls this with an item held and elapsed at 1 or more. A pourStart of 0 turns it off.
void FillingStation::AdvancePourState()
{
    if (!addsAtDrop || pourStart == 0 || !heldItem->IsComplex())
        return;
    // A negative start counts back from the end; one past the end pours over the whole fill.
    int32_t start = pourStart < 0 ? std::clamp(total + pourStart, 0, total) : pourStart;
    // Falling back to 0 also keeps the divisor below above zero. With a total of 200 and a
    // pourStart of -50 the pour starts at 150, and tick 175 gives 25 * 255 / 50 = 127.
    if (start >= total)
        start = 0;
    if (elapsed - start > 0) {
        // The condiment added at the drop shows as far as it has been poured.
        static_cast<ComplexItem&>(*heldItem).SetTintAlpha(
            static_cast<int32_t>(int64_t { elapsed - start } * 255 / (total - start)));
    }
}

// Drops the loose pieces near the end of a fill and moves those in the air. Cereal pours just for
// a recipe with an output; fryers need no recipe for it.
void FillingStation::AdvancePour()
{
    const bool fryer = IsFryer(typeId);
    const bool cereal = IsCerealPourer(typeId) && currentRecipe != nullptr && currentRecipe->output != ItemTypeNone;
    if (!fryer && !cereal)
        return;
    if (fryer && elapsed > JitterStart) {
        for (size_t i = 0; i < bubbleSpots.size(); ++i) {
            if ((elapsed + static_cast<int32_t>(i)) % JitterEvery == 0) {
                bubbleSpots[i].jitterX = Jitter();
                bubbleSpots[i].jitterY = Jitter();
            }
        }
    }
    // With a total of 200, a fryer drops pieces from tick 150 to 189 and a cereal machine outside
    // fast mode from 140 to 179. A fill shorter than the window starts dropping at once.
    const int32_t firstTick = total - (fryer ? 50 : 60);
    const int32_t lastTick = fryer ? total - 10 : total - (fastMode ? 2 : 20);
    const int32_t gap = fryer ? FryPieceGap : (fastMode ? 0 : CerealPieceGap);
    if (elapsed >= firstTick && elapsed < lastTick && (pieces.empty() || pieces.back().age >= gap)) {
        static const int32_t basketX[] = { 270, 220, 325 };
        FallingPiece piece;
        if (fryer) {
            piece.x = static_cast<float>(basketX[IndexInFamily(GetMachineKindInfo(typeId).kind)] + homeOffsetX + Rand() % 10);
            piece.y = static_cast<float>((typeId == MachineKindNumber(MachineKind::OnionRings) ? 31 : 30) + homeOffsetY);
            piece.speed = PieceSpeed;
        } else {
            // The pieces follow the first front picture, which moves with the machine.
            const int32_t frontX = frontPictures.empty() ? x : frontPictures.front()->x;
            piece.x = static_cast<float>(frontX + 13 + Rand() % 10);
            piece.y = static_cast<float>(30 + homeOffsetY);
            piece.speed = fastMode ? FastCerealSpeed : PieceSpeed;
        }
        Image* picture = PiecePicture(typeId);
        // At least 1, since the remainder by 0 below would be undefined.
        const int32_t cels = picture != nullptr ? std::max(picture->GetAnimCelCount(), 1) : 1;
        piece.cel = Rand() % cels;
        pieces.push_back(piece);
    }
    const float end = static_cast<float>(homeOffsetY) + (fryer ? FryPieceEnd : CerealPieceEnd);
    for (FallingPiece& piece : pieces) {
        ++piece.age;
        piece.y += piece.speed;
        piece.speed += Gravity;
    }
    pieces.erase(std::remove_if(pieces.begin(), pieces.end(), [end](const FallingPiece& piece) { return piece.y >= end; }),
                 pieces.end());
}

void FillingStation::DrawPieces(Graphics& g)
{
    Image* picture = PiecePicture(typeId);
    if (picture == nullptr)
        return;
    for (const FallingPiece& piece : pieces)
        g.DrawImageCel(picture, static_cast<int32_t>(piece.x), static_cast<int32_t>(piece.y), piece.cel);
}

void FillingStation::SetPosition(int32_t newX, int32_t newY)
{
    Station::SetPosition(newX, newY);
    if (heldItem)
        heldItem->SetPosition(static_cast<float>(x), static_cast<float>(y));
}

// Pictures and bubbles hold absolute places, so they are shifted by the distance moved. A picture
// left out here would stay behind; the held item is placed by SetPosition.
void FillingStation::OnMoved()
{
    for (const RefPtr<ImageInfo>& info : backPictures)
        ShiftPicture(info.Get(), moveX, moveY);
    for (const RefPtr<ImageInfo>& info : frontPictures)
        ShiftPicture(info.Get(), moveX, moveY);
    ShiftPicture(basePicture.Get(), moveX, moveY);
    ShiftPicture(streamPicture.Get(), moveX, moveY);
    ShiftPicture(secondStreamPicture.Get(), moveX, moveY);
    ShiftPicture(stagePicture.Get(), moveX, moveY);
    ShiftPicture(mainPicture.Get(), moveX, moveY);
    for (BubbleSpot& spot : bubbleSpots) {
        spot.x += static_cast<float>(moveX);
        spot.y += static_cast<float>(moveY);
    }
    if (effect)
        effect->Move(moveX, moveY);
}

// One rect is passed through the pictures in turn, starting from -1 in each field. The stream
// counts only while it is in bounds.
void FillingStation::GetRect(Rect& rect) const
{
    rect = Rect(-1, -1, -1, -1);
    for (const RefPtr<ImageInfo>& info : backPictures)
        info->GetBounds(rect);
    for (const RefPtr<ImageInfo>& info : frontPictures)
        info->GetBounds(rect);
    if (streamPicture && streamPicture->inBounds)
        streamPicture->GetBounds(rect);
    if (mainPicture)
        mainPicture->GetBounds(rect);
}

// Makes the glow on first need and keeps it. After a failure the image is still null, so a later
// call tries again.
bool FillingStation::Init()
{
    if (glowImage)
        return true;
    if (!mainPicture || mainPicture->image == nullptr)
        return false;
    Rect cel(-1, -1, -1, -1);
    mainPicture->GetBounds(cel);
    const Rect source(0, 0, cel.width, cel.height);
    glowImage = CreateGlowImageThunk(mainPicture->image, 0x00FF00, GetGlowSize(), &source);
    return glowImage != nullptr;
}

void FillingStation::DrawAll(Graphics& g)
{
    DrawBackground(g);
    Draw(g);
}

void FillingStation::DrawBackground(Graphics& g)
{
    if (basePicture) {
        if (basePictureHighlighted)
            DrawInfoHighlight(g, *basePicture);
        else
            basePicture->Draw(g);
    }
    for (const RefPtr<ImageInfo>& info : backPictures)
        info->Draw(g);
}

// While the intro blink hides this machine, the linked ones must still get their front layers,
// because they don't draw those themselves.
void FillingStation::Draw(Graphics& g)
{
    if (introBlink && IsIntroBlinkOn()) {
        for (FillingStation* other : linked) {
            if (other != nullptr)
                other->DrawFrontLayer(g);
        }
        return;
    }
    // Has to be reset for each draw: DrawProduct sets it during a fill but leaves it alone when
    // the tray is empty or the product is finished.
    productDrawn = false;
    DrawBackLayer(g);
    DrawFrontLayers(g);
}

void FillingStation::DrawFrontLayers(Graphics& g)
{
    for (FillingStation* other : linked) {
        if (other != nullptr)
            other->DrawFrontLayer(g);
    }
    if (drawsOwnFrontLayer)
        DrawFrontLayer(g);
}

// A highlight request is used up by this draw and handed on to the partner, which shows it when
// its own back layer is drawn.
void FillingStation::DrawBackLayer(Graphics& g)
{
    const bool requested = highlightRequested;
    const bool glowing = IsGlowing() || requested;
    if (glowing) {
        highlightRequested = false;
        if (requested && highlightPartner != nullptr)
            highlightPartner->highlightRequested = true;
        if (linkedPicture != nullptr)
            linkedPicture->overlayRequested = true;
        for (const RefPtr<ImageInfo>& info : backPictures) {
            info->Draw(g);
            BeginBrighten(g, GetGlowAlpha(backGlowAlpha));
            info->Draw(g);
            EndBrighten(g);
        }
    }
    if (mainPicture) {
        int32_t cel = 0;
        bool fadingOut = false;
        if (fastMode && sparkDelay <= 0) {
            cel = mainPicture->celCount > 2 ? 2 : 1;
            // The end of the power-up blinks between the two boosted looks, then fades.
            if (boostWarning > 0)
                cel = (boostWarning / BlinkPhase) % 2 == 1 ? 2 : 1;
            // In the last phase the plain look is drawn first and the boosted one over it with
            // falling opacity: halfway through the phase its alpha is about 127.
            fadingOut = boostWarning > 0 && boostWarning < BlinkPhase;
        }
        if ((glowing || IsBlinkOn()) && Init())
            DrawGlowImage(g, glowImage.get(), mainPicture->x, mainPicture->y);
        if (fadingOut) {
            mainPicture->DrawCel(g, 0);
            const bool colorize = g.GetColorizeImages();
            g.SetColorizeImages(true);
            g.SetColor(Color(0xFFFFFF, boostWarning * 255 / BlinkPhase));
            mainPicture->DrawCel(g, cel);
            g.SetColorizeImages(colorize);
        } else {
            mainPicture->DrawCel(g, cel);
        }
        if (glowing) {
            BeginBrighten(g, GetGlowAlpha(MainGlowAlpha));
            mainPicture->DrawCel(g, cel);
            EndBrighten(g);
        }
    }
    if (effect)
        effect->Draw(g);
}

// Blinks in step with the machine's boosted look and restores the colorize setting, which later
// drawing shares.
void FillingStation::DrawBoostBolt(Graphics& g, Image* bolt, int32_t dx, int32_t dy)
{
    if (!fastMode || sparkDelay > 0 || bolt == nullptr)
        return;
    const int32_t cel = boostWarning == 0 || (boostWarning / BlinkPhase) % 2 == 1 ? 1 : 0;
    const bool fadingOut = boostWarning > 0 && boostWarning < BlinkPhase;
    const bool colorize = g.GetColorizeImages();
    if (fadingOut) {
        g.SetColorizeImages(true);
        g.SetColor(Color(0xFFFFFF, boostWarning * 255 / BlinkPhase));
    }
    g.DrawImageCel(bolt, homeOffsetX + dx, homeOffsetY + dy, cel);
    g.SetColorizeImages(colorize);
}

// The product comes first, then the idle stream, then the front pictures that cover both. The idle
// stream is skipped when DrawProduct has already handled the streams for a running fill.
void FillingStation::DrawFrontLayer(Graphics& g)
{
    if (introBlink && IsIntroBlinkOn())
        return;
    drawFrontPictures = true;
    DrawProduct(g);
    if (!productDrawn) {
        DrawFryerOil(g);
        for (ImageInfo* stream : { streamPicture.Get(), secondStreamPicture.Get() }) {
            if (stream == nullptr || !stream->inBounds)
                continue;
            stream->DrawCel(g, 0);
            if (streamGlows && IsGlowing()) {
                BeginBrighten(g, GetGlowAlpha(StreamGlowAlpha));
                stream->DrawCel(g, 0);
                EndBrighten(g);
            }
        }
    }
    if (drawFrontPictures) {
        for (const RefPtr<ImageInfo>& info : frontPictures)
            info->Draw(g);
    }
}

// Draws nothing while the item is still in flight. A finished product is drawn plainly; a running
// fill is built up from back to front: pieces, item, pour, stream, stage lights, icons.
void FillingStation::DrawProduct(Graphics& g)
{
    if (!heldItem || !flights.IsEmpty())
        return;
    // The stage lights sit on the tray's front rim, in front of the foot of what stands on the
    // tray: drawn under it, every cup and carton would hide them, the finished one too.
    if (IsFinished()) {
        heldItem->Draw(g);
        if (stagePicture && !fastMode)
            stagePicture->DrawCel(g, StageCels);
        return;
    }
    DrawPieces(g);
    // The power-up icons go over everything the fill pours, or the stream and the pour would
    // hide what the dish carries.
    const bool iconsShown = heldItem->showPowerups;
    heldItem->showPowerups = false;
    heldItem->Draw(g);
    heldItem->showPowerups = iconsShown;
    DrawPour(g);
    const int32_t streamEnd = streamStopsEarly ? total - StreamEndGap : total;
    DrawPourPicture(g, streamEnd);
    DrawStream(g, streamEnd);
    if (stagePicture && !fastMode)
        stagePicture->DrawCel(g, ScaledProgress(StageCels));
    heldItem->DrawPowerups(g);
    // A machine without streams (the fryers) still draws its own front over the fill.
    productDrawn = streamPicture || secondStreamPicture;
}

} // namespace Vorn
