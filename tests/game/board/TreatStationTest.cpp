/*
 * Tests the station that holds a tray of treats, first alone and then through the board. The
 * station keeps two references: tray is its own tray for good, while held is set just while that
 * tray is on the stand. Taking the tray empties held, and dropping or returning it sets held
 * again. The treat count belongs to the tray and can therefore be read and changed while the
 * player carries it.
 */
#include "game/board/stations/TreatStation.h"

#include "game/items/core/ItemTypes.h"
#include "game/items/dishes/SamplerItem.h"

#include "tests/game/board/BoardFixtures.h"
#include "tests/game/board/BoardTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace Vorn {

namespace {

// The tray's point is the station's point, 6 pixels up.
void ExpectOnStand(const TreatStation& station)
{
    // A failed ASSERT leaves just this helper and not the calling test, but it does keep the lines
    // below from following a null pointer.
    ASSERT_TRUE(station.held);
    EXPECT_EQ(station.held.Get(), station.tray.Get());
    EXPECT_EQ(station.tray->x, static_cast<float>(station.x));
    EXPECT_EQ(station.tray->y, static_cast<float>(station.y - 6));
}

} // namespace

TEST(TreatStation, StartsWithFourTreatsOnItsStand)
{
    TreatStation station;
    EXPECT_EQ(station.x, TreatStation::HomeX);
    EXPECT_EQ(station.y, TreatStation::HomeY);
    EXPECT_EQ(station.GetTreatCount(), 4);
    EXPECT_FALSE(station.IsTrayFull());
    ExpectOnStand(station);
    // The tray has to move along with the station, and not stay at the place where it was built.
    station.MoveTo(600.0f, 300.0f);
    ExpectOnStand(station);
}

TEST(TreatStation, OnlyItsOwnTrayGoesBackAndOnlyOntoAnEmptyStand)
{
    test::ItemWorldScope items;
    TreatStation station;
    // The returned reference is the same tray that station.tray still points to, and held is now
    // empty, which the drops below need.
    RefPtr<Item> tray = station.TakeItem(*station.held);
    ASSERT_EQ(tray.Get(), station.tray.Get());
    EXPECT_FALSE(station.held);

    RefPtr<Item> bread(CreateItem(ItemType::Bread));
    // Has the same class as the station's tray, so its refusal shows that the station looks for
    // its own object and not for a type.
    RefPtr<SamplerItem> stranger(new SamplerItem(nullptr));
    struct Row {
        const char* name;
        // A plain pointer; the RefPtr variables above own the items for as long as the table is
        // used.
        Item* item;
        float dx;
        bool taken;
    };
    const Row rows[] = {
        { "bread", bread.Get(), 0.0f, false },
        { "another sampler tray", stranger.Get(), 0.0f, false },
        { "the tray 50 pixels away", tray.Get(), 50.0f, false },
        { "the tray 49 pixels away", tray.Get(), 43.0f, true },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        row.item->SetPosition(static_cast<float>(station.x) + row.dx, static_cast<float>(station.y));
        float distanceSq = 0.0f;
        // The distance is asked first and AcceptDrop just when that succeeds. The drop is a test,
        // so the stand stays empty for the next row.
        EXPECT_EQ(station.GetDropDistance(*row.item, distanceSq) && station.AcceptDrop(*row.item, true, nullptr),
                  row.taken);
    }
    ASSERT_TRUE(station.AcceptDrop(*tray, false, nullptr));
    ExpectOnStand(station);
    // Even its own tray is refused now, because held is set again.
    EXPECT_FALSE(station.AcceptDrop(*tray, true, nullptr)) << "the stand is taken";
}

TEST(TreatStation, ClickingGivesTheTrayOrInSinglePickupLevelsOneTreat)
{
    struct Row {
        const char* name;
        bool single;
        int32_t treats;
        bool givesSomething;
        int32_t treatsAfter;
    };
    // The whole tray leaves with its treats, so the count stays at 4, while a single treat lowers
    // it by one. An empty tray cannot be picked up at all.
    static const Row rows[] = {
        { "whole tray", false, 4, true, 4 },
        { "whole tray, empty", false, 0, false, 0 },
        { "one treat", true, 4, true, 3 },
        { "one treat, the last", true, 1, true, 0 },
        { "one treat, none left", true, 0, false, 0 },
    };
    test::ItemWorldScope items;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TreatStation station;
        station.SetSinglePickup(row.single);
        EXPECT_EQ(station.tray->showTray, !row.single);
        station.SetTreatCount(row.treats);
        // The tray's own hit test needs its picture; a hot rectangle stands in for it.
        station.hotRect = Rect(station.x - 20, station.y - 20, 40, 40);
        // The first call passes true and just reports; the second passes false and takes. Both
        // must agree on whether there is something to get.
        EXPECT_EQ(static_cast<bool>(station.TakeItemAt(station.x, station.y, true)), row.givesSomething)
            << "the report";
        EXPECT_EQ(station.GetTreatCount(), row.treats) << "a report takes nothing";
        RefPtr<Item> given = station.TakeItemAt(station.x, station.y, false);
        EXPECT_EQ(static_cast<bool>(given), row.givesSomething);
        EXPECT_EQ(station.GetTreatCount(), row.treatsAfter);
        // The checks below look into the item, so the rows that give nothing end here.
        if (!given)
            continue;
        if (row.single) {
            EXPECT_EQ(given->type, ItemType::Treat);
            EXPECT_TRUE(station.held) << "the tray stays";
        } else {
            EXPECT_EQ(given.Get(), station.tray.Get());
            EXPECT_FALSE(station.held);
        }
    }
}

TEST(TreatStation, TreatsNeverExceedEightWhereverTheTrayIs)
{
    struct Row {
        const char* name;
        int32_t before;
        int32_t added;
        bool flying;
        bool inHand;
        int32_t after;
    };
    // The limit cuts the sum and does not refuse the refill: 7 and 3 would be 10 and give 8.
    static const Row rows[] = {
        { "4 and 3", 4, 3, false, false, 7 },
        { "7 and 3", 7, 3, false, false, 8 },
        { "8 and 1", 8, 1, false, false, 8 },
        { "7 and 3 flying in", 7, 3, true, false, 8 },
        { "2 and 3 flying in", 2, 3, true, false, 5 },
        { "in the hand, 6 and 5", 6, 5, false, true, 8 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TreatStation station;
        station.SetTreatCount(row.before);
        // Declared outside the branch so that the tray stays in the test's hand until the row
        // ends.
        RefPtr<Item> tray;
        if (row.inHand)
            tray = station.TakeItem(*station.held);
        RefPtr<Item> source(CreateItem(ItemType::Treat));
        source->SetPosition(100.0f, 100.0f);
        // With a source the treats fly in from its position and are counted after the flight; with
        // null they are added at once.
        station.AddTreats(row.flying ? source.Get() : nullptr, row.added);
        if (row.flying) {
            EXPECT_TRUE(station.IsBusy()) << "the refill is on its way";
            for (int32_t tick = 0; tick < SamplerItem::RefillFlightTicks; ++tick)
                station.Update();
        }
        EXPECT_EQ(station.GetTreatCount(), row.after);
        EXPECT_EQ(station.IsTrayFull(), row.after == 8);
    }
}

TEST(TreatStation, ATrayReturnedByRightClickFliesBackToItsStand)
{
    TreatStation station;
    RefPtr<Item> tray = station.TakeItem(*station.held);
    ASSERT_TRUE(tray);
    tray->SetPosition(100.0f, 400.0f);
    ASSERT_TRUE(station.ReturnTray(*tray));
    // Checked before any Update: the tray counts as back, with its final position, from the first
    // moment. The flight shows just in IsBusy.
    ExpectOnStand(station);
    EXPECT_TRUE(station.IsBusy());
    // The second return fails because the stand already holds the tray, even though the flight is
    // still running.
    EXPECT_FALSE(station.ReturnTray(*tray)) << "already back";
    for (int32_t tick = 0; tick < TreatStation::ReturnFlightTicks; ++tick)
        station.Update();
    EXPECT_FALSE(station.IsBusy());
}

TEST(TreatStation, TheBoardRefillsSavesAndTakesBackTheTray)
{
    const std::string levels =
        std::string(test::ModeLevels) + "<Level id=\"Treats\" Stage=\"1\" PowerupLevel_Cookie=\"3\"/>\n";
    test::BoardWorld world(levels, test::BaconCustomers);
    ASSERT_TRUE(world.loaded) << world.host.parser.GetErrorText().ToNarrowString();
    Board& board = world.Start(9);
    ASSERT_TRUE(world.started) << testing::PrintToString(world.host.loadErrors);
    // Asked before the station is added, to show that the supply found afterwards is this station.
    EXPECT_EQ(board.FindTreatSupply(), nullptr);
    RefPtr<TreatStation> station(new TreatStation());
    board.AddStation(*station);
    ASSERT_EQ(board.FindTreatSupply(), station.Get());

    board.ApplyPowerup(0, nullptr, nullptr, 0);
    // 4 treats at the start and 3 from the Cookie. No Update runs in between, so they must be
    // there at once.
    EXPECT_EQ(station->GetTreatCount(), 7) << "the Cookie adds its level's treats";

    board.SaveRunState();
    EXPECT_EQ(world.profile.run.treats, 7);
    // Moved away from the saved number, or the restore could do nothing and still pass.
    station->SetTreatCount(1);
    board.RestoreRunState();
    EXPECT_EQ(station->GetTreatCount(), 7);

    RefPtr<Item> tray = station->TakeItem(*station->held);
    board.SetCarriedItem(tray.Get());
    board.ReturnSampleTray();
    // The board has to do both halves: let go of the carried tray and put it back on its stand.
    EXPECT_EQ(board.GetCarriedItem(), nullptr);
    EXPECT_EQ(station->held.Get(), station->tray.Get());
}

} // namespace Vorn
