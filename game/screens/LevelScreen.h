#pragma once

#include "game/app/GameScreen.h"

#include "VornAppFramework/base/DualString.h"
#include "VornAppFramework/widgets/ButtonListener.h"
#include "VornAppFramework/widgets/DialogListener.h"

#include <array>
#include <cstdint>
#include <memory>

namespace Vorn {

class Board;
class DialogButton;
class MyApp;
class QuorvaneProfile;

// The widths of the three bottom buttons for their label widths: each at least 100 plus 45, the
// left and right ones equally wide (the wider of the two).
std::array<int32_t, 3> LevelButtonWidths(int32_t leftLabel, int32_t middleLabel, int32_t rightLabel);

// The full page before or after a level: its background pair, the title banner between two chrome
// balls, the description line, the goal box left and the best-result box right of the title, the
// screen border over everything but dialogs, and three skinned buttons along the bottom. It holds
// the level's board while it is prepared or has just been played.
class LevelScreen : public GameScreen, public ButtonListener, public DialogListener {
public:
    explicit LevelScreen(MyApp& application);
    ~LevelScreen() override;

    void AddedToManager(WidgetManager* newManager) override;
    void Update() override;
    // The border request only; subclasses draw the page after calling it.
    void Draw(Graphics& g) override;
    void DrawOverlay(Graphics& g) override;
    virtual void LayoutButtons();

    void DialogButtonPress(int dialogId, int buttonId) override;
    void DialogButtonDepress(int dialogId, int buttonId) override;

    void DrawBackground(Graphics& g);
    void DrawTitleBanner(Graphics& g, const DualString& text);
    void DrawTitle(Graphics& g);
    void LoadDescription();
    void DrawGoalBox(Graphics& g, int32_t alpha);
    void DrawBestBox(Graphics& g);
    // The held board goes to the application's transition.
    void StartBoard();

    MyApp& app;
    // Owned while ownsBoard is set.
    Board* board = nullptr;
    std::unique_ptr<DialogButton> leftButton;
    std::unique_ptr<DialogButton> middleButton;
    std::unique_ptr<DialogButton> rightButton;
    bool ownsBoard = true;
    bool showDescription = false;
    int32_t goalValueY = 0;
    int32_t goalValueRight = 0;
    int32_t levelMode = 0;
    int32_t levelIndex = -1;
    int32_t bestScore = 0;
    float bestRating = 0.0f;
    QuorvaneProfile* profile = nullptr;
    int32_t variant = 0;
    DualString description;
    int32_t titleLeft = 200;
    int32_t titleRight = 600;
};

} // namespace Vorn
