/*
 * Checks the functions that build the game's buttons and slide in its dialogs. ButtonScene
 * supplies what they look up globally: a skin, button pictures, fonts and a string table, all in
 * place for the life of one test. Each test then calls a maker and reads the finished button's
 * position, label, picture, font and colours. Strings read "text" plus their id and each font has
 * its own character width, so a wrong lookup shows up in the result.
 */
#include "game/items/drawing/ButtonMakers.h"

#include "game/items/drawing/GameState.h"
#include "game/items/drawing/GameStrings.h"
#include "game/resources/ResourceTable.h"
#include "tests/VornAppFramework/widgets/DialogTestSupport.h"
#include "tests/support/TestFolders.h"

#include "VornAppFramework/widgets/DialogButton.h"
#include "VornAppFramework/widgets/SimpleDialog.h"
#include "VornAppFramework/widgets/SimpleLabelButton.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

namespace Vorn {
namespace {

// 10 pixels per character, so that a label of 20 characters is 200 pixels wide.
class TenPixelFont final : public Font {
public:
    TenPixelFont() { height = 12; }
    int StringWidth(const DualString& text) override { return 10 * text.Length(); }
    // Copies keep the ten-pixel rule, so a button that holds its own copy of the font still
    // measures the same.
    std::unique_ptr<Font> Duplicate() const override { return std::make_unique<TenPixelFont>(*this); }
};

// A skin, the button pictures (90 x 90 in three 30-pixel states), the fonts and a string table
// whose entries read "text<id>" for the test's scope.
class ButtonScene {
public:
    // Depends on the order of the members: skin is declared before skinScope and is therefore
    // already created when the scope receives it.
    ButtonScene() : skinScope(skin)
    {
        skin->buttonClickSoundId = 17;
        for (const ResourceId id : {IMAGE_DIALOG_BUTTON_SMALL_ID, IMAGE_DIALOG_BUTTON_TINY_ID, IMAGE_DIALOG_BUTTON_LEFT_ID,
                                    IMAGE_DIALOG_BUTTON_RIGHT_ID, IMAGE_FACEBOOK_F_ID}) {
            // Three bands of 30 rows, one per button state, are why the buttons below come out 30
            // high and not 90. The vector owns the pictures, and the images stay where they are
            // when it grows.
            pictures.push_back(test::MakeBands(90, 90, {0xFF102030u, 0xFF203040u, 0xFF304050u}, 3));
            SetResourceGlobal(id, pictures.back().get());
        }
        SetResourceGlobal(FONT_LABEL_ID, &labelFont);
        SetResourceGlobal(FONT_SMALL_ID, &smallFont);
        std::string xml;
        // The count has to exceed 1819, the highest id a test reads.
        for (int32_t id = 0; id < 1820; ++id)
            xml += "<String id=\"k" + std::to_string(id) + "\">text" + std::to_string(id) + "</String>\n";
        // An ASSERT cannot be used in a constructor, because it returns from the function when it
        // fails.
        EXPECT_TRUE(ReadLocStrings(folder.Write("strings.xml", xml)));
    }
    // The body runs before the members are destroyed, so the global slots are emptied while the
    // pictures and fonts still exist.
    ~ButtonScene()
    {
        for (const ResourceId id : {IMAGE_DIALOG_BUTTON_SMALL_ID, IMAGE_DIALOG_BUTTON_TINY_ID, IMAGE_DIALOG_BUTTON_LEFT_ID,
                                    IMAGE_DIALOG_BUTTON_RIGHT_ID, IMAGE_FACEBOOK_F_ID, FONT_LABEL_ID, FONT_SMALL_ID})
            ClearResourceGlobal(id);
    }
    // A copy would clear the shared slots on its way out while the first scene was still using
    // them.
    ButtonScene(const ButtonScene&) = delete;
    ButtonScene& operator=(const ButtonScene&) = delete;

    test::TestSkin* skin = new test::TestSkin;
    test::SkinScope skinScope;
    std::vector<std::unique_ptr<MemoryImage>> pictures;
    TenPixelFont labelFont;
    test::BlockFont smallFont;
    test::TempFolder folder {"buttons"};
};

TEST(ButtonMakers, CornerButtonsSitInTheCornersOfTheScreen)
{
    ButtonScene scene;
    test::CallLog calls;
    test::LogButtonListener listener(calls);
    std::unique_ptr<DialogButton> menu(MakeLowerRightButton(4, &listener));
    EXPECT_EQ(menu->id, 4);
    EXPECT_EQ(menu->x, 708);
    EXPECT_EQ(menu->y, 559);
    EXPECT_EQ(menu->width, 90);
    EXPECT_EQ(menu->height, 30);
    EXPECT_EQ(menu->label, DualString("text13"));
    EXPECT_EQ(menu->componentImage, IMAGE_DIALOG_BUTTON_SMALL);
    EXPECT_EQ(menu->textOffsetY, 0);
    EXPECT_EQ(menu->downOffsetY, 1);
    EXPECT_EQ(menu->clickSoundId, 17);
    EXPECT_EQ(menu->font->StringWidth("ab"), 12); // a copy of FONT_SMALL

    std::unique_ptr<DialogButton> options(MakeTopRightButton(5, &listener));
    EXPECT_EQ(options->x, 737);
    EXPECT_EQ(options->y, 1);
    EXPECT_EQ(options->label, DualString("text25"));
    EXPECT_EQ(options->componentImage, IMAGE_DIALOG_BUTTON_TINY);
    EXPECT_EQ(options->textOffsetY, -1);
    EXPECT_EQ(options->downOffsetY, 1);
    // The language's small font when the game has chosen one.
    SmallButtonFont = &scene.labelFont;
    std::unique_ptr<DialogButton> chosen(MakeTopRightButton(5, &listener));
    // Reset right after the button is made, since the pointer leads into this scene. The button's
    // font must still measure 20 afterwards: two characters of 10, against 12 in the block font.
    SmallButtonFont = nullptr;
    EXPECT_EQ(chosen->font->StringWidth("ab"), 20);

    std::unique_ptr<DialogButton> plain(MakeSkinButton(6, &listener, "Go"));
    EXPECT_EQ(plain->label, DualString("Go"));
    EXPECT_EQ(plain->font->StringWidth("ab"), 12); // the skin's widget font
}

TEST(ButtonMakers, ArrowButtonsCarryTheirLabelAndGrowForALongOne)
{
    ButtonScene scene;
    test::CallLog calls;
    test::LogButtonListener listener(calls);
    struct Row {
        bool left;
        const char* label;
        int32_t width;
    };
    // The label plus 50 pixels of room: 20 characters need 250 pixels; a short label keeps the
    // picture's 90.
    static const Row rows[] = {
        {true, "Back", 90}, {false, "Next", 90}, {true, "aaaaaaaaaaaaaaaaaaaa", 250}, {false, "aaaaaaaaaaaaaaaaaaaa", 250},
    };
    // Four letters come to 40 + 50 = 90, exactly the picture's width, and twenty come to 200 + 50
    // = 250.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        std::string xml;
        // Ids 11 and 12 both carry the row's label and the rest read "x", so a lookup of any other
        // id fails. Reading the new file replaces the scene's strings for this row.
        for (int32_t id = 0; id < 13; ++id)
            xml += "<String id=\"k" + std::to_string(id) + "\">" + (id == 11 || id == 12 ? row.label : "x") + "</String>\n";
        ASSERT_TRUE(ReadLocStrings(scene.folder.Write("arrows.xml", xml)));
        std::unique_ptr<DialogButton> arrow(MakeArrowButton(1, &listener, row.left));
        EXPECT_EQ(arrow->label, DualString(row.label));
        EXPECT_EQ(arrow->componentImage, row.left ? IMAGE_DIALOG_BUTTON_LEFT : IMAGE_DIALOG_BUTTON_RIGHT);
        EXPECT_EQ(arrow->textOffsetX, row.left ? 5 : -5);
        EXPECT_EQ(arrow->textOffsetY, -2);
        EXPECT_EQ(arrow->downOffsetY, 1);
        EXPECT_EQ(arrow->width, row.width);
        EXPECT_EQ(arrow->height, 30);
    }
}

TEST(ButtonMakers, LabelButtonsGetTheirOutlineShadowAndFade)
{
    ButtonScene scene;
    test::CallLog calls;
    test::LogButtonListener listener(calls);
    std::unique_ptr<SimpleLabelButton> narrow(CreateLabelButton(&scene.labelFont, 3, &listener, "Play", 0));
    // Same button with 25 pixels of extra width; the narrow one is the baseline, so the check does
    // not depend on how the label's natural width is worked out.
    std::unique_ptr<SimpleLabelButton> button(CreateLabelButton(&scene.labelFont, 3, &listener, "Play", 25));
    EXPECT_EQ(button->width, narrow->width + 25);
    EXPECT_EQ(button->id, 3);
    EXPECT_EQ(button->textColors[0].ToInt(), 0xFFFFFFFFu);
    EXPECT_EQ(button->textColors[1].ToInt(), 0xFFFFFFFFu);
    EXPECT_EQ(button->textColors[2].ToInt(), 0xFFC0C0C0u);
    EXPECT_EQ(button->layerColorsA[0].ToInt(), 0xFF383838u);
    EXPECT_EQ(button->layerColorsA[1].ToInt(), 0xFFB83838u);
    EXPECT_EQ(button->layerColorsA[2].ToInt(), 0xFFB83838u);
    EXPECT_EQ(button->layerColorsA[3].ToInt(), narrow->layerColorsA[3].ToInt());
    EXPECT_EQ(button->layerNameA, "Outline");
    EXPECT_EQ(button->layerNameB, "");
    // The speeds are stored as double but come from float constants. 0.15f widened to double is
    // not equal to 0.15, so the expected value has to take the same path.
    EXPECT_EQ(button->overAlphaFadeOutSpeed, static_cast<double>(0.15f));
    EXPECT_EQ(button->overAlphaFadeInSpeed, static_cast<double>(0.2f));
    EXPECT_EQ(button->clickSoundId, 17);

    std::unique_ptr<SimpleLabelButton> shadowed(CreateShadowLabelButton(&scene.labelFont, 3, &listener, "Play", 0, 0));
    EXPECT_EQ(shadowed->layerNameB, "Shadow");
    for (size_t state = 0; state < 3; ++state)
        EXPECT_EQ(shadowed->layerColorsB[state].ToInt(), 0x00FFFFFFu) << state;
    EXPECT_EQ(shadowed->layerNameA, "Outline");

    // Recolours a finished button in place and changes the first three states; the fourth text
    // colour must still match the untouched button.
    SetRedButtonColours(*button);
    EXPECT_EQ(button->textColors[0].ToInt(), 0xFFFF0000u);
    EXPECT_EQ(button->textColors[1].ToInt(), 0xFFFFFFFFu);
    EXPECT_EQ(button->textColors[2].ToInt(), 0xFF808080u);
    EXPECT_EQ(button->layerColorsA[0].ToInt(), 0xFFFFFFFFu);
    EXPECT_EQ(button->layerColorsA[1].ToInt(), 0xFFA00000u);
    EXPECT_EQ(button->layerColorsA[2].ToInt(), 0xFF800000u);
    EXPECT_EQ(button->textColors[3].ToInt(), narrow->textColors[3].ToInt());
}

TEST(ButtonMakers, TheSocialButtonGetsItsIconAndLabel)
{
    ButtonScene scene;
    test::CallLog calls;
    test::LogButtonListener listener(calls);
    // Starts with the label "x" to show that styling replaces the text as well as adding the icon.
    std::unique_ptr<DialogButton> button(MakeSkinButton(1000, &listener, "x"));
    StyleSocialButton(*button);
    EXPECT_EQ(button->iconImage, IMAGE_FACEBOOK_F);
    EXPECT_EQ(button->iconOffsetX, -8);
    EXPECT_EQ(button->iconOffsetY, 3);
    EXPECT_EQ(button->label, DualString("text1819"));
}

TEST(ButtonMakers, DialogsSlideInUnlessATransitionRuns)
{
    class TransitionApp : public GameAppQueries {
    public:
        BoardQueries* GetCurrentBoard() override { return nullptr; }
        bool CheatsEnabled() override { return false; }
        // The one answer this test varies; the other two are fixed because the interface requires
        // them.
        bool IsTransitionRunning() override { return running; }
        bool running = false;
    };
    ButtonScene scene;
    TransitionApp app;
    SetGameAppQueries(&app);
    for (const bool running : {true, false}) {
        app.running = running;
        // A new dialog for each pass, because sliding in changes its position.
        SimpleDialog dialog(3, true, "Header", "Body", "OK", 3);
        // The size has to be set before sliding in: the dialog starts at minus its height, -150,
        // and takes its old y, 200, as the target. With a transition running it stays at 200 and
        // gets no target.
        dialog.Resize(100, 200, 300, 150);
        SlideInDialog(dialog);
        EXPECT_EQ(dialog.y, running ? 200 : -150) << running;
        EXPECT_EQ(dialog.slideTarget, running ? 0 : 200) << running;
    }
    // The app object is local, so the global pointer must not outlive it.
    SetGameAppQueries(nullptr);
}

} // namespace
} // namespace Vorn
