#pragma once

#include "game/screens/LevelScreen.h"
#include "game/screens/ScreenHelpers.h"

#include "VornAppFramework/base/Rect.h"
#include "VornAppFramework/widgets/Widget.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Vorn {

class BeginLevelScreen;
class CustomerIntroDialog;
class ItemChooseDialog;

// The distinct kinds in order of first appearance, sorted by the order customers are introduced
// in (a kind outside 0..20 sorts by its own number).
std::vector<int32_t> IntroOrderKinds(const std::vector<int32_t>& kindsInQueueOrder);

// Where the portraits of count kinds stand on a page of that width: one row up to 10, two rows
// beyond (a shorter last row centred), 62 x 54 each.
std::vector<Point> LayoutPortraits(int32_t count, int32_t pageWidth);

// Whether the page slides the chooser away after a choice instead of starting the level at once:
// on older levels, and on the newest one at level indexes 6, 9, 12 and from 15 on.
bool ChooserAllowed(bool newestLevel, int32_t levelIndex);

// One customer kind of the coming level, in a small framed box; "new" when the player has served
// none of that kind. A click introduces the kind in the page's panel.
class BeginLevelCharWidget : public Widget {
public:
    static constexpr int32_t Width = 62;
    static constexpr int32_t Height = 54;

    BeginLevelCharWidget(BeginLevelScreen& owner, int32_t customerKind);

    void Draw(Graphics& g) override;
    void MouseDownClicks(int mouseX, int mouseY, int clicks) override;
    void MouseEnter() override {}

    bool isNew = false;
    int32_t homeX = 0;
    BeginLevelScreen& page;
    int32_t kind = 0;
};

// The page before a story level: title and description, goal and best boxes, the portraits of
// every kind of customer coming with the introduction panel of the one clicked, and in the first
// campaign the item chooser (dialog 6), which slides in at once on the newest level that offers a
// choice. The level's board is built while the page shows, so that Play hands it over at once.
class BeginLevelScreen : public LevelScreen {
public:
    // The customer introduction panel under the portraits is this wide.
    static constexpr int32_t IntroPanelWidth = 595;
    static constexpr int32_t PlayId = 0;
    static constexpr int32_t BackId = 1;
    static constexpr int32_t MenuId = 2;
    static constexpr int32_t DoneId = 3;
    static constexpr int32_t RandomId = 4;
    static constexpr int32_t ChooserDialogId = 6;
    static constexpr int32_t ChooseAgainDialogId = 8;
    static constexpr int32_t SlideTicks = 20;

    explicit BeginLevelScreen(MyApp& application);
    ~BeginLevelScreen() override;

    void AddedToManager(WidgetManager* newManager) override;
    void RemovedFromManager(WidgetManager* oldManager) override;
    void Update() override;
    void Draw(Graphics& g) override;
    void KeyChar(char16_t character) override;
    void MouseEnter() override {}
    void MouseLeave() override {}
    void LayoutButtons() override;
    void ButtonDepress(int id) override;
    void DialogButtonDepress(int dialogId, int buttonId) override;

    bool OpenItemChooser(bool show);
    void ShowItemChooser();
    void BuildBoard();
    void BuildPortraits();
    void AskMenuChoice();
    void SlideToChooser();
    void SlideFromChooser();
    void RandomChoice();
    void PortraitClicked(BeginLevelCharWidget& portrait);
    void ToggleSeen(int32_t kind);

    bool IsSliding() const { return chooserCountdown > 0 || portraitCountdown > 0; }
    bool IsChooserShown() const { return chooserShown; }
    const std::vector<std::unique_ptr<BeginLevelCharWidget>>& GetPortraits() const { return portraits; }
    CustomerIntroDialog& GetIntroPanel() { return *introPanel; }
    Board* GetPreparedBoard() const { return board; }

private:
    ItemChooseDialog* ShownChooser();
    bool DoneButtonVisible() const;
    void PositionChooser();
    void PositionPortraits();
    void ChooserSlideStep();
    void PortraitSlideStep();
    void DrawContent(Graphics& g);
    void SetChooserMouse(bool on);

    bool layoutReady = true;
    int32_t hiddenRowY = 0;
    int32_t buttonRowY = 0;
    std::unique_ptr<DialogButton> doneButton;
    std::unique_ptr<ItemChooseDialog> pendingChooser;
    std::unique_ptr<CustomerIntroDialog> introPanel;
    int32_t panelHeight = 0;
    std::vector<std::unique_ptr<BeginLevelCharWidget>> portraits;
    bool showNewOff = false;
    bool chooserOnEntry = false;
    bool choiceMade = false;
    std::unique_ptr<DialogButton> randomButton;
    bool chooserShown = false;
    int32_t portraitCountdown = 0;
    int32_t portraitOffset = 0;
    int32_t portraitDirection = 0;
    int32_t chooserCountdown = 0;
    int32_t chooserDirection = 0;
    bool updatedOnce = false;
    bool newestLevel = false;
    WidgetSlider slider;
};

} // namespace Vorn
