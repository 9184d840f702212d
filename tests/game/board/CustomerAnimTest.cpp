/*
 * Checks how a customer's look follows from its state, using tables of inputs and expected
 * results. The groundwork comes first: frame list text is parsed into cels and delays, and
 * offsets, anchors and animation sets are looked up by kind. CustomerIn then builds customers in a
 * given state, so that the chosen cel can be compared with a fixed value. The drawing tests put
 * Sheet pictures in place of the real ones, draw onto the black Screen and read single pixels
 * back, so one pixel tells both which cel was drawn and where.
 */
#include "game/board/CustomerAnim.h"

#include "game/board/Customer.h"
#include "game/board/CustomerFrames.h"

#include "game/resources/ResourceIds.h"
#include "game/resources/ResourceTable.h"
#include "tests/game/board/PictureScope.h"
#include "tests/support/GraphicsTestSupport.h"

#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/graphics/MemoryImage.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <memory>
#include <vector>

namespace Vorn {

namespace {

// An entry is a frame with an optional delay after a colon; a missing delay reads 0. Frames count
// from 1, so a frameOffset of -1 turns them into cels from 0, and extraOffset is added on top
// except for frame 1. With -1 and 7, "1,5" gives 1 - 1 = 0 and 5 - 1 + 7 = 11. Bad text is no
// error: a missing number reads 0 and becomes cel -1 after the shift.
TEST(CustomerFrames, ListsParseIntoCelsAndDelays)
{
    struct Row {
        const char* name;
        const char* text;
        int32_t frameOffset;
        int32_t extraOffset;
        std::vector<int32_t> cels;
        std::vector<int32_t> delays;
    };
    static const Row rows[] = {
        {"one frame", "1", -1, 0, {0}, {0}},
        {"delay on the last", "3,2,1:500", -1, 0, {2, 1, 0}, {0, 0, 500}},
        {"frame 1 is never shifted", "1,5", -1, 7, {0, 11}, {0, 0}},
        {"without offset", "12:6,3", 0, 0, {12, 3}, {6, 0}},
        {"empty text reads frame 0", "", -1, 0, {-1}, {0}},
        {"no number reads 0", "x:5,2", -1, 0, {-1, 1}, {0, 0}},
        {"a missing delay", "4:", -1, 0, {3}, {0}},
        {"huge numbers saturate", "99999999999:99999999999", 0, 0, {INT_MAX}, {INT_MAX}},
        {"negative frames stay negative", "-3", -1, 0, {-4}, {0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::unique_ptr<AnimInfo> anim = ParseFrameList(row.text, row.frameOffset, row.extraOffset);
        // These two do not depend on the text. A looping animation therefore needs its type set
        // after parsing, as the Loop check on impatientLoop further down shows.
        EXPECT_EQ(anim->type, AnimType::None);
        EXPECT_EQ(anim->frameDelay, 1);
        EXPECT_EQ(anim->frameMap, row.cels);
        EXPECT_EQ(anim->perFrameDelay, row.delays);
    }
}

TEST(CustomerFrames, HappyOffsetSadFrameAndAnchorByKind)
{
    struct Row {
        int32_t kind;
        int32_t happyOffset;
        int32_t sadFrame;
        Point anchor;
    };
    // Kinds 22 and -1 lie outside the range 0 to 21 and check the fallback, sad frame 1 and anchor
    // (-100, 0). Their happyOffset is never compared, because that lookup is made only inside the
    // range.
    static const Row rows[] = {
        {0, 0, 5, {76, 0}},   {1, 3, 1, {43, 0}},   {2, 4, 1, {55, 0}},   {3, 7, 7, {42, 0}},
        {4, 6, 1, {62, 5}},   {5, 5, 4, {38, 5}},   {7, 3, 3, {45, 5}},   {8, 5, 1, {82, 25}},
        {10, 3, 1, {104, 5}}, {12, 0, 6, {80, 10}}, {14, 5, 5, {64, 5}},  {15, 0, 1, {45, 0}},
        {20, 0, 11, {30, 5}}, {21, 0, 1, {60, 20}}, {22, 0, 1, {-100, 0}}, {-1, 0, 1, {-100, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.kind);
        if (row.kind >= 0 && row.kind <= 21) {
            EXPECT_EQ(GetHappyFrameOffset(row.kind), row.happyOffset);
        }
        EXPECT_EQ(GetSadFrame(row.kind), row.sadFrame);
        EXPECT_EQ(GetCustomerHeadAnchor(row.kind).x, row.anchor.x);
        EXPECT_EQ(GetCustomerHeadAnchor(row.kind).y, row.anchor.y);
    }
}

// Kinds 15 and 16 sit on the two sides of the rule: 15 still ends with an added rest of 100 ticks
// on cel 0, while 16 ends on its own last frame. A frame without a delay counts 8 ticks, so kind 8
// takes 8 + 500 + 100 = 608 and kind 16 takes 10 * 8 + 500 = 580.
TEST(CustomerAnimSet, ImpatientLoopsOfTheFirstSixteenKindsRestOnCelZero)
{
    struct Row {
        int32_t kind;
        int32_t lastCel;
        int32_t lastDelay;
        int32_t totalTime;
    };
    // Kind 8: "2,3:500" and the rest; kind 16 ends on frame 11 held 500 ticks.
    static const Row rows[] = {
        {8, 0, 100, 8 + 500 + 100},
        {15, 0, 100, 12 * 8 + 500 + 100},
        {16, 10, 500, 10 * 8 + 500},
        {21, 11, 500, 12 * 8 + 500},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.kind);
        const CustomerAnimSet sets = BuildCustomerAnimSet(row.kind, 24);
        ASSERT_FALSE(sets.impatientLoop.frameMap.empty());
        EXPECT_EQ(sets.impatientLoop.frameMap.back(), row.lastCel);
        EXPECT_EQ(sets.impatientLoop.perFrameDelay.back(), row.lastDelay);
        EXPECT_EQ(sets.impatientLoop.totalTime, row.totalTime);
        EXPECT_EQ(sets.impatientLoop.type, AnimType::Loop);
    }
}

// The customer's state for one row of the cel table.
struct CustomerState {
    // The rows fill these fields by position, so their order matters to the tables: {0, 0, 8, 0,
    // 0, true, 2400} is a reaction 8 ticks old on a done customer with a wait of 2400. A new field
    // belongs at the end, where the shorter rows still get its default.
    int32_t ticksOnBoard = 0;
    int32_t impatientTicks = 0;
    int32_t reactionTicks = 0;
    int32_t reactionDelay = 0;
    int32_t secondOrderDelay = 0;
    bool done = false;
    int32_t wait = 0;
};

// The limits are fixed so that rows can sit on their edges. Against t3 = 2400 a wait of 2399 is
// early and 2400 is late; against secondOrderPause = 500 a secondOrderDelay of 500 is inside the
// pause and 501 is not yet.
RefPtr<Customer> CustomerIn(CustomerKind kind, const CustomerState& state)
{
    RefPtr<Customer> customer(new Customer());
    customer->kind = kind;
    customer->t3 = 2400;
    customer->secondOrderPause = 500;
    customer->ticksOnBoard = state.ticksOnBoard;
    customer->impatientTicks = state.impatientTicks;
    customer->reactionTicks = state.reactionTicks;
    customer->reactionDelay = state.reactionDelay;
    customer->secondOrderDelay = state.secondOrderDelay;
    customer->done = state.done;
    customer->wait = state.wait;
    customer->walkStep = 0;
    customer->BuildAnimations();
    return customer;
}

// The rows pin an order of precedence: the pause before a second order beats a reaction, a
// reaction beats impatience, and idle is what remains. A reaction does not show while
// reactionDelay is above 0. It is sad only for a customer that is done and whose wait has reached
// t3.
TEST(CustomerAnim, TheStateChoosesTheCel)
{
    struct Row {
        const char* name;
        CustomerKind kind;
        CustomerState state;
        int32_t cel;
    };
    // OldChap's impatient start steps every 4 ticks, so 5 gives its second frame and 99 its held
    // last one. At 100 the loop takes over on the same cel 11, and 8 ticks later it shows cel 10.
    // The pause counts down, so a secondOrderDelay of 496 is 500 - 496 = 4 ticks into the menu
    // animation, its second frame, cel 17.
    static const Row rows[] = {
        {"idle starts on its first frame", CustomerKind::Alien, {}, 0},
        {"idle after the first hold", CustomerKind::Alien, {200}, 1},
        {"idle third frame", CustomerKind::Alien, {208}, 2},
        {"idle of a kind starting on frame 3", CustomerKind::MomAndKid, {}, 2},
        {"idle loops", CustomerKind::Alien, {964}, 0},
        {"impatient start of the mother and kid", CustomerKind::MomAndKid, {0, 1}, 2},
        {"impatient start steps every 4 ticks", CustomerKind::OldChap, {0, 5}, 9},
        {"impatient start holds its last frame", CustomerKind::OldChap, {0, 99}, 11},
        {"the next cycle begins on the held frame", CustomerKind::OldChap, {0, 250}, 11},
        {"impatient loop after 100 ticks", CustomerKind::OldChap, {0, 100}, 11},
        {"impatient loop second frame", CustomerKind::OldChap, {0, 108}, 10},
        {"impatient and done", CustomerKind::OldChap, {0, 108, 0, 0, 0, true}, 0},
        {"reaction delay shows idle", CustomerKind::Alien, {200, 0, 1, 5}, 1},
        {"happy first frame is not shifted", CustomerKind::BizChick, {0, 0, 1}, 0},
        {"happy second frame shifted by 3", CustomerKind::BizChick, {0, 0, 8}, 4},
        {"happy holds its last frame", CustomerKind::BizChick, {0, 0, 500}, 6},
        {"happy of the punk shifted by 5", CustomerKind::Punk, {0, 0, 1}, 8},
        {"happy beats impatience", CustomerKind::BizChick, {0, 40, 8}, 4},
        {"served done but early is happy", CustomerKind::Clown, {0, 0, 8, 0, 0, true, 2399}, 8},
        {"served late shows the sad cel", CustomerKind::Clown, {0, 0, 8, 0, 0, true, 2400}, 6},
        {"sad cel of the dog owner", CustomerKind::DogBag, {0, 0, 8, 0, 0, true, 3000}, 10},
        {"late but not done is happy", CustomerKind::Clown, {0, 0, 8, 0, 0, false, 3000}, 8},
        {"menu pause of the OldChap", CustomerKind::OldChap, {0, 0, 0, 0, 500}, 16},
        {"menu second frame", CustomerKind::OldChap, {0, 0, 0, 0, 496}, 17},
        {"menu hold", CustomerKind::OldChap, {0, 0, 0, 0, 480}, 20},
        {"menu beats a reaction", CustomerKind::OldChap, {0, 0, 8, 0, 480}, 20},
        {"other kinds hold cel 0 in the pause", CustomerKind::Standard, {300, 30, 0, 0, 400}, 0},
        {"a second order still far off is not the pause", CustomerKind::OldChap, {200, 0, 0, 0, 501}, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const RefPtr<Customer> customer = CustomerIn(row.kind, row.state);
        EXPECT_EQ(customer->ChooseCel(), row.cel);
    }
}

TEST(CustomerAnim, TheDogFollowsItsOwner)
{
    // The dog's idle is placed by the owner's full ticksOnBoard, not by the time since the intro
    // ended. Its first five frames take 8 + 8 + 20 + 8 + 8 = 52 ticks, so at tick 83 it is already
    // in the 100-tick hold of frame 7 and shows cel 6. The intro's 83 are 50 + 25 and 8 for the
    // last frame, which has no delay.
    struct Row {
        const char* name;
        CustomerState state;
        int32_t cel;
    };
    // Dog: intro "2:50,1:25,2" (83 ticks), idle "2,3,4:20,5,6,7:100,...", happy "1:40,11,...".
    static const Row rows[] = {
        {"intro first", {0}, 1},
        {"intro second", {50}, 0},
        {"intro last", {82}, 1},
        {"idle after the intro", {83}, 6},
        {"happy at first", {200, 0, 1}, 0},
        {"happy later", {200, 0, 40}, 10},
        {"a late serve shows cel 0", {200, 0, 40, 0, 0, true, 2400}, 0},
        {"impatient start", {200, 1}, 0},
        {"impatient loop", {200, 120}, 1},
        {"impatient and done", {200, 120, 0, 0, 0, true}, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const RefPtr<Customer> owner = CustomerIn(CustomerKind::DogBag, row.state);
        ASSERT_NE(owner->overlay, nullptr);
        EXPECT_EQ(owner->overlay->ChooseCel(*owner), row.cel);
    }
    EXPECT_EQ(CustomerIn(CustomerKind::Standard, {})->overlay, nullptr);
}

// A customer's arrival builds nothing: the customers of a kind share its animations and its
// figure, and a kind of another picture has its own.
TEST(CustomerAnim, CustomersOfAKindShareTheirAnimations)
{
    const RefPtr<Customer> first = CustomerIn(CustomerKind::DogBag, {});
    const RefPtr<Customer> second = CustomerIn(CustomerKind::DogBag, { 200, 120 });
    const RefPtr<Customer> other = CustomerIn(CustomerKind::Standard, {});
    // Two null pointers would compare equal as well, so this has to come before the comparison.
    ASSERT_NE(first->animations, nullptr);
    EXPECT_EQ(first->animations, second->animations);
    EXPECT_EQ(first->overlay, second->overlay);
    EXPECT_NE(first->animations, other->animations);
}

// A level of -1 means no tint. It falls as the wait runs past the threshold, 155 at 2000 past and
// 105 at 3500, and stops at 80 from 4000 on. The wait alone is not enough: the calm row is 5000
// past but has no impatientTicks. Being done takes the tint away even from an annoyed customer.
TEST(CustomerAnim, ImpatienceAndAnnoyanceRedden)
{
    struct Row {
        const char* name;
        int32_t impatientTicks;
        int32_t annoyedTicks;
        int32_t pastThreshold;
        bool done;
        int32_t tint;
    };
    static const Row rows[] = {
        {"calm", 0, 0, 5000, false, -1},
        {"just impatient", 1, 0, 999, false, 255},
        {"2000 past", 1, 0, 2000, false, 155},
        {"3500 past", 1, 0, 3500, false, 105},
        {"4000 past", 1, 0, 4000, false, 80},
        {"far past", 1, 0, 90000, false, 80},
        {"done", 1, 0, 4000, true, -1},
        {"annoyed fully", 1, 100, 4000, false, 80},
        {"annoyed and done", 0, 100, 0, true, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RefPtr<Customer> customer(new Customer());
        customer->impatienceThreshold = 1000;
        customer->wait = 1000 + row.pastThreshold;
        customer->impatientTicks = row.impatientTicks;
        customer->annoyedTicks = row.annoyedTicks;
        customer->done = row.done;
        EXPECT_EQ(customer->GetTintLevel(), row.tint);
    }
}

// On the way in the fade spans 30 steps counting down: step 15 gives 255 * 15 / 30 = 127.5,
// expected as 128, and step 29 gives 8.5, expected as 9. At step 30 it has not begun and alpha is
// 255. On the way out 25 steps give 128, which fits a span of 50. The Ninja stays at 460
// meanwhile, where Standard is drawn 15 * 4 = 60 pixels lower.
TEST(CustomerAnim, TheNinjaFadesWhereOthersWalk)
{
    struct Row {
        const char* name;
        CustomerKind kind;
        int32_t walkStep;
        int32_t leaveTicks;
        int32_t alpha;
        int32_t drawY;
        float headY;
    };
    // Seat at y 460. Standard: offset (15, 0), anchor (35, 0); Ninja: offset (0, -10), anchor (53, 0).
    static const Row rows[] = {
        {"seated", CustomerKind::Ninja, 0, 0, 255, 460, 461.0f},
        {"walking in", CustomerKind::Ninja, 15, 0, 128, 460, 461.0f},
        {"just appearing", CustomerKind::Ninja, 29, 0, 9, 460, 461.0f},
        {"before appearing", CustomerKind::Ninja, 30, 0, 255, 460, 461.0f},
        {"leaving", CustomerKind::Ninja, 25, 1, 128, 460, 461.0f},
        {"others walk 60 low", CustomerKind::Standard, 15, 0, 255, 520, 531.0f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RefPtr<Customer> customer(new Customer());
        customer->kind = row.kind;
        customer->SetPosition(320, 460);
        customer->walkStep = row.walkStep;
        customer->leaveTicks = row.leaveTicks;
        EXPECT_EQ(customer->GetFadeAlpha(), row.alpha);
        EXPECT_EQ(customer->GetDrawY(), row.drawY);
        // With true the anchor includes the walking shift, with false it is the seated place. For
        // Standard at step 15 that is 460 + 0 + 11 + 60 = 531 against 471; x is 320 + 15 - 160 +
        // 35 = 210.
        EXPECT_FLOAT_EQ(customer->GetHeadAnchor(true).y, row.headY);
        EXPECT_FLOAT_EQ(customer->GetHeadAnchor(false).y, row.kind == CustomerKind::Standard ? 471.0f : 461.0f);
        EXPECT_FLOAT_EQ(customer->GetHeadAnchor(false).x, row.kind == CustomerKind::Standard ? 210.0f : 213.0f);
    }
    RefPtr<Customer> punk(new Customer());
    punk->kind = CustomerKind::Punk;
    punk->SetPosition(320, 460);
    punk->walkStep = 10;
    // Offset (-20, -20), anchor (82, 25).
    EXPECT_FLOAT_EQ(punk->GetHeadAnchor(true).x, 222.0f);
    EXPECT_FLOAT_EQ(punk->GetHeadAnchor(true).y, 460.0f - 20.0f + 11.0f + 25.0f + 40.0f);
}

using test::PictureScope;

constexpr int32_t Cel = 10;

// A sheet of 6 x 4 cels of 10 x 10 pixels; cel k is one colour of its own, or white for all.
std::unique_ptr<MemoryImage> Sheet(uint32_t base, bool white)
{
    std::vector<uint32_t> pixels(static_cast<size_t>(6 * Cel * 4 * Cel));
    for (int32_t yy = 0; yy < 4 * Cel; ++yy) {
        for (int32_t xx = 0; xx < 6 * Cel; ++xx) {
            // Cels are numbered row by row, 6 to a row, as the results of ChooseCel are: pixel
            // (25, 13) lies in cel 1 * 6 + 2 = 8.
            const auto cel = static_cast<uint32_t>(yy / Cel * 6 + xx / Cel);
            // The step changes only the red byte. The last cel, 23, reaches 23 * 10 = 230, so a
            // base without red never carries into alpha and the 24 colours stay distinct.
            pixels[static_cast<size_t>(yy * 6 * Cel + xx)] = white ? 0xFFFFFFFFu : base + cel * 0x0A0000u;
        }
    }
    auto sheet = test::NewImage(6 * Cel, 4 * Cel, pixels);
    sheet->rows = 4;
    sheet->columns = 6;
    return sheet;
}

std::unique_ptr<MemoryImage> Screen()
{
    return test::NewFilled(800, 600, 0xFF000000u);
}

TEST(CustomerAnim, TheCelIsDrawnLeftOfTheSeatAtTheKindsOffset)
{
    struct Row {
        const char* name;
        CustomerKind kind;
        CustomerState state;
        int32_t walkStep;
        int32_t cel;
        // Top-left corner of the drawn cel.
        int32_t x;
        int32_t y;
    };
    // The seat is (320, 460); the picture's corner is (320 + dx - 160, 460 + dy + 11).
    static const Row rows[] = {
        {"standard idle", CustomerKind::Standard, {}, 0, 0, 175, 471},
        {"punk idle", CustomerKind::Punk, {}, 0, 2, 140, 451},
        {"walking in, 4 pixels a step", CustomerKind::Standard, {}, 5, 0, 175, 491},
        {"happy", CustomerKind::BizChick, {0, 0, 8}, 0, 4, 175, 471},
        {"sad after a late serve", CustomerKind::Clown, {0, 0, 8, 0, 0, true, 3000}, 0, 6, 180, 472},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto sheet = Sheet(0xFF00FF80u, false);
        // The scope is given a plain pointer, so the sheet is declared first and outlives it.
        const PictureScope shown(GetCustomerKindInfo(row.kind).picture, sheet.get());
        RefPtr<Customer> customer = CustomerIn(row.kind, row.state);
        customer->SetPosition(320, 460);
        customer->walkStep = row.walkStep;
        auto screen = Screen();
        Graphics g(screen.get());
        customer->Draw(g);
        const uint32_t expected = 0xFF00FF80u + static_cast<uint32_t>(row.cel) * 0x0A0000u;
        // Two opposite corners and two pixels just outside fix both place and size: the idle
        // Standard cel covers x 175 to 184 and y 471 to 480.
        EXPECT_EQ(GetImagePixel(*screen, row.x, row.y), expected);
        EXPECT_EQ(GetImagePixel(*screen, row.x + Cel - 1, row.y + Cel - 1), expected);
        EXPECT_EQ(GetImagePixel(*screen, row.x - 1, row.y), 0xFF000000u);
        EXPECT_EQ(GetImagePixel(*screen, row.x, row.y + Cel), 0xFF000000u);
        // The Graphics is handed back as it came.
        EXPECT_FALSE(g.GetColorizeImages());
    }
}

TEST(CustomerAnim, AnImpatientCustomerIsReddenedAndShaken)
{
    auto sheet = Sheet(0, true);
    const PictureScope shown(IMAGE_CUSTOMER_RED_ID, sheet.get());
    RefPtr<Customer> customer = CustomerIn(CustomerKind::Standard, {0, 120, 0, 0, 0, false, 3000});
    customer->impatienceThreshold = 1000;
    customer->shakeY = 6;
    customer->SetPosition(320, 460);
    // The reference: the white sheet drawn in the tint (255, 155, 155) 2000 ticks past the threshold.
    auto reference = Screen();
    Graphics tinted(reference.get());
    tinted.SetColor(Color(255, 155, 155, 255));
    tinted.SetColorizeImages(true);
    tinted.DrawImage(sheet.get(), 0, 0);
    const uint32_t red = GetImagePixel(*reference, 0, 0);
    // Shows that the colouring took effect; otherwise an untinted customer would match the
    // reference too.
    ASSERT_NE(red, 0xFFFFFFFFu);
    auto screen = Screen();
    Graphics g(screen.get());
    customer->Draw(g);
    // The shake of 6 moves the cel from rows 471 to 480 down to rows 477 to 486, so 471 stays
    // black and 487 is the first row below it.
    EXPECT_EQ(GetImagePixel(*screen, 175, 471), 0xFF000000u);
    EXPECT_EQ(GetImagePixel(*screen, 175, 477), red);
    EXPECT_EQ(GetImagePixel(*screen, 175, 486), red);
    EXPECT_EQ(GetImagePixel(*screen, 175, 487), 0xFF000000u);
    // The shake is undone: a second drawing after calming lands at the seat.
    customer->impatientTicks = 0;
    auto calm = Screen();
    Graphics second(calm.get());
    customer->Draw(second);
    // The test does not reset shakeY: clearing impatientTicks alone has to bring the cel back to
    // 471 and remove the tint.
    EXPECT_EQ(GetImagePixel(*calm, 175, 471), 0xFFFFFFFFu);
}

TEST(CustomerAnim, TheDogIsDrawnOverItsOwner)
{
    auto owner = Sheet(0xFF00FF80u, false);
    auto dog = Sheet(0xFF0000C0u, false);
    const PictureScope ownerShown(IMAGE_CUSTOMER_DOGBAG_ID, owner.get());
    const PictureScope dogShown(IMAGE_CUSTOMER_DOGBAG_DOG_ID, dog.get());
    RefPtr<Customer> customer = CustomerIn(CustomerKind::DogBag, {});
    customer->SetPosition(320, 460);
    auto screen = Screen();
    Graphics g(screen.get());
    customer->Draw(g);
    // Owner offset (0, 5): corner (160, 476), idle "2:200,..." shows cel 1. The dog sits at
    // (-5, 62) from it and starts its intro on cel 1.
    EXPECT_EQ(GetImagePixel(*screen, 160, 476), 0xFF00FF80u + 0x0A0000u);
    // The place is 160 - 5 = 155 and 476 + 62 = 538. The owner's small cel ends at (169, 485), so
    // the two do not overlap and both can be read.
    EXPECT_EQ(GetImagePixel(*screen, 155, 538), 0xFF0000C0u + 0x0A0000u);
    // DrawStill shows the idle's first cel at the offset alone.
    auto still = Screen();
    Graphics stillGraphics(still.get());
    customer->overlay->DrawStill(stillGraphics, 100, 100);
    // Here 100 - 5 = 95 and 100 + 62 = 162; the owner's seat and offset play no part.
    EXPECT_EQ(GetImagePixel(*still, 95, 162), 0xFF0000C0u + 0x0A0000u);
}

TEST(CustomerAnim, AnAnnoyedCustomerSteamsAboveTheHead)
{
    struct Row {
        const char* name;
        int32_t annoyedTicks;
        int32_t walkStep;
        bool done;
        bool steams;
    };
    // Steam needs three things at once: annoyedTicks of at least 100, walkStep 0 and an unfinished
    // customer. Each later row breaks one of them.
    static const Row rows[] = {
        {"annoyed long enough", 100, 0, false, true},
        {"not yet", 99, 0, false, false},
        {"walking in", 150, 5, false, false},
        {"done", 150, 0, true, false},
    };
    auto steam = test::NewFilled(4, 8, 0xFFFFFFFFu);
    steam->rows = 2;
    const PictureScope steamShown(IMAGE_BOILINGPOTANIM_BOILSTEAM_ID, steam.get());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RefPtr<Customer> customer = CustomerIn(CustomerKind::Standard, {});
        customer->SetPosition(320, 460);
        customer->annoyedTicks = row.annoyedTicks;
        customer->walkStep = row.walkStep;
        customer->done = row.done;
        auto screen = Screen();
        Graphics g(screen.get());
        customer->Draw(g);
        // The head's top centre is (210, 471); the 4 x 4 cel stands with its bottom centre 15 below it.
        EXPECT_EQ(GetImagePixel(*screen, 208, 482), row.steams ? 0xFFFFFFFFu : 0xFF000000u);
        // The cel's bottom centre is (210, 486), so it covers x 208 to 211 and y 482 to 485; the
        // checks hit two opposite corners.
        EXPECT_EQ(GetImagePixel(*screen, 211, 485), row.steams ? 0xFFFFFFFFu : 0xFF000000u);
        EXPECT_EQ(GetImagePixel(*screen, 208, 486), 0xFF000000u);
    }
}

} // namespace

} // namespace Vorn
