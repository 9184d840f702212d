/*
 * Drives an edit widget through synthetic input and checks its text, cursor, selection, scroll
 * position and drawing. The fixture puts a field into a scene whose platform holds an in-memory
 * clipboard and whose listener refuses certain input. Its tests set a starting state by writing
 * the widget's fields, send keys, characters or mouse steps through the widget manager to the
 * focused field, then read the fields back. The drawing test at the end builds its own widgets and
 * compares hashes of the rendered pictures and the log of font calls.
 */
#include "VornAppFramework/widgets/EditWidget.h"

#include "VornAppFramework/app/Platform.h"
#include "VornAppFramework/widgets/EditListener.h"
#include "tests/VornAppFramework/widgets/ControlTestSupport.h"
#include "tests/VornAppFramework/widgets/InputScripts.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Vorn {
namespace {

using test::CallLog;
using S = test::StepKind;

// A clipboard held in the platform, so pastes and copies stay inside the test; the platform also
// records the on-screen keyboard requests and answers the caret question as told.
class ClipboardPlatform final : public Platform {
public:
    using Platform::Platform;
    void SetClipboard(const DualString& text) override { clipboard = text; }
    DualString GetClipboard() override { return clipboard; }
    bool UseSystemCaret() override { return caret; }
    // Leaves the result argument untouched and records repeated requests too, so tests can compare
    // the exact sequence and not just the last state.
    void ShowKeyboard(bool show, int32_t& /*result*/) override { keyboardRequests.push_back(show); }
    DualString clipboard;
    bool caret = false;
    std::vector<bool> keyboardRequests;
};

// Refuses input in two separate ways, so tests can tell the checks apart: '#' is turned down as a
// single character, while '!' passes that check and is turned down because the whole text would
// contain it.
class LogEditListener final : public EditListener {
public:
    void EditWidgetText(int id, const DualString& text) override
    {
        log.push_back("Enter" + test::Args({ id }) + text.ToNarrowString());
    }
    bool AllowText(int /*id*/, const DualString& text) override { return text.Find("!") < 0; }
    bool AllowCharInsert(int /*id*/, int character) override { return character != '#'; }

    // Separate from the scene's log, which the font writes to, so a test can compare it exactly
    // without font entries in between.
    CallLog log;
};

// A UTF-16 string from code units.
DualString Wide(const std::vector<uint16_t>& units)
{
    // AssignWide gets a pointer and no length, so the units are copied and closed with a 0 that
    // marks the end.
    std::vector<uint16_t> terminated = units;
    terminated.push_back(0);
    DualString text;
    text.AssignWide(terminated.data());
    return text;
}

// A focused 100 x 20 field at (10, 10) in the font 6 pixels per character, with the clipboard
// in the platform.
class EditField : public testing::Test {
protected:
    // The font needs the scene's log and the widget needs the listener's address, so scene and
    // listener have to stay declared ahead of them; members are built in declaration order.
    EditField() : font(scene.log), edit(7, &listener)
    {
        auto platform = std::make_unique<ClipboardPlatform>(&scene.app);
        // The raw pointer is taken before the move hands ownership to the application. It stays
        // valid as long as the application keeps this platform.
        clipboard = platform.get();
        // Has to come before SetFocus below: gaining focus asks the platform for the keyboard, and
        // the keyboard test counts that first request.
        scene.app.platform = std::move(platform);
        edit.SetFont(&font);
        edit.Resize(10, 10, 100, 20);
        scene.manager.AddWidget(&edit);
        scene.manager.SetFocus(&edit);
    }
    // The widget is declared after the scene and so destroyed before it; without this the manager
    // would be left holding a pointer to a dead widget.
    ~EditField() override { scene.manager.RemoveWidget(&edit); }

    // Cursor and anchor are written after the text so that SetText cannot move them. An anchor of
    // -1 means no selection; otherwise the selection lies between the two in either order, so in
    // "abcd" both 1, 3 and 3, 1 select "bc".
    void Start(const char* text, int cursor, int anchor)
    {
        edit.SetText(text);
        edit.cursor = cursor;
        edit.anchor = anchor;
    }
    void Feed(const std::vector<test::ScriptStep>& steps) { test::FeedSteps(scene.manager, steps); }
    // Sends character events without key-down events, so control codes can be typed as well:
    // "\x16" pastes, "\x1A" undoes. The cast through unsigned char keeps characters above 127 from
    // turning into large values by sign extension.
    void Type(const std::string& characters)
    {
        for (char c : characters)
            scene.manager.KeyChar(static_cast<char16_t>(static_cast<unsigned char>(c)));
    }

    test::Scene scene;
    test::LogFont font;
    LogEditListener listener;
    EditWidget edit;
    ClipboardPlatform* clipboard = nullptr;
};

// One case: the state before, the input steps, and the state expected after them.
struct KeyRow {
    const char* name;
    const char* text;
    int cursor;
    int anchor;
    std::vector<test::ScriptStep> steps;
    const char* expectedText;
    int expectedCursor;
    int expectedAnchor;
};

TEST_F(EditField, KeysMoveTheCursorAndEdit)
{
    const test::ScriptStep shiftDown { S::KeyDown, 16 };
    const test::ScriptStep shiftUp { S::KeyUp, 16 };
    const test::ScriptStep controlDown { S::KeyDown, 17 };
    const test::ScriptStep controlUp { S::KeyUp, 17 };
    // All rows run on the same field, so a row that presses Shift or Control must also release it,
    // or the next row would start with it held. Left and right on a selection go to its near edge
    // instead of moving one character: cursor 3 with anchor 1 goes to 1, not 2. With Shift the
    // anchor stays where the cursor began, so from 1 the result is cursor 2, anchor 1.
    static const KeyRow rows[] = {
        { "letter key alone", "ab", 2, -1, { { S::KeyDown, 'C' } }, "ab", 2, -1 },
        { "character inserts", "ab", 1, -1, { { S::Char, 'x' } }, "axb", 2, -1 },
        { "character replaces selection", "abcd", 1, 3, { { S::Char, 'x' } }, "axd", 2, -1 },
        { "control character ignored", "ab", 1, -1, { { S::Char, 5 } }, "ab", 1, -1 },
        { "backspace at start", "ab", 0, -1, { { S::KeyDown, 8 } }, "ab", 0, -1 },
        { "backspace", "abc", 2, -1, { { S::KeyDown, 8 } }, "ac", 1, -1 },
        { "backspace selection", "abcd", 3, 1, { { S::KeyDown, 8 } }, "ad", 1, -1 },
        { "delete at end", "ab", 2, -1, { { S::KeyDown, 46 } }, "ab", 2, -1 },
        { "delete", "abc", 1, -1, { { S::KeyDown, 46 } }, "ac", 1, -1 },
        { "home", "abc", 2, -1, { { S::KeyDown, 36 } }, "abc", 0, -1 },
        { "end", "abc", 1, -1, { { S::KeyDown, 35 } }, "abc", 3, -1 },
        { "shift home selects all", "abc", 3, -1, { shiftDown, { S::KeyDown, 36 }, shiftUp }, "abc", 0, 3 },
        { "left off a selection", "abcd", 3, 1, { { S::KeyDown, 37 } }, "abcd", 1, -1 },
        { "right off a selection", "abcd", 1, 3, { { S::KeyDown, 39 } }, "abcd", 3, -1 },
        { "shift right extends", "abcd", 1, -1, { shiftDown, { S::KeyDown, 39 }, shiftUp }, "abcd", 2, 1 },
        { "left at start", "ab", 0, -1, { { S::KeyDown, 37 } }, "ab", 0, -1 },
        { "right at end", "ab", 2, -1, { { S::KeyDown, 39 } }, "ab", 2, -1 },
        { "control left", "one two", 6, -1, { controlDown, { S::KeyDown, 37 }, controlUp }, "one two", 4, -1 },
        { "control right", "one two", 0, -1, { controlDown, { S::KeyDown, 39 }, controlUp }, "one two", 4, -1 },
        { "select all", "abc", 1, -1, { { S::Char, 1 } }, "abc", 0, 3 },
        { "listener refuses a character", "ab", 1, -1, { { S::Char, '#' } }, "ab", 1, -1 },
        { "listener refuses the text", "ab", 1, -1, { { S::Char, '!' } }, "ab", 1, -1 },
        { "refused character keeps selection", "abc", 0, 2, { { S::Char, '#' } }, "abc", 0, 2 },
    };
    for (const KeyRow& row : rows) {
        SCOPED_TRACE(row.name);
        Start(row.text, row.cursor, row.anchor);
        Feed(row.steps);
        EXPECT_EQ(edit.text.ToNarrowString(), row.expectedText);
        EXPECT_EQ(edit.cursor, row.expectedCursor);
        EXPECT_EQ(edit.anchor, row.expectedAnchor);
    }
}

TEST_F(EditField, EnterReportsTheText)
{
    Start("hi", 2, -1);
    Feed({ { S::KeyDown, 13 } });
    EXPECT_EQ(listener.log, (CallLog { "Enter(7)hi" }));
}

// Both refusals come from the listener, so with none "a#!" goes in whole. Backspace then removes
// the "!", and Enter must cope with having nobody to report to.
TEST_F(EditField, AFieldWithoutAListenerAcceptsEverything)
{
    EditWidget bare(8, nullptr);
    bare.SetFont(&font);
    bare.Resize(10, 40, 100, 20);
    scene.manager.AddWidget(&bare);
    // Moves the focus off the fixture's field, so the typing below reaches this one.
    scene.manager.SetFocus(&bare);
    Type("a#!");
    Feed({ { S::KeyDown, 8 }, { S::KeyDown, 13 } });
    EXPECT_EQ(bare.text.ToNarrowString(), "a#");
    // The widget is a local and the manager outlives it, so it has to be taken out before the
    // scope ends.
    scene.manager.RemoveWidget(&bare);
}

// The Home key between the two runs of typing ends the first group. The first undo therefore
// removes just the "x", and the second brings it back with the cursor after it, at 1.
TEST_F(EditField, TypingGroupsIntoOneUndoStepAndASecondUndoRedoes)
{
    Type("abc");
    Feed({ { S::KeyDown, 36 } });
    Type("x");
    EXPECT_EQ(edit.text.ToNarrowString(), "xabc");
    Type("\x1A");
    EXPECT_EQ(edit.text.ToNarrowString(), "abc");
    Type("\x1A");
    EXPECT_EQ(edit.text.ToNarrowString(), "xabc");
    EXPECT_EQ(edit.cursor, 1);
}

// If the empty paste recorded an undo step of its own, the undo would give back "abc"; the empty
// result shows that the typing is still the step being undone.
TEST_F(EditField, AnEmptyPasteKeepsTheUndoStepOfTheTyping)
{
    Type("abc");
    clipboard->clipboard = DualString();
    Type("\x16");
    EXPECT_EQ(edit.text.ToNarrowString(), "abc");
    Type("\x1A");
    EXPECT_EQ(edit.text.ToNarrowString(), "");
}

TEST_F(EditField, KeyboardRequestsAndTheCaretChoiceGoThroughThePlatform)
{
    // The fixture focused the field once the platform was in place.
    EXPECT_EQ(clipboard->keyboardRequests, (std::vector<bool> { true }));
    scene.manager.SetFocus(nullptr);
    EXPECT_EQ(clipboard->keyboardRequests, (std::vector<bool> { true, false }));
    // A click on the unfocused field adds two show requests, not one.
    Feed({ { S::Press, 20, 20, 1 }, { S::Release, 20, 20, 1 } });
    EXPECT_EQ(clipboard->keyboardRequests, (std::vector<bool> { true, false, true, true }));

    EXPECT_FALSE(edit.systemCaret);
    clipboard->caret = true;
    // The caret choice is read from the platform during construction, so the answer has to be
    // changed before this line. The widget never joins the manager and needs no removal.
    EditWidget asking(8, &listener);
    EXPECT_TRUE(asking.systemCaret);
}

// At the limit of 5 a character is refused at any cursor position, yet typing over a selection
// works because the selected text makes room: "12345" loses "23" and gains "x", giving "1x45".
TEST_F(EditField, AFullFieldRefusesTypingAndKeepsItsText)
{
    struct Row {
        const char* name;
        int cursor;
        int anchor;
        const char* expected;
    };
    static const Row rows[] = {
        { "middle", 2, -1, "12345" },
        { "end", 5, -1, "12345" },
        { "over a selection", 1, 3, "1x45" },
    };
    edit.maxChars = 5;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Start("12345", row.cursor, row.anchor);
        Type("x");
        EXPECT_EQ(edit.text.ToNarrowString(), row.expected);
    }
}

// The limit is inclusive: three characters take exactly 18 pixels and stay, the fourth would make
// 24 and is dropped.
TEST_F(EditField, WidthLimitDropsTheLastCharacters)
{
    edit.maxWidth = 18; // three characters of the test font
    Type("abcd");
    EXPECT_EQ(edit.text.ToNarrowString(), "abc");
}

// A limit of -1 means none. With a limit of 4 and "ab" already there, two characters of "123456"
// fit, giving "a12b". A paste whose characters are all refused still deletes the selection, so
// "abcd" becomes "ad". A surrogate pair turns into a single "?", while a lone surrogate turns into
// U+FFFD.
TEST_F(EditField, PasteTakesTheFirstLineWithinTheLimit)
{
    struct Row {
        const char* name;
        int maxChars;
        const char* start;
        int cursor;
        int anchor;
        DualString clip;
        DualString expected;
    };
    const Row rows[] = {
        { "first line only", -1, "ab", 1, -1, "xy\r\nzz", "axyb" },
        { "line feed", -1, "", 0, -1, "xy\nzz", "xy" },
        { "replaces selection", -1, "abcd", 1, 3, "Q", "aQd" },
        { "refused characters still clear the selection", -1, "abcd", 1, 3, "##", "ad" },
        { "character limit", 4, "", 0, -1, "123456", "1234" },
        { "room left in a limited field", 4, "ab", 1, -1, "123456", "a12b" },
        { "pair beyond the basic plane", -1, "", 0, -1, Wide({ 'a', 0xD83D, 0xDE00, 'b' }), "a?b" },
        { "lone surrogate", -1, "", 0, -1, Wide({ 'a', 0xDC00, 'b' }), Wide({ 'a', 0xFFFD, 'b' }) },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        edit.maxChars = row.maxChars;
        Start(row.start, row.cursor, row.anchor);
        clipboard->clipboard = row.clip;
        Type("\x16");
        // Compared as DualString, not as narrow text, because the U+FFFD row would not survive
        // narrowing.
        EXPECT_EQ(edit.text, row.expected);
        EXPECT_EQ(edit.anchor, -1);
    }
}

// About a million characters go onto the clipboard and the field has no character limit set, so
// the cap on pastes alone decides the length.
TEST_F(EditField, AHugeClipboardIsCutBeforeItIsMeasured)
{
    clipboard->clipboard = DualString(1 << 20, 'm');
    Type("\x16");
    EXPECT_EQ(edit.text, DualString(EditWidget::PasteCap, 'm'));
    EXPECT_EQ(edit.cursor, EditWidget::PasteCap);
}

// Copying a password selection must put the mask on the clipboard, one mask character for each of
// the six letters, and not the text.
TEST_F(EditField, PasswordFieldCopiesItsMaskAndPlacesTheCursorByIt)
{
    edit.passwordChar = '*';
    Start("secret", 6, 0);
    Type("\x03");
    EXPECT_EQ(clipboard->clipboard.ToNarrowString(), "******");
    // The click lands past the middle of the third mask character: 4 + 15 + 1.
    edit.anchor = -1;
    Feed({ { S::Press, 10 + 20, 15, 1 }, { S::Release, 10 + 20, 15, 1 } });
    EXPECT_EQ(edit.cursor, 3);
}

// The cut is a single undo step: one undo puts "bc" back.
TEST_F(EditField, CutRemovesTheSelectionOntoTheClipboard)
{
    Start("abcd", 1, 3);
    Type("\x18");
    EXPECT_EQ(clipboard->clipboard.ToNarrowString(), "bc");
    EXPECT_EQ(edit.text.ToNarrowString(), "ad");
    Type("\x1A");
    EXPECT_EQ(edit.text.ToNarrowString(), "abcd");
}

TEST_F(EditField, DoubleClickSelectsWords)
{
    struct Row {
        const char* name;
        int x;
        int expectedCursor;
        int expectedAnchor;
    };
    // "ab cd" in 6-pixel characters from x = 4 in the field; the field sits at x = 10.
    static const Row rows[] = {
        { "first character", 10 + 5, 0, -1 },
        { "blank between words", 10 + 4 + 2 * 6 + 2, 5, 0 },
        { "second word", 10 + 4 + 3 * 6 + 4, 5, 3 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Start("ab cd", 0, -1);
        // The last number of a mouse step is the click count; the double click arrives as a full
        // single click followed by a press with count 2.
        Feed({ { S::Press, row.x, 15, 1 }, { S::Release, row.x, 15, 1 }, { S::Press, row.x, 15, 2 },
               { S::Release, row.x, 15, 2 } });
        EXPECT_EQ(edit.cursor, row.expectedCursor);
        EXPECT_EQ(edit.anchor, row.expectedAnchor);
    }
}

// The press fixes the anchor and the move carries the cursor. Copying confirms that the range 1 to
// 4 means "bcd", with the character at the cursor left out.
TEST_F(EditField, DraggingSelectsFromThePress)
{
    Start("abcdef", 0, -1);
    // The field sits at x = 10, the text at 4 in it; a point one pixel past a character's middle
    // counts it: 10 + 4 + 3 + 1 is after "a", 10 + 4 + 21 + 1 after "abcd".
    Feed({ { S::Press, 18, 15, 1 }, { S::Move, 36, 15 }, { S::Release, 36, 15, 1 } });
    EXPECT_EQ(edit.anchor, 1);
    EXPECT_EQ(edit.cursor, 4);
    Type("\x03");
    EXPECT_EQ(clipboard->clipboard.ToNarrowString(), "bcd");
}

// With the cursor at the end, no scroll position makes even one character fit into two pixels.
// Scrolling has to stop at the last character, index 5, instead of searching on for a fit.
TEST_F(EditField, ScrollingStopsInAFieldNarrowerThanACharacter)
{
    edit.Resize(10, 10, 10, 20); // two pixels between the insets, a character is six
    edit.SetText("abcdef", false);
    EXPECT_EQ(edit.firstVisible, 5);
}

TEST_F(EditField, ScrollingKeepsTheCursorInView)
{
    // 92 visible pixels hold 15 characters; the cursor after 20 needs the field scrolled by 10.
    edit.SetText("abcdefghijklmnopqrst", false);
    // Starting at character 5 would already show the cursor, as 20 - 15 = 5; the field scrolls
    // further than this minimum.
    EXPECT_EQ(edit.firstVisible, 10);
    Feed({ { S::KeyDown, 36 } });
    EXPECT_EQ(edit.firstVisible, 0);
}

// With a period of 2 the phase flips on the third and sixth updates, which gives two shown, three
// hidden, then shown again.
TEST_F(EditField, CursorBlinksWhileFocused)
{
    edit.blinkPeriod = 2;
    std::vector<bool> phases;
    for (int i = 0; i < 6; ++i) {
        edit.Update();
        phases.push_back(edit.cursorShown);
    }
    EXPECT_EQ(phases, (std::vector<bool> { true, true, false, false, false, true }));
}

// The places follow from 6 pixels per character: the cursor at 2 is drawn at 4 + 2 * 6 = 16, and
// the selection from 1 to 3 covers 4 + 6 = 10 up to 4 + 18 - 1 = 21. The unfocused and off-phase
// rows share one hash because neither shows a bar.
TEST(EditWidget, DrawsTextSelectionAndCursorBar)
{
    CallLog log;
    test::LogFont font(log);
    LogEditListener listener;
    struct Row {
        const char* name;
        bool focus;
        bool cursorShown;
        int cursor;
        int anchor;
        uint64_t hash;
    };
    // "abcd" at x = 4, baseline (20 - 10) / 2 + 8 = 13. Checked by eye in the pictures: a white
    // field with a black outline; the focused cursor a 2-pixel black bar at x 16 (rows 5 to 14),
    // none in the off phase or without focus; a selection a black block from x 10 to 21.
    static const Row rows[] = {
        { "unfocused", false, false, 2, -1, 7795741012609377269u },
        { "cursor", true, true, 2, -1, 12995398108263877u },
        { "cursor off phase", true, false, 2, -1, 7795741012609377269u },
        { "selection", true, true, 3, 1, 9661034645777192149u },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EditWidget edit(1, &listener);
        edit.SetFont(&font);
        edit.Resize(0, 0, 40, 20);
        edit.SetText("abcd");
        edit.cursor = row.cursor;
        edit.anchor = row.anchor;
        // Focus and blink phase are written directly, so the drawing can be tested without a
        // manager or any updates.
        edit.hasFocus = row.focus;
        edit.cursorShown = row.cursorShown;
        // Drops whatever the setup logged, so the comparison below sees just the drawing.
        log.clear();
        EXPECT_EQ(test::RenderAndHash(edit, std::string("Edit-") + row.name), row.hash);
        // The text once in full, once more inside the bar's clip.
        EXPECT_EQ(log, (CallLog { "abcd@4,13", "abcd@4,13" }));
    }
}

} // namespace
} // namespace Vorn
