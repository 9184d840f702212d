#pragma once

#include "game/app/GameScreen.h"

#include "VornAppFramework/base/DualString.h"
#include "VornAppFramework/base/Rect.h"
#include "VornAppFramework/graphics/Color.h"
#include "VornAppFramework/graphics/SharedImage.h"
#include "VornAppFramework/widgets/ButtonListener.h"
#include "VornAppFramework/widgets/TouchScrollWidget.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Vorn {

class CustomerAnim;
class DialogButton;
class Font;
class Image;
class MyApp;

// One laid-out line of the credits, in content coordinates: a text, a framed picture, or both.
struct CreditsLine {
    Rect rect;
    // -1: the font's own.
    int32_t lineSpacing = -1;
    // -1 left, 0 centred.
    int32_t justification = -1;
    // The picture's cel when no source rectangle is set; -1 the whole picture.
    int32_t cel = -1;
    Color color = Color(0xFFFFFF);
    // Neither is owned; a line without font has no text.
    Font* font = nullptr;
    Image* picture = nullptr;
    // A figure drawn over the picture (the dog beside its owner), shared by the line's copies.
    std::shared_ptr<CustomerAnim> overlay;
    int32_t pictureX = 0;
    int32_t pictureY = 0;
    // A width of 0 or less: none.
    Rect source;
    // The wall shown left and right of the picture in its photo.
    int32_t pictureInset = 0;
    DualString text;
    bool underline = false;
};

// The credits roll: the cast and the customers with their pictures, then the credits proper from
// the string table, rolling slowly upwards over the diner's wall between the sign along the top
// and the counter along the bottom: a flat grey page between two black bars looked unfinished,
// and is left only for when the wall's picture is missing. The player can drag the roll (mouse
// or touch) and leaves with the back button.
class CreditsScreen : public GameScreen, public ButtonListener, public TouchScrollListener {
public:
    // The band between the bars.
    static constexpr int32_t BandTop = 60;
    // The wall behind the roll, whose top and bottom rows are the bars.
    static constexpr const char* BackgroundPath = "images/story/credits_background.png";
    static constexpr int32_t BandBottom = 540;
    static constexpr float RollPerUpdate = 0.2f;

    // titleMode: only the game's name heads the credits proper, without the cast.
    CreditsScreen(MyApp& application, bool titleMode);
    ~CreditsScreen() override;

    void Rebuild(bool resetScroll, bool readCampaign);
    // The credits proper start 500 pixels below the top edge; the cast is dropped.
    void SkipCharacters();
    void Reload();

    void RemovedFromManager(WidgetManager* manager) override;
    void Update() override;
    void Draw(Graphics& g) override;
    void KeyChar(char16_t character) override;
    void ButtonDepress(int id) override;
    bool TouchScrollBy(float delta) override;

    float GetScroll() const { return scroll; }
    int32_t GetMinScroll() const { return minScroll; }
    int32_t GetMaxScroll() const { return maxScroll; }
    const std::vector<CreditsLine>& GetLines() const { return lines; }
    DialogButton* GetBackButton() const { return backButton.get(); }

private:
    CreditsLine& NewLine();
    static void MeasureLine(CreditsLine& line);
    void AddTitleLine(const DualString& text, bool underline);
    void AddTextLine(const DualString& text, int32_t justification, int32_t extra, int32_t colour, Font* font);
    void AddCustomerLines(Image* picture, const DualString& name, const DualString& description,
                          const DualString& secondDescription, const Rect& source, int32_t inset);
    // A picture's part to show (an empty rectangle: its first cel, or for no picture the one that
    // the entry's "image" attribute names with its own part), with the wall shown either side of
    // it in its photo.
    void AddCustomer(Image* picture, int32_t stringId, Rect source = Rect(), int32_t inset = 0);
    void AddCharacterSection();

    MyApp& app;
    int32_t layoutHeight = 0;
    int32_t minScroll = 0;
    int32_t maxScroll = 0;
    std::vector<CreditsLine> lines;
    // Keeps the pictures of the extra guests loaded while the screen lives.
    std::map<std::string, SharedImageRef> pictures;
    SharedImageRef background;
    bool secondCampaign = false;
    bool titleMode = false;
    bool paused = false;
    int32_t skipPoint = 0;
    float scroll = 0.0f;
    std::unique_ptr<TouchScrollWidget> scroller;
    std::unique_ptr<DialogButton> backButton;
};

} // namespace Vorn
