// The story dialog's layout and its way out of a chapter, the credits roll and its drag, and the
// jukebox's lists, in the test process: a test skin, a block font for the texts, no window.
#include "game/app/MyApp.h"
#include "game/app/StoryParser.h"
#include "game/resources/ResourceIds.h"
#include "game/screens/CreditsScreen.h"
#include "game/screens/GameScreenFactory.h"
#include "game/screens/JukeboxDialog.h"
#include "game/screens/StoryScreen.h"

#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/widgets/SimpleCheckbox.h"
#include "VornAppFramework/widgets/TouchInfo.h"
#include "host/settings/Settings.h"
#include "tests/VornAppFramework/resources/PlayerDataTestSupport.h"
#include "tests/VornAppFramework/widgets/DialogTestSupport.h"
#include "tests/support/TestFolders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace Vorn {
namespace {

// The map needs the data set's pictures; these tests only look at which screen comes next.
class PlainMapFactory : public GameScreenFactory {
public:
    using GameScreenFactory::GameScreenFactory;
    // Only the map is replaced by an empty screen. Other kinds still come from the real factory,
    // so the credits cases build the real screen.
    std::unique_ptr<GameScreen> MakeScreen(ScreenKind kind) override
    {
        if (kind == ScreenKind::Map)
            return std::make_unique<GameScreen>();
        return GameScreenFactory::MakeScreen(kind);
    }
};

// Members are built in the order declared and destroyed in reverse, so the order matters: the
// folder exists before the scope that takes its path, and the settings store and user data folder
// are in place before the app is constructed.
struct StorySetup {
    test::TempFolder folder { "vorn-story-screens" };
    host::MemorySettingsStore settings;
    host::SettingsStoreScope settingsScope = host::InstallSettingsStore(settings);
    test::UserDataFolderScope folders { folder.path };
    test::BlockFont font;
    // Initialised before the constructor body runs, so it holds the font from before the swap. The
    // destructor body puts it back while the block font still exists, leaving no pointer to a dead
    // member.
    Font* savedMedium = FONT_MEDIUM;
    MyApp app;
    test::SkinScope skin { new test::TestSkin };

    StorySetup()
    {
        FONT_MEDIUM = &font;
        // The credits roll stands still without focus, so tests that expect movement need this
        // set.
        app.hasFocus = true;
        app.SetScreenFactory(std::make_unique<PlainMapFactory>(app));
    }
    ~StorySetup() { FONT_MEDIUM = savedMedium; }

    // Each call writes the same story.xml and loads it into the app's one parser. A failed
    // assertion here leaves only this helper, not the calling test.
    void LoadStory(const std::string& body)
    {
        ASSERT_TRUE(app.GetStoryParser().LoadFile(folder.Write("story.xml", body), false))
            << app.GetStoryParser().GetErrorText().ToNarrowString();
    }
};

// One bubble entry from the story file's words.
StoryBubble Bubble(const std::string& attributes, const std::string& text)
{
    test::TempFolder folder("vorn-story-bubble");
    StoryParser parser;
    EXPECT_TRUE(parser.LoadFile(folder.Write("story.xml", "<Story><Panel><Bubble " + attributes + ">" + text +
                                                              "</Bubble></Panel></Story>"),
                                false));
    return StoryBubble(*(*parser.GetPanel(0, 0))[0]);
}

// Measures with whatever FONT_MEDIUM is now, so the expected heights follow the font instead of
// being fixed numbers. A StorySetup must be alive to make that the block font.
int32_t TextHeight(int32_t width, const std::string& text)
{
    Graphics measure;
    measure.SetFont(FONT_MEDIUM);
    return measure.GetWordWrappedHeight(width, DualString(text), 17);
}

TEST(StoryBubble, AutoHeightTailsAndPlaces)
{
    // Not read below, but needed: it points FONT_MEDIUM at the block font before any text is
    // measured.
    const StorySetup setup;
    // The words keep 10 pixels from the bubble's sides, 5 from its top and 12 from its bottom. The
    // block font is 6 pixels a character: 300 - 20 pixels hold 46 of them on one line.
    const std::string oneLine = "Hello there";
    const std::string twoLines(60, 'x');
    // 81 characters are too many for the 46 that fit, while each word of 40 takes 240 of the 280
    // pixels, so the text breaks at the space into two lines.
    const std::string twoWords = std::string(40, 'a') + " " + std::string(40, 'b');

    const StoryBubble plain = Bubble("", oneLine);
    // 27 is the 5 above and 12 below the words, plus the 10 extra for a short bubble without a
    // tail.
    EXPECT_EQ(plain.height, TextHeight(280, oneLine) + 27) << "one line and no tail: 10 more";
    EXPECT_EQ(plain.px2, -5) << "and its text sits 5 lower";
    // px1 tells the kind of tail as well as its place: -10 for none, -1 for one on the left side,
    // and a position such as 120 for one at the bottom.
    EXPECT_EQ(plain.px1, -10);

    const StoryBubble tall = Bubble("", twoWords);
    // Makes sure the text really wraps; otherwise the next check would not cover the taller case.
    EXPECT_GT(TextHeight(280, twoWords), FONT_MEDIUM->GetHeight());
    EXPECT_EQ(tall.height, TextHeight(280, twoWords) + 17);
    EXPECT_EQ(tall.px2, 0);

    const StoryBubble tail = Bubble("px1=\"120\" y=\"40\"", oneLine);
    EXPECT_EQ(tail.height, TextHeight(280, oneLine) + 17) << "a bottom tail keeps the short bubble";
    EXPECT_EQ(tail.y, 40);

    const StoryBubble side = Bubble("py=\"90\"", oneLine);
    EXPECT_EQ(side.px1, -1) << "py alone makes a left side tail";
    EXPECT_EQ(side.py, 90);

    const StoryBubble middle = Bubble("pymid=\"150\"", oneLine);
    // pymid gives the middle, so the top depends on the automatic height, and the tail points at
    // the same 150.
    EXPECT_EQ(middle.y, 150 - middle.height / 2);
    EXPECT_EQ(middle.py, 150);
    EXPECT_EQ(middle.px1, -1);

    const StoryBubble bottom = Bubble("valign=\"1\" y=\"20\" px1=\"50\"", oneLine);
    EXPECT_EQ(bottom.y + bottom.height, 280) << "ends 20 pixels above y 300";

    const StoryBubble fixed = Bubble("height=\"77\" y=\"10\"", oneLine);
    EXPECT_EQ(fixed.height, 77);
    // The halving is in whole numbers: 77 / 2 is 38, so the tail points at 48.
    EXPECT_EQ(fixed.py, 10 + 77 / 2) << "a side tail without py points at the middle";
}

TEST(StoryDialog, PanelsStepForthAndBackAndTheClockAdvances)
{
    StorySetup setup;
    setup.LoadStory("<Story><Panel image=\"missing.png\">One</Panel></Story>\n"
                    "<Story><Panel image=\"chefbot_office.png\">A</Panel><Panel>B</Panel>"
                    "<Panel>C<Bubble>Hi</Bubble></Panel></Story>");
    StoryDialog dialog(setup.app, false);
    // Chapters and panels both count from 0, so this is the second Story element. The first has a
    // single panel, so the count of 3 also shows that the right chapter was taken.
    dialog.SetPanel(1, 0);
    EXPECT_EQ(dialog.GetPanelCount(), 3);
    EXPECT_FALSE(dialog.IsBackShown());
    EXPECT_TRUE(dialog.IsClockShown());
    EXPECT_FLOAT_EQ(dialog.GetClockMinutes(), 21 * 60 + 40);
    dialog.ButtonDepress(0);
    EXPECT_EQ(dialog.GetPanel(), 0) << "back on the first panel stays there";
    // Button 1 is next and button 0 is back. Two presses reach the last panel; a third would leave
    // the chapter.
    dialog.ButtonDepress(1);
    dialog.ButtonDepress(1);
    EXPECT_EQ(dialog.GetPanel(), 2);
    EXPECT_TRUE(dialog.IsBackShown());
    EXPECT_FLOAT_EQ(dialog.GetClockMinutes(), 21 * 60 + 50);
    EXPECT_EQ(dialog.GetTexts().size(), 1u);
    EXPECT_EQ(dialog.GetBubbles().size(), 1u);
    EXPECT_FALSE(dialog.HasPicture()) << "a picture that cannot be loaded leaves the panel without one";

    // A chapter the story does not have: an empty panel, and next leaves it.
    dialog.SetPanel(5, 0);
    // A missing chapter counts as one panel, not zero, so panel 0 is also the last and a single
    // press of next ends it.
    EXPECT_EQ(dialog.GetPanelCount(), 1);
    EXPECT_TRUE(dialog.GetTexts().empty());
    EXPECT_FALSE(dialog.IsBackShown());
}

TEST(StoryDialog, TheOpenPanelTakesTheStoryReadAgain)
{
    StorySetup setup;
    setup.LoadStory("<Story><Panel>One</Panel><Panel>Two</Panel></Story>");
    StoryDialog dialog(setup.app, false);
    dialog.SetPanel(0, 1);
    EXPECT_TRUE(dialog.GetBubbles().empty());
    setup.LoadStory("<Story><Panel>One</Panel><Panel>Two<Bubble>New</Bubble></Panel></Story>");
    dialog.Update();
    EXPECT_TRUE(dialog.GetBubbles().empty()) << "only a reload lays the panel out again";
    TextsChangedFlag = true;
    dialog.Update();
    // Cleared before the assertion below, which can leave the test early; the flag outlives this
    // test and would otherwise stay set for later ones.
    TextsChangedFlag = false;
    ASSERT_EQ(dialog.GetBubbles().size(), 1u);
    EXPECT_EQ(dialog.GetBubbles()[0].text.ToNarrowString(), "New");
    EXPECT_EQ(dialog.GetPanel(), 1);
}

// mapStage is compared only in rows that lead to the map, and keepMusic only in those that lead to
// the credits.
struct FinishCase {
    const char* name;
    int32_t chapter;
    bool replay;
    ScreenKind next;
    int32_t mapStage;
    bool keepMusic;
};

TEST(StoryDialog, TheEndOfAChapterLeadsOn)
{
    static const FinishCase cases[] = {
        { "a restaurant's chapter opens the map at the next one", 3, false, ScreenKind::Map, 4, false },
        { "the seventh", 7, false, ScreenKind::Map, 8, false },
        { "a replayed chapter returns to the map", 3, true, ScreenKind::Map, -1, false },
        { "a replayed first chapter too", 0, true, ScreenKind::Map, -1, false },
        { "the ending rolls the credits", 8, false, ScreenKind::Credits, -1, false },
        { "a replayed ending keeps the music", 8, true, ScreenKind::Credits, -1, true },
    };
    for (const FinishCase& row : cases) {
        SCOPED_TRACE(row.name);
        // A fresh app for each row keeps mapStage and creditsKeepMusic from carrying over from the
        // row before.
        StorySetup setup;
        setup.LoadStory("<Story><Panel image=\"a.png\">One</Panel></Story>");
        StoryDialog dialog(setup.app, row.replay);
        // The story holds chapter 0 alone. Chapters 3, 7 and 8 therefore show the single empty
        // panel of a missing chapter, and one press of next finishes every row.
        dialog.SetPanel(row.chapter, 0);
        // Set before the press, because the next screen is looked up straight afterwards with no
        // update in between.
        setup.app.noTransition = true;
        dialog.ButtonDepress(1);
        EXPECT_NE(setup.app.GetScreen(row.next), nullptr);
        if (row.next == ScreenKind::Map)
            EXPECT_EQ(setup.app.mapStage, row.mapStage);
        else
            EXPECT_EQ(setup.app.creditsKeepMusic, row.keepMusic);
        setup.app.RemoveScreens();
    }
}

TEST(CreditsScreen, TheRollRisesStopsAtItsEndAndFollowsADrag)
{
    StorySetup setup;
    CreditsScreen credits(setup.app, true);
    EXPECT_FLOAT_EQ(credits.GetScroll(), -540.0f) << "the first line starts at the top of the lower bar";
    EXPECT_EQ(credits.GetMinScroll(), -540);
    credits.Update();
    // One update moves the roll by 0.2.
    EXPECT_FLOAT_EQ(credits.GetScroll(), -539.8f);

    // Held: the roll waits while the pointer drags it; upwards moves toward the end.
    credits.TouchScrollBy(100.0f);
    EXPECT_FLOAT_EQ(credits.GetScroll(), -439.8f);
    // The result is false when the move is cut short: -439.8 - 1000 lies below the start, so the
    // roll stops at -540.
    EXPECT_FALSE(credits.TouchScrollBy(-1000.0f)) << "no further than the start";
    EXPECT_FLOAT_EQ(credits.GetScroll(), -540.0f);
    EXPECT_FALSE(credits.TouchScrollBy(100000.0f));
    EXPECT_FLOAT_EQ(credits.GetScroll(), static_cast<float>(credits.GetMaxScroll()));
    credits.Update();
    EXPECT_FLOAT_EQ(credits.GetScroll(), static_cast<float>(credits.GetMaxScroll())) << "the roll stands at its end";

    // Inactive, the roll stands still.
    credits.TouchScrollBy(-1000.0f);
    // The drag before this took the roll off its end, where it would stand still even with focus.
    // It reaches -540 only while the end is at most 1000 above the start.
    setup.app.hasFocus = false;
    credits.Update();
    EXPECT_FLOAT_EQ(credits.GetScroll(), -540.0f);
}

TEST(CreditsScreen, ADragWithTheMouseMovesTheRollAndHoldsIt)
{
    StorySetup setup;
    CreditsScreen credits(setup.app, true);
    TouchScrollWidget* area = nullptr;
    for (Widget* child : credits.widgets) {
        if (auto* scroller = dynamic_cast<TouchScrollWidget*>(child))
            area = scroller;
    }
    ASSERT_NE(area, nullptr);
    area->TouchEvent(TouchKind::Began, 0, 400, 400);
    area->TouchEvent(TouchKind::Moved, 0, 400, 250);
    // The pointer went up by 400 - 250 = 150 pixels, and -540 + 150 is -390.
    EXPECT_FLOAT_EQ(credits.GetScroll(), -390.0f);
    // The touch has not ended yet; a roll that kept running would show -389.8 here.
    credits.Update();
    EXPECT_FLOAT_EQ(credits.GetScroll(), -390.0f) << "no roll while held";
    area->TouchEvent(TouchKind::Ended, 0, 400, 250);
}

TEST(JukeboxDialog, ListsAtMostSixSongsAndSwitchesThemInThePlaylist)
{
    StorySetup setup;
    MyApp& app = setup.app;
    app.allSongs = { 10, 11, 12, 13, 14, 15, 16 };
    app.playlist = app.allSongs;
    JukeboxDialog jukebox(app);
    ASSERT_EQ(jukebox.GetTrackBoxes().size(), 6u) << "a seventh song's label would be another text";
    // A track box's id is its song plus 1000, so the sixth box, for song 15, has 1015.
    EXPECT_EQ(jukebox.GetTrackBoxes().back()->id, 1015);
    EXPECT_FALSE(jukebox.GetShuffleBox()->visible) << "no song order, no shuffle";
    for (const SimpleCheckbox* box : jukebox.GetTrackBoxes())
        EXPECT_TRUE(box->checked);

    jukebox.CheckboxChecked(1011, false);
    EXPECT_EQ(std::count(app.playlist.begin(), app.playlist.end(), 11), 0);
    jukebox.CheckboxChecked(1011, true);
    EXPECT_EQ(std::count(app.playlist.begin(), app.playlist.end(), 11), 1);
    jukebox.CheckboxChecked(1011, true);
    EXPECT_EQ(std::count(app.playlist.begin(), app.playlist.end(), 11), 1) << "never twice";

    // Every song off: the playlist is empty; one back on while nothing plays starts it.
    for (int32_t song = 10; song <= 16; ++song)
        jukebox.CheckboxChecked(song + 1000, false);
    // Song 16 has no box of its own, yet the playlist started with it, so its id must be handled
    // too for the list to end up empty.
    EXPECT_TRUE(app.playlist.empty());
    // -1 stands for no song playing, the condition under which ticking a box also starts its song.
    app.currentSong = -1;
    jukebox.CheckboxChecked(1013, true);
    EXPECT_EQ(app.currentSong, 13);

    // A play button plays its song at once and shows it as the one playing.
    jukebox.CheckboxChecked(12, true);
    // A play button's id is the song itself, without the 1000. Song 12 is off the playlist at this
    // point and plays all the same.
    EXPECT_EQ(app.currentSong, 12);
    for (const SimpleCheckbox* play : jukebox.GetPlayButtons())
        EXPECT_EQ(play->checked, play->id == 12);
}

} // namespace
} // namespace Vorn
