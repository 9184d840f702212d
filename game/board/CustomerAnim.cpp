/*
 * Turns frame lists into timed animations and picks, from a customer's counters, the cel to draw
 * for the customer or for the figure drawn over it. Sets and figures are built on first request,
 * kept in static lists and shared by const reference. They hold no state of any one customer, so
 * the time comes from the customer passed in. Choosing goes from ChooseCel through CelForState,
 * and drawing ends in DrawCustomerCel.
 */
#include "game/board/CustomerAnim.h"

#include "game/board/Customer.h"
#include "game/board/CustomerFrames.h"

#include "game/items/drawing/CustomerKinds.h"
#include "game/items/drawing/GameDrawing.h"
#include "game/resources/ResourceIds.h"
#include "game/resources/ResourceTable.h"

#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/graphics/Image.h"

#include <memory>
#include <vector>

namespace Vorn {

namespace {

constexpr int32_t FrameDelay = 8;
constexpr int32_t StartFrameDelay = 4;
constexpr int32_t RestTicks = 100;
constexpr int32_t AngerCycle = 250;
constexpr int32_t AngerStartTicks = 100;
constexpr int32_t GlowLevel = 64;

void Finish(AnimInfo& anim, AnimType type, int32_t delay, int32_t cels)
{
    anim.type = type;
    anim.frameDelay = delay;
    anim.Compute(cels, 0, 0);
}

// Lists count frames from 1 and cels from 0, hence the -1: "2:50" becomes cel 1 with a delay of
// 50.
AnimInfo Parsed(const char* list, AnimType type, int32_t delay, int32_t cels, int32_t extraOffset = 0)
{
    AnimInfo anim = *ParseFrameList(list, -1, extraOffset);
    Finish(anim, type, delay, cels);
    return anim;
}

} // namespace

CustomerAnimSet BuildCustomerAnimSet(int32_t kind, int32_t cels)
{
    CustomerAnimSet sets;
    sets.idle = Parsed(GetIdleFrames(kind), AnimType::Loop, FrameDelay, cels);
    sets.impatientStart = Parsed(GetAngryStartFrames(kind), AnimType::Once, StartFrameDelay, cels);
    // Does not go through Parsed, because the rest frame has to join the list before Finish runs
    // Compute.
    sets.impatientLoop = *ParseFrameList(GetImpatientFrames(kind), -1, 0);
    if (GetCustomerKindInfo(kind).frames.restsWhenImpatient) {
        sets.impatientLoop.frameMap.push_back(0);
        sets.impatientLoop.perFrameDelay.push_back(RestTicks);
    }
    Finish(sets.impatientLoop, AnimType::Loop, FrameDelay, cels);
    sets.happy = Parsed(GetHappyFrames(kind), AnimType::Once, FrameDelay, cels, GetHappyFrameOffset(kind));
    sets.menu = Parsed(GetMenuFrames(kind), AnimType::Loop, FrameDelay, cels);
    return sets;
}

const CustomerAnimSet& SharedCustomerAnimSet(int32_t kind, int32_t cels)
{
    struct Built {
        int32_t kind = 0;
        int32_t cels = 0;
        std::unique_ptr<const CustomerAnimSet> set;
    };
    // A set once handed out stays: customers hold it for as long as they live.
    static std::vector<Built> built;
    for (const Built& entry : built) {
        if (entry.kind == kind && entry.cels == cels)
            return *entry.set;
    }
    // The set sits behind a pointer, so growth of the vector moves the entry but not the set, and
    // references already returned stay valid.
    built.push_back(Built { kind, cels, std::make_unique<const CustomerAnimSet>(BuildCustomerAnimSet(kind, cels)) });
    return *built.back().set;
}

int32_t CelForState(const CustomerAnimSet& sets, const Customer& customer, bool poorServe, int32_t poorServeCel)
{
    // The menu time rises as the delay falls: with a pause of 150, a delay of 150 reads tick 0 and
    // a delay of 1 reads tick 149. A delay longer than the pause falls through to the rules below.
    if (customer.secondOrderDelay > 0 && customer.secondOrderDelay <= customer.secondOrderPause)
        return sets.menu.GetCel(customer.secondOrderPause - customer.secondOrderDelay);
    if (customer.reactionTicks > 0) {
        if (customer.reactionDelay > 0)
            return sets.idle.GetCel(customer.ticksOnBoard);
        return poorServe ? poorServeCel : sets.happy.GetCel(customer.reactionTicks);
    }
    if (customer.impatientTicks > 0) {
        if (customer.done)
            return 0;
        const int32_t t = customer.impatientTicks;
        // At t = 260 the remainder is 10, so the start animation is read at 260, the whole count.
        // At t = 400 the remainder is 150 and the loop is read at 50.
        if (t % AngerCycle < AngerStartTicks)
            return sets.impatientStart.GetCel(t);
        return sets.impatientLoop.GetCel(t % AngerCycle - AngerStartTicks);
    }
    return sets.idle.GetCel(customer.ticksOnBoard);
}

void DrawCustomerCel(Graphics& g, Image* picture, int32_t cel, int32_t x, int32_t y, int32_t level, bool brighten)
{
    // The null test comes first because the grid is read from the picture.
    if (picture == nullptr || cel < 0 || cel >= picture->GetRows() * picture->GetColumns())
        return;
    DrawCelBrightened(g, picture, x, y, picture->GetCelRect(cel), level, brighten);
}

CustomerAnim::CustomerAnim(int32_t figurePicture)
    : pictureId(figurePicture)
{
    Build();
}

CustomerAnim::~CustomerAnim() = default;

const CustomerAnim& CustomerAnim::Shared(int32_t figurePicture)
{
    // A figure once handed out stays: customers hold it for as long as they live.
    static std::vector<std::unique_ptr<const CustomerAnim>> built;
    const Image* picture = static_cast<Image*>(GetResourceById(figurePicture));
    // Counted as in Build, so that a stored figure matches on the next call; a picture loaded
    // since then changes the count and gets a new figure.
    const int32_t cels = picture != nullptr ? picture->GetAnimCelCount() : 1;
    for (const std::unique_ptr<const CustomerAnim>& figure : built) {
        if (figure->pictureId == figurePicture && figure->builtCels == cels)
            return *figure;
    }
    built.push_back(std::make_unique<const CustomerAnim>(figurePicture));
    return *built.back();
}

void CustomerAnim::Build()
{
    Image* picture = GetPicture();
    const int32_t cels = picture != nullptr ? picture->GetAnimCelCount() : 1;
    builtCels = cels;
    if (pictureId != IMAGE_CUSTOMER_DOGBAG_DOG_ID) {
        // Kind -1 is outside the table, so its lists are "1", which is cel 0.
        sets = BuildCustomerAnimSet(-1, cels);
        intro.reset();
        offsetX = offsetY = 0;
        return;
    }
    // CelForState reads this loop at ticks 0 to 149 only, so the closing 500-tick hold lasts until
    // the cycle starts over.
    sets.impatientLoop = Parsed("1:20,2,1,2,1:500", AnimType::Loop, FrameDelay, cels);
    sets.happy = Parsed("1:40,11,12,13,14,15,14,13,12,11,12,13,14,15", AnimType::Once, FrameDelay, cels);
    sets.idle = Parsed("2,3,4:20,5,6,7:100,8,9,10,11,12,13,14,15,2:100", AnimType::Loop, FrameDelay, cels);
    intro = std::make_unique<AnimInfo>(Parsed("2:50,1:25,2", AnimType::Once, FrameDelay, cels));
    sets.menu = Parsed("1", AnimType::Loop, FrameDelay, cels);
    sets.impatientStart = Parsed("1", AnimType::Once, StartFrameDelay, cels);
    offsetX = -5;
    offsetY = 62;
}

Image* CustomerAnim::GetPicture() const
{
    return static_cast<Image*>(GetResourceById(pictureId));
}

int32_t CustomerAnim::ChooseCel(const Customer& owner) const
{
    // The intro outranks every state of the owner, a reaction or impatience included, until its
    // total time has passed.
    if (intro != nullptr && owner.ticksOnBoard < intro->totalTime)
        return intro->GetCel(owner.ticksOnBoard);
    // With the owner's wait at or past t3, a reaction shows cel 0 in place of the happy animation.
    return CelForState(sets, owner, owner.wait >= owner.t3, 0);
}

void CustomerAnim::Draw(Graphics& g, const Customer& owner, int32_t x, int32_t y) const
{
    // Customer::IsPictureAt subtracts the same offsets for its hit test, so the two have to change
    // together.
    DrawCustomerCel(g, GetPicture(), ChooseCel(owner), x + offsetX, y + offsetY, GlowLevel, owner.glowHeld);
}

void CustomerAnim::DrawStill(Graphics& g, int32_t x, int32_t y) const
{
    DrawCustomerCel(g, GetPicture(), sets.idle.GetCel(0), x + offsetX, y + offsetY, 0, false);
}

} // namespace Vorn
