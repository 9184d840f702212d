/*
 * Checks the board's short-lived effects: sounds, rising texts and items in flight. Nothing here
 * depends on real time, because each test advances a manager by calling Update, sets the app's
 * update count by hand or ticks a whole board. Results are read from recorders: a font that logs
 * strings instead of painting them, the sound log of the test app, and an item that stores where
 * it was drawn. The last test goes through a started board, to show that paying a customer and
 * queueing a sound reach these managers and that a level start empties them.
 */
#include "game/board/FloatingTextMgr.h"
#include "game/board/ItemFlyMgr.h"
#include "game/board/SoundMgr.h"

#include "tests/game/board/BoardFixtures.h"
#include "tests/game/board/BoardInputSupport.h"
#include "tests/game/board/BoardTestSupport.h"
#include "tests/game/board/StationHelpers.h"

#include "game/board/Board.h"
#include "game/board/Customer.h"
#include "game/items/core/Item.h"
#include "game/items/core/ItemTypes.h"
#include "game/resources/ResourceTable.h"

#include "VornAppFramework/graphics/Font.h"
#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/graphics/MemoryImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace Vorn {

namespace {

using test::SoundApp;

// Ascent 8, height 10, 6 pixels a character; writes "text@x,y #rrggbb/alpha" for every string.
class RecordingFont final : public Font {
public:
    RecordingFont()
    {
        ascent = 8;
        height = 10;
    }
    int StringWidth(const DualString& string) override { return 6 * string.Length(); }
    void DrawString(Graphics*, int atX, int atY, const DualString& string, const Color& color, const Rect&) override
    {
        // With channels from 0 to 255 the longest result is 12 characters plus the terminator, and
        // snprintf cuts off anything that would not fit.
        char colour[32];
        std::snprintf(colour, sizeof colour, " #%02x%02x%02x/%d", color.red, color.green, color.blue, color.alpha);
        log.push_back(string.ToNarrowString() + "@" + std::to_string(atX) + "," + std::to_string(atY) + colour);
    }
    // The copy takes the log along but writes to its own from then on, so strings drawn through a
    // duplicate do not appear in the font a test reads.
    std::unique_ptr<Font> Duplicate() const override { return std::make_unique<RecordingFont>(*this); }

    std::vector<std::string> log;
};

// The font is the title font for the scope's lifetime.
class TitleFontScope {
public:
    // The member font is already built when this body runs, and it is destroyed only after the
    // destructor body has cleared the global, so the global does not outlive the font.
    TitleFontScope() { SetResourceGlobal(FONT_TITLE_ID, &font); }
    ~TitleFontScope() { ClearResourceGlobal(FONT_TITLE_ID); }
    // A copy would clear the global in its destructor while the first scope still relied on it.
    TitleFontScope(const TitleFontScope&) = delete;
    TitleFontScope& operator=(const TitleFontScope&) = delete;

    RecordingFont font;
};

// Returns the strings of a single Draw, since the log is emptied first. The 8 by 8 canvas is
// enough even for a text at 92,204, because the font logs each call without looking at the canvas
// or the clip.
std::vector<std::string> DrawTexts(FloatingTextMgr& texts, RecordingFont& font)
{
    MemoryImage canvas;
    canvas.Create(8, 8);
    Graphics g(&canvas);
    font.log.clear();
    texts.Draw(g);
    return font.log;
}

// Lifetime, age, shadow and speed keep their defaults unless the test sets them. The returned
// pointer holds its own reference, so a test can still read the text's fields after adding it.
RefPtr<FloatingText> TitleText(const char* text, uint32_t colour)
{
    const RefPtr<FloatingText> made(new FloatingText());
    made->fontId = FONT_TITLE_ID;
    made->text = DualString(text);
    made->colour = colour;
    return made;
}

// Cuts "+15@92,199 #00ff00/255" down to "#00ff00/255". An entry without a '#' would make substr
// throw.
std::string ColourOf(const std::string& drawn)
{
    return drawn.substr(drawn.find('#'));
}

using test::PlacedItem;

} // namespace

// A start is allowed once the updates since the last start of the same sound and pitch reach the
// gap of the new request. With gap 5 and a start at update 0, update 4 stays quiet and update 5
// plays.
TEST(SoundMgr, TheSameSoundAndPitchStartsOncePerGap)
{
    struct Call {
        int32_t sound;
        float pitch;
        int32_t gap;
        int32_t update;
    };
    struct Row {
        const char* name;
        std::vector<Call> calls;
        // Sound ids only, without pitch: in the row with two pitches, one 5 stands for pitch 0 and
        // the other for pitch 2, while the repeat at pitch 2 is dropped.
        std::vector<int> played;
    };
    static const Row rows[] = {
        { "gap 5 in one update: once", { { 5, 0, 5, 0 }, { 5, 0, 5, 0 } }, { 5 } },
        { "gap 0: every time", { { 5, 0, 0, 0 }, { 5, 0, 0, 0 } }, { 5, 5 } },
        { "gap 1: once per update", { { 5, 0, 1, 0 }, { 5, 0, 1, 0 }, { 5, 0, 1, 1 } }, { 5, 5 } },
        { "two pitches are kept apart", { { 5, 0, 5, 0 }, { 5, 2, 5, 0 }, { 5, 2, 5, 0 } }, { 5, 5 } },
        { "two sounds are kept apart", { { 5, 0, 5, 0 }, { 6, 0, 5, 0 } }, { 5, 6 } },
        { "4 updates later still quiet, 5 later again", { { 5, 0, 5, 0 }, { 5, 0, 5, 4 }, { 5, 0, 5, 5 } }, { 5, 5 } },
        { "an unthrottled start still counts for the next", { { 5, 0, 0, 0 }, { 5, 0, 5, 3 } }, { 5 } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new app and manager for each row, otherwise the starts of one row would silence the
        // next.
        SoundApp app;
        SoundMgr sounds { app };
        for (const Call& call : row.calls) {
            app.updateCount = call.update;
            SoundRequest request;
            request.soundId = call.sound;
            request.pitch = call.pitch;
            request.minGap = call.gap;
            sounds.Submit(request);
        }
        EXPECT_EQ(app.sounds->Played(), row.played);
    }
}

TEST(SoundMgr, ADelayedSoundWaitsItsTicksAndClearingForgetsOnlyTheWaiting)
{
    SoundApp app;
    SoundMgr sounds { app };
    // Sound 7 has to wait for the third Update, while sound 8 with no delay starts inside the call
    // itself.
    sounds.PlaySoundDelayed(7, 3, 1);
    sounds.PlaySoundDelayed(8, 0, 1);
    EXPECT_EQ(app.sounds->Played(), std::vector<int>({ 8 }));
    sounds.Update();
    sounds.Update();
    EXPECT_EQ(app.sounds->Played(), std::vector<int>({ 8 }));
    sounds.Update();
    EXPECT_EQ(app.sounds->Played(), std::vector<int>({ 8, 7 }));
    EXPECT_EQ(sounds.GetDelayedCount(), 0u);

    // Clearing drops the waiting sound but keeps the last start of sound 8.
    sounds.PlaySoundDelayed(9, 1, 1);
    sounds.Clear();
    // One check covers both halves: a second 8 would mean that Clear lost the last start, and a 9
    // after the Update would mean that it kept the waiting sound.
    sounds.PlaySound(8, 5);
    sounds.Update();
    EXPECT_EQ(app.sounds->Played(), std::vector<int>({ 8, 7 }));
}

TEST(SoundMgr, ATunedRequestSetsItsPitchBeforeItPlays)
{
    SoundApp app;
    SoundMgr sounds { app };
    SoundRequest request;
    request.soundId = 4;
    request.pitch = 3.0f;
    sounds.Submit(request);
    // Compares the full log, because the list of played ids would not reveal whether the pitch
    // came first.
    EXPECT_EQ(app.sounds->log, std::vector<std::string>({ "pitch 3", "play 4" }));
}

TEST(FloatingTextMgr, ADelayedTextShowsLateRisesAndFadesOverItsLastTenTicks)
{
    TitleFontScope title;
    FloatingTextMgr texts;
    const RefPtr<FloatingText> text = TitleText("+15", 0x00FF00);
    text->shadowColour = 1;
    text->lifetime = 100;
    // Age grows by one per Update and the text is drawn from age 0 on, so 29 updates leave it
    // hidden at -1 and the 30th shows it.
    text->age = -30;
    text->dy = -0.5f;
    text->x = 100.0f;
    text->y = 200.0f;
    texts.Add(*text);
    EXPECT_EQ(text->width, 18);

    for (int32_t tick = 0; tick < 29; ++tick)
        texts.Update();
    EXPECT_TRUE(DrawTexts(texts, title.font).empty()) << "still waiting at age -1";
    texts.Update();
    // Centred: 100 - 18 / 2 = 91; baseline 200 + 8 - 5 = 203; shadow 2 down and right, text 1.
    EXPECT_EQ(DrawTexts(texts, title.font),
              std::vector<std::string>({ "+15@93,205 #000001/255", "+15@92,204 #00ff00/255" }));
    for (int32_t tick = 0; tick < 10; ++tick)
        texts.Update();
    // Waiting ticks do not move the text: it is still at 200 when it appears, and ten visible
    // ticks at -0.5 bring it to 195.
    EXPECT_EQ(text->y, 195.0f);
    EXPECT_EQ(DrawTexts(texts, title.font),
              std::vector<std::string>({ "+15@93,200 #000001/255", "+15@92,199 #00ff00/255" }));

    for (int32_t tick = 0; tick < 80; ++tick)
        texts.Update();
    // The fade covers ages 90 to 100 in tenths of 255, rounded down: 10/10 gives 255 at age 90,
    // 9/10 gives 229 at 91, and 1/10 gives 25 at 99.
    ASSERT_EQ(text->age, 90);
    // Entry 0 is the shadow, drawn first so that the text lies over it; entry 1 is the text.
    EXPECT_EQ(ColourOf(DrawTexts(texts, title.font)[1]), "#00ff00/255");
    texts.Update();
    EXPECT_EQ(ColourOf(DrawTexts(texts, title.font)[1]), "#00ff00/229");
    for (int32_t tick = 0; tick < 8; ++tick)
        texts.Update();
    EXPECT_EQ(ColourOf(DrawTexts(texts, title.font)[1]), "#00ff00/25");
    // Age 100 equals the lifetime, and the manager drops the text in that same Update.
    texts.Update();
    EXPECT_TRUE(texts.GetTexts().empty());
}

TEST(FloatingTextMgr, AFontlessOrLastingTextNeverFades)
{
    TitleFontScope title;
    FloatingTextMgr texts;
    // No lifetime is set, and the default must mean that the text stays: after 500 updates it is
    // still listed at full alpha.
    const RefPtr<FloatingText> lasting = TitleText("x", 0xFFFFFF);
    texts.Add(*lasting);
    // No font behind the id: nothing to measure or draw, and no crash.
    const RefPtr<FloatingText> fontless(new FloatingText());
    fontless->fontId = IMAGE_CURSOR_HAND_ID;
    fontless->text = DualString("y");
    texts.Add(*fontless);
    for (int32_t tick = 0; tick < 500; ++tick)
        texts.Update();
    EXPECT_EQ(texts.GetTexts().size(), 2u);
    EXPECT_EQ(fontless->width, 0);
    const std::vector<std::string> drawn = DrawTexts(texts, title.font);
    // Stops the test here if nothing was drawn, since the next line reads the first entry.
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(ColourOf(drawn[0]), "#ffffff/255");
}

// Duration is the straight-line distance divided by 10, at least 3 and at most maxTicks. The hop
// to 5,5 is about 7 pixels and is raised to 3 ticks; 300,400 is 500 pixels and takes 50.
TEST(ItemFlyMgr, AFlightTakesATickPerTenPixelsWithinItsBounds)
{
    struct Row {
        const char* name;
        FPoint to;
        int32_t maxTicks;
        int32_t duration;
    };
    static const Row rows[] = {
        { "300 pixels", { 300, 0 }, 100, 30 },
        { "300 pixels held to 12", { 0, 300 }, 12, 12 },
        { "a short hop takes 3", { 5, 5 }, 100, 3 },
        { "a diagonal: 500 pixels", { 300, 400 }, 100, 50 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ItemFlyMgr flights;
        const RefPtr<Item> item(CreateItem(ItemType::Bacon));
        ItemFlight& flight = flights.AddFlight(*item, FPoint { 0, 0 }, row.to, row.maxTicks);
        EXPECT_EQ(flight.duration, row.duration);
        // The item's own position is the target as soon as the flight is added; only the drawing
        // follows the line.
        EXPECT_EQ(item->x, row.to.x);
        EXPECT_EQ(item->y, row.to.y);
        // Runs one tick short of the duration, so that the next Update is exactly the one that
        // ends the flight.
        for (int32_t tick = 1; tick < row.duration; ++tick)
            flights.Update();
        EXPECT_TRUE(flights.IsFlying(*item));
        flights.Update();
        EXPECT_FALSE(flights.IsFlying(*item));
        // The remaining reference is the test's own pointer.
        EXPECT_EQ(item->GetRefCount(), 1) << "the manager let go of the item";
    }
}

TEST(ItemFlyMgr, AnItemIsDrawnAlongItsLineAndRestsWhereItLands)
{
    ItemFlyMgr flights;
    const RefPtr<PlacedItem> item(new PlacedItem());
    // 200 pixels take 20 ticks, so the item is drawn 10 pixels further along after each Update: at
    // 100, then at 150 after five.
    flights.AddFlight(*item, FPoint { 100, 100 }, FPoint { 300, 100 }, 100);
    MemoryImage canvas;
    canvas.Create(8, 8);
    Graphics g(&canvas);
    flights.Draw(g);
    for (int32_t tick = 0; tick < 5; ++tick)
        flights.Update();
    flights.Draw(g);
    ItemFlight& flight = const_cast<ItemFlight&>(flights.GetFlights().front());
    // Changes where the item rests, not the line it flies: the next draw is at 160,100, although
    // the item's own position is already 50,60 and is so again after drawing.
    flights.SetRestPosition(flight, FPoint { 50, 60 });
    EXPECT_EQ(item->x, 50.0f);
    flights.Update();
    flights.Draw(g);
    ASSERT_EQ(item->draws.size(), 3u);
    EXPECT_EQ(item->draws[0].x, 100.0f);
    EXPECT_EQ(item->draws[1].x, 150.0f);
    EXPECT_FLOAT_EQ(item->draws[2].x, 160.0f);
    EXPECT_EQ(item->draws[2].y, 100.0f);
    EXPECT_EQ(item->x, 50.0f);
    EXPECT_EQ(item->y, 60.0f);
}

TEST(BoardEffects, APaidCustomerShowsAWhiteRisingSumAfterTheDelayAndTheBoardsSoundsWait)
{
    // Declared before the world, so that the app and the title font are destroyed after the board
    // that uses them.
    SoundApp app;
    TitleFontScope title;
    test::BoardWorld world(test::ModeLevels, test::BaconCustomers);
    Board& board = world.Start(0);
    ASSERT_TRUE(world.started);
    // Leaves the customer seated by hand below as the one this test deals with, with no queued
    // customers behind.
    board.EditQueue().clear();
    RefPtr<Customer> customer(new Customer());
    customer->cachedPrice = 10;
    customer->price = 10;
    customer->tip = 5;
    customer->SetPatience(5000, 800);
    board.EditSlots()[1].Seat(customer.Get());
    board.PayCustomer(*customer, 20);
    ASSERT_EQ(board.GetFloatingTexts().GetTexts().size(), 1u);
    // A plain reference holds no count, so the text is read only before StartLevel empties the
    // list.
    const FloatingText& text = *board.GetFloatingTexts().GetTexts().front();
    EXPECT_EQ(text.text.ToNarrowString().substr(0, 1), "+");
    EXPECT_EQ(text.colour, 0xFFFFFFu);
    EXPECT_EQ(text.shadowColour, 0u);
    // The delay of 20 given to PayCustomer becomes a negative starting age, which keeps the text
    // hidden for 20 ticks.
    EXPECT_EQ(text.age, -20);
    EXPECT_EQ(text.x, static_cast<float>(customer->x));
    EXPECT_EQ(text.y, static_cast<float>(customer->y - 50));
    EXPECT_EQ(text.lifetime, 100);
    EXPECT_FLOAT_EQ(text.dy, -0.3f);

    // Removes what the level start and the payment logged. The lambda then counts one id only, as
    // a tick may play other sounds too.
    app.sounds->log.clear();
    board.QueueSound(SOUND_ITEM_DELIVERED_ID, 2, 5);
    const auto deliveries = [&app] {
        const std::vector<int> played = app.sounds->Played();
        return std::count(played.begin(), played.end(), SOUND_ITEM_DELIVERED_ID);
    };
    board.Tick();
    EXPECT_EQ(deliveries(), 0);
    board.Tick();
    EXPECT_EQ(deliveries(), 1);
    // A level start forgets the waiting sounds and the texts.
    board.QueueSound(SOUND_ERROR_ID, 5, 0);
    ASSERT_TRUE(board.StartLevel());
    EXPECT_EQ(board.GetSounds().GetDelayedCount(), 0u);
    EXPECT_TRUE(board.GetFloatingTexts().GetTexts().empty());
}

} // namespace Vorn
