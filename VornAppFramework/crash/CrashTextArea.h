#pragma once

#include "VornAppFramework/base/DualString.h"
#include "VornAppFramework/widgets/ScrollListener.h"
#include "VornAppFramework/widgets/Widget.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Vorn {

class Font;
class Graphics;
class ScrollbarWidget;

// Text of several lines in a white box with a border and a vertical scroll bar along its right
// edge, as the crash windows show the report and take the player's description. Lines end at
// "\n" (a "\r" before it is dropped) and wrap at blanks to the room left of the scroll bar; a word
// wider than that room is cut where it reaches the edge. The scroll bar stays, disabled, while all
// lines fit. A read-only box scrolls by the wheel, the arrow keys, Page Up, Page Down, Home and
// End. An editable one keeps a caret: it takes typed characters (up to a limit), Enter as a line
// break, Backspace and Delete, moves the caret by the arrow keys, Home, End, the page keys and a
// click, and scrolls to keep the caret in view. Characters the font cannot draw are kept and
// shown as "?". Uses no application object.
class CrashTextArea final : public Widget, public ScrollListener {
public:
    // The area keeps its own copy of textFont. maxChars: the most characters an editable area
    // takes by typing, line breaks counted as one.
    CrashTextArea(const Font& textFont, bool editable, int32_t maxChars);
    ~CrashTextArea() override;
    CrashTextArea(const CrashTextArea&) = delete;
    CrashTextArea& operator=(const CrashTextArea&) = delete;

    // Line breaks may be "\r\n" or "\n"; the caret goes to the end, the view to the top.
    void SetText(const DualString& content);
    // The text with every line break as "\n".
    const DualString& GetText() const { return text; }
    int32_t GetLineCount() const { return static_cast<int32_t>(lines.size()); }
    // Line index as laid out (a wrapped line keeps the blanks it ends with); empty past the last.
    DualString GetLine(int32_t index) const;
    int32_t GetFirstVisibleLine() const { return firstLine; }
    int32_t GetVisibleLineCount() const;
    int32_t GetCaret() const { return caret; }
    ScrollbarWidget& GetScrollbar() { return *scrollbar; }

    void Resize(int newX, int newY, int newWidth, int newHeight) override;
    bool WantsFocus() override { return true; }
    void GotFocus() override;
    void LostFocus() override;
    void Draw(Graphics& g) override;
    void KeyChar(char16_t character) override;
    void KeyDown(int keyCode) override;
    void MouseWheel(int delta) override;
    using Widget::MouseUp;
    void MouseDown(int mouseX, int mouseY, int button, int clickCount) override;
    void ScrollPosition(int id, double value) override;

    // Width of the scroll bar, and the border and inner margin around the text, in pixels.
    static constexpr int32_t ScrollbarWidth = 16;
    static constexpr int32_t TextInset = 3;

private:
    struct Line {
        int32_t start = 0;
        int32_t length = 0;
    };

    // Breaks the text into lines for the current width and updates the scroll bar.
    void Layout();
    int32_t TextRoomWidth() const;
    int32_t LineSpacing() const;
    // The line that shows the caret: the last one starting at or before it.
    int32_t CaretLine() const;
    int32_t CaretX() const;
    // The text position in line nearest to x pixels from the line's start.
    int32_t PositionInLine(int32_t line, int32_t x) const;
    void ScrollTo(int32_t line);
    void ShowCaret();
    void MoveCaretTo(int32_t position);
    void Insert(int ch);
    void Erase(int32_t position);

    std::unique_ptr<Font> font;
    DualString text;
    // The text as drawn: what the font lacks replaced, character for character.
    DualString shown;
    std::vector<Line> lines;
    std::unique_ptr<ScrollbarWidget> scrollbar;
    int32_t firstLine = 0;
    int32_t caret = 0;
    bool editable = false;
    int32_t maxTextChars = 0;
};

} // namespace Vorn
