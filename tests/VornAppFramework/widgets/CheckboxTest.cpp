/*
 * Checks how a checkbox toggles, reports and draws, and how a container turns a run of checkboxes
 * into a radio group. Clicks go through a scene's manager and reach a listener that writes the new
 * state into a shared log; other tests call the box or panel directly. Grouping is silent, so an
 * owner first hears the click and then calls SetCheckboxGroup, which clears the other boxes. The
 * drawing test pins a hash for each way a box can get its picture.
 */
#include "VornAppFramework/widgets/Checkbox.h"

#include "VornAppFramework/widgets/ButtonWidget.h"
#include "VornAppFramework/widgets/CheckboxListener.h"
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

// Writes to a log owned by the test, which must outlive the listener.
class LogCheckboxListener final : public CheckboxListener {
public:
    explicit LogCheckboxListener(CallLog& sharedLog) : log(&sharedLog) {}
    // The bool becomes a number in the entry: box 4 being checked gives "Checked(4,1)" and being
    // cleared "Checked(4,0)".
    void CheckboxChecked(int id, bool checked) override { log->push_back("Checked" + test::Args({ id, checked })); }
    CallLog* log;
};

TEST(Checkbox, ClicksWithAnyButtonToggleAndReportTheNewState)
{
    test::Scene scene;
    LogCheckboxListener listener(scene.log);
    Checkbox box(nullptr, nullptr, 4, &listener);
    box.Resize(10, 10, 16, 16);
    scene.manager.AddWidget(&box);
    scene.Settle();
    // Three clicks, left, right and one with a count of 3, take the box on, off and on again. Each
    // press and release pair adds one entry, so a triple click toggles once, not three times.
    test::FeedSteps(scene.manager, { { S::Press, 15, 15, 1 }, { S::Release, 15, 15, 1 }, { S::Press, 15, 15, -1 },
                                     { S::Release, 15, 15, -1 }, { S::Press, 15, 15, 3 }, { S::Release, 15, 15, 3 } });
    EXPECT_EQ(scene.TakeLog(), (CallLog { "Checked(4,1)", "Checked(4,0)", "Checked(4,1)" }));
    EXPECT_TRUE(box.IsChecked());
    scene.manager.RemoveWidget(&box);
}

// The state changes in both calls; the second argument decides only whether the listener hears of
// it.
TEST(Checkbox, SetCheckedNotifiesOnlyWhenAsked)
{
    CallLog log;
    LogCheckboxListener listener(log);
    Checkbox box(nullptr, nullptr, 2, &listener);
    box.SetChecked(true, false);
    EXPECT_TRUE(box.IsChecked());
    EXPECT_EQ(log, CallLog {});
    box.SetChecked(false, true);
    EXPECT_FALSE(box.IsChecked());
    EXPECT_EQ(log, (CallLog { "Checked(2,0)" }));
}

// A null listener is allowed. The script has no release, so this also shows that the box toggles
// on the press.
TEST(Checkbox, WithoutListenerAClickStillToggles)
{
    test::Scene scene;
    Checkbox box(nullptr, nullptr, 1, nullptr);
    box.Resize(10, 10, 16, 16);
    scene.manager.AddWidget(&box);
    test::FeedSteps(scene.manager, { { S::Press, 15, 15, 1 } });
    EXPECT_TRUE(box.IsChecked());
    scene.manager.RemoveWidget(&box);
}

// A panel holding, back to front, boxes 1 to 5 with a button of id 2 between boxes 1 and 2 (a
// button never counts), all listening to one log.
struct RadioPanel {
    // The button shares id 2 with a box and sits in front of box 1, so a group search that matched
    // any widget by id would stop at the wrong child.
    explicit RadioPanel(CallLog& log) : listener(log), buttonListener(log)
    {
        for (int id = 1; id <= 5; ++id) {
            boxes.push_back(std::make_unique<Checkbox>(nullptr, nullptr, id, &listener));
            panel.AddWidget(boxes.back().get());
            if (id == 1)
                panel.AddWidget(&button);
        }
    }
    // The vector owns the boxes and the button is a member, so the panel must drop its pointers
    // without deleting them. It has to happen here, before the members are destroyed.
    ~RadioPanel() { panel.RemoveAllWidgets(false, false); }

    LogCheckboxListener listener;
    test::LogButtonListener buttonListener;
    Widget panel;
    ButtonWidget button { 2, &buttonListener };
    std::vector<std::unique_ptr<Checkbox>> boxes;
};

// A group runs in child order from the box with the first id to the box with the last, and boxes
// outside it keep their state. For group 3 to 8 with 3 checked, no box has id 8, so the run goes
// on to box 5 and clears it, while box 1 stays checked.
TEST(Checkbox, GroupChecksOneBoxFromFirstToLastIdWithoutTellingTheListener)
{
    struct Row {
        const char* name;
        int firstId, lastId, checkedId;
        std::vector<bool> expected; // boxes 1..5, starting from 1 and 5 checked
    };
    const Row rows[] = {
        { "middle of the group", 2, 4, 3, { true, false, true, false, true } },
        { "first of the group", 2, 4, 2, { true, true, false, false, true } },
        { "checked id outside the group clears it", 2, 4, 9, { true, false, false, false, true } },
        { "one-box group", 3, 3, 3, { true, false, true, false, true } },
        { "whole panel", 1, 5, 4, { false, false, false, true, false } },
        { "first id missing changes nothing", 7, 4, 3, { true, false, false, false, true } },
        { "last id missing runs to the end", 3, 8, 3, { true, false, true, false, false } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CallLog log;
        RadioPanel radio(log);
        // Setting the field directly bypasses the listener, so the log stays empty unless the
        // grouping itself reports something.
        radio.boxes[0]->checked = true;
        radio.boxes[4]->checked = true;
        radio.panel.SetCheckboxGroup(row.firstId, row.lastId, row.checkedId);
        std::vector<bool> states;
        for (const auto& box : radio.boxes)
            states.push_back(box->IsChecked());
        EXPECT_EQ(states, row.expected);
        EXPECT_EQ(log, CallLog {});
    }
}

// Grouping all five boxes on id 4 changes box 2 alone: box 4 is already checked and the others are
// already clear. The dirty flags are reset first so that what remains is the work of that call.
TEST(Checkbox, GroupMarksDirtyOnlyTheBoxesItChanges)
{
    CallLog log;
    RadioPanel radio(log);
    radio.boxes[1]->checked = true; // box 2, cleared below
    radio.boxes[3]->checked = true; // box 4, stays checked
    for (const auto& box : radio.boxes)
        box->dirty = false;
    radio.panel.SetCheckboxGroup(1, 5, 4);
    EXPECT_FALSE(radio.boxes[0]->dirty);
    EXPECT_TRUE(radio.boxes[1]->dirty);
    EXPECT_FALSE(radio.boxes[2]->dirty);
    EXPECT_FALSE(radio.boxes[3]->dirty);
    EXPECT_FALSE(radio.boxes[4]->dirty);
}

TEST(Checkbox, ClickInAGroupThenGroupingMakesRadioButtons)
{
    // What an owner does with a click: the listener hears the click, then the group follows it.
    test::Scene scene;
    CallLog& log = scene.log;
    RadioPanel radio(log);
    radio.panel.Resize(0, 0, 200, 40);
    for (int i = 0; i < 5; ++i)
        radio.boxes[static_cast<size_t>(i)]->Resize(10 + 30 * i, 10, 16, 16);
    scene.manager.AddWidget(&radio.panel);
    radio.panel.SetCheckboxGroup(1, 5, 1);
    // Box i starts at x 10 + 30 * i, so x 75 lies in the one at index 2, from 70 to 85, which has
    // id 3.
    test::FeedSteps(scene.manager, { { S::Press, 75, 15, 1 }, { S::Release, 75, 15, 1 } });
    EXPECT_EQ(scene.TakeLog(), (CallLog { "Checked(3,1)" }));
    // The click has left boxes 1 and 3 both checked; this call clears box 1. It must follow the
    // click, and it adds nothing to the log.
    radio.panel.SetCheckboxGroup(1, 5, 3);
    EXPECT_FALSE(radio.boxes[0]->IsChecked());
    EXPECT_TRUE(radio.boxes[2]->IsChecked());
    EXPECT_EQ(scene.TakeLog(), CallLog {});
    scene.manager.RemoveWidget(&radio.panel);
}

TEST(Checkbox, LooksArePinned)
{
    MemoryImage red = test::MakeStripes(8, 8, { 0xFFFF0000u });
    MemoryImage green = test::MakeStripes(8, 8, { 0xFF00FF00u });
    MemoryImage strip = test::MakeStripes(16, 8, { 0xFF0000FFu, 0xFFFFFF00u });
    struct Row {
        const char* name;
        Image* unchecked;
        Image* checkedImg;
        bool cells;
        bool checked;
        uint64_t hash;
    };
    // Checked by eye in the written pictures: the plain box is a white frame around dark grey,
    // with a yellow cross when checked; the image rows show red unchecked and green checked; the
    // cell rows the blue (unchecked) and yellow (checked) half of the strip; a lone image shows
    // only the blue-grey background.
    const Row rows[] = {
        { "plain-unchecked", nullptr, nullptr, false, false, 3873121524836591573u },
        { "plain-checked", nullptr, nullptr, false, true, 17592304754336416412u },
        { "images-unchecked", &red, &green, false, false, 6092700884248700101u },
        { "images-checked", &red, &green, false, true, 4861162564584780101u },
        { "cells-unchecked", &strip, nullptr, true, false, 11767253545875998405u },
        { "cells-checked", &strip, nullptr, true, true, 16260334225589428037u },
        { "lone-image", &red, nullptr, false, true, 496848494591001413u },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Checkbox box(row.unchecked, row.checkedImg, 1, nullptr);
        box.Resize(0, 0, 10, 10);
        // In cell mode both pictures come from the one strip passed as the unchecked image: x 0 to
        // 7 for unchecked, 8 to 15 for checked. The lone-image row sets neither these cells nor a
        // second image and so shows no picture.
        if (row.cells) {
            box.uncheckedRect = Rect(0, 0, 8, 8);
            box.checkedRect = Rect(8, 0, 8, 8);
        }
        box.checked = row.checked;
        EXPECT_EQ(test::RenderAndHash(box, std::string("Checkbox-") + row.name), row.hash);
    }
}

} // namespace
} // namespace Vorn
