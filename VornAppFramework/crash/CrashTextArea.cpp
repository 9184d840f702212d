/*
 * Shows a text in a bordered box with a vertical scrollbar, wrapped to the box's width, and lets
 * the user edit it when the area is editable. Layout turns the text into a list of start and
 * length pairs, and drawing, caret movement, mouse hits and scrolling all work from that list. A
 * change to the text, the font's room or the size must therefore be followed by Layout before a
 * caret or line method runs. The caret is an index into the whole text; its line and x are worked
 * out from the list when needed.
 */
#include "VornAppFramework/crash/CrashTextArea.h"

#include "VornAppFramework/graphics/Color.h"
#include "VornAppFramework/graphics/Font.h"
#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/widgets/ScrollbarWidget.h"
#include "host/events/Events.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace Vorn {

namespace {

constexpr Color AreaBorderColor(128, 128, 128);
constexpr Color AreaBoxColor(255, 255, 255);
constexpr Color AreaTextColor(0, 0, 0);

// The text with every "\r\n" made "\n"; a "\r" on its own stays a character.
DualString AreaTextWithLineFeeds(const DualString& content)
{
    DualString result;
    result.Reserve(content.Length());
    for (int i = 0; i < content.Length(); ++i) {
        const int ch = content.CharAt(i);
        // Layout breaks paragraphs at "\n" alone, so a "\r" left in front of it would count as a
        // character of the line and as a caret stop.
        if (ch != '\r' || content.CharAt(i + 1) != '\n')
            result.AppendChar(ch);
    }
    return result;
}

} // namespace

CrashTextArea::CrashTextArea(const Font& textFont, bool canEdit, int32_t maxChars)
    : font(textFont.Duplicate()), scrollbar(std::make_unique<ScrollbarWidget>(0, this)), editable(canEdit),
      maxTextChars(maxChars)
{
    scrollbar->arrowWholeSteps = true;
    scrollbar->pageWholeSteps = true;
    AddWidget(scrollbar.get());
    // Fills the line list even for the empty text, because CaretX and PositionInLine index it
    // without testing for an empty list.
    Layout();
}

CrashTextArea::~CrashTextArea()
{
    // The widget list holds a plain pointer, so the scrollbar is taken out before its unique_ptr
    // deletes it.
    RemoveWidget(scrollbar.get());
}

void CrashTextArea::SetText(const DualString& content)
{
    text = AreaTextWithLineFeeds(content);
    caret = text.Length();
    // The caret goes to the end but the view stays at the top, since ShowCaret is not called here.
    // The limit maxTextChars is not applied either; it only stops Insert.
    firstLine = 0;
    Layout();
    MarkDirty();
}

DualString CrashTextArea::GetLine(int32_t index) const
{
    if (index < 0 || index >= GetLineCount())
        return DualString();
    const Line& line = lines[static_cast<size_t>(index)];
    return text.Substr(line.start, line.length);
}

int32_t CrashTextArea::TextRoomWidth() const
{
    return std::max(width - ScrollbarWidth - 2 * TextInset, 1);
}

int32_t CrashTextArea::LineSpacing() const
{
    // At least 1, because the visible line count and MouseDown divide by it.
    return std::max(font->GetLineSpacing(), 1);
}

int32_t CrashTextArea::GetVisibleLineCount() const
{
    return std::max((height - 2 * TextInset) / LineSpacing(), 1);
}

void CrashTextArea::Layout()
{
    lines.clear();
    // Characters the font lacks are kept in the text and shown as "?".
    shown = font->GetFilteredString(text, '?');
    const int32_t room = TextRoomWidth();
    const int32_t length = text.Length();
    int32_t start = 0;
    for (;;) {
        int32_t end = text.FindChar('\n', start);
        if (end < 0)
            end = length;
        // One paragraph: break it at the last blank that still fits, else where it overflows.
        int32_t lineStart = start;
        // With room for 5 equally wide characters, "abc def ghi" first fits "abc d"; the search
        // back finds the blank at 3, the break moves past it to 4, and the lines become {0, 4},
        // {4, 4} and {8, 3}. Each round moves lineStart on by at least one character, so the loop
        // ends even when a single character is wider than the room.
        while (lineStart < end) {
            // The most characters from lineStart that fit, and at least one.
            int32_t fits = 1;
            while (lineStart + fits < end && font->StringWidth(shown.Substr(lineStart, fits + 1)) <= room)
                ++fits;
            if (lineStart + fits >= end)
                break;
            // The last blank whose text before it fits; without one the word is cut at the edge.
            int32_t breakAt = lineStart + fits;
            // Starts at the first character that did not fit: when that is a blank, the whole word
            // before it fits and stays on this line.
            for (int32_t i = lineStart + fits; i > lineStart; --i) {
                if (text.CharAt(i) == ' ') {
                    breakAt = i;
                    break;
                }
            }
            // Blanks at a break stay at the end of the line they follow.
            while (breakAt < end && text.CharAt(breakAt) == ' ')
                ++breakAt;
            if (breakAt >= end)
                break;
            lines.push_back({ lineStart, breakAt - lineStart });
            lineStart = breakAt;
        }
        // The rest of the paragraph, without its "\n". An empty paragraph gives a line of length
        // 0, so the list has at least one line and a final "\n" leaves an empty line for the
        // caret.
        lines.push_back({ lineStart, end - lineStart });
        if (end >= length)
            break;
        start = end + 1;
    }
    scrollbar->ResizeScrollbar(width - ScrollbarWidth - 1, 1, ScrollbarWidth, std::max(height - 2, 0));
    scrollbar->SetPageSize(GetVisibleLineCount());
    scrollbar->SetMaxValue(static_cast<double>(lines.size()));
    // Clamps the old position to the new line count, which may have shrunk. It comes after the
    // page size and maximum are set, so the scrollbar takes the value against its new range.
    ScrollTo(firstLine);
}

void CrashTextArea::Resize(int newX, int newY, int newWidth, int newHeight)
{
    Widget::Resize(newX, newY, newWidth, newHeight);
    Layout();
}

void CrashTextArea::GotFocus()
{
    Widget::GotFocus();
    MarkDirty();
}

void CrashTextArea::LostFocus()
{
    Widget::LostFocus();
    MarkDirty();
}

void CrashTextArea::ScrollTo(int32_t line)
{
    const int32_t last = std::max(GetLineCount() - GetVisibleLineCount(), 0);
    const int32_t next = std::clamp(line, 0, last);
    if (next != static_cast<int32_t>(scrollbar->value))
        scrollbar->SetValue(next);
    if (next != firstLine) {
        firstLine = next;
        MarkDirty();
    }
}

void CrashTextArea::ScrollPosition(int /*id*/, double value)
{
    const int32_t line = static_cast<int32_t>(value + 0.5);
    if (line != firstLine) {
        firstLine = line;
        MarkDirty();
    }
}

int32_t CrashTextArea::CaretLine() const
{
    int32_t found = 0;
    for (int32_t i = 0; i < GetLineCount(); ++i) {
        if (lines[static_cast<size_t>(i)].start <= caret)
            found = i;
    }
    return found;
}

int32_t CrashTextArea::CaretX() const
{
    const Line& line = lines[static_cast<size_t>(CaretLine())];
    return font->StringWidth(shown.Substr(line.start, std::min(caret - line.start, line.length)));
}

int32_t CrashTextArea::PositionInLine(int32_t lineIndex, int32_t x) const
{
    const Line& line = lines[static_cast<size_t>(std::clamp(lineIndex, 0, GetLineCount() - 1))];
    int32_t best = line.start;
    int32_t bestDistance = std::abs(x);
    // Tries the gap after each character and keeps the nearest to x; a tie keeps the earlier one.
    // With characters 10 wide, x = 14 gives distances 14, 4 and 6, so the caret lands after the
    // first character.
    for (int32_t n = 1; n <= line.length; ++n) {
        const int32_t distance = std::abs(font->StringWidth(shown.Substr(line.start, n)) - x);
        if (distance < bestDistance) {
            best = line.start + n;
            bestDistance = distance;
        }
    }
    return best;
}

void CrashTextArea::ShowCaret()
{
    const int32_t line = CaretLine();
    if (line < firstLine)
        ScrollTo(line);
    else if (line >= firstLine + GetVisibleLineCount())
        ScrollTo(line - GetVisibleLineCount() + 1);
}

void CrashTextArea::MoveCaretTo(int32_t position)
{
    caret = std::clamp(position, 0, text.Length());
    ShowCaret();
    MarkDirty();
}

void CrashTextArea::Insert(int ch)
{
    if (text.Length() >= maxTextChars)
        return;
    DualString changed = text.Substr(0, caret);
    changed.AppendChar(ch);
    changed.Append(text.Substr(caret));
    text = std::move(changed);
    ++caret;
    // ShowCaret, called through MoveCaretTo, reads the line list, so the list is rebuilt first.
    Layout();
    MoveCaretTo(caret);
}

void CrashTextArea::Erase(int32_t position)
{
    // Covers Backspace at the start, which passes -1, and Delete at the end, which passes the
    // text's length.
    if (position < 0 || position >= text.Length())
        return;
    text.Erase(position, 1);
    caret = position;
    Layout();
    MoveCaretTo(caret);
}

void CrashTextArea::Draw(Graphics& g)
{
    g.SetColor(AreaBorderColor);
    g.FillRect(0, 0, width, height);
    g.SetColor(AreaBoxColor);
    g.FillRect(1, 1, width - 2, height - 2);
    g.SetFont(font.get());
    g.SetColor(AreaTextColor);
    g.ClipRect(TextInset, TextInset, TextRoomWidth(), height - 2 * TextInset);
    const int32_t spacing = LineSpacing();
    // One line more than fits whole, so a partly visible row at the bottom is drawn too and cut by
    // the clip rectangle.
    const int32_t lastLine = std::min(GetLineCount(), firstLine + GetVisibleLineCount() + 1);
    for (int32_t i = firstLine; i < lastLine; ++i) {
        const Line& line = lines[static_cast<size_t>(i)];
        g.DrawString(shown.Substr(line.start, line.length), TextInset,
                     TextInset + font->GetAscent() + (i - firstLine) * spacing);
    }
    const int32_t caretLine = CaretLine();
    if (editable && hasFocus && caretLine >= firstLine && caretLine < firstLine + GetVisibleLineCount())
        g.FillRect(TextInset + CaretX(), TextInset + (caretLine - firstLine) * spacing, 1, font->GetHeight());
}

void CrashTextArea::KeyChar(char16_t character)
{
    if (!editable)
        return;
    // Enter gives "\r" (and Ctrl+Enter "\n"); Backspace "\b" (Ctrl+Backspace 0x7F). Other control
    // characters draw nothing and are left out.
    if (character == '\r' || character == '\n')
        Insert('\n');
    else if (character == '\b' || character == 0x7F)
        Erase(caret - 1);
    else if (character >= 0x20)
        Insert(character);
}

void CrashTextArea::KeyDown(int keyCode)
{
    // One line less than a full page, so a line stays in view as context: 10 visible lines move by
    // 9.
    const int32_t page = std::max(GetVisibleLineCount() - 1, 1);
    if (!editable) {
        switch (keyCode) {
        case host::VK_UP: ScrollTo(firstLine - 1); break;
        case host::VK_DOWN: ScrollTo(firstLine + 1); break;
        case host::VK_PRIOR: ScrollTo(firstLine - page); break;
        case host::VK_NEXT: ScrollTo(firstLine + page); break;
        case host::VK_HOME: ScrollTo(0); break;
        case host::VK_END: ScrollTo(GetLineCount()); break;
        default: Widget::KeyDown(keyCode); break;
        }
        return;
    }
    const int32_t line = CaretLine();
    // Refers into the line list, which Erase rebuilds, so it must not be used after that call.
    const Line& current = lines[static_cast<size_t>(line)];
    switch (keyCode) {
    case host::VK_LEFT: MoveCaretTo(caret - 1); break;
    case host::VK_RIGHT: MoveCaretTo(caret + 1); break;
    case host::VK_UP:
        if (line > 0)
            MoveCaretTo(PositionInLine(line - 1, CaretX()));
        break;
    case host::VK_DOWN:
        if (line + 1 < GetLineCount())
            MoveCaretTo(PositionInLine(line + 1, CaretX()));
        break;
    case host::VK_PRIOR: MoveCaretTo(PositionInLine(std::max(line - page, 0), CaretX())); break;
    case host::VK_NEXT: MoveCaretTo(PositionInLine(std::min(line + page, GetLineCount() - 1), CaretX())); break;
    case host::VK_HOME: MoveCaretTo(current.start); break;
    case host::VK_END: {
        // A wrapped line's trailing blank is where the next line begins; the caret stays before it.
        int32_t end = current.start + current.length;
        // With lines {0, 4} and {4, 4}, End on the first gives 3, as position 4 would show on the
        // second. Before a "\n" the next line starts one further on, so the end is kept.
        if (line + 1 < GetLineCount() && lines[static_cast<size_t>(line) + 1].start == end && end > current.start)
            --end;
        MoveCaretTo(end);
        break;
    }
    case host::VK_DELETE: Erase(caret); break;
    default: Widget::KeyDown(keyCode); break;
    }
}

void CrashTextArea::MouseWheel(int delta)
{
    // A positive delta scrolls towards the top, three lines for each unit.
    ScrollTo(firstLine - 3 * delta);
}

void CrashTextArea::MouseDown(int mouseX, int mouseY, int /*button*/, int /*clickCount*/)
{
    if (!editable || mouseX >= width - ScrollbarWidth - 1)
        return;
    // A click in the top inset counts as the first visible line, and one below the text is brought
    // back to the last line.
    const int32_t line = firstLine + std::max(mouseY - TextInset, 0) / LineSpacing();
    MoveCaretTo(PositionInLine(std::min(line, GetLineCount() - 1), mouseX - TextInset));
}

} // namespace Vorn
