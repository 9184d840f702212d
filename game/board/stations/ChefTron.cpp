#include "game/board/stations/ChefTron.h"

#include "game/board/Board.h"
#include "game/board/Customer.h"

#include "game/items/core/ItemTypeIds.h"
#include "game/items/dishes/ItemCombiner.h"
#include "game/items/drawing/GameState.h"
#include "game/items/menu/AvailableItems.h"
#include "game/resources/ResourceIds.h"

#include "VornAppFramework/base/TwisterRandom.h"
#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/graphics/Image.h"

#include <algorithm>
#include <map>
#include <vector>

namespace Vorn {

namespace {

constexpr int32_t LeftX = 0;
constexpr int32_t LeftY = 0;
constexpr int32_t RightX = 227;
constexpr int32_t RightY = 149;
constexpr float BodyRadiusSq = 2500.0f;

} // namespace

ChefTron::ChefTron(Board* owner) : board(owner)
{
    id = "cheftron";
}

ChefTron::~ChefTron() = default;

void ChefTron::OnAddedToBoard(Board& owner)
{
    board = &owner;
}

void ChefTron::AttachBelt(ConveyorBelt& newBelt)
{
    belt = RefPtr<ConveyorBelt>(&newBelt);
    newBelt.SetSource(this);
    // The curve's first segment becomes the arm; the belt starts at its second control point.
    std::vector<SplinePath::Point>& points = newBelt.path.points;
    const auto armEnd = static_cast<size_t>(std::min<int32_t>(newBelt.path.GetSegmentStart(1), newBelt.path.GetPointCount()));
    armPath.Reset();
    if (armEnd >= 1)
        armPath.points.assign(points.begin(), points.begin() + static_cast<std::ptrdiff_t>(armEnd - 1));
    points.erase(points.begin(), points.begin() + static_cast<std::ptrdiff_t>(armEnd));
    for (int32_t& start : newBelt.path.segmentStarts)
        start = std::max(start - static_cast<int32_t>(armEnd), 0);
}

void ChefTron::SetImage(std::unique_ptr<Image> picture)
{
    customPicture = std::move(picture);
}

void ChefTron::QueueItem(Item& item)
{
    queue.emplace_back(&item);
    delay = 0;
}

void ChefTron::Reset()
{
    carried = RefPtr<Item>();
    queue.clear();
    progress = 0.0f;
    delay = 0;
}

void ChefTron::Glance(int32_t ticks)
{
    eyeTarget = 0;
    glanceTicks = std::max(glanceTicks, ticks);
}

void ChefTron::Update()
{
    Station::Update();
    if (glanceTicks > 0 && --glanceTicks == 0)
        eyeTarget = EyeRest;
    if (eyeValue < eyeTarget)
        ++eyeValue;
    else if (eyeValue > eyeTarget)
        --eyeValue;
    if (!belt)
        return;
    if (progress == 0.0f) {
        if (delay > 0) {
            --delay;
            return;
        }
        if (!belt->CanAcceptNewItem())
            return;
        FetchNextItem();
    }
    progress += ConveyorBelt::Speed;
    const auto spacing = static_cast<float>(GetBeltSpacing());
    if (spacing <= progress) {
        // The item waits at the arm's end until its picture has room beside the belt's first one.
        if (carried && !belt->HasRoomAtStart(*carried)) {
            progress = spacing;
            carried->Update();
            return;
        }
        if (carried) {
            const RefPtr<Item> handed = carried;
            carried = RefPtr<Item>();
            belt->AddItemAtStart(*handed);
        }
        progress = 0.0f;
        return;
    }
    if (carried) {
        carried->Update();
        const int32_t count = armPath.GetPointCount();
        const auto index = static_cast<int32_t>(progress * static_cast<float>(count) / spacing);
        if (index >= 0 && index < count) {
            const SplinePath::Point point = armPath.GetPoint(index);
            carried->SetPosition(point.x, point.y);
        }
    }
}

void ChefTron::FetchNextItem()
{
    if (!queue.empty()) {
        carried = queue.front();
        queue.pop_front();
    } else if (board != nullptr && board->IsTutorialActive()) {
        return;
    } else {
        ChooseNextItem();
    }
    if (!carried) {
        delay = GetBeltSpacing();
        return;
    }
    carried->SetCoordSet("belt", "");
    if (!announced) {
        PlaySample(SOUND_CONVEYOR);
        announced = true;
    }
}

bool ChefTron::TryCarryNeeded(AvailableItems& table)
{
    if (!table.HasPendingItems())
        return false;
    const int32_t itemType = table.ChooseNextType();
    if (itemType == ItemTypeNone)
        return false;
    GetItemCombiner().CreateItem(carried, itemType);
    return static_cast<bool>(carried);
}

void ChefTron::ChooseNextItem()
{
    if (board == nullptr)
        return;
    AvailableItems table(board);
    int32_t missing = AskSeatedCustomers(table);
    if (TryCarryNeeded(table))
        return;
    // What the seated customers lack, before the customers still to come are asked too.
    std::vector<int32_t> seatedNeeds;
    for (const std::map<int32_t, int32_t>* needs : { &table.needUrgent, &table.needHigh, &table.needMedium, &table.needLow }) {
        for (const auto& need : *needs)
            seatedNeeds.push_back(need.first);
    }

    int32_t fallback = ItemTypeNone;
    if (missing >= ManyMissing || (missing > 0 && static_cast<uint32_t>(Rand()) % 100U < MissingChance)) {
        fallback = table.ChooseNextType();
        missing = ManyMissing;
    }
    const std::list<RefPtr<Customer>>& coming = board->GetQueue();
    bool tried = false;
    for (const RefPtr<Customer>& customer : coming) {
        if (missing >= ManyMissing)
            break;
        if (!customer->CanRobotServe(table))
            ++missing;
        if (!tried) {
            tried = true;
            if (TryCarryNeeded(table)) {
                KeepLastPlace(seatedNeeds);
                return;
            }
        }
    }
    if (!tried && !coming.empty()) {
        coming.front()->CanRobotServe(table);
        if (TryCarryNeeded(table)) {
            KeepLastPlace(seatedNeeds);
            return;
        }
    }
    if (fallback == ItemTypeNone)
        fallback = table.ChooseNextType();
    if (fallback == ItemTypeNone)
        return;
    GetItemCombiner().CreateItem(carried, fallback);
    KeepLastPlace(seatedNeeds);
}

void ChefTron::KeepLastPlace(const std::vector<int32_t>& seatedNeeds)
{
    if (!carried || !belt)
        return;
    carried->SetCoordSet("belt", "");
    const bool seatedNeed = std::find(seatedNeeds.begin(), seatedNeeds.end(), carried->type) != seatedNeeds.end();
    // A kind a seated customer lacks and the belt carries none of (two burgers' buns and no
    // patty) must find a place after this item.
    const auto absent = std::find_if(seatedNeeds.begin(), seatedNeeds.end(), [this](int32_t type) { return !BeltCarries(type); });
    if (seatedNeed && (absent == seatedNeeds.end() || !BeltCarries(carried->type)))
        return;
    RefPtr<Item> lacking;
    if (absent != seatedNeeds.end()) {
        GetItemCombiner().CreateItem(lacking, *absent);
        if (lacking)
            lacking->SetCoordSet("belt", "");
    }
    if (belt->PlacesLeft(*carried, 2) >= 2 && (!lacking || belt->PlacesLeft(*lacking, 2) >= 2))
        return;
    if (lacking) {
        carried = lacking;
        return;
    }
    // Stocked ahead for customers still to come, this item would close the line; what a seated
    // customer lacks could then not come until the player cleared the belt.
    carried = RefPtr<Item>();
    if (seatedNeeds.empty())
        return;
    AvailableItems table(board);
    AskSeatedCustomers(table);
    const int32_t itemType = table.ChooseNextType();
    if (itemType != ItemTypeNone)
        GetItemCombiner().CreateItem(carried, itemType);
}

bool ChefTron::BeltCarries(int32_t itemType) const
{
    const std::list<RefPtr<Item>>& riding = belt->GetItems();
    return std::any_of(riding.begin(), riding.end(), [itemType](const RefPtr<Item>& item) { return item->type == itemType; });
}

int32_t ChefTron::AskSeatedCustomers(AvailableItems& table)
{
    table.specialItem = RefPtr<Item>(board->GetCarriedItem());
    board->CollectAvailableItems(table, true);
    std::vector<Customer*> seated;
    board->GetCustomersByTime(seated);
    int32_t missing = 0;
    for (Customer* customer : seated) {
        if (!customer->CanRobotServe(table))
            ++missing;
    }
    return missing;
}

void ChefTron::CollectItemTypes(AvailableItems& table)
{
    if (carried)
        table.Add(*carried);
}

bool ChefTron::GetDropDistance(Item& item, float& distanceSq)
{
    const float d = item.DistanceSqTo(FPoint(BodyX, BodyY));
    if (d >= BodyRadiusSq)
        return false;
    distanceSq = d;
    return true;
}

bool ChefTron::WaitsAtArmEnd() const
{
    return carried && progress >= static_cast<float>(GetBeltSpacing()) &&
           (board == nullptr || !board->IsWaitingFlagSet());
}

RefPtr<Item> ChefTron::HandOverCarried()
{
    RefPtr<Item> taken = carried;
    carried = RefPtr<Item>();
    progress = 0.0f;
    return taken;
}

RefPtr<Item> ChefTron::TakeItemAt(int32_t px, int32_t py, bool peekOnly)
{
    if (!WaitsAtArmEnd() || !carried->ContainsPoint(px, py))
        return RefPtr<Item>();
    return peekOnly ? carried : HandOverCarried();
}

RefPtr<Item> ChefTron::TakeItem(Item& key)
{
    if (!WaitsAtArmEnd() || carried.Get() != &key)
        return RefPtr<Item>();
    return HandOverCarried();
}

void ChefTron::DrawEyes(Graphics& g)
{
    const int32_t cel = eyeValue / 4;
    if (IMAGE_CHEFTRONEYES != nullptr && cel >= 0 && cel < EyeCels)
        g.DrawImageCel(IMAGE_CHEFTRONEYES, EyesX, EyesY, cel);
}

void ChefTron::DrawBackground(Graphics& g)
{
    if (customPicture) {
        g.DrawImage(customPicture.get(), x, y);
        return;
    }
    if (IMAGE_CHEFTRON_LEFT != nullptr)
        g.DrawImage(IMAGE_CHEFTRON_LEFT, LeftX, LeftY);
    if (IMAGE_CHEFTRON_RIGHT != nullptr)
        g.DrawImage(IMAGE_CHEFTRON_RIGHT, RightX, RightY);
    DrawEyes(g);
}

void ChefTron::Draw(Graphics& g)
{
    // The background holds the resting eyes.
    if (eyeValue / 4 != EyeRest / 4)
        DrawEyes(g);
    if (carried && (board == nullptr || !board->IsWaitingFlagSet()))
        carried->Draw(g);
}

} // namespace Vorn
