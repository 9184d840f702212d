/*
 * Toasts breads in two independent slots, each with its item, its elapsed and total ticks and the
 * length of its flight in. A drop goes through AcceptDrop and Insert, which may hand finished
 * toast back in exchange, to InsertPlain. Update then counts the ticks and gives the item its
 * toasted type when they are up; TakeItem, TakeItemAt or RemoveItem empties the slot. Recount
 * derives emptyCount and doneCount from the slots and must run after any change to a slot's item
 * or to whether it is done, because inserting, the ticking sound and the drawing depend on them.
 */
#include "game/board/stations/Toaster.h"

#include "game/board/Board.h"
#include "game/board/stations/FillingStation.h"
#include "game/board/stations/ImageStation.h"

#include "game/items/core/ComplexItem.h"
#include "game/items/core/ItemCoords.h"
#include "game/items/core/ItemPlacement.h"
#include "game/items/core/ItemTypes.h"
#include "game/items/core/MachineKinds.h"
#include "game/items/dishes/ItemHelpers.h"
#include "game/items/drawing/GameDrawing.h"
#include "game/items/drawing/GameState.h"
#include "game/items/menu/AvailableItems.h"
#include "game/resources/ResourceTable.h"

#include "VornAppFramework/app/Tween.h"
#include "VornAppFramework/app/VornAppBase.h"
#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/graphics/Image.h"
#include "VornAppFramework/graphics/MemoryImage.h"
#include "VornAppFramework/sound/SoundInstance.h"

#include <algorithm>
#include <cmath>

namespace Vorn {

namespace {

const char* const ToasterSet = "toaster";
constexpr int32_t CornerDx = -60;
constexpr int32_t CornerDy = -13;
constexpr Point SlotAnchors[Toaster::SlotCount] = { { 44, 7 }, { 86, 16 } };
constexpr Point LeverPlaces[Toaster::SlotCount] = { { 2, 33 }, { 44, 43 } };
constexpr Point MaskPlaces[Toaster::SlotCount] = { { 7, 3 }, { 51, 13 } };
constexpr Point BoltPlace = { 26, 64 };
constexpr Point ShadowPlace = { 8, 58 };
// Squared distances, so no root is needed: 3600 is a radius of 60 pixels, and 10000 one of 100.
constexpr float DropRadiusSq = 3600.0f;
constexpr float MuffinSideRadiusSq = 10000.0f;
constexpr int32_t ToasterSoundGap = 5;
constexpr int32_t BodyBrighten = 64;
constexpr int32_t FlightTicks = 10;
constexpr int32_t LeverTravel = 27;

bool IsToastable(int32_t type)
{
    return type == ItemType::Bread || type == ItemType::HashbrownRaw || type == ItemType::WaffleRaw ||
           type == ItemType::EnglishMuffinRaw;
}

// The number of parts of a dish made only of raw breads; -1 for any other dish.
int32_t ToastableParts(ComplexItem& dish)
{
    for (const RefPtr<Item>& child : dish.children) {
        if (!IsToastable(child->type))
            return -1;
    }
    return static_cast<int32_t>(dish.children.size());
}

float DistanceSq(const Item& item, float px, float py)
{
    return (item.x - px) * (item.x - px) + (item.y - py) * (item.y - py);
}

void DrawBrightened(Graphics& g, Image* image, int32_t atX, int32_t atY, int32_t level, bool brighten)
{
    if (image != nullptr)
        DrawImageBrightened(g, image, atX, atY, level, brighten);
}

} // namespace

Toaster::Toaster()
{
    typeId = MachineKindNumber(MachineKind::Toaster);
    autoSendTarget = true;
}

Toaster::~Toaster()
{
    ReleaseSound();
}

Point Toaster::Corner() const
{
    return Point(x + CornerDx, y + CornerDy);
}

bool Toaster::IsDone(int32_t slot) const
{
    const auto s = static_cast<size_t>(slot);
    // Neither this nor IsToasting is true of an empty slot, even though its elapsed and total are
    // left over from its last item.
    return slotItems[s] && elapsed[s] >= total[s];
}

bool Toaster::IsToasting(int32_t slot) const
{
    const auto s = static_cast<size_t>(slot);
    return slotItems[s] && elapsed[s] < total[s];
}

void Toaster::GetRect(Rect& rect) const
{
    if (IMAGE_TOASTER == nullptr) {
        Station::GetRect(rect);
        return;
    }
    const Point corner = Corner();
    rect = Rect(corner.x, corner.y, IMAGE_TOASTER->GetWidth(), IMAGE_TOASTER->GetHeight());
}

bool Toaster::Init()
{
    if (!glowImage && IMAGE_TOASTER != nullptr)
        glowImage = CreateGlowImage(IMAGE_TOASTER, GetGlowSize());
    return true;
}

void Toaster::OnAddedToBoard(Board& owner)
{
    board = &owner;
}

bool Toaster::GetDropDistance(Item& item, float& distanceSq)
{
    // Near its point, or anywhere on the toaster's picture, whose corners lie further out.
    const float d = DistanceSq(item, static_cast<float>(x), static_cast<float>(y));
    if (d >= DropRadiusSq && !IsOnStation(item.x, item.y))
        return false;
    // On the outer parts of the picture this can exceed DropRadiusSq, since it is still measured
    // from the station's point.
    distanceSq = d;
    return true;
}

void Toaster::Recount()
{
    emptyCount = doneCount = 0;
    for (int32_t slot = 0; slot < SlotCount; ++slot) {
        if (!slotItems[static_cast<size_t>(slot)])
            ++emptyCount;
        else if (IsDone(slot))
            ++doneCount;
    }
}

bool Toaster::CanInsert(Item& item)
{
    // A second result for Insert, which reads it right after this call: set when both finished
    // toasts have to leave together. The reset keeps an earlier answer from lingering.
    combineBoth = false;
    // A right-click send only fills empty slots; a drop may also swap out finished toast.
    const int32_t usable = AutoSendActive ? emptyCount : emptyCount + doneCount;
    if (usable == 0)
        return false;
    if (!item.IsComplex())
        return IsToastable(item.type);
    const int32_t parts = ToastableParts(static_cast<ComplexItem&>(item));
    if (parts < 0)
        return false;
    if (parts <= emptyCount)
        return true;
    if (AutoSendActive)
        return false;
    // One piece more than the empty slots can hold is fine if a finished toast goes out in
    // exchange, such as two breads with one slot empty and one done.
    if (parts == emptyCount + 1 && doneCount >= 1)
        return true;
    // Two breads dropped on two finished toasts push both out, and the hand takes one item, so the
    // toasts must be of one type and combine. This call only tests that; Insert does the
    // combining.
    if (parts == 2 && doneCount == 2 && slotItems[Left]->type == slotItems[Right]->type) {
        RefPtr<Item> combined;
        combineBoth = CombineItems(*slotItems[Left], *slotItems[Right], true, combined);
        return combineBoth;
    }
    return false;
}

bool Toaster::AcceptDrop(Item& item, bool testOnly, RefPtr<Item>* outHand)
{
    if (!Insert(item, testOnly, outHand))
        return false;
    if (!testOnly) {
        if (BoardLesson* tutorial = GetBoardTutorial())
            tutorial->OnMachineInput();
        blinkCount = 0;
    }
    return true;
}

bool Toaster::Insert(Item& item, bool testOnly, RefPtr<Item>* outHand)
{
    // A drop goes to the side of the station's x on which it lands, while a sent item starts at
    // Left.
    const int32_t preferred = AutoSendActive || item.x < static_cast<float>(x) ? Left : Right;
    // An item that cannot go in may still combine with a finished toast, so a refusal is passed on
    // to TakeToasted.
    if (!CanInsert(item))
        return TakeToasted(item, testOnly, outHand);
    const int32_t parts = item.IsComplex() ? static_cast<int32_t>(static_cast<ComplexItem&>(item).children.size()) : 1;
    int32_t forced = -1;
    if (combineBoth) {
        if (testOnly) {
            highlightHeld = true;
            if (outHand != nullptr)
                *outHand = slotItems[Left];
            return true;
        }
        // The combined toast needs a hand to go to, so nothing happens without one. Combining also
        // comes before the two RemoveSlot calls: if it fails, both toasts are still in their
        // slots.
        if (outHand == nullptr)
            return false;
        highlightHeld = false;
        RefPtr<Item> combined;
        if (!CombineItems(*slotItems[Left], *slotItems[Right], false, combined) || !combined)
            return false;
        RemoveSlot(Left);
        RemoveSlot(Right);
        combined->Refresh();
        *outHand = combined;
    } else if (emptyCount < parts) {
        forced = NearestDoneSlot(item);
        if (forced < 0)
            return false;
        if (outHand != nullptr)
            *outHand = slotItems[static_cast<size_t>(forced)];
        if (testOnly)
            return true;
        // For a tray, the freed slot brings the empty ones up to the number of pieces; a plain
        // item is led into it by forced.
        RemoveSlot(forced);
    } else if (!IsDone(preferred) || AutoSendActive) {
        if (testOnly)
            return true;
    } else {
        // The preferred slot holds finished toast: it swaps with what is dropped.
        if (outHand != nullptr)
            *outHand = slotItems[static_cast<size_t>(preferred)];
        if (testOnly)
            return true;
        RemoveSlot(preferred);
        forced = preferred;
    }
    if (!item.IsComplex())
        return InsertPlain(item, forced, preferred);
    // A tray of breads: each piece goes in on its own, keeping the tray's power-ups.
    auto& tray = static_cast<ComplexItem&>(item);
    tray.SetCoordSet(ToasterSet, "");
    // The copy keeps the pieces alive and the loop steady whatever happens to the tray's own list.
    // Enough slots are empty by now for all of them, so the results of the nested calls are not
    // checked.
    const std::vector<RefPtr<Item>> pieces = tray.children;
    for (const RefPtr<Item>& piece : pieces) {
        piece->CopyPowerupsFrom(tray);
        piece->isPart = false;
        piece->marked = false;
        AcceptDrop(*piece, false, nullptr);
    }
    return true;
}

bool Toaster::InsertPlain(Item& item, int32_t forcedSlot, int32_t preferredSlot)
{
    // Order of choice: the slot just emptied for this item, then the preferred side if it is
    // empty, then the first empty slot. With none left, nothing is changed.
    int32_t slot = forcedSlot;
    if (slot < 0 && !slotItems[static_cast<size_t>(preferredSlot)])
        slot = preferredSlot;
    for (int32_t i = 0; slot < 0 && i < SlotCount; ++i) {
        if (!slotItems[static_cast<size_t>(i)])
            slot = i;
    }
    if (slot < 0)
        return false;
    const auto s = static_cast<size_t>(slot);
    // A running tutorial sets the time even under a speed boost. The total is fixed at insertion;
    // SetSpeedBoost may still shorten it afterwards.
    total[s] = IsTutorialRunning() ? TutorialToastTime : speedBoost ? BoostedToastTime : toastTime;
    elapsed[s] = 0;
    launchTicks[s] = 0;
    slotItems[s] = &item;
    item.SetCoordSet(ToasterSet, "");
    // DrawSlots draws the icons itself, above the item; RemoveSlot turns the item's own back on.
    item.showPowerups = false;
    // Comes after the times are reset, since an elapsed left over from the last item could make
    // the new bread count as done.
    Recount();
    PositionSlotItem(slot);
    if (speedBoost) {
        PlaySound(SOUND_TOASTER_DONE);
    } else {
        PlaySound(SOUND_TOASTER_DROP);
        StartSound();
    }
    return true;
}

bool Toaster::TakeToasted(Item& item, bool testOnly, RefPtr<Item>* outHand)
{
    if (AutoSendActive)
        return false;
    int32_t chosen = -1;
    float best = 0.0f;
    for (int32_t slot = 0; slot < SlotCount; ++slot) {
        if (!IsDone(slot))
            continue;
        Item& toast = *slotItems[static_cast<size_t>(slot)];
        RefPtr<Item> combined;
        const float d = DistanceSq(toast, item.x, item.y);
        // The distance is tested first, so combining is tried only for a toast nearer than the
        // best so far. A nearer toast that does not combine leaves the farther one chosen.
        if ((chosen < 0 || d < best) && CombineItems(toast, item, true, combined)) {
            chosen = slot;
            best = d;
        }
    }
    if (chosen < 0)
        return false;
    // Held here because RemoveSlot drops the slot's reference. A test reports this toast alone,
    // the real call the combined item.
    const RefPtr<Item> toast = slotItems[static_cast<size_t>(chosen)];
    if (testOnly) {
        if (outHand != nullptr)
            *outHand = toast;
        return true;
    }
    RefPtr<Item> combined;
    if (!CombineItems(*toast, item, false, combined) || !combined)
        return false;
    RemoveSlot(chosen);
    combined->Refresh();
    if (outHand != nullptr)
        *outHand = combined;
    return true;
}

int32_t Toaster::NearestDoneSlot(const Item& item) const
{
    const bool leftDone = IsDone(Left);
    if (IsDone(Right) &&
        (!leftDone || DistanceSq(*slotItems[Right], item.x, item.y) < DistanceSq(*slotItems[Left], item.x, item.y)))
        return Right;
    return leftDone ? Left : -1;
}

void Toaster::RemoveSlot(int32_t slot)
{
    // A caller that still needs the item must hold its own reference before this call. An empty
    // slot is accepted and just recounted.
    const auto s = static_cast<size_t>(slot);
    if (slotItems[s]) {
        Item& item = *slotItems[s];
        item.SetType(item.type);
        item.showPowerups = true;
    }
    slotItems[s] = nullptr;
    Recount();
}

void Toaster::PositionSlotItem(int32_t slot)
{
    const auto s = static_cast<size_t>(slot);
    if (!slotItems[s])
        return;
    Item& item = *slotItems[s];
    int32_t e = elapsed[s];
    int32_t t = total[s];
    // The flight in counts as the start of the sinking.
    if (launchTicks[s] < t) {
        // Both are shortened by the flight, so e still reaches t on the tick when elapsed reaches
        // total.
        e -= launchTicks[s];
        t -= launchTicks[s];
    }
    const int32_t a = GetItemCoords(item.type).oy;
    int32_t m = a - 18;
    // m is the height below the slot's anchor, with larger values lower. For t = 600 the bread
    // drops to a - 18 in 10 ticks, sinks slowly to a - 5 until tick 580, moves to -20 by tick 590
    // and settles at a - 18 by tick 600, where finished toast stays.
    if (t > BoostedToastTime) {
        if (e < 10)
            m = TweenInt(e, 0, a - 18, 10);
        else if (e < t - 20)
            m = TweenInt(e - 10, a - 18, a - 5, t - 30);
        else if (e < t - 10)
            m = TweenInt(e - t + 20, a - 5, -20, 10);
        else if (e < t)
            m = TweenInt(e - t + 10, -20, a - 18, 10);
    } else {
        // A short toast has no slow part: half of its ticks take it down to a - 13 and the rest
        // bring it to the same resting height of a - 18.
        const int32_t h = t / 2;
        if (e < h)
            m = TweenInt(e, 0, a - 13, h);
        else if (e < t)
            m = TweenInt(e - h, a - 13, a - 18, t - h);
    }
    const Point corner = Corner();
    const Point anchor = SlotAnchors[s];
    item.SetPosition(static_cast<float>(corner.x + anchor.x), static_cast<float>(corner.y + anchor.y + m));
}

void Toaster::Refresh()
{
    for (int32_t slot = 0; slot < SlotCount; ++slot)
        PositionSlotItem(slot);
}

void Toaster::UpdateCarriedMuffin()
{
    Item* carried = board != nullptr ? board->GetCarriedItem() : nullptr;
    if (carried == nullptr || carried->type != ItemType::EnglishMuffinRaw)
        return;
    const bool near = DistanceSq(*carried, static_cast<float>(x), static_cast<float>(y)) < MuffinSideRadiusSq;
    // Only the look changes. The type stays raw, so the check above still matches on later ticks
    // and the look goes back when the muffin is carried away.
    carried->SetDisplayType(near ? ItemType::EnglishMuffinRawSide : ItemType::EnglishMuffinRaw);
}

void Toaster::Update()
{
    Station::Update();
    UpdateCarriedMuffin();
    if (!glowHeld)
        highlightHeld = false;
    // Each slot is empty or done, so nothing is toasting and the sound instance is given back;
    // StartSound asks for a new one.
    if (emptyCount + doneCount == SlotCount)
        ReleaseSound();
    if (speedBoost) {
        if (boostCountdown > 0)
            --boostCountdown;
        if (boltHidden > 0)
            --boltHidden;
    }
    flights.Update();
    for (int32_t slot = 0; slot < SlotCount; ++slot) {
        const auto s = static_cast<size_t>(slot);
        if (!slotItems[s])
            continue;
        Item& item = *slotItems[s];
        item.Update();
        if (!IsToasting(slot))
            continue;
        if (soundStopped)
            StartSound();
        ++elapsed[s];
        // A total no longer than DoneWarningTicks cannot reach this, as elapsed is at least 1
        // here. A bread put in under a boost has its done sound played at insertion.
        if (elapsed[s] == total[s] - DoneWarningTicks)
            PlaySound(SOUND_TOASTER_DONE);
        // True for one tick only, since a finished slot is no longer counted. SetCoordSet follows
        // SetType so that it applies to the toasted type, and Recount runs before the tutorial
        // hears of it.
        if (elapsed[s] == total[s]) {
            item.SetType(ToastedTypeFor(item.type));
            item.SetCoordSet(ToasterSet, "");
            Recount();
            if (BoardLesson* tutorial = GetBoardTutorial())
                tutorial->OnCookingDone();
        }
        PositionSlotItem(slot);
    }
}

void Toaster::SetSpeedBoost(bool on)
{
    speedBoost = on;
    boostCountdown = 0;
    if (!on)
        return;
    for (int32_t slot = 0; slot < SlotCount; ++slot) {
        const auto s = static_cast<size_t>(slot);
        // A bread with more left than the boosted time starts that short time from 0; one closer
        // to its end keeps its own. Turning the boost off returns above and leaves the totals as
        // they are.
        if (!IsToasting(slot) || total[s] - elapsed[s] <= BoostedToastTime)
            continue;
        elapsed[s] = 0;
        total[s] = BoostedToastTime;
        PlaySound(SOUND_TOASTER_DONE);
    }
}

void Toaster::NotifySpeedBoost(int32_t ticksLeft)
{
    boostCountdown = ticksLeft;
}

bool Toaster::GetDropTarget(float& targetX, float& targetY, int32_t ticks)
{
    const Point corner = Corner();
    targetX = static_cast<float>(corner.x + BoltPlace.x);
    targetY = static_cast<float>(corner.y + BoltPlace.y);
    // DrawLevers leaves the bolt out until this has run down, which Update counts only while
    // speedBoost is on.
    boltHidden = ticks;
    return true;
}

RefPtr<Item> Toaster::TakeItem(Item& key)
{
    for (int32_t slot = 0; slot < SlotCount; ++slot) {
        if (slotItems[static_cast<size_t>(slot)].Get() == &key && IsDone(slot)) {
            RefPtr<Item> taken(&key);
            RemoveSlot(slot);
            return taken;
        }
    }
    return RefPtr<Item>();
}

RefPtr<Item> Toaster::TakeItemAt(int32_t px, int32_t py, bool peekOnly)
{
    // Only finished toast is offered: a click on the toaster, or on a toast, takes the finished
    // toast under the point, else the finished toast nearest to it. A click on the bread still
    // toasting takes the other slot's finished toast.
    int32_t candidate = -1;
    // Right is tried first, so where the two toasts overlap, its toast is the one taken.
    for (int32_t slot : { Right, Left }) {
        Item* item = slotItems[static_cast<size_t>(slot)].Get();
        if (IsDone(slot) && item->ContainsPoint(px, py) && item->HitTest(px, py)) {
            candidate = slot;
            break;
        }
    }
    if (candidate < 0) {
        bool onToaster = IsOnStation(static_cast<float>(px), static_cast<float>(py));
        float best = 0.0f;
        for (int32_t slot = 0; slot < SlotCount; ++slot) {
            Item* item = slotItems[static_cast<size_t>(slot)].Get();
            if (item == nullptr)
                continue;
            onToaster = onToaster || item->ContainsPoint(px, py);
            if (!IsDone(slot))
                continue;
            const float d = DistanceSq(*item, static_cast<float>(px), static_cast<float>(py));
            if (candidate < 0 || d < best) {
                candidate = slot;
                best = d;
            }
        }
        if (!onToaster)
            return RefPtr<Item>();
    }
    if (candidate < 0)
        return RefPtr<Item>();
    RefPtr<Item> item = slotItems[static_cast<size_t>(candidate)];
    if (!peekOnly)
        RemoveSlot(candidate);
    return item;
}

bool Toaster::IsCookingAt(int32_t px, int32_t py)
{
    bool toasting = false;
    bool onToaster = IsOnStation(static_cast<float>(px), static_cast<float>(py));
    for (int32_t slot = 0; slot < SlotCount; ++slot) {
        Item* item = slotItems[static_cast<size_t>(slot)].Get();
        // Finished toast is passed over: it neither counts as cooking nor widens the area beyond
        // the toaster's own.
        if (item == nullptr || IsDone(slot))
            continue;
        toasting = true;
        onToaster = onToaster || item->ContainsPoint(px, py);
    }
    return toasting && onToaster;
}

bool Toaster::RemoveItem(Item& item, bool evenIfUnfinished)
{
    for (int32_t slot = 0; slot < SlotCount; ++slot) {
        if (slotItems[static_cast<size_t>(slot)].Get() != &item)
            continue;
        if (!IsDone(slot) && !evenIfUnfinished)
            return false;
        RemoveSlot(slot);
        return true;
    }
    return false;
}

void Toaster::CollectItems(std::vector<RefPtr<Item>>& items)
{
    for (int32_t slot = 0; slot < SlotCount; ++slot) {
        if (IsDone(slot))
            items.push_back(slotItems[static_cast<size_t>(slot)]);
    }
}

void Toaster::CollectItemTypes(AvailableItems& items)
{
    for (int32_t slot = 0; slot < SlotCount; ++slot) {
        Item* item = slotItems[static_cast<size_t>(slot)].Get();
        // Bread still toasting is reported with the type it will have when done, unlike in
        // CollectItems, which leaves it out altogether.
        if (item != nullptr)
            items.Add(*item, IsToasting(slot) ? ToastedTypeFor(item->type) : ItemTypeNone);
    }
}

void Toaster::LaunchItems()
{
    for (int32_t slot = 0; slot < SlotCount; ++slot) {
        const auto s = static_cast<size_t>(slot);
        // An elapsed of 0 marks bread put in since the last Update, so this has to be called
        // between the insertion and the next tick. The flight's length is kept for
        // PositionSlotItem.
        if (!slotItems[s] || elapsed[s] != 0)
            continue;
        Item& item = *slotItems[s];
        launchTicks[s] = flights.AddFlight(item, FPoint(0.0f, 0.0f), FPoint(item.x, item.y), FlightTicks).duration;
    }
}

bool Toaster::IsBusy()
{
    return !flights.IsEmpty();
}

void Toaster::StartSound()
{
    // Cleared before the early returns, so that Update does not ask for a sound again on each tick
    // when no instance can be had.
    soundStopped = false;
    if (tickSound != nullptr && tickSound->IsPlaying())
        return;
    if (tickSound == nullptr) {
        if (board == nullptr)
            return;
        tickSound = board->GetSounds().NewInstance(SOUND_TOASTER_TICK);
        if (tickSound == nullptr)
            return;
    }
    tickSound->Play(true, false);
}

void Toaster::StopSound()
{
    if (tickSound != nullptr)
        tickSound->Stop(false);
    soundStopped = true;
}

void Toaster::ReleaseSound()
{
    if (tickSound == nullptr)
        return;
    tickSound->Stop(true);
    tickSound->Release();
    tickSound = nullptr;
}

void Toaster::PlaySound(int32_t soundId)
{
    if (board != nullptr)
        board->QueueSound(soundId, 0, ToasterSoundGap);
}

void Toaster::DrawForeground(Graphics& g)
{
    flights.Draw(g);
}

void Toaster::DrawBackground(Graphics& g)
{
    const Point corner = Corner();
    if (IMAGE_TOASTER_SHADOW != nullptr)
        DrawHighlight(g, IMAGE_TOASTER_SHADOW, corner.x + ShadowPlace.x, corner.y + ShadowPlace.y, 0);
    if (IMAGE_TOASTER != nullptr)
        g.DrawImage(IMAGE_TOASTER, corner.x, corner.y);
}

void Toaster::DrawAll(Graphics& g)
{
    DrawBackground(g);
    Draw(g);
}

void Toaster::Draw(Graphics& g)
{
    if (introBlink && IsIntroBlinkOn())
        return;
    const Point corner = Corner();
    const bool highlighted = glowHeld || glowCount > 0 || IsBlinkOn();
    // An empty toaster needs no masks, as there is no bread for them to cover, so DrawSlots is
    // left out altogether. The body itself comes from DrawBackground, which has to run before
    // this.
    const bool holdsAny = emptyCount < SlotCount;
    if (highlighted) {
        DrawGlowImage(g, glowImage.get(), corner.x, corner.y);
        DrawBrightened(g, IMAGE_TOASTER, corner.x, corner.y, GetGlowAlpha(BodyBrighten), true);
    }
    // The picture in front of the toaster is drawn again over it.
    if ((highlighted || holdsAny) && linkedPicture != nullptr)
        linkedPicture->overlayRequested = true;
    if (holdsAny)
        DrawSlots(g, highlighted);
    DrawLevers(g);
}

void Toaster::DrawSlots(Graphics& g, bool highlighted)
{
    const Point corner = Corner();
    for (int32_t slot = 0; slot < SlotCount; ++slot) {
        const auto s = static_cast<size_t>(slot);
        Item* item = slotItems[s].Get();
        // Bread still in flight is drawn by DrawForeground, in front of the toaster.
        if (item != nullptr && !flights.IsFlying(*item)) {
            const bool wasHighlighted = item->highlighted;
            // Finished toast glows as a machine's ready light does: the levers alone, back up,
            // read as an idle toaster.
            item->highlighted = highlightHeld || IsDone(slot);
            item->Draw(g);
            item->highlighted = wasHighlighted;
            if (IsToasting(slot)) {
                // The toasted look fades in over the raw one as the toast runs.
                const int32_t alpha =
                    speedBoost ? 255 : std::clamp(static_cast<int32_t>(int64_t {elapsed[s]} * 255 / total[s]), 0, 255);
                // Elapsed 300 of 600 gives 127, about half; the product is taken in 64 bits so
                // that it cannot overflow. Under a boost the toasted look is shown in full from
                // the start.
                if (alpha >= 1) {
                    // The same item is drawn a second time with another displayType, which is put
                    // back afterwards. If the lookup gives no item type, the raw look is used for
                    // both.
                    const int32_t rawLook = item->displayType;
                    item->displayType = CoordsLookup(ToasterSet, ToastedTypeFor(item->type));
                    if (!IsItemType(item->displayType))
                        item->displayType = rawLook;
                    const bool colorize = g.GetColorizeImages();
                    g.SetColorizeImages(true);
                    g.SetColor(Color(0xFFFFFF, alpha));
                    item->Draw(g);
                    g.SetColorizeImages(colorize);
                    item->displayType = rawLook;
                }
            }
            if (item->powerupCount > 0) {
                const int32_t a = GetItemCoords(item->type).oy;
                item->DrawPowerupIcons(g, static_cast<int32_t>(item->x), static_cast<int32_t>(item->y) - a - 10);
            }
        }
        // The mask goes over the item just drawn, so the bread seems to stand inside its slot and
        // not in front of the toaster.
        Image* mask = slot == Left ? IMAGE_TOASTER_MASK_LEFT : IMAGE_TOASTER_MASK_RIGHT;
        DrawBrightened(g, mask, corner.x + MaskPlaces[s].x, corner.y + MaskPlaces[s].y, GetGlowAlpha(BodyBrighten),
                       highlighted);
    }
}

void Toaster::DrawLevers(Graphics& g)
{
    const Point corner = Corner();
    if (speedBoost && boltHidden <= 0 && IMAGE_TOASTER_BOLT != nullptr) {
        // A boostCountdown of 0 shows cel 1 steadily; while it runs, the cel changes each time
        // BlinkPhase ticks have passed.
        const int32_t cel = boostCountdown == 0 || (boostCountdown / BlinkPhase) % 2 == 1 ? 1 : 0;
        g.DrawImageCel(IMAGE_TOASTER_BOLT, corner.x + BoltPlace.x, corner.y + BoltPlace.y, cel);
    }
    if (IMAGE_TOASTER_KNOB == nullptr)
        return;
    for (int32_t slot = 0; slot < SlotCount; ++slot) {
        const auto s = static_cast<size_t>(slot);
        const auto e = static_cast<float>(elapsed[s]);
        const auto t = static_cast<float>(total[s]);
        float down = 0.0f;
        // down is the lever's share of its 27 pixels. For a total of 600 it grows until tick 575,
        // where it is 1, and falls to 0 by tick 580, just as the toast starts its jump. At tick
        // 578 it is 2 / 5, which gives 10 pixels.
        if (total[s] > BoostedToastTime) {
            if (e < t - 25.0f)
                down = e / (t - 25.0f);
            else if (e < t - 20.0f)
                down = (t - e - 20.0f) / 5.0f;
        } else {
            // A short toast has its lever down after 5 ticks and up again at 10: tick 3 gives 0.6,
            // or 16 pixels.
            down = e < 5.0f ? e / 5.0f : (10.0f - e) / 5.0f;
        }
        const auto offset = static_cast<int32_t>(std::trunc(down * static_cast<float>(LeverTravel)));
        g.DrawImage(IMAGE_TOASTER_KNOB, corner.x + LeverPlaces[s].x, corner.y + LeverPlaces[s].y + offset);
    }
}

} // namespace Vorn
