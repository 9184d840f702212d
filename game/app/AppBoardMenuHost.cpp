/*
 * Serves the board's menu and developer keys from three sources: the application, its screen
 * factory and the current player's profile. Factory and profile are fetched afresh on each call
 * and may be null, in which case a request returns a neutral value or does nothing. Nothing is
 * cached, so a change of player takes effect at the next call.
 */
#include "game/app/AppBoardMenuHost.h"

#include "game/app/GameScreen.h"
#include "game/app/MyApp.h"
#include "game/app/QuorvaneProfile.h"
#include "game/board/stations/ConveyorBelt.h"

namespace Vorn {

AppBoardMenuHost::AppBoardMenuHost(MyApp& owner) : app(owner) {}

void AppBoardMenuHost::ShowOptionsDialog()
{
    app.ShowOptionsDialog(true);
}

bool AppBoardMenuHost::UsesMacKeys()
{
    return MacTextsFlag;
}

bool AppBoardMenuHost::TextsJustChanged()
{
    return TextsChangedFlag;
}

void AppBoardMenuHost::TransitionToBeginLevel()
{
    app.TransitionToBeginLevel();
}

Dialog* AppBoardMenuHost::MakeCustomerIntroDialog(int32_t kind)
{
    ScreenFactory* factory = app.GetScreenFactory();
    // release() gives up ownership, so the caller must take charge of the returned dialog. Null
    // means either no factory or a factory that made none.
    return factory != nullptr ? factory->MakeCustomerIntroDialog(kind).release() : nullptr;
}

Dialog* AppBoardMenuHost::MakeItemChooser(bool history, bool levelItems, int32_t levelKey)
{
    ScreenFactory* factory = app.GetScreenFactory();
    return factory != nullptr ? factory->MakeItemChooser(history, levelItems, levelKey).release() : nullptr;
}

int32_t AppBoardMenuHost::GetChosenItem(Dialog& chooser)
{
    ScreenFactory* factory = app.GetScreenFactory();
    // Without a factory the answer is -1, the same value the factory uses for no choice.
    return factory != nullptr ? factory->GetChosenItem(chooser) : -1;
}

bool AppBoardMenuHost::GetStillBackground()
{
    const QuorvaneProfile* profile = app.GetCurrentProfile();
    return profile != nullptr && profile->stillBackground;
}

void AppBoardMenuHost::SetStillBackground(bool on)
{
    if (QuorvaneProfile* profile = app.GetCurrentProfile()) {
        profile->stillBackground = on;
        // Changing the switch also marks the profile as needing a save.
        profile->dirty = true;
    }
}

void AppBoardMenuHost::SetLevelReached(int32_t index)
{
    if (QuorvaneProfile* profile = app.GetCurrentProfile())
        profile->SetLevelReached(index);
}

void AppBoardMenuHost::ResetTutorials()
{
    if (QuorvaneProfile* profile = app.GetCurrentProfile()) {
        profile->ResetTutorials();
        profile->dirty = true;
    }
}

void AppBoardMenuHost::MarkProfileDirty()
{
    if (QuorvaneProfile* profile = app.GetCurrentProfile())
        profile->dirty = true;
}

int32_t AppBoardMenuHost::GetBeltSpacing()
{
    // The qualifier matters: the unqualified name would find this method and call itself without
    // end.
    return Vorn::GetBeltSpacing();
}

void AppBoardMenuHost::SetBeltSpacing(int32_t spacing)
{
    Vorn::SetBeltSpacing(spacing);
}

} // namespace Vorn
