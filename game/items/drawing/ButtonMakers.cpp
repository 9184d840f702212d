/*
 * Builds the game's buttons in two families. Skin buttons come from the current dialog skin and
 * then get their label offsets and fixed screen position here. Label buttons are created directly,
 * sized from their text and given a colour for each of three states. The remaining functions
 * restyle a button that already exists, or start a dialog's slide, and take no ownership.
 */
#include "game/items/drawing/ButtonMakers.h"

#include "game/items/drawing/GameState.h"
#include "game/items/drawing/GameStrings.h"
#include "game/resources/ResourceIds.h"

#include "VornAppFramework/graphics/Color.h"
#include "VornAppFramework/graphics/Font.h"
#include "VornAppFramework/widgets/DialogButton.h"
#include "VornAppFramework/widgets/DialogSkin.h"
#include "VornAppFramework/widgets/SimpleDialog.h"
#include "VornAppFramework/widgets/SimpleLabelButton.h"

namespace Vorn {

Font* SmallButtonFont = nullptr;

namespace {

// An arrow button keeps this much room beside its label.
constexpr int32_t ArrowLabelRoom = 50;

DialogButton* MakeImageButton(int32_t id, ButtonListener* listener, Image* picture, const DualString& label,
                              const Font* font)
{
    return RequireCurrentDialogSkin("a game button").MakeButtonWithImage(id, listener, picture, label, font);
}

void MoveButton(DialogButton& button, int32_t x, int32_t y)
{
    // Moves without resizing: the width and height the button already has are passed back in.
    button.Resize(x, y, button.width, button.height);
}

} // namespace

DialogButton* MakeSkinButton(int32_t id, ButtonListener* listener, const DualString& label)
{
    return RequireCurrentDialogSkin("a game button").MakeButton(id, listener, label, nullptr);
}

DialogButton* MakeLowerRightButton(int32_t id, ButtonListener* listener)
{
    DialogButton* button =
        MakeImageButton(id, listener, IMAGE_DIALOG_BUTTON_SMALL, GetLocString(StringId::ButtonMenu), FONT_SMALL);
    button->textOffsetY = 0;
    button->downOffsetY = 1;
    MoveButton(*button, 708, 559);
    return button;
}

DialogButton* MakeTopRightButton(int32_t id, ButtonListener* listener)
{
    // The pointer is read on each call, so a button made before it is set is built with
    // FONT_SMALL.
    Font* font = SmallButtonFont != nullptr ? SmallButtonFont : FONT_SMALL;
    DialogButton* button =
        MakeImageButton(id, listener, IMAGE_DIALOG_BUTTON_TINY, GetLocString(StringId::HudMenu), font);
    button->textOffsetY = -1;
    button->downOffsetY = 1;
    MoveButton(*button, 737, 1);
    return button;
}

DialogButton* MakeArrowButton(int32_t id, ButtonListener* listener, bool left)
{
    Image* picture = left ? IMAGE_DIALOG_BUTTON_LEFT : IMAGE_DIALOG_BUTTON_RIGHT;
    // Made with an empty label; the real one is set below and the width is then checked against
    // it.
    DialogButton* button = MakeImageButton(id, listener, picture, DualString(), FONT_LABEL);
    // The two directions mirror each other: the back label shifts 5 pixels right, the next label 5
    // pixels left.
    button->textOffsetX = left ? 5 : -5;
    button->textOffsetY = -2;
    button->label = GetLocString(left ? StringId::ButtonArrowBack : StringId::ButtonArrowNext);
    button->downOffsetY = 1;
    // Measured with the font the button really holds, which need not be the one asked for. Without
    // a font the label counts as 0 wide.
    const int32_t labelWidth = button->font != nullptr ? button->font->StringWidth(button->label) : 0;
    // The button grows but never shrinks. A label 100 wide needs 150, so a button 120 wide becomes
    // 150 and one 160 wide stays as it is.
    if (labelWidth + ArrowLabelRoom > button->width)
        button->Resize(button->x, button->y, labelWidth + ArrowLabelRoom, button->height);
    return button;
}

SimpleLabelButton* CreateLabelButton(const Font* font, int32_t id, ButtonListener* listener, const DualString& label,
                                     int32_t extraWidth)
{
    auto* button = new SimpleLabelButton(font, label, id, listener, false);
    // extraWidth comes on top of the width the button has after construction, so a negative value
    // would narrow it.
    button->Resize(button->x, button->y, button->width + extraWidth, button->height);
    button->textColors[SimpleLabelButton::Normal] = Color(0xFFFFFF);
    button->textColors[SimpleLabelButton::Over] = Color(0xFFFFFF);
    button->textColors[SimpleLabelButton::Pressed] = Color(0xC0C0C0);
    button->layerColorsA[SimpleLabelButton::Normal] = Color(0x383838);
    button->layerColorsA[SimpleLabelButton::Over] = Color(0xB83838);
    button->layerColorsA[SimpleLabelButton::Pressed] = Color(0xB83838);
    // The name ties the three colours of set A above to the outline; set B stays free for the
    // shadow that CreateShadowLabelButton adds.
    button->layerNameA = "Outline";
    // Single-precision steps held as doubles, as the fade has always moved.
    button->overAlphaFadeOutSpeed = static_cast<double>(0.15f);
    button->overAlphaFadeInSpeed = static_cast<double>(0.2f);
    // Unlike the skin buttons, a label button can be made without a skin; it then keeps the click
    // sound it was constructed with.
    if (DialogSkin* skin = GetCurrentDialogSkin(); skin != nullptr)
        button->clickSoundId = skin->buttonClickSoundId;
    return button;
}

SimpleLabelButton* CreateShadowLabelButton(const Font* font, int32_t id, ButtonListener* listener,
                                           const DualString& label, int32_t extraWidth, int32_t shadowAlpha)
{
    SimpleLabelButton* button = CreateLabelButton(font, id, listener, label, extraWidth);
    button->layerNameB = "Shadow";
    // The shadow looks the same in these three states; any other state keeps its own colour.
    for (const int state : {SimpleLabelButton::Normal, SimpleLabelButton::Over, SimpleLabelButton::Pressed})
        button->layerColorsB[static_cast<size_t>(state)] = Color(0xFFFFFF, shadowAlpha);
    return button;
}

// Changes the text and set A but not set B, so a shadow from CreateShadowLabelButton survives. It
// expects set A to be the outline already, as CreateLabelButton leaves it.
void SetRedButtonColours(SimpleLabelButton& button)
{
    button.textColors[SimpleLabelButton::Normal] = Color(0xFF0000);
    button.textColors[SimpleLabelButton::Over] = Color(0xFFFFFF);
    button.textColors[SimpleLabelButton::Pressed] = Color(0x808080);
    button.layerColorsA[SimpleLabelButton::Normal] = Color(0xFFFFFF);
    button.layerColorsA[SimpleLabelButton::Over] = Color(0xA00000);
    button.layerColorsA[SimpleLabelButton::Pressed] = Color(0x800000);
}

void StyleSocialButton(DialogButton& button)
{
    // The button is not resized here, so it must already be wide enough for the icon and the
    // label.
    button.iconImage = IMAGE_FACEBOOK_F;
    button.iconOffsetX = -8;
    button.iconOffsetY = 3;
    button.label = GetLocString(StringId::ButtonShare);
}

void SlideInDialog(SimpleDialog& dialog)
{
    GameAppQueries* app = InstalledGameAppQueries();
    // Without an installed query object no transition can be known of, so the dialog slides.
    // During a transition it stays where it is.
    if (app != nullptr && app->IsTransitionRunning())
        return;
    dialog.SlideInFromTop();
}

} // namespace Vorn
