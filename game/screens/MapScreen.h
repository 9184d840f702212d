#pragma once

#include "game/app/GameScreen.h"
#include "game/board/BubbleText.h"
#include "game/board/SoundMgr.h"
#include "game/screens/ScreenHelpers.h"

#include "VornAppFramework/resources/RefCount.h"
#include "VornAppFramework/widgets/ButtonListener.h"
#include "VornAppFramework/widgets/DialogListener.h"

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace Vorn {

class BuildingButton;
class DialogButton;
class Image;
class LevelParser;
class MapDialog;
class MemoryImage;
class MyApp;
class QuorvaneProfile;
struct LevelDef;

// One level marker on the map's path; the level belongs to the campaign's parser.
struct MapPip {
    int32_t x = 0;
    int32_t y = 0;
    const LevelDef* level = nullptr;
    bool visible = false;
};

// The story map: the eight restaurants of the campaign, the path of 120 level markers between
// them, a dialog that offers the selected level, buttons over the restaurants that replay their
// story chapters, a billboard with the player's earnings, and the map's small animations. It works
// on the current player and the level parser of the player's campaign.
class MapScreen : public GameScreen, public ButtonListener, public DialogListener, public BurstSoundSink {
public:
    static constexpr int32_t PipCount = 120;
    static constexpr int32_t StageCount = 8;
    static constexpr int32_t BuildingCount = 9;
    static constexpr int32_t FirstBuildingId = 100;
    static constexpr int32_t PlayButtonId = 0;
    static constexpr int32_t MenuButtonId = 1;
    static constexpr int32_t DialogId = 7;
    static constexpr int32_t ZoomLength = 50;
    // The dust shows while its countdown is below this.
    static constexpr int32_t DustLength = 200;

    explicit MapScreen(MyApp& application);
    ~MapScreen() override;

    // stage >= 0: that restaurant zooms in, then the dialog. Negative: the dialog zooms in from
    // the selected pip on the next update.
    void FocusStage(int32_t stage) override;
    // referenceLevel -1: the player's next level.
    void RefreshProgress(int32_t referenceLevel);
    void SelectPip(MapPip* pip);
    void StepSelection(int32_t delta, bool allowAdvance);
    // The visible pip nearest to the point within 20 (small) or 30 pixels, or null.
    MapPip* FindPipAt(int32_t pointX, int32_t pointY, bool small);
    void NextDustBuilding();
    // The player's item choices, by name, into "_choices.txt" in the user data folder.
    void WriteChoices();

    void Update() override;
    void Draw(Graphics& g) override;
    void DrawOverlayAt(Graphics& g, int overlayPriority) override;
    void MouseMove(int mouseX, int mouseY) override;
    void MouseLeave() override;
    void MouseDownClicks(int mouseX, int mouseY, int clicks) override;
    void TouchBegan(int touchIndex, int touchX, int touchY) override;
    void KeyChar(char16_t character) override;
    void AddedToManager(WidgetManager* newManager) override;
    void RemovedFromManager(WidgetManager* oldManager) override;
    void ButtonDepress(int id) override;
    void DialogButtonPress(int /*dialogId*/, int /*buttonId*/) override {}
    void DialogButtonDepress(int /*dialogId*/, int /*buttonId*/) override {}
    void PlayBurstSound(int32_t soundId, int32_t minGap, float pan, float volume) override;

    // The static layer: background halves, the mountains' foot and every visible pip.
    void RenderBackground();
    bool IsZooming() const { return zoomCountdown > 0; }
    bool IsNewestSelected() const { return newestSelected; }
    MapPip* GetSelectedPip() const { return selectedPip; }
    QuorvaneProfile& GetProfile() const { return *profile; }
    MapDialog& GetDialog() const { return *dialog; }

    int32_t tick = 0;
    int32_t zoomCountdown = 0;
    int32_t zoomStage = 0;
    bool pipBlink = false;
    int32_t blinkCounter = 0;
    bool showDialogRequest = false;
    std::deque<int32_t> dustQueue;
    int32_t dustCountdown = 0;
    int32_t dustCycleCount = 0;
    // 0 to 2 the billboard's title words, 3 to 5 the diner sign's.
    std::array<BlinkTimer, 6> blinkTimers;
    std::array<std::unique_ptr<BuildingButton>, BuildingCount> buildingButtons;
    std::vector<MapPip> pips;
    MapPip* selectedPip = nullptr;
    MapPip* hoveredPip = nullptr;
    bool newestSelected = true;
    // The stage of the reference level; 9 in the second campaign.
    int32_t currentStage = 1;
    int32_t sunbeamAlpha = 255;
    // Offers a hovered restaurant's story; placed above the restaurant while it is drawn.
    RefPtr<BubbleText> hoverBubble;
    bool hoverBubbleShown = false;
    // Frame lengths of the two waves, in ticks.
    std::vector<int32_t> waveFrames1;
    std::vector<int32_t> waveFrames2;
    // The developer keys' billboard total; -1 shows the player's own.
    int32_t earningsOverride = -1;
    // The developer keys' dialog preview: every level shows a score and four stars.
    bool previewMode = false;

private:
    void CreateBuildingButtons();
    void RemoveBuildingButtons();
    void MakeMenuButton();
    void MakeWaveFrames();
    void PlaceDialog();
    void SelectPipOfLevel(int32_t levelIndex);
    void ApplyRatingKey(int32_t digit);
    void SetLevelByStage(int32_t stage);
    void StepEarningsOverride(bool up);
    // The developer's "stage-number" input: that level becomes the next one.
    void AskForLevel();

    // Drawing, in MapScreenDraw.cpp.
    void DrawBackground(Graphics& g);
    void DrawPip(Graphics& g, const MapPip& pip, bool selected, bool hovered);
    void DrawCloud(Graphics& g, Image* picture, float speed, float offset, int32_t y);
    void DrawBuilding(Graphics& g, int32_t stage, bool overlay);
    void DrawBuildingHover(Graphics& g, Image* picture, int32_t x, int32_t y, int32_t stage);
    bool DrawShabbyBuilding(Graphics& g, int32_t stage);
    void DrawAnimations(Graphics& g, int32_t stage);
    void DrawBillboard(Graphics& g);
    void DrawBillboardLights(Graphics& g);
    void DrawBillboardTexts(Graphics& g);
    void DrawHoverBubble(Graphics& g);

    MyApp& app;
    LevelParser* levels = nullptr;
    RefPtr<QuorvaneProfile> profile;
    SoundMgr sounds;
    std::unique_ptr<MemoryImage> backgroundCache;
    std::unique_ptr<MapDialog> dialog;
    std::unique_ptr<DialogButton> menuButton;
};

} // namespace Vorn
