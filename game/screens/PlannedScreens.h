#pragma once

#include "game/app/GameScreen.h"

#include "VornAppFramework/base/DualString.h"
#include "VornAppFramework/widgets/ButtonListener.h"

#include <memory>

namespace Vorn {

class DialogButton;
class MyApp;

// A screen whose play is not built yet: the diner in the dark with the screen's name and a button
// (or Escape) back to the main menu.
class BackToMenuScreen : public GameScreen, public ButtonListener {
public:
    BackToMenuScreen(MyApp& application, const DualString& screenTitle);
    ~BackToMenuScreen() override;

    void Draw(Graphics& g) override;
    void KeyDown(int keyCode) override;
    void ButtonDepress(int id) override;

protected:
    MyApp& app;

private:
    DualString title;
    std::unique_ptr<DialogButton> backButton;
};

} // namespace Vorn
