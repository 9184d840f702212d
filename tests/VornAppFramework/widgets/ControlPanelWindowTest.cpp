// Every standard control in its states on one panel, drawn by the widget manager, pinned by the
// hash of the drawn screen, and shown in a real window whose presented frame is written to
// "controls-panel.png" in the working folder (the build folder under CTest) for people to look at.
#include "VornAppFramework/graphics/SysFont.h"
#include "VornAppFramework/widgets/ButtonWidget.h"
#include "VornAppFramework/widgets/Checkbox.h"
#include "VornAppFramework/widgets/ComboBox.h"
#include "VornAppFramework/widgets/EditListener.h"
#include "VornAppFramework/widgets/EditWidget.h"
#include "VornAppFramework/widgets/HyperlinkWidget.h"
#include "VornAppFramework/widgets/ListWidget.h"
#include "VornAppFramework/widgets/Listbox.h"
#include "VornAppFramework/widgets/PopupList.h"
#include "VornAppFramework/widgets/ScrollListener.h"
#include "VornAppFramework/widgets/ScrollbarWidget.h"
#include "VornAppFramework/widgets/ScrollbuttonWidget.h"
#include "VornAppFramework/widgets/Slider.h"
#include "tests/VornAppFramework/widgets/ControlTestSupport.h"
#include "tests/support/ShippedFonts.h"
#include "tests/support/WindowShot.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Vorn {
namespace {

class PlainEditListener final : public EditListener {};
class PlainScrollListener final : public ScrollListener {};

// The panel's controls, owned here, placed on the scene's 640 x 480 screen.
class ControlPanel {
public:
    explicit ControlPanel(test::Scene& panelScene) : scene(panelScene), listener(scene.log)
    {
        const char* labels[] = { "Normal", "Over", "Pressed", "Disabled" };
        for (int i = 0; i < 4; ++i) {
            auto button = std::make_unique<ButtonWidget>(i, &listener);
            button->label = labels[i];
            button->SetFont(&font);
            button->SetColor(1, Color(160, 30, 30));
            button->SetColor(6, Color(0, 0, 160));
            button->SetColor(7, Color(150, 150, 150));
            Place(*button, 20 + 110 * i, 20, 96, 26);
            buttons.push_back(std::move(button));
        }
        buttons[1]->isOver = true;
        buttons[2]->isOver = true;
        buttons[2]->isDown = true;
        buttons[3]->SetDisabled(true);

        link.label = "A link to follow";
        link.SetFont(&font);
        link.color = Color(40, 90, 220);
        link.overColor = Color(220, 60, 40);
        Place(link, 470, 20, 140, 26);

        // Up, down, left and right arrows, then a pressed down arrow.
        for (int i = 0; i < 5; ++i) {
            auto arrow = std::make_unique<ScrollbuttonWidget>(i == 0 || i == 2 ? 0 : 1, &listener, 0);
            arrow->horizontal = i == 2 || i == 3;
            Place(*arrow, 20 + 24 * i, 66, 18, 18);
            arrows.push_back(std::move(arrow));
        }
        arrows[4]->isOver = true;
        arrows[4]->isDown = true;

        for (int i = 0; i < 4; ++i) {
            auto box = std::make_unique<Checkbox>(nullptr, nullptr, 10 + i, nullptr);
            Place(*box, 160 + 26 * i, 66, 16, 16);
            boxes.push_back(std::move(box));
        }
        // The first is a lone check box; the other three are one radio group.
        boxes[0]->checked = true;
        scene.manager.SetCheckboxGroup(11, 13, 12);

        slider = std::make_unique<Slider>(&track, &thumb, 20, nullptr);
        slider->valueFont = font.Duplicate();
        slider->textReserve = 40;
        slider->SetValue(0.62);
        Place(*slider, 290, 62, 240, 24);

        vertical.SetMaxValue(10);
        vertical.SetPageSize(4);
        vertical.SetValue(3);
        scene.manager.AddWidget(&vertical);
        vertical.ResizeScrollbar(20, 110, 16, 180);
        horizontal.SetHorizontal(true);
        horizontal.SetMaxValue(10);
        horizontal.SetPageSize(6);
        horizontal.SetValue(4);
        scene.manager.AddWidget(&horizontal);
        horizontal.ResizeScrollbar(50, 110, 200, 16);

        list.font = &font;
        for (const char* line : { "Toast", "Pancakes", "Waffles", "Omelette", "Oatmeal", "Bagel", "Muffin" })
            list.AddLine(line, false);
        list.SetSelect(2);
        list.SetHilite(4, false);
        Place(list, 50, 140, 200, 110);

        listbox = std::make_unique<Listbox>(40, nullptr);
        listbox->list->font = &font;
        for (int i = 1; i <= 12; ++i)
            listbox->list->AddLine(("Table " + std::to_string(i)).c_str(), false);
        listbox->list->SetSelect(0);
        Place(*listbox, 270, 110, 160, 120);

        edit.SetFont(&font);
        edit.SetText("Type here: the cursor is at the end");
        Place(edit, 450, 110, 170, 24);
        selectedEdit.SetFont(&font);
        selectedEdit.SetText("Selected words");
        selectedEdit.anchor = 0;
        selectedEdit.cursor = 8;
        selectedEdit.selectionWithoutFocus = true;
        Place(selectedEdit, 450, 144, 170, 24);
        password.SetFont(&font);
        password.passwordChar = '*';
        password.SetText("secret");
        Place(password, 450, 178, 170, 24);

        combo = std::make_unique<ComboBox>(50, nullptr);
        combo->popup->list->font = &font;
        for (const char* line : { "Breakfast", "Lunch", "Dinner" })
            combo->popup->list->AddLine(line, false);
        combo->selected = 1;
        Place(*combo, 450, 212, 170, 22);

        scene.manager.SetFocus(&edit);
    }

    ~ControlPanel() { scene.manager.RemoveAllWidgets(false, false); }
    ControlPanel(const ControlPanel&) = delete;
    ControlPanel& operator=(const ControlPanel&) = delete;

private:
    void Place(Widget& widget, int x, int y, int w, int h)
    {
        widget.Resize(x, y, w, h);
        scene.manager.AddWidget(&widget);
    }

    test::Scene& scene;
    test::LogButtonListener listener;
    SysFont font { "DejaVu Sans", 10 };
    std::vector<std::unique_ptr<ButtonWidget>> buttons;
    HyperlinkWidget link { 5, &listener };
    std::vector<std::unique_ptr<ScrollbuttonWidget>> arrows;
    std::vector<std::unique_ptr<Checkbox>> boxes;
    MemoryImage track = test::MakeStripes(200, 8, { 0xFF303848u });
    MemoryImage thumb = test::MakeStripes(12, 20, { 0xFFE0E0E0u, 0xFFA0A0B0u });
    std::unique_ptr<Slider> slider;
    PlainScrollListener scrollListener;
    ScrollbarWidget vertical { 30, &scrollListener };
    ScrollbarWidget horizontal { 31, &scrollListener };
    ListWidget list { 32, nullptr, nullptr };
    std::unique_ptr<Listbox> listbox;
    PlainEditListener editListener;
    EditWidget edit { 60, &editListener };
    EditWidget selectedEdit { 61, &editListener };
    EditWidget password { 62, &editListener };
    std::unique_ptr<ComboBox> combo;
};

// The panel drawn once onto the scene's screen over a warm grey background.
void DrawPanel(test::Scene& scene)
{
    uint32_t* pixels = scene.screen.GetBits();
    std::fill(pixels, pixels + 640 * 480, 0xFFC8C0B4u);
    scene.screen.BitsChanged();
    scene.manager.MarkAllDirty();
    scene.manager.DrawScreen();
}

TEST(ControlPanelRealWindow, EveryControlDrawsOnOnePanelThatAWindowShows)
{
    ASSERT_TRUE(test::UseShippedFonts());
    test::Scene scene;
    ControlPanel panel(scene);
    DrawPanel(scene);
    // Looked at in controls-panel.png: four plain buttons (the one under the pointer with a red
    // label, the pressed one sunk with a blue label, the disabled one grey), an underlined link, five arrows (the last pressed), a checked
    // box and a radio group with its middle box checked, a slider at 62 with its percentage, two
    // scrollbars, a list with a selected and a hilited line, a list box with its scrollbar, three
    // edit fields (focused, selected, masked) and a combo box showing "Lunch".
    EXPECT_EQ(test::HashPixels(scene.screen), 12377573983832705090u);

    VORN_WRITE_WINDOW_SHOT(scene.screen, "Controls", "controls-panel.png");
}

} // namespace
} // namespace Vorn
