/*
 * Shows a title over the dimmed main-menu background, with one button that leads back to the main
 * menu. The button and the Escape key end in the same transition.
 */
#include "game/screens/PlannedScreens.h"

#include "game/app/MyApp.h"
#include "game/items/drawing/ButtonMakers.h"
#include "game/items/drawing/GameStrings.h"
#include "game/resources/ResourceIds.h"

#include "VornAppFramework/graphics/Font.h"
#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/widgets/DialogButton.h"
#include "host/events/Events.h"


namespace Vorn {

namespace {

constexpr int BackButtonId = 0;
constexpr int32_t MainMenuString = 619;
constexpr int32_t TitleY = 260;
constexpr int32_t ButtonY = 330;

} // namespace

BackToMenuScreen::BackToMenuScreen(MyApp& application, const DualString& screenTitle)
    : app(application)
    , title(screenTitle)
    , backButton(MakeSkinButton(BackButtonId, this, GetLocString(MainMenuString)))
{
    backButton->Move((app.width - backButton->width) / 2, ButtonY);
    AddWidget(backButton.get());
}

BackToMenuScreen::~BackToMenuScreen()
{
    // Takes the button out of the widget list before the members are destroyed, so that the list
    // doesn't point to a freed button.
    RemoveAllWidgets(false, false);
}

void BackToMenuScreen::Draw(Graphics& g)
{
    if (IMAGE_MM_BACKGROUND != nullptr)
        g.DrawImage(IMAGE_MM_BACKGROUND, 0, 0);
    // Black at alpha 160 of 255 hides about 63% of the picture, which keeps the white title
    // readable.
    g.SetColor(Color(0, 0, 0, 160));
    g.FillRect(0, 0, width, height);
    if (Font* font = FONT_TITLE) {
        g.SetFont(font);
        g.SetColor(Color(255, 255, 255));
        g.DrawString(title, (width - font->StringWidth(title)) / 2, TitleY);
    }
}

void BackToMenuScreen::KeyDown(int keyCode)
{
    // Escape is used up here; other keys go on to the base screen.
    if (keyCode == host::VK_ESCAPE)
        app.TransitionToMainMenu();
    else
        GameScreen::KeyDown(keyCode);
}

void BackToMenuScreen::ButtonDepress(int id)
{
    if (id == BackButtonId)
        app.TransitionToMainMenu();
}

} // namespace Vorn
