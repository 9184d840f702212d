#pragma once

#include "game/app/GameScreen.h"
#include "game/board/AnimHelper.h"

#include "VornAppFramework/base/DualString.h"
#include "VornAppFramework/base/Rect.h"
#include "VornAppFramework/graphics/SharedImage.h"
#include "VornAppFramework/widgets/ButtonListener.h"
#include "VornAppFramework/widgets/SimpleDialog.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Vorn {

class DialogButton;
class HyperlinkWidget;
class Image;
class MyApp;
class StoryElement;

// The picture at path, relative to the data folder, as a shared image ready to draw; a null
// handle when it cannot be loaded or the path leads out of the data folder. The handle keeps it
// loaded.
SharedImageRef LoadSharedPicture(MyApp& app, const std::string& path);

// The frame around a picture at that place. The frame is a filled panel (list boxes use it as
// their ground), so it goes under the picture and shows as a border around it.
void DrawPictureFrame(Graphics& g, const Rect& picture);

// How far a bubble's or a caption box's words keep inside its edges: the dark outline is drawn in
// the edge, and the words keep clear of it, and a bubble's of the tail joined on at its bottom.
struct StoryTextInset {
    static constexpr int32_t Side = 10;
    static constexpr int32_t Top = 5;
    static constexpr int32_t Bottom = 12;
    static constexpr int32_t CaptionBottom = 8;
};

// One Text caption of a panel, as the story file gives it; laid out when drawn.
struct StoryText {
    DualString text;
    int32_t x = 0;
    int32_t y = 0;
    int32_t valign = 0;
    int32_t width = 0;
    int32_t color = 0;
    int32_t outlineColor = 0;
    int32_t justify = -1;
    bool tint = false;

    explicit StoryText(const StoryElement& entry);
};

// One speech bubble, laid out when the panel is built: an auto height fits the text, a middle
// ("pymid") centres it, "valign" 1 measures y from the bottom of a 300-pixel area.
struct StoryBubble {
    DualString text;
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 300;
    int32_t height = 0;
    int32_t justify = 0;
    int32_t px1 = -10;
    int32_t px2 = 0;
    int32_t px3 = 0;
    int32_t py = 0;
    int32_t valign = -1;

    explicit StoryBubble(const StoryElement& entry);
    // Where the words are drawn, from the origin the bubbles are placed from: inside the bubble
    // by StoryTextInset, a single line without a tail 5 pixels lower.
    Rect TextRect() const;
};

// The dialog that shows one panel of a chapter: its picture, captions and bubbles, with back and
// next buttons. Leaving the last panel goes on to the begin-level screen (chapter 0), the credits
// (chapter 8) or the map.
class StoryDialog : public SimpleDialog {
public:
    static constexpr int32_t DialogId = 11;
    static constexpr int32_t DialogWidth = 600;
    static constexpr int32_t DialogHeight = 520;
    // The panel's top edge inside the dialog, and the area a panel without picture covers.
    static constexpr int32_t PanelTop = 110;
    static constexpr int32_t EmptyPanelWidth = 475;
    static constexpr int32_t EmptyPanelHeight = 318;

    // replay: the chapter was opened from the map, and its end returns there.
    StoryDialog(MyApp& application, bool replay);
    ~StoryDialog() override;

    void SetPanel(int32_t newChapter, int32_t newPanel);
    void FinishStory();
    void ButtonDepress(int id) override;
    void KeyChar(char16_t character) override;
    void Update() override;
    void Draw(Graphics& g) override;
    void Resize(int newX, int newY, int newWidth, int newHeight) override;

    int32_t GetChapter() const { return chapter; }
    int32_t GetPanel() const { return panel; }
    int32_t GetPanelCount() const { return panelCount; }
    bool HasPicture() const { return picture != nullptr; }
    bool IsClosingSceneShown() const { return closingScene; }
    bool IsClockShown() const { return clockShown; }
    float GetClockMinutes() const { return clockMinutes; }
    const std::vector<StoryBubble>& GetBubbles() const { return bubbles; }
    const std::vector<StoryText>& GetTexts() const { return texts; }
    bool IsBackShown() const;
    // Where a caption of the current panel lands, in dialog coordinates: its text's top-left,
    // wrap width and height.
    Rect LayOutText(const StoryText& text) const;
    // The box a tinted caption stands in, around its text by StoryTextInset; empty for a caption
    // drawn on the picture itself.
    Rect CaptionBox(const StoryText& text) const;

private:
    void BuildPanel();
    void PrepareClosingScene();
    void DrawPicture(Graphics& g);
    void DrawBubble(Graphics& g, const StoryBubble& bubble) const;
    void DrawText(Graphics& g, const StoryText& text) const;
    void DrawClosingScene(Graphics& g);
    // The picture's size, or the empty panel's.
    int32_t PanelWidth() const;
    int32_t PanelHeight() const;

    MyApp& app;
    bool isReplay = false;
    float clockMinutes = 0.0f;
    bool clockShown = false;
    bool closingScene = false;
    bool closingScenePrepared = false;
    bool secondCampaign = false;
    // The alien crew's eyes blinking over their faces in the closing scene.
    std::array<AnimHelper, 3> eyes;
    Image* picture = nullptr;
    // Every panel picture loaded in this dialog's life, kept until it goes.
    std::map<std::string, SharedImageRef> pictures;
    std::unique_ptr<DialogButton> nextButton;
    int32_t panelCount = 1;
    std::unique_ptr<DialogButton> backButton;
    float spaceOffset = 0.0f;
    std::vector<StoryBubble> bubbles;
    std::vector<StoryText> texts;
    int32_t chapter = 0;
    int32_t panel = 0;
};

// One chapter of the story on a dark blue screen, in the story dialog, with a link that skips to
// the chapter's end.
class StoryScreen : public GameScreen, public ButtonListener {
public:
    // replay: opened from the map, so the end of the chapter returns there.
    StoryScreen(MyApp& application, int32_t storyChapter, bool replay);
    ~StoryScreen() override;

    void AddedToManager(WidgetManager* manager) override;
    void RemovedFromManager(WidgetManager* manager) override;
    void Draw(Graphics& g) override;
    void ButtonDepress(int id) override;
    // Lays the current panel out again (after the story file was read again).
    void RefreshPanel();

    MyApp& GetApp() const { return app; }
    bool IsReplay() const { return isReplay; }
    StoryDialog* GetDialog() const;

private:
    MyApp& app;
    bool isReplay = false;
    int32_t chapter = 0;
    std::unique_ptr<HyperlinkWidget> skipLink;
};

} // namespace Vorn
