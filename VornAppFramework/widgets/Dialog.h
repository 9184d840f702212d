#pragma once

#include "VornAppFramework/base/DualString.h"
#include "VornAppFramework/base/Rect.h"
#include "VornAppFramework/widgets/ButtonListener.h"
#include "VornAppFramework/widgets/Widget.h"

#include <cstdint>
#include <memory>

namespace Vorn {

class DialogButton;
class DialogListener;
class Font;
class Graphics;
class Image;
class WidgetManager;

// The default labels a new dialog copies into its buttons, and the button order; the application
// may change them at run time (a dialog keeps what it copied).
struct DialogDefaults {
    DualString yesLabel = "Yes";
    DualString noLabel = "No";
    DualString okLabel = "Ok";
    DualString cancelLabel = "Cancel";
    // The no (cancel) button takes the left slot.
    bool reversedButtonOrder = false;
};
DialogDefaults& GetDialogDefaults();

// The standard message box and the base of every dialog: a header line, a word-wrapped body and
// a footer line over a background image or a plain frame, and up to two buttons (ids 1000 and
// 1001) that live beside the dialog in the widget manager, in its coordinates. Released buttons
// set result and go, tagged with dialogId, to the dialog listener. Shown and closed through the
// application's dialog registry.
//
// Button modes: 0 none, 1 "Yes" and "No", 2 "Ok" and "Cancel", 3 one button labelled with the
// footer (the footer line is then not drawn).
//
// Colour table: 0 header, 1 body, 2 footer, 3 button label (forwarded to the buttons' colour
// 0), 4 button label under the pointer (their colour 1), 5 frame fill, 6 frame outline.
class Dialog : public Widget, public ButtonListener {
public:
    static constexpr int32_t NoResult = 2147483647;

    // Both images may be null and are not owned. The listener starts as the application
    // (gVornApp) when one exists.
    Dialog(Image* componentImage, Image* buttonComponentImage, int id, bool isModal, const DualString& header,
           const DualString& lines, const DualString& footer, int mode);
    ~Dialog() override;

    void AddedToManager(WidgetManager* newManager) override;
    void RemovedFromManager(WidgetManager* oldManager) override;
    void Update() override;
    void Draw(Graphics& g) override;
    void ZOrderChanged() override;
    void SetVisible(bool show) override;
    void SetColor(int index, const Color& color) override;
    using Widget::SetColors;
    void Resize(int newX, int newY, int newWidth, int newHeight) override;
    void KeyChar(char16_t character) override;
    void KeyDown(int keyCode) override;
    using Widget::MouseUp;
    void MouseDown(int mouseX, int mouseY, int button, int clickCount) override;
    void MouseUp(int mouseX, int mouseY, int button, int clickCount) override;
    void MouseDrag(int mouseX, int mouseY) override;

    // Each takes a copy of the font.
    virtual void SetButtonFont(const Font* font);
    virtual void SetHeaderFont(const Font* font);
    virtual void SetLinesFont(const Font* font);
    virtual int GetPreferredHeight(int forWidth);
    virtual bool IsModal();
    // Runs the application's loop until a button is released, the dialog leaves the manager, the
    // application shuts down or the dialog is destroyed meanwhile; with kill the registry then
    // closes it (removed and deleted). Returns result, NoResult when no button was released.
    virtual int WaitForResult(bool kill);

    // Ids 1000 to 1002 (any id with forwardAnyButton) go to the listener tagged with dialogId;
    // others are ignored. A release also becomes the result.
    void ButtonPress(int id) override;
    void ButtonDepress(int id) override;
    using ButtonListener::ButtonPress;

    DialogButton* GetLeftButton();
    DialogButton* GetRightButton();
    void DrawBackground(Graphics& g);
    void EnsureDefaultFonts();
    // Exchanges the two buttons' rectangles when the order is reversed and both exist.
    void ApplyButtonOrder(DialogButton* first, DialogButton* second);

    // Never null in use; not owned.
    DialogListener* dialogListener = nullptr;
    // Focused by the application's registry when it adds the dialog; not owned.
    Widget* initialFocusWidget = nullptr;
    // Receives the dialog's KeyChar and KeyDown; not owned.
    Widget* keyTarget = nullptr;
    // Not owned; null: the plain frame.
    Image* backgroundImage = nullptr;
    std::unique_ptr<DialogButton> yesButton;
    std::unique_ptr<DialogButton> noButton;
    DualString headerText;
    DualString footerText;
    DualString bodyText;
    // How far the dialog may be dragged past each edge of the manager (negative: beyond it).
    Insets dragBounds { -8, -8, -8, -8 };
    int32_t buttonMode = 0;
    // Header and footer font, and body font; made on first use when missing.
    std::unique_ptr<Font> headerFont;
    std::unique_ptr<Font> linesFont;
    int32_t linesJustify = 0;
    int32_t linesExtraSpacing = 0;
    // 0: a single button spans the inner width; above 0: the least width of a centred one.
    int32_t singleButtonMinWidth = 0;
    int32_t singleButtonLabelMargin = 50;
    int32_t buttonHeight = 24;
    Insets frameInsets;
    Insets innerInsets { 24, 24, 24, 24 };
    int32_t headerGap = 10;
    bool dragAllowed = true;
    bool beingDragged = false;
    int32_t dragGrabX = 0;
    int32_t dragGrabY = 0;
    int32_t dialogId = 0;
    bool modal = false;
    int32_t result = NoResult;
    int32_t buttonGap = 8;
    int32_t buttonSideMargin = 0;
    bool drawBackground = true;
    bool stretchBackground = false;
    bool forwardAnyButton = false;
    // Visible only while it is the newest dialog in the application's registry.
    bool showOnlyWhenTop = false;

private:
    // Set while WaitForResult runs, so that a dialog destroyed inside the nested loop is noticed.
    struct WaitState {
        bool destroyed = false;
        int32_t result = NoResult;
        // The wait this one runs inside, for the same dialog.
        WaitState* outer = nullptr;
    };
    WaitState* waitState = nullptr;
};

} // namespace Vorn
