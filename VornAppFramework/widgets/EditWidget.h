#pragma once

#include "VornAppFramework/base/DualString.h"
#include "VornAppFramework/graphics/Font.h"
#include "VornAppFramework/widgets/Widget.h"

#include <memory>
#include <vector>

namespace Vorn {

class EditListener;
class Graphics;
class Image;

// A single-line text field: a cursor and a selection anchor, horizontal scrolling that keeps the
// cursor in view, a blinking cursor while focused, an optional password mask, limits by
// characters and by pixel widths in one or more fonts, the clipboard and one level of undo.
// Characters arrive through KeyChar (Ctrl with a letter gives 1..26), keys through KeyDown.
// The listener is not owned and must outlive the field.
class EditWidget : public Widget {
public:
    // Most characters one paste inserts when the field sets no character limit.
    static constexpr int PasteCap = 1024;

    EditWidget(int editId, EditListener* editListener);
    ~EditWidget() override;

    void MarkDirty() override;
    void Update() override;
    void Draw(Graphics& g) override;
    void Resize(int newX, int newY, int newWidth, int newHeight) override;
    bool WantsFocus() override;
    void GotFocus() override;
    void LostFocus() override;
    void KeyChar(char16_t character) override;
    void KeyDown(int keyCode) override;
    void MouseEnter() override;
    void MouseLeave() override;
    using Widget::MouseUp;
    void MouseDown(int mouseX, int mouseY, int button, int clickCount) override;
    void MouseUp(int mouseX, int mouseY, int button, int clickCount) override;
    void MouseDrag(int mouseX, int mouseY) override;

    // One key press (character 0) or one character (key 0).
    virtual void ProcessKey(int key, int character);
    // Selects the word at the cursor; the character at the cursor is always part of it.
    virtual void SelectWord();
    // Keeps a copy of newFont; a width-check font, when given, is checked against maxWidth.
    virtual void SetFont(const Font* newFont, const Font* widthCheckFont = nullptr);
    // Sets the text without the listener, an undo step or the limits.
    virtual void SetText(const DualString& newText, bool fromStart = true, bool selectAll = false);
    virtual bool IsWordChar(int character);
    // The cursor position for a point in the field; y is not used.
    virtual int GetCharAt(int pointX, int pointY);
    // Moves firstVisible by 10 (or 1) characters at a time until the cursor shows.
    virtual void ScrollToCursor(bool byTen);

    void SelectAll();
    // Appends a copy of checkFont; the text may not be wider than limit in it (limit <= 0: maxWidth).
    void AddWidthCheckFont(const Font* checkFont, int limit);
    void ClearWidthCheckFonts();
    // The text as drawn: the password mask, or with undrawable characters replaced.
    const DualString& GetDisplayText();
    void EnforceWidthLimits();
    // Keeps an operating-system caret at the field while it has the focus, when the platform
    // wants one (systemCaret).
    void PositionCaret();
    // Asks the platform, through the application, to show or hide its on-screen keyboard.
    void ShowKeyboard(bool show);

    int id = 0;
    DualString text;
    DualString displayText;
    // Owned; the first draw creates the default one when none was set.
    std::unique_ptr<Font> font;
    // Whether the platform wants an operating-system caret at a focused field; asked once, when
    // the field is made.
    bool systemCaret = false;
    struct WidthCheck {
        std::unique_ptr<Font> font;
        int maxWidth = -1;
    };
    std::vector<WidthCheck> widthCheckFonts;
    EditListener* listener = nullptr;
    bool cursorShown = false;
    bool selectionWithoutFocus = false;
    bool wordSelectOnRelease = false;
    int cursor = 0;
    // The other end of the selection; -1 none.
    int anchor = -1;
    int blinkCounter = 0;
    int blinkPeriod = 40;
    int firstVisible = 0;
    // -1: unlimited.
    int maxChars = -1;
    // Pixel limit in the field's font; -1 none.
    int maxWidth = -1;
    // When not 0 the text shows as this character repeated.
    int passwordChar = 0;
    DualString undoText;
    int undoCursor = 0;
    int undoAnchor = 0;
    // Groups consecutive typing, Backspace and Delete into one undo step.
    int lastEditPosition = 0;
    // Not owned; drawn as a box in place of the background colour and outline.
    Image* backgroundImage = nullptr;
    // When not 0, characters the font lacks show as this character.
    int missingGlyphChar = 0;
    bool acceptUndrawable = false;
    bool keyboardOnFocus = true;

private:
    // False, with nothing changed, when the clipboard is empty.
    bool Paste();
    // The selection's text as drawn, with the missing-glyph replacement off (a mask stays a mask).
    void CopySelection();
    bool HasSelection() const { return anchor != -1 && anchor != cursor; }
    void EnsureFont();
    void DrawTextPass(Graphics& g, const DualString& shown, int color);
};

} // namespace Vorn
