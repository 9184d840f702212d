#pragma once

#include "VornAppFramework/base/DualString.h"
#include "VornAppFramework/base/Rect.h"
#include "VornAppFramework/widgets/Widget.h"

#include <memory>

namespace Vorn {

class ButtonListener;
class Font;
class Graphics;
class Image;

// The push button: a label on a plain bevelled face, or image cells per state (normal, over,
// pressed, disabled), with an optional fading over image and auto-repeat while held. The
// listener and the images belong to the creator and must outlive the button; the font is the
// button's own.
//
// Colour table: 0 label, 1 label under the pointer, 2 dark edge, 3 light edge, 4 inner shadow,
// 5 face; with more entries, 6 the label pressed under the pointer and 7 the label disabled.
class ButtonWidget : public Widget {
public:
    ButtonWidget(int buttonId, ButtonListener* buttonListener);
    ~ButtonWidget() override;

    // Adds (imageOffsetX, imageOffsetY); a non-empty rect is a cell of buttonImage, whatever
    // image is passed, else the whole image is drawn.
    virtual void DrawButtonImage(Graphics& g, Image* image, const Rect& rect, int imageX, int imageY);
    // Keeps a copy of newFont (null: no font).
    virtual void SetFont(const Font* newFont);
    // The pressed look: held under the pointer and enabled, inverted by `inverted`.
    virtual bool IsButtonDown();

    // The label's width in the button's font; 0 without a font.
    int GetLabelWidth();

    void TouchBegan(int touchIndex, int touchX, int touchY) override;
    void TouchMoved(int touchIndex, int touchX, int touchY) override;
    void TouchEnded(int touchIndex, int touchX, int touchY) override;
    void TouchCancelled(int touchIndex, int touchX, int touchY) override;
    void Update() override;
    void Draw(Graphics& g) override;
    void SetDisabled(bool disable) override;
    void MouseEnter() override;
    void MouseLeave() override;
    void MouseMove(int mouseX, int mouseY) override;
    void MouseDown(int mouseX, int mouseY, int button, int clickCount) override;
    using Widget::MouseUp;
    void MouseUp(int mouseX, int mouseY, int button, int clickCount) override;
    void SetIsOver(bool over) override;
    void SetIsDown(bool down) override;

    int id = 0;
    DualString label;
    // 0 centred, 1 right-aligned, anything else left-aligned.
    int labelJustify = 0;
    // Made on the first draw of a non-empty label when none is set.
    std::unique_ptr<Font> font;
    // The normal image, and the source of every non-empty cell rectangle; not owned.
    Image* buttonImage = nullptr;
    Image* overImage = nullptr;
    Image* downImage = nullptr;
    Image* disabledImage = nullptr;
    Rect normalRect;
    Rect overRect;
    Rect downRect;
    Rect disabledRect;
    int imageOffsetX = 0;
    int imageOffsetY = 0;
    // Shows the pressed look while up, for a toggle that is on.
    bool inverted = false;
    bool btnNoDraw = false;
    // The plain look draws the label only.
    bool frameNoDraw = false;
    bool leftClickOnly = false;
    // Not owned.
    ButtonListener* listener = nullptr;
    // Played on a press; negative: none.
    int clickSoundId = -1;
    // Pixels around the button within which a held touch still counts as over it.
    int touchMargin = 30;
    // While the over image fades, the normal image fades the other way.
    bool overAlphaFadeNormal = false;
    // Opacity of the over image, 0 to 1, and its change per update off and over the button.
    double overAlpha = 0.0;
    double overAlphaFadeOutSpeed = 0.0;
    double overAlphaFadeInSpeed = 0.0;
    // Where the over or normal cell is drawn as the pressed look without a pressed cell.
    int downOffsetX = 1;
    int downOffsetY = 1;
    // The pressed cell is offset as well.
    bool downCellOffset = false;
    // Updates to the next automatic press.
    int repeatCountdown = 0;
    // Updates before the first automatic press; 0: repeatInterval.
    int repeatFirstDelay = 0;
    // Updates between automatic presses; 0 with no first delay: no auto-repeat.
    int repeatInterval = 0;
    // Automatic presses since the last real press.
    int repeatCount = 0;

protected:
    // The press and its listener call; false when the listener took the button out of the tree
    // (a listener may destroy it), after which nothing of the button may be touched.
    [[nodiscard]] bool Press(int clickCount);
    void PlayClickSound();
    void MarkDirtyForHover();
    bool HasNormalCell() const { return buttonImage != nullptr || normalRect.width != 0; }
    bool HasOverCell() const { return overImage != nullptr || overRect.width != 0; }
    bool HasDownCell() const { return downImage != nullptr || downRect.width != 0; }
    bool HasDisabledCell() const { return disabledImage != nullptr || disabledRect.width != 0; }
    void DrawStateImages(Graphics& g, bool pressed);
    // The pictures of the current state; nothing unless a normal or a pressed picture is set.
    void DrawImages(Graphics& g, bool pressed);
    const Color& LabelColor();
    // Makes the default font when none is set.
    void EnsureFont();
};

} // namespace Vorn
