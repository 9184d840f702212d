#pragma once

#include "game/app/GameScreen.h"
#include "game/app/TrophyMgr.h"
#include "game/board/SoundMgr.h"
#include "game/screens/FameStatsPage.h"
#include "game/screens/ScreenHelpers.h"

#include "VornAppFramework/base/DualString.h"
#include "VornAppFramework/resources/RefCount.h"
#include "VornAppFramework/widgets/ButtonListener.h"
#include "VornAppFramework/widgets/DialogListener.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace Vorn {

class ButtonWidget;
class DialogButton;
class HighScoreMgr;
class Listbox;
class MyApp;
class QuorvaneProfile;
class SimpleLabelButton;

// What the fame screen shows when it opens again: the tab, the trophy page, the Challenge
// restaurant and the statistics list's scroll position. The developer display switches are kept
// here too: slots forced to show as earned (bit n for slot n) and the display mode (0 as earned,
// 1 every trophy earned, 2 none).
struct FameScreenState {
    int32_t page = 0;
    int32_t trophyPage = 0;
    int32_t restaurant = 0;
    double scrollPosition = 0.0;
    uint32_t forcedSlots = 0;
    int32_t cheatDisplayMode = 0;
};

// One high-score table as the screen draws it: a title, four column heads, up to ten rows of
// four cells with a second-campaign mark and a medal each.
struct FameTable {
    static constexpr int32_t ColumnCount = 4;
    static constexpr int32_t RowCount = 10;
    // Column alignments.
    static constexpr int32_t Left = -1;
    static constexpr int32_t Centred = 0;
    static constexpr int32_t Right = 1;

    struct Column {
        int32_t centreX = 0;
        int32_t leftX = 0;
        int32_t rightX = 0;
        int32_t align = Centred;
    };

    DualString title;
    int32_t titleY = 200;
    std::array<DualString, ColumnCount> heads;
    std::array<std::array<DualString, ColumnCount>, RowCount> cells;
    std::array<bool, RowCount> marked {};
    // -1 none, else 0 bronze, 1 silver, 2 gold.
    std::array<int32_t, RowCount> medals {};
    std::array<Column, ColumnCount> columns;
    int32_t rowStep = 26;
    int32_t rowCount = RowCount;
    int32_t firstRowOffset = 0;
    // -1: no column carries medals.
    int32_t medalColumn = -1;
};

// The hall of fame: under a flickering three-word sign, four tabs show the player's trophies
// page by page, the story campaign's high scores, the high scores of the eight Challenge
// restaurants and the player's lifetime statistics; a button leads back to the main menu. It
// changes nothing but the trophies' earned flags and the names in the high-score tables.
class FameScreen : public GameScreen, public ButtonListener, public DialogListener, public BurstSoundSink {
public:
    // Pages are the ids of their tabs.
    static constexpr int32_t TrophyPage = 0;
    static constexpr int32_t CampaignPage = 1;
    static constexpr int32_t ChallengePage = 2;
    static constexpr int32_t StatisticsPage = 4;
    static constexpr int32_t BackButtonId = 5;
    static constexpr int32_t FirstRestaurantButtonId = 100;
    static constexpr int32_t NextTrophyPageId = 200;
    static constexpr int32_t PreviousTrophyPageId = 201;
    static constexpr int32_t FirstSlotId = 1000;
    static constexpr int32_t SlotCount = 8;
    static constexpr int32_t RestaurantCount = 8;
    static constexpr int32_t TrophyDialogId = 18;

    // Survives the screen, so that it reopens as it was left.
    static FameScreenState savedState;

    explicit FameScreen(MyApp& application);
    ~FameScreen() override;

    void AddedToManager(WidgetManager* newManager) override;
    void RemovedFromManager(WidgetManager* oldManager) override;
    void Update() override;
    void Draw(Graphics& g) override;
    void KeyChar(char16_t character) override;
    int OnAppEvent(int code, AppRequest& request) override;

    using ButtonListener::ButtonPress;
    void ButtonPress(int id) override;
    void ButtonDepress(int id) override;
    void ButtonMouseEnter(int id) override;
    void ButtonMouseLeave(int id) override;
    void DialogButtonPress(int /*dialogId*/, int /*buttonId*/) override {}
    void DialogButtonDepress(int dialogId, int buttonId) override;
    void PlayBurstSound(int32_t soundId, int32_t minGap, float pan, float volume) override;

    // Empties the page and builds the current one again.
    void Rebuild();
    // Whether the slot's trophy shows as earned: its earned flag, unless the developer display
    // switches say otherwise.
    bool IsShownEarned(int32_t slot) const;
    // The hover text of the slot's trophy: the description, with the progress before its final
    // full stop, for an earned trophy; else how far the player is. Empty for an empty slot.
    DualString GetSlotText(int32_t slot) const;

    FameTable table;
    DualString infoText;
    DualString defaultInfoText;
    bool signsShown = true;
    std::array<BlinkTimer, 3> signs;
    int32_t starburstCounter = 0;
    std::array<std::unique_ptr<SimpleLabelButton>, 4> tabButtons;
    std::unique_ptr<DialogButton> backButton;
    std::vector<std::unique_ptr<ButtonWidget>> slotButtons;
    std::unique_ptr<DialogButton> previousArrow;
    std::unique_ptr<DialogButton> nextArrow;
    std::vector<std::unique_ptr<DialogButton>> restaurantButtons;
    std::unique_ptr<Listbox> statsList;
    FameStatsPage statsPage;
    // The current trophy page's trophies; null for empty slots.
    std::array<RefPtr<TrophyInfo>, SlotCount> pageTrophies;

private:
    void MakeTabButtons();
    // The tab and back buttons leave; with later they are deleted after the current update.
    void DropTabButtons(bool later);
    void ClearPage();
    void ResetTable();
    void BuildTrophyPage();
    void RefreshTrophyPage();
    void TurnTrophyPage(int32_t step);
    void DrawTrophyPage(Graphics& g);
    void DrawTrophySlot(Graphics& g, int32_t slot);
    void DeveloperKey(char16_t character);
    void BuildCampaignTable();
    void BuildChallengeTable(bool withWidgets);
    void MakeRestaurantButtons();
    void ShiftColumns(int32_t stringId);
    void DrawSigns(Graphics& g);
    void DrawTabs(Graphics& g);
    void DrawTable(Graphics& g);
    void DrawInfoText(Graphics& g);

    MyApp& app;
    HighScoreMgr& highScores;
    TrophyMgr& trophyMgr;
    RefPtr<QuorvaneProfile> profile;
    SoundMgr sounds;
};

} // namespace Vorn
