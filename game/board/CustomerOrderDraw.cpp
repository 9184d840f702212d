// The customer's order bubble with its stacked items, the dog's thought bubble, the served mood
// and the patience meter under the seat.
#include "game/board/Board.h"
#include "game/board/BoardHost.h"
#include "game/board/Customer.h"

#include "game/items/core/ItemCoords.h"
#include "game/items/core/ItemPlacement.h"
#include "game/items/core/ItemTypes.h"
#include "game/items/drawing/GameDrawing.h"
#include "game/items/drawing/GameStrings.h"
#include "game/resources/ResourceIds.h"

#include "VornAppFramework/graphics/Font.h"
#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/graphics/Image.h"
#include "VornAppFramework/graphics/Transform.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace Vorn {

namespace {

// The bubble's top-left corner from the customer's point.
constexpr int32_t BubbleDx = -81;
constexpr int32_t BubbleDy = -45;
// Each further copy of a stack lies down of the one behind it by StackStepY, and to the right by
// a share of the copy's width, never less than StackStepX. Copies 8 pixels apart, a dish over a
// dish, read as one picture with a rim, and "two burgers" as one burger: each copy shows more
// than half of itself, so that the count reads.
constexpr int32_t StackStepX = 8;
constexpr int32_t StackStepY = 4;
constexpr int32_t CopyShownPercent = 55;
constexpr int32_t BubbleMiddleX = 84;
constexpr int32_t BubbleMiddleY = 42;
constexpr int32_t PairWidthLimit = 158;
constexpr int32_t AnnoyedTicks = 100;
constexpr int32_t ServedMoodDelay = 20;
constexpr int32_t MeterStyles = 6;
constexpr int32_t FreezeBlinkTicks = 200;
constexpr int32_t FreezePopLength = 50;
// The dog's thought bubble, from the customer's point.
constexpr int32_t ThoughtDx = -126;
constexpr int32_t ThoughtDy = 75;
// The patience meter, from the customer's point, and the width its stars and bar take when its
// picture is not loaded.
constexpr int32_t MeterDx = -26;
constexpr int32_t MeterDy = 55;
constexpr int32_t MeterWidth = 84;
// Stacks of one bubble keep this far apart once they are moved apart.
constexpr int32_t StackGap = 2;
constexpr int32_t SeparatingRounds = 8;
// The bubble's body, less its rim, from the bubble's top-left corner: every stack stands inside
// it. The body is a rectangle with rounded corners from (3, 3) to (157, 87).
constexpr int32_t BodyLeft = 6;
constexpr int32_t BodyTop = 6;
constexpr int32_t BodyRight = 154;
constexpr int32_t BodyBottom = 84;
// A bubble keeps this far inside the board's 800 pixels; one of an outer seat moves in, and all
// that is drawn in it moves along.
constexpr int32_t BoardWidth = 800;
constexpr int32_t EdgeMargin = 10;

int32_t PlateCategory(int32_t type)
{
    switch (type) {
    case ItemType::Breakfast:
    case ItemType::ClownPlate:
    case ItemType::Dinner:
        return 0;
    case ItemType::Pizza:
        return 1;
    case ItemType::Snack:
        return 2;
    case ItemType::BreakfastSandwich:
    case ItemType::Sandwich:
        return 3;
    case 128:
    case 129:
    case 130:
    case 150:
    case 151:
    case 152:
    case ItemType::Salad:
    case ItemType::Soup:
        return 4;
    case ItemType::BreakfastSide:
    case ItemType::Dessert:
        return 5;
    default:
        return -1;
    }
}

// The rectangle of one copy and the item's position inside it. A dish's rectangle covers all its
// parts (a burger rises far above the bottom bun at its position), so that its stack is centred
// as a whole, not by the position alone.
struct ItemBox {
    int32_t anchorX = 0;
    int32_t anchorY = 0;
    int32_t width = 0;
    int32_t height = 0;
};

ItemBox BoxOf(Item& item)
{
    Rect rect;
    item.GetRect(rect);
    FPoint anchor;
    item.GetAnchorOffset(anchor);
    ItemBox box;
    box.anchorX = static_cast<int32_t>(anchor.x);
    box.anchorY = static_cast<int32_t>(anchor.y);
    box.width = rect.width;
    box.height = rect.height;
    return box;
}

int32_t StepX(Item& item)
{
    return std::max(StackStepX, BoxOf(item).width * CopyShownPercent / 100);
}

int32_t StackWidth(const OrderEntry& entry)
{
    return BoxOf(*entry.item).width + StepX(*entry.item) * (entry.needed - 1);
}

int32_t StackHeight(const OrderEntry& entry)
{
    return BoxOf(*entry.item).height + StackStepY * (entry.needed - 1);
}

// The stack's top-left corner at (left, top).
void PlaceStack(OrderEntry& entry, int32_t left, int32_t top)
{
    const ItemBox box = BoxOf(*entry.item);
    const int32_t shift = entry.needed - 1;
    entry.item->SetPosition(static_cast<float>(left + box.anchorX + StepX(*entry.item) * shift),
                            static_cast<float>(top + box.anchorY + StackStepY * shift));
}

// The front copy's rectangle top.
int32_t StackTop(const OrderEntry& entry)
{
    return static_cast<int32_t>(entry.item->y) - BoxOf(*entry.item).anchorY - StackStepY * (entry.needed - 1);
}

// The rectangle of the whole stack, every copy, where the entry is placed.
Rect StackRect(const OrderEntry& entry)
{
    const ItemBox box = BoxOf(*entry.item);
    const int32_t shift = entry.needed - 1;
    return Rect(static_cast<int32_t>(entry.item->x) - box.anchorX - StepX(*entry.item) * shift, StackTop(entry), StackWidth(entry),
                StackHeight(entry));
}

void MoveStack(OrderEntry& entry, int32_t dx, int32_t dy)
{
    entry.item->SetPosition(entry.item->x + static_cast<float>(dx), entry.item->y + static_cast<float>(dy));
}

// How far two rectangles reach into each other along one axis (<= 0: apart).
int32_t Reach(int32_t startA, int32_t lengthA, int32_t startB, int32_t lengthB)
{
    return std::min(startA + lengthA, startB + lengthB) - std::max(startA, startB);
}

// The places the layout gives suit pictures of 35 pixels or so. Larger ones would be drawn over
// one another, or hang under the patience meter, which is drawn over the bubble: a stack that
// reaches the meter rises above it, and of two stacks that meet, the one above rises clear of the
// one below, or, where they meet less side by side than one above the other, the two move apart
// sideways. Where they then rise over the bubble's body, the drawing makes the order smaller
// (FitIntoBody).
void SeparateStacks(std::vector<OrderEntry*>& stacks, int32_t meterLeft, int32_t meterTop, int32_t meterWidth)
{
    for (int32_t round = 0; round < SeparatingRounds; ++round) {
        bool moved = false;
        for (OrderEntry* entry : stacks) {
            const Rect rect = StackRect(*entry);
            const int32_t below = rect.y + rect.height - meterTop;
            if (below > 0 && Reach(rect.x, rect.width, meterLeft, meterWidth) > 0) {
                MoveStack(*entry, 0, -below);
                moved = true;
            }
        }
        for (size_t i = 0; i < stacks.size(); ++i) {
            for (size_t j = i + 1; j < stacks.size(); ++j) {
                const Rect a = StackRect(*stacks[i]);
                const Rect b = StackRect(*stacks[j]);
                const int32_t across = Reach(a.x, a.width, b.x, b.width);
                const int32_t down = Reach(a.y, a.height, b.y, b.height);
                if (across <= -StackGap || down <= -StackGap)
                    continue;
                moved = true;
                if (down <= across) {
                    // The upper one (by its bottom) rises.
                    const bool aUpper = a.y + a.height <= b.y + b.height;
                    MoveStack(aUpper ? *stacks[i] : *stacks[j], 0, -(down + StackGap));
                } else {
                    const int32_t push = across + StackGap;
                    const bool aLeft = a.x + a.width / 2 <= b.x + b.width / 2;
                    MoveStack(*stacks[i], aLeft ? -push / 2 : push - push / 2, 0);
                    MoveStack(*stacks[j], aLeft ? push - push / 2 : -push / 2, 0);
                }
            }
        }
        if (!moved)
            return;
    }
}

// The item drawn as one copy of an order stack: bare, at (dx, dy) from its place.
void DrawCopy(Graphics& g, Item& item, int32_t dx, int32_t dy, bool grey, bool keepHighlight, bool withEffect)
{
    const bool highlighted = item.highlighted;
    const bool flashOn = item.flashOn;
    const bool effect = item.drawEffect;
    const bool icons = item.showPowerups;
    if (!keepHighlight) {
        item.highlighted = false;
        item.flashOn = false;
    }
    item.drawEffect = withEffect;
    item.showPowerups = false;
    GreyItemPictures = grey;
    g.Translate(dx, dy);
    item.Draw(g);
    g.Translate(-dx, -dy);
    GreyItemPictures = false;
    item.highlighted = highlighted;
    item.flashOn = flashOn;
    item.drawEffect = effect;
    item.showPowerups = icons;
}

// The entry's copies, earlier ones behind, up and to the left; served copies grey; a check mark
// once every copy has landed.
void DrawStack(Graphics& g, OrderEntry& entry)
{
    const int32_t n = entry.needed;
    const int32_t landed = entry.served - static_cast<int32_t>(entry.flying.size());
    const int32_t stepX = StepX(*entry.item);
    for (int32_t i = 0; i < n; ++i) {
        const int32_t back = i - n + 1;
        DrawCopy(g, *entry.item, stepX * back, StackStepY * back, i < landed, i == landed,
                 i == n - 1 && i >= landed);
    }
    if (landed >= n && IMAGE_CHECKMARK != nullptr) {
        Image* check = IMAGE_CHECKMARK;
        g.DrawImage(check, static_cast<int32_t>(entry.item->x) + 5 - check->GetWidth() / 2,
                    static_cast<int32_t>(entry.item->y) + 5 - check->GetHeight());
    }
}

// A ninja fading in or out tints everything of its own.
class NinjaFade {
public:
    NinjaFade(Graphics& graphics, int32_t alpha)
        : g(graphics)
        , active(alpha < 255)
    {
        if (!active)
            return;
        colour = g.GetColor();
        colorize = g.GetColorizeImages();
        g.SetColor(Color(255, 255, 255, std::max(alpha, 0)));
        g.SetColorizeImages(true);
    }
    ~NinjaFade()
    {
        if (!active)
            return;
        g.SetColor(colour);
        g.SetColorizeImages(colorize);
    }
    NinjaFade(const NinjaFade&) = delete;
    NinjaFade& operator=(const NinjaFade&) = delete;

private:
    Graphics& g;
    bool active = false;
    Color colour;
    bool colorize = false;
};

// How far a picture of that width with its left edge at left moves to stay inside the board.
int32_t InsideShift(Image* picture, int32_t left)
{
    if (picture == nullptr)
        return 0;
    if (left < EdgeMargin)
        return EdgeMargin - left;
    return std::min(BoardWidth - EdgeMargin - (left + picture->GetWidth()), 0);
}

// How the stacks of the speech bubble are drawn so that they stand inside its body: at scale, about
// (centreX, centreY), then moved by (dx, dy), in the customer's coordinates. The layout keeps them
// apart at their full size; an order too large for the body at that size (a tall cup over a
// burger) is drawn smaller as a whole, so that its stacks keep their places to one another.
struct BodyFit {
    float scale = 1.0f;
    float centreX = 0.0f;
    float centreY = 0.0f;
    int32_t dx = 0;
    int32_t dy = 0;
};

BodyFit FitIntoBody(const std::vector<OrderEntry>& order)
{
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    bool any = false;
    // Every entry of the layout, shown or not yet, so that the stacks stay put as entries appear.
    for (const OrderEntry& entry : order) {
        if (entry.separate)
            continue;
        const Rect rect = StackRect(entry);
        left = any ? std::min(left, rect.x) : rect.x;
        top = any ? std::min(top, rect.y) : rect.y;
        right = any ? std::max(right, rect.x + rect.width) : rect.x + rect.width;
        bottom = any ? std::max(bottom, rect.y + rect.height) : rect.y + rect.height;
        any = true;
    }
    BodyFit fit;
    if (!any)
        return fit;
    const int32_t bodyLeft = BubbleDx + BodyLeft;
    const int32_t bodyTop = BubbleDy + BodyTop;
    const int32_t bodyRight = BubbleDx + BodyRight;
    const int32_t bodyBottom = BubbleDy + BodyBottom;
    fit.scale = std::min({ 1.0f, static_cast<float>(bodyRight - bodyLeft) / static_cast<float>(std::max(right - left, 1)),
                           static_cast<float>(bodyBottom - bodyTop) / static_cast<float>(std::max(bottom - top, 1)) });
    fit.centreX = static_cast<float>(left + right) / 2.0f;
    fit.centreY = static_cast<float>(top + bottom) / 2.0f;
    // The scaled box, moved the least that brings it inside.
    const float halfWidth = fit.scale * static_cast<float>(right - left) / 2.0f;
    const float halfHeight = fit.scale * static_cast<float>(bottom - top) / 2.0f;
    const auto shift = [](float centre, float half, int32_t low, int32_t high) {
        const float start = centre - half;
        const float end = centre + half;
        if (start < static_cast<float>(low))
            return static_cast<int32_t>(std::ceil(static_cast<float>(low) - start));
        if (end > static_cast<float>(high))
            return -static_cast<int32_t>(std::ceil(end - static_cast<float>(high)));
        return 0;
    };
    fit.dx = shift(fit.centreX, halfWidth, bodyLeft, bodyRight);
    fit.dy = shift(fit.centreY, halfHeight, bodyTop, bodyBottom);
    return fit;
}

} // namespace

bool Customer::IsAnnoyed() const
{
    return annoyedTicks >= AnnoyedTicks;
}

void Customer::LayoutOrder()
{
    size_t n = firstOrder.size();
    if (kind == CustomerKind::DogBag && n > 0) {
        OrderEntry& dog = firstOrder.back();
        dog.required = false;
        dog.separate = true;
        PlaceStack(dog, 0, 140);
        --n;
    }
    int32_t maxHeight = 0;
    bool allRearrangeable = true;
    int32_t big = -1;
    int32_t bigCategory = 0;
    for (size_t i = 0; i < n; ++i) {
        const OrderEntry& entry = firstOrder[i];
        maxHeight = std::max(maxHeight, GetItemCoords(entry.item->displayType).height + StackStepY * entry.needed);
        allRearrangeable = allRearrangeable && entry.item->rearrangeable;
        const int32_t category = PlateCategory(entry.item->type);
        if (category >= 0 && (big < 0 || category <= bigCategory)) {
            big = static_cast<int32_t>(i);
            bigCategory = category;
        }
    }
    const int32_t rowY = maxHeight < 60 ? 60 : std::min(maxHeight, 75);
    const auto at = [this](size_t i) -> OrderEntry& { return firstOrder[i]; };
    const auto placeItem = [](OrderEntry& entry, int32_t px, int32_t py) {
        entry.item->SetPosition(static_cast<float>(px), static_cast<float>(py));
    };
    switch (n) {
    case 1:
        PlaceStack(at(0), BubbleMiddleX - StackWidth(at(0)) / 2, BubbleMiddleY - StackHeight(at(0)) / 2);
        break;
    case 2: {
        const int32_t w0 = StackWidth(at(0));
        const int32_t w1 = StackWidth(at(1));
        int32_t y0 = rowY;
        int32_t y1 = rowY;
        if (w0 + w1 > PairWidthLimit && at(1).needed == 1) {
            y0 = 32;
            y1 = 60;
        }
        const int32_t total = std::min(w0 + w1 + 10, PairWidthLimit);
        const int32_t left0 = BubbleMiddleX - total / 2;
        const int32_t left1 = BubbleMiddleX + (total - total / 2) - w1;
        const auto placeX = [&](OrderEntry& entry, int32_t left, int32_t itemY) {
            const int32_t shift = StepX(*entry.item) * (entry.needed - 1);
            placeItem(entry, left + BoxOf(*entry.item).anchorX + shift, itemY);
        };
        placeX(at(0), left0, y0);
        placeX(at(1), left1, y1);
        break;
    }
    case 3:
        if (big >= 0) {
            std::swap(firstOrder[static_cast<size_t>(big)], firstOrder[2]);
            static const int32_t xs[3] = { 30, 130, 84 };
            static const int32_t bottoms[3] = { 40, 40, 78 };
            // The stack stands on its bottom by what its pictures show: the stacking height of
            // the coordinates is what a food adds to a dish (none for a cup), and by it a stack
            // hung below its bottom, under the patience meter.
            for (size_t i = 0; i < 3; ++i)
                PlaceStack(at(i), xs[i] - StackWidth(at(i)) / 2, bottoms[i] - StackHeight(at(i)));
        } else {
            placeItem(at(0), 40, rowY);
            placeItem(at(1), 85, rowY);
            placeItem(at(2), 130, rowY);
        }
        break;
    case 4: {
        if (big >= 0 && big != 3 && allRearrangeable)
            std::swap(firstOrder[static_cast<size_t>(big)], firstOrder[3]);
        placeItem(at(0), 48, 35);
        placeItem(at(1), 115, 35);
        placeItem(at(2), 48, 75);
        placeItem(at(3), 115, 75);
        for (size_t column = 0; column < 2; ++column) {
            OrderEntry& upper = at(column);
            OrderEntry& lower = at(column + 2);
            const int32_t overlap = StackTop(lower) - (StackTop(upper) + 35);
            if (overlap < 0) {
                placeItem(upper, static_cast<int32_t>(upper.item->x), 35 + (2 * overlap) / 3);
                placeItem(lower, static_cast<int32_t>(lower.item->x), 75 - overlap / 3);
            }
        }
        break;
    }
    default:
        break;
    }
    std::vector<OrderEntry*> stacks;
    for (size_t i = 0; i < n; ++i)
        stacks.push_back(&firstOrder[i]);
    // The meter in bubble coordinates: the bubble hangs at (BubbleDx, BubbleDy) from the customer.
    const int32_t meterWidth = IMAGE_PATIENCE_WIDGET != nullptr ? IMAGE_PATIENCE_WIDGET->GetWidth() : MeterWidth;
    SeparateStacks(stacks, MeterDx - BubbleDx, MeterDy - BubbleDy, meterWidth);
}

void Customer::LayoutOrderItems()
{
    LayoutOrder();
    for (OrderEntry& entry : firstOrder)
        entry.item->SetPosition(entry.item->x + BubbleDx, entry.item->y + BubbleDy);
}

void Customer::DrawOrder(Graphics& g)
{
    dogBubbleVisible = false;
    if (IsWalkingIn())
        return;
    const NinjaFade fade(g, GetFadeAlpha());
    const int32_t drawY = GetDrawY();
    const int32_t thoughtShift = InsideShift(IMAGE_THOUGHTBUBBLE, x + ThoughtDx);
    const int32_t speechShift = InsideShift(IMAGE_SPEECHBUBBLE_PERFECT, x + BubbleDx);
    DrawDogBubble(g, x + thoughtShift, drawY);
    DrawOrderContents(g, x + speechShift, drawY, x + speechShift + BubbleDx, drawY + BubbleDy);
    DrawFlyingItems(g, x, drawY, speechShift, thoughtShift);
}

void Customer::DrawDogBubble(Graphics& g, int32_t atX, int32_t drawY)
{
    if (firstOrder.empty())
        return;
    OrderEntry& dog = firstOrder.back();
    if (!dog.separate || !dog.shown || (price > 0 && leaveTicks > ServedMoodDelay))
        return;
    dogBubbleVisible = dog.served >= dog.needed || ticksOnBoard >= 110 ||
                       (ticksOnBoard > 50 && ticksOnBoard < 110 && ((ticksOnBoard - 50) / 15) % 2 == 0);
    if (!dogBubbleVisible)
        return;
    if (IMAGE_THOUGHTBUBBLE != nullptr)
        g.DrawImage(IMAGE_THOUGHTBUBBLE, atX + ThoughtDx, drawY + ThoughtDy);
    g.Translate(atX, drawY);
    DrawStack(g, dog);
    g.Translate(-atX, -drawY);
}

void Customer::DrawOrderContents(Graphics& g, int32_t atX, int32_t drawY, int32_t bubbleX, int32_t bubbleY)
{
    int32_t threshold = impatienceThreshold;
    if (IsAnnoyed() && !IsWalkingIn() && !done)
        threshold = threshold * 3 / 4;
    const bool servedMood = price > 0 && leaveTicks > ServedMoodDelay;
    // A dog owner whose only entry is the dog's orders nothing itself: the dog's bubble asks.
    const bool ownEntries =
        std::any_of(firstOrder.begin(), firstOrder.end(), [](const OrderEntry& entry) { return !entry.separate; });
    if (!servedMood && !ownEntries)
        return;
    Image* bubble = wait >= threshold && !relaxBubble ? IMAGE_SPEECHBUBBLE_BAD : IMAGE_SPEECHBUBBLE_PERFECT;
    if (bubble != nullptr)
        g.DrawImage(bubble, bubbleX, bubbleY);
    if (servedMood) {
        DrawServedMood(g, atX, drawY, bubbleX, bubbleY);
        return;
    }
    const BodyFit fit = FitIntoBody(firstOrder);
    g.Translate(atX + fit.dx, drawY + fit.dy);
    // An order drawn at its own size keeps the plain blits.
    const bool scaled = fit.scale < 1.0f;
    if (scaled)
        g.PushScale(fit.scale, fit.scale, fit.centreX, fit.centreY);
    for (OrderEntry& entry : firstOrder) {
        if (entry.shown && !entry.separate)
            DrawStack(g, entry);
    }
    if (scaled)
        g.PopTransform();
    g.Translate(-atX - fit.dx, -drawY - fit.dy);
}

void Customer::DrawFlyingItems(Graphics& g, int32_t atX, int32_t drawY, int32_t speechShift, int32_t thoughtShift)
{
    for (OrderEntry& entry : firstOrder) {
        if (!entry.shown || (entry.separate && !dogBubbleVisible))
            continue;
        // A flight starts where the item was and ends on its stack, wherever its bubble moved.
        const int32_t shift = entry.separate ? thoughtShift : speechShift;
        for (FlyingServedItem& flying : entry.flying) {
            const int32_t dx = atX + shift * (FlyTicks - flying.ticksLeft) / FlyTicks;
            g.Translate(dx, drawY);
            flying.item->Draw(g);
            g.Translate(-dx, -drawY);
        }
    }
}

void Customer::DrawServedMood(Graphics& g, int32_t atX, int32_t drawY, int32_t bubbleX, int32_t bubbleY)
{
    const int32_t alpha = GetFadeAlpha();
    // The localised build shows the mood as a word and stars instead of the baked-in pictures.
    const bool localized = board != nullptr && board->GetHost().IsLocalized();
    if (localized) {
        Image* star = IMAGE_GREEN_STAR;
        int32_t text = 0xFFFFFF;
        int32_t outline = 0;
        switch (hearts) {
        case 1:
        case 2:
            star = IMAGE_RED_STAR;
            text = 0x7D0202;
            outline = 0xEEC5C4;
            break;
        case 3:
            star = IMAGE_YELLOW_STAR;
            text = 0x885716;
            outline = 0xFCFFD2;
            break;
        case 4:
            text = 0x00811E;
            outline = 0x00F723;
            break;
        case 5:
            text = 0x025215;
            outline = 0x00F723;
            break;
        default:
            break;
        }
        const int32_t wordId = StringId::Mood1 + hearts - 1;
        const int32_t dy = GetLocStringAttrInt(wordId, "dy", 0);
        if (Font* font = FONT_MEDIUM_OUTLINE2) {
            font->SetLayerColor(DualString("Outline"), Color(outline, alpha));
            Font* before = g.GetFont();
            g.SetFont(font);
            g.SetColor(Color(text, alpha));
            g.WriteWordWrapped(Rect(atX - 80, drawY - 40 + dy, 160, 100), GetLocString(wordId), 17, 0);
            g.SetFont(before);
        }
        if (star != nullptr && hearts > 0) {
            const int32_t step = star->GetWidth() + 1;
            const int32_t left = atX - (step * hearts - 1) / 2;
            for (int32_t i = 0; i < hearts; ++i)
                g.DrawImage(star, left + step * i, drawY);
        }
    } else {
        static const Point places[5] = { { 51, 17 }, { 49, 7 }, { 49, 8 }, { 44, 7 }, { 36, 7 } };
        Image* const pictures[5] = { IMAGE_SERVICE_1, IMAGE_SERVICE_2, IMAGE_SERVICE_3, IMAGE_SERVICE_4,
                                     IMAGE_SERVICE_5 };
        if (hearts >= 1 && hearts <= 5 && pictures[hearts - 1] != nullptr) {
            const Point& at = places[hearts - 1];
            g.DrawImage(pictures[hearts - 1], bubbleX + at.x, bubbleY + at.y);
        }
    }
    if (tip != 0 && FONT_SMALL != nullptr) {
        Font* before = g.GetFont();
        g.SetFont(FONT_SMALL);
        g.SetColor(Color(0, alpha));
        DrawStringCentered(g, FormatLocString(StringId::Tip, FormatNumber(tip, true)), atX, drawY + 30);
        g.SetFont(before);
    }
}

void Customer::GetMeterState(int32_t& level, float& fraction) const
{
    int32_t start = 0;
    int32_t end = t1;
    level = 5;
    if (wait >= t4) {
        level = 1;
        start = t4;
        end = t5;
    } else if (wait >= t3) {
        level = 2;
        start = t3;
        end = t4;
    } else if (wait >= t2) {
        level = 3;
        start = t2;
        end = t3;
    } else if (wait >= t1) {
        level = 4;
        start = t1;
        end = t2;
    }
    if (challenge) {
        start = 0;
        end = t5;
    }
    const int32_t length = std::max(1, end - start);
    fraction = std::clamp(static_cast<float>(end - wait) / static_cast<float>(length), 0.0f, 1.0f);
    if (wait >= t5 && !PatienceFrozen() && !robotClaimed)
        level = 0;
}

void Customer::DrawPatienceMeter(Graphics& g)
{
    if (IsWalkingIn())
        return;
    const NinjaFade fade(g, GetFadeAlpha());
    const bool annoyed = IsAnnoyed();
    const int32_t meterX = x + MeterDx;
    const int32_t meterY = GetDrawY() + MeterDy;
    Image* widget = annoyed ? IMAGE_PATIENCE_WIDGET_ANNOY : IMAGE_PATIENCE_WIDGET;
    if (widget != nullptr)
        g.DrawImage(widget, meterX, meterY);
    const int32_t style = std::clamp(annoyed ? (meterStyle + 1) / 2 : meterStyle, 1, MeterStyles);
    const int32_t cel = style - 1;
    int32_t level = 0;
    float fraction = 0.0f;
    GetMeterState(level, fraction);
    if (IMAGE_PATIENCE_BAR_BASE != nullptr)
        g.DrawImageCel(IMAGE_PATIENCE_BAR_BASE, meterX + 2, meterY + 20, cel);
    if (Image* bar = IMAGE_PATIENCE_BAR) {
        const Rect celRect = bar->GetCelRect(cel);
        const int32_t shown =
            std::min(static_cast<int32_t>(static_cast<float>(12 * cel + 14) * fraction), celRect.width);
        if (shown > 0)
            g.DrawImage(bar, meterX + 3, meterY + 22, Rect(celRect.x, celRect.y, shown, celRect.height));
    }
    if (cel > 0 && IMAGE_PATIENCE_BAR_NOTCHES != nullptr)
        g.DrawImageCel(IMAGE_PATIENCE_BAR_NOTCHES, meterX + 14, meterY + 22, cel - 1);
    if (Image* star = IMAGE_PATIENCE_STAR) {
        for (int32_t i = 0; i < level; ++i)
            g.DrawImage(star, meterX + 1 + 15 * i, meterY + 2);
    }
    const int32_t freeze = board != nullptr ? board->GetAllHappyTimer() : 0;
    Image* ice = IMAGE_PATIENCE_ICE;
    if (freeze <= 0 || ice == nullptr)
        return;
    if (freezePop > 0) {
        Transform transform;
        const float popScale = 1.0f + 4.0f * static_cast<float>(freezePop) / FreezePopLength;
        transform.Scale(popScale, popScale);
        g.DrawImageTransformF(ice, transform, static_cast<float>(meterX - 7) + static_cast<float>(ice->GetWidth()) / 2.0f,
                              static_cast<float>(meterY - 8) + static_cast<float>(ice->GetHeight()) / 2.0f + 1.0f);
    } else if (freeze >= FreezeBlinkTicks + 1 || (freeze / 20) % 2 == 0) {
        g.DrawImage(ice, meterX - 7, meterY - 8);
    }
}

} // namespace Vorn
