/*
 * Checks how particles age, move, draw and end, mostly by stepping a ParticleMgr tick by tick and
 * reading back what it holds. An update adds one to a particle's age: below 0 the particle waits,
 * from 0 it shows and moves if its kind does, and on reaching a positive lifetime it leaves the
 * manager, while a lifetime of 0 keeps it there. The tests hold their own RefPtr where they must
 * read a particle after the manager has let go of it. Drawing is checked through a counting
 * subclass or through the pixels left on a small screen. The last two tests carry the effects over
 * to a board and a customer.
 */
#include "game/board/ParticleMgr.h"

#include "game/board/Board.h"
#include "game/board/Customer.h"
#include "game/board/ItemParticle.h"
#include "game/board/Particle.h"

#include "tests/game/board/BoardFixtures.h"
#include "tests/game/board/BoardTestSupport.h"
#include "tests/support/AllocationCounter.h"

#include "game/items/core/Item.h"
#include "game/items/core/ItemTypes.h"
#include "game/resources/ResourceIds.h"
#include "game/resources/ResourceTable.h"
#include "tests/game/board/PictureScope.h"
#include "tests/support/GraphicsTestSupport.h"

#include "VornAppFramework/base/TwisterRandom.h"
#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/graphics/MemoryImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace Vorn {

namespace {

// Counts what the manager asks of it.
class Probe : public Particle {
public:
    Probe() : Particle(Plain) {}

    // Leaves the Graphics untouched, so a test can pass one that has no picture behind it.
    void Draw(Graphics&) override { ++draws; }
    void SetPaused(bool paused) override { pauses.push_back(paused); }

    int32_t draws = 0;
    // The values in the order they came, so a repeated call shows up as well as a wrong one.
    std::vector<bool> pauses;
};

// Age -20 reaches 0 on tick 20, the first drawn one; ages 0 to 29 make the 30 drawn ticks, up to
// tick 49. Tick 50 brings the age to the lifetime of 30 and the particle is removed. The delay
// therefore does not eat into the lifetime.
TEST(Particle, ADelayedParticleWaitsThenShowsForItsLifetime)
{
    ParticleMgr manager;
    RefPtr<Probe> probe(new Probe());
    probe->age = -20;
    probe->lifetime = 30;
    manager.AddParticle(*probe);
    Graphics g;
    std::vector<int32_t> drawnTicks;
    int32_t removedAt = 0;
    // The bound of 60 ends the loop even if the particle never leaves; removedAt then stays 0 and
    // the last check fails.
    for (int32_t tick = 1; tick <= 60 && removedAt == 0; ++tick) {
        manager.Update();
        if (manager.GetCount() == 0) {
            removedAt = tick;
            break;
        }
        // The manager is asked to draw on every tick, waiting ones too, so only a change in the
        // probe's count tells that the particle was really shown.
        const int32_t before = probe->draws;
        manager.Draw(g);
        if (probe->draws != before)
            drawnTicks.push_back(tick);
    }
    ASSERT_EQ(drawnTicks.size(), 30u);
    EXPECT_EQ(drawnTicks.front(), 20);
    EXPECT_EQ(drawnTicks.back(), 49);
    EXPECT_EQ(removedAt, 50);
}

// Happy gas moves by its present speed and only then gains 0.08: y goes 20, 22, 24.08 while vy
// goes 2, 2.08, 2.16. Gaining speed before the move would give 24.24 instead. The kinds that stay
// keep their velocity but do not apply it.
TEST(Particle, KindsMoveByTheirRule)
{
    struct Row {
        const char* name;
        int32_t kind;
        int32_t ticks;
        float x;
        float y;
        float vy;
    };
    // Every particle starts at (10, 20) with velocity (1, 2).
    static const Row rows[] = {
        {"sparkle", Particle::Sparkle, 3, 13.0f, 26.0f, 2.0f},
        {"mover", Particle::Mover, 2, 12.0f, 24.0f, 2.0f},
        {"happy gas falls faster", Particle::HappyGas, 2, 12.0f, 24.08f, 2.16f},
        {"smiley stays", Particle::BigSmiley, 5, 10.0f, 20.0f, 2.0f},
        {"heart stays (it is drawn rising)", Particle::Heart, 5, 10.0f, 20.0f, 2.0f},
        {"speed bolt stays", Particle::SpeedBolt, 5, 10.0f, 20.0f, 2.0f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ParticleMgr manager;
        RefPtr<Particle> particle(new Particle(row.kind));
        particle->x = 10.0f;
        particle->y = 20.0f;
        particle->vx = 1.0f;
        particle->vy = 2.0f;
        manager.AddParticle(*particle);
        for (int32_t i = 0; i < row.ticks; ++i)
            manager.Update();
        EXPECT_FLOAT_EQ(particle->x, row.x);
        EXPECT_FLOAT_EQ(particle->y, row.y);
        EXPECT_FLOAT_EQ(particle->vy, row.vy);
        // Kinds that stay in place age like the others.
        EXPECT_EQ(particle->age, row.ticks);
    }
}

TEST(Particle, ADelayedParticleDoesNotMove)
{
    ParticleMgr manager;
    RefPtr<Particle> particle(new Particle(Particle::Sparkle));
    particle->age = -2;
    particle->vx = 1.0f;
    manager.AddParticle(*particle);
    manager.Update();
    EXPECT_FLOAT_EQ(particle->x, 0.0f);
    // The tick that brings its age to 0 is its first move.
    manager.Update();
    EXPECT_FLOAT_EQ(particle->x, 1.0f);
}

// Four calls could reach the probes, but only two change the state: the first pause and the update
// that lifts it. The second SetPaused(true) and the SetPaused(false) after the update find the
// state already set and tell no one.
TEST(ParticleMgr, PausingTellsEveryParticleOncePerChange)
{
    ParticleMgr manager;
    RefPtr<Probe> first(new Probe());
    RefPtr<Probe> second(new Probe());
    manager.AddParticle(*first);
    manager.AddParticle(*second);
    manager.SetPaused(true);
    manager.SetPaused(true);
    EXPECT_TRUE(manager.IsPaused());
    EXPECT_EQ(first->pauses, (std::vector<bool> {true}));
    // An update lifts the pause first.
    manager.Update();
    EXPECT_FALSE(manager.IsPaused());
    manager.SetPaused(false);
    EXPECT_EQ(first->pauses, (std::vector<bool> {true, false}));
    EXPECT_EQ(second->pauses, (std::vector<bool> {true, false}));
}

TEST(ParticleMgr, ActiveWhileAStartedParticleCountsOrOneEnds)
{
    ParticleMgr manager;
    // A new manager counts as active until its first update, which finds nothing to run.
    EXPECT_TRUE(manager.IsActive());
    manager.Update();
    EXPECT_FALSE(manager.IsActive());

    RefPtr<Particle> waiting(new Particle(Particle::Mover));
    waiting->age = -3;
    waiting->lifetime = 2;
    manager.AddParticle(*waiting);
    // The ages after these three updates are -2, -1 and 0; a waiting particle does not make the
    // manager active, and the third update starts it.
    manager.Update();
    EXPECT_FALSE(manager.IsActive());
    manager.Update();
    manager.Update();
    EXPECT_TRUE(manager.IsActive());

    RefPtr<Particle> quiet(new Particle(Particle::Mover));
    // With a lifetime of 0 this one never ends, so it is still there to show that a running
    // particle with countsAsActive off leaves the manager inactive.
    quiet->countsAsActive = false;
    quiet->lifetime = 0;
    manager.AddParticle(*quiet);
    manager.Update();
    EXPECT_TRUE(manager.IsActive());
    EXPECT_EQ(manager.GetCount(), 2u);
    // The waiting one ends when its age reaches its lifetime: that tick is active.
    manager.Update();
    EXPECT_TRUE(manager.IsActive());
    EXPECT_EQ(manager.GetCount(), 1u);
    manager.Update();
    EXPECT_FALSE(manager.IsActive());

    // Clear brings back the state of a new manager: empty, active and not paused, whatever was set
    // before.
    manager.SetPaused(true);
    manager.Clear();
    EXPECT_EQ(manager.GetCount(), 0u);
    EXPECT_TRUE(manager.IsActive());
    EXPECT_FALSE(manager.IsPaused());
}

// Of the lifetimes 5, 2, 0, 1, 3 two updates end 1 and 2, taken from between the others; a third
// ends 3. The particles with 5 and 0 remain.
TEST(ParticleMgr, FinishedParticlesLeaveAndTheOthersKeepTheirOrder)
{
    ParticleMgr manager;
    std::vector<RefPtr<Particle>> made;
    const int32_t lifetimes[] = {5, 2, 0, 1, 3};
    for (const int32_t lifetime : lifetimes) {
        made.emplace_back(new Particle(Particle::Mover));
        made.back()->lifetime = lifetime;
        made.back()->phase = lifetime;
        manager.AddParticle(*made.back());
    }
    manager.Update();
    manager.Update();
    // Lifetimes 1 and 2 have ended.
    ASSERT_EQ(manager.GetCount(), 3u);
    // FindByKind gives the first match in the list, so the first particle added must still lead
    // after the removals.
    EXPECT_EQ(manager.FindByKind(Particle::Mover), made[0].Get());
    EXPECT_EQ(manager.FindByKind(Particle::Heart), nullptr);
    manager.Update();
    EXPECT_EQ(manager.GetCount(), 2u);
    // The manager's references are gone with the particles.
    EXPECT_EQ(made[4]->GetRefCount(), 1);
    // One reference is the vector's, the other the manager's, as this particle has two ticks left.
    EXPECT_EQ(made[0]->GetRefCount(), 2);
}

// The number of sparkles is the length over the spacing, rounded down, but at least one; the end
// point gets none. Sparkle i of n starts at age -(spread * i / n), also rounded down: a spread of
// 10 over 3 sparkles gives 0, -3 and -6. A spacing of zero or less gives a single sparkle at the
// start.
TEST(ParticleMgr, SparkleLinesSpreadTheirStarts)
{
    struct Row {
        const char* name;
        FPoint to;
        int32_t spread;
        float spacing;
        std::vector<float> xs;
        std::vector<int32_t> ages;
    };
    // Every line starts at (10, 50).
    static const Row rows[] = {
        {"shorter than the spacing", {13.0f, 50.0f}, 20, 5.0f, {10.0f}, {0}},
        {"four steps", {110.0f, 50.0f}, 20, 25.0f, {10.0f, 35.0f, 60.0f, 85.0f}, {0, -5, -10, -15}},
        {"starts round down", {40.0f, 50.0f}, 10, 10.0f, {10.0f, 20.0f, 30.0f}, {0, -3, -6}},
        {"no spacing", {110.0f, 50.0f}, 20, 0.0f, {10.0f}, {0}},
        {"negative spacing", {110.0f, 50.0f}, 20, -5.0f, {10.0f}, {0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ParticleMgr manager;
        manager.AddSparkleLine(FPoint(10.0f, 50.0f), row.to, row.spread, 0x123456u, row.spacing);
        ASSERT_EQ(manager.GetCount(), row.xs.size());
        Particle* first = manager.FindByKind(Particle::Sparkle);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->colour, 0x123456u);
        // The lifetime stays 20 whatever the spread, also in the row that spreads by 10.
        EXPECT_EQ(first->lifetime, 20);
        std::vector<float> xs;
        std::vector<int32_t> ages;
        for (const RefPtr<Particle>& particle : manager.GetParticles()) {
            xs.push_back(particle->x);
            ages.push_back(particle->age);
            EXPECT_FLOAT_EQ(particle->y, 50.0f);
        }
        EXPECT_EQ(xs, row.xs);
        EXPECT_EQ(ages, row.ages);
    }
}

// A tick that both added and ended a sparkle would leave the count unchanged and hide the new one.
// That does not happen here: a sparkle shed at label age 20 is already 1 on that tick and reaches
// its 50 at label age 69, one tick before the shedding at 70.
TEST(ParticleMgr, AMoneyLabelShedsSparklesEveryFiveTicksBeforeItFades)
{
    SRand(7);
    ParticleMgr manager;
    RefPtr<Particle> money(new Particle(Particle::Money));
    money->toX = 20.0f;
    money->toY = 70.0f;
    money->lifetime = 300;
    manager.AddParticle(*money);
    std::vector<int32_t> emittedAt;
    for (int32_t tick = 0; tick < 300; ++tick) {
        const size_t before = manager.GetCount();
        manager.Update();
        if (manager.GetCount() > before)
            emittedAt.push_back(money->age);
    }
    std::vector<int32_t> expected;
    // Shedding starts at age 20 and stops after 245, well before the label's end at 300.
    for (int32_t age = 20; age <= 245; age += 5)
        expected.push_back(age);
    EXPECT_EQ(emittedAt, expected);
}

TEST(ParticleMgr, MoneySparklesFallFromTheLabel)
{
    SRand(3);
    ParticleMgr manager;
    RefPtr<Particle> money(new Particle(Particle::Money));
    money->toX = 20.0f;
    money->toY = 70.0f;
    money->lifetime = 300;
    // One update brings the label to 20, the first age at which it sheds.
    money->age = 19;
    manager.AddParticle(*money);
    manager.Update();
    ASSERT_EQ(manager.GetCount(), 2u);
    const Particle* sparkle = manager.FindByKind(Particle::Sparkle);
    ASSERT_NE(sparkle, nullptr);
    EXPECT_EQ(sparkle->colour, 0x890088u);
    EXPECT_EQ(sparkle->lifetime, 50);
    // A sparkle is updated on the tick that sheds it, so it has aged by one and fallen once by its
    // own speed, which the check on y relies on.
    EXPECT_EQ(sparkle->age, 1);
    // Without a font or coin picture the label is 20 wide, its baseline at the target's y.
    EXPECT_GE(sparkle->x, 20.0f);
    EXPECT_LT(sparkle->x, 40.0f);
    EXPECT_GE(sparkle->vy, 0.2f);
    EXPECT_LT(sparkle->vy, 1.2f);
    EXPECT_FLOAT_EQ(sparkle->y, 70.0f + sparkle->vy);
}

TEST(ParticleMgr, TheMoneyEffectFliesToTheMoneyDisplay)
{
    ParticleMgr manager;
    manager.AddMoneyEffect(FPoint(420.0f, 70.0f), 150);
    // 400 pixels at one sparkle per 5, then the label.
    ASSERT_EQ(manager.GetCount(), 81u);
    const Particle* money = manager.FindByKind(Particle::Money);
    ASSERT_NE(money, nullptr);
    EXPECT_EQ(money->lifetime, 300);
    EXPECT_FLOAT_EQ(money->fromX, 420.0f);
    EXPECT_FLOAT_EQ(money->toX, 20.0f);
    EXPECT_FLOAT_EQ(money->toY, 70.0f);
    EXPECT_EQ(money->text.ToNarrowString().substr(0, 1), "+");
    const Particle* first = manager.FindByKind(Particle::Sparkle);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->colour, 0x890088u);
}

// The stretch counted includes a removal, not just moves: the Mover ends on the third of the ten
// ticks.
TEST(ParticleMgr, UpdatingABusyManagerDoesNotAllocate)
{
    if (!test::CanCountAllocations())
        GTEST_SKIP() << "this build cannot count allocations";
    ParticleMgr manager;
    for (int32_t i = 0; i < 300; ++i) {
        RefPtr<Particle> particle(new Particle(i % 2 == 0 ? Particle::Sparkle : Particle::HappyGas));
        particle->lifetime = 0;
        particle->vx = 0.5f;
        manager.AddParticle(*particle);
    }
    RefPtr<Particle> ending(new Particle(Particle::Mover));
    ending->lifetime = 3;
    manager.AddParticle(*ending);
    // Leaves the manager with the last reference, so the particle is destroyed while allocations
    // are being counted.
    ending = nullptr;
    test::StartCountingAllocations();
    for (int32_t tick = 0; tick < 10; ++tick)
        manager.Update();
    EXPECT_EQ(test::StopCountingAllocations(), 0u);
    EXPECT_EQ(manager.GetCount(), 300u);
}

using test::PictureScope;

// The opaque pixels of a black screen after the particle drew itself, as their bounding box.
Rect Drawn(Particle& particle)
{
    auto screen = test::NewFilled(200, 200, 0xFF000000u);
    Graphics g(screen.get());
    particle.Draw(g);
    int32_t left = 200;
    int32_t top = 200;
    int32_t right = -1;
    int32_t bottom = -1;
    for (int32_t y = 0; y < 200; ++y) {
        for (int32_t x = 0; x < 200; ++x) {
            if (GetImagePixel(*screen, x, y) != 0xFF000000u) {
                left = std::min(left, x);
                top = std::min(top, y);
                right = std::max(right, x);
                bottom = std::max(bottom, y);
            }
        }
    }
    // Nothing drawn leaves right at -1 and gives an empty rectangle. Both edges are lit pixels,
    // hence the + 1: columns 103 to 106 are 4 wide.
    return right < 0 ? Rect() : Rect(left, top, right - left + 1, bottom - top + 1);
}

TEST(Particle, HeartsRiseAndSwayAndSparklesPlayTheirCels)
{
    auto heart = test::NewFilled(4, 4, 0xFFE8364Fu);
    const PictureScope heartShown(IMAGE_HAPPY_HEART_ID, heart.get());
    RefPtr<Particle> rising(new Particle(Particle::Heart));
    rising->x = 100.0f;
    rising->y = 100.0f;
    // The phase is an angle in degrees to which age adds 10 a tick: 90 + 30 * 10 = 390. The
    // heart's centre is then at x 100 + 5 and, 30 higher, at y 70; half its size of 4 taken off
    // gives the corner (103, 68).
    rising->phase = 90;
    // At age 30 the heart has settled to its own size; the sway is 10 sin(390 degrees) = 5.
    rising->age = 30;
    const Rect heartBox = Drawn(*rising);
    EXPECT_EQ(heartBox.x, 103);
    EXPECT_EQ(heartBox.y, 68);
    EXPECT_EQ(heartBox.width, 4);
    EXPECT_EQ(heartBox.height, 4);

    // Eight cels of 4 x 4 in a column; cel k lies at column k of nothing else: only its top row
    // is lit, at x = k, so the lit column tells the cel.
    std::vector<uint32_t> pixels(4 * 32, 0x00000000u);
    // A cel takes 4 rows of 4 pixels, so cel k begins at index 16k. The column wraps at the cel's
    // width: cel 7 lights column 3.
    for (int32_t cel = 0; cel < 8; ++cel)
        pixels[static_cast<size_t>(cel * 4 * 4 + cel % 4)] = 0xFFFFFFFFu;
    auto sparkles = test::NewImage(4, 32, pixels);
    // Tells the drawing that the picture is a column of eight cels rather than one picture 32
    // high.
    sparkles->rows = 8;
    const PictureScope sparkleShown(IMAGE_SPARKLE_ID, sparkles.get());
    struct Row {
        int32_t age;
        int32_t litX;
    };
    // cel = 8 * age / 20, centred on (50, 50): the cel's corner is (48, 48).
    static const Row rows[] = {{0, 48}, {5, 50}, {10, 48}, {19, 51}};
    // Age 5 gives cel 8 * 5 / 20 = 2, lit at 48 + 2 = 50; age 19 gives 152 / 20 = 7, rounded down,
    // lit at 48 + 3 = 51.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.age);
        RefPtr<Particle> sparkle(new Particle(Particle::Sparkle));
        sparkle->x = 50.0f;
        sparkle->y = 50.0f;
        sparkle->lifetime = 20;
        sparkle->age = row.age;
        const Rect box = Drawn(*sparkle);
        EXPECT_EQ(box.x, row.litX);
        EXPECT_EQ(box.y, 48);
        EXPECT_EQ(box.width, 1);
    }
}

TEST(ParticleMgr, TheMoneyPowerUpOfAServedItemFliesItsMoneyHome)
{
    // The power-up kinds in their one order: Cookie, AllHappy, Money, ...
    constexpr int32_t PowerupMoney = 2;
    test::BoardWorld world(test::ModeLevels, test::BaconCustomers);
    Board& board = world.Start(0);
    ASSERT_TRUE(world.started);
    // Without a served item there is no place to fly from, so no particle is made.
    board.ApplyPowerup(PowerupMoney, nullptr, nullptr, 0);
    EXPECT_EQ(board.GetParticles().GetCount(), 0u);
    RefPtr<Item> served(CreateItem(ItemType::Bacon));
    served->SetPosition(420.0f, 300.0f);
    board.ApplyPowerup(PowerupMoney, nullptr, served.Get(), 0);
    const Particle* money = board.GetParticles().FindByKind(Particle::Money);
    ASSERT_NE(money, nullptr);
    EXPECT_FLOAT_EQ(money->fromX, 420.0f);
    EXPECT_FLOAT_EQ(money->fromY, 300.0f);
    EXPECT_FLOAT_EQ(money->toX, 20.0f);
}

// The customer changes only when the flight ends, and only if still on the board then. Each row
// takes a new customer, as a delivered shirt changes the kind for good.
TEST(ItemParticle, TheShirtArrivesAndTheCustomerWearsIt)
{
    test::BoardWorld world(test::ModeLevels, test::BaconCustomers);
    Board& board = world.Start(0);
    ASSERT_TRUE(world.started);
    struct Row {
        const char* name;
        bool onBoard;
        CustomerKind kindAfter;
    };
    static const Row rows[] = {
        {"seated", true, CustomerKind::AnnoyingWithShirt},
        {"gone meanwhile", false, CustomerKind::Annoying},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RefPtr<Customer> customer(new Customer());
        customer->kind = CustomerKind::Annoying;
        customer->AttachToBoard(board);
        if (!row.onBoard)
            customer->OnRemovedFromBoard();
        RefPtr<Item> shirt(CreateItem(ItemType::Shirt));
        RefPtr<ItemParticle> flight(new ItemParticle(*shirt, customer.Get()));
        flight->fromX = 100.0f;
        flight->toX = 200.0f;
        flight->lifetime = 10;
        ParticleMgr manager;
        manager.AddParticle(*flight);
        // Nine of ten ticks: the shirt is not there yet, and the draw leaves it at 100 + 100 * 9 /
        // 10 = 190.
        for (int32_t tick = 0; tick < 9; ++tick)
            manager.Update();
        EXPECT_EQ(customer->kind, CustomerKind::Annoying);
        Graphics g;
        flight->Draw(g);
        EXPECT_FLOAT_EQ(shirt->x, 190.0f);
        // The tenth tick ends the flight: the particle leaves the manager and the shirt is handed
        // over.
        manager.Update();
        EXPECT_EQ(manager.GetCount(), 0u);
        EXPECT_EQ(customer->kind, row.kindAfter);
    }
}

} // namespace

} // namespace Vorn
