/*
 * Runs a single-line text field from raw input to drawing. KeyChar and KeyDown ask the listener
 * first and then meet in ProcessKey, which edits the text, applies the limits, scrolls, offers the
 * result to the listener and either restores the earlier state or records an undo step. Mouse
 * handlers move only the cursor and the anchor, whose span is the selection. Drawing, hit testing
 * and scrolling measure the string from GetDisplayText rather than the raw text, so a mask or
 * replaced glyphs line up with what is seen. firstVisible, the index of the first drawn character,
 * ties these three together.
 */
#include "VornAppFramework/widgets/EditWidget.h"

#include "VornAppFramework/app/Platform.h"
#include "VornAppFramework/app/VornAppBase.h"
#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/graphics/SysFont.h"
#include "VornAppFramework/widgets/EditListener.h"
#include "VornAppFramework/widgets/WidgetManager.h"
#include "host/events/Events.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace Vorn {

namespace {

// The row order is the colour index used throughout: GetColor(0) is the fill, 1 the outline, 2
// plain text, 3 the bar and 4 the text on it, so rows can't be reordered alone.
constexpr int DefaultColors[5][3] = {
    { 255, 255, 255 }, // background
    { 0, 0, 0 },       // outline
    { 0, 0, 0 },       // text
    { 0, 0, 0 },       // selection and cursor bar
    { 255, 255, 255 }, // selected text
};

// Each value is the letter's place in the alphabet, as Ctrl with that letter delivers it: V is the
// 22nd letter, so Ctrl+V arrives as 22.
enum ControlChar {
    CharSelectAll = 1,
    CharCopy = 3,
    CharPaste = 22,
    CharCut = 24,
    CharUndo = 26,
};

// The Unicode replacement character, which Paste puts in place of half a surrogate pair.
constexpr int ReplacementChar = 0xFFFD;

bool IsSurrogate(int unit)
{
    return unit >= 0xD800 && unit <= 0xDFFF;
}

// text with [start, end) replaced by insert.
DualString Spliced(const DualString& text, int start, int end, const DualString& insert)
{
    // With start equal to end nothing is removed and this is a plain insertion, so typing and
    // pasting use the same call with or without a selection.
    DualString result = text.Substr(0, start);
    result.Append(insert);
    result.Append(text.Substr(end));
    return result;
}

// Stands in for a missing listener: every gate agrees and Enter is heard by nobody.
class AgreeingListener final : public EditListener {};

// Shared by the fields built without a listener. It has no state, and it keeps the listener
// pointer non-null so that no call site has to test it.
AgreeingListener NoListener;

} // namespace

EditWidget::EditWidget(int editId, EditListener* editListener)
    : id(editId)
    , listener(editListener != nullptr ? editListener : &NoListener)
{
    // Without an application or a platform the flag keeps its default of false and the field
    // relies on its own drawn cursor.
    if (VornAppBase* app = App(); app != nullptr && app->platform != nullptr)
        systemCaret = app->platform->UseSystemCaret();
    insets = Insets(4, 0, 4, 0);
    Widget::SetColors(DefaultColors, 5);
}

EditWidget::~EditWidget() = default;

void EditWidget::MarkDirty()
{
    // An opaque background covers whatever lies beneath, so redrawing the field is enough. With
    // any transparency the widgets behind must be drawn again, or old text would show through.
    if (GetColor(0).alpha == 255)
        Widget::MarkDirty();
    else
        MarkDirtyWithBackground();
}

void EditWidget::Update()
{
    Widget::Update();
    if (!hasFocus)
        return;
    if (systemCaret)
        PositionCaret();
    // The counter is raised before the test, so with a period of 40 the cursor flips on the 41st
    // update.
    if (++blinkCounter > blinkPeriod) {
        MarkDirty();
        blinkCounter = 0;
        cursorShown = !cursorShown;
    }
}

void EditWidget::EnsureFont()
{
    // Creation waits until something has to be measured or drawn. Code that can run earlier, such
    // as ScrollToCursor, must cope with a null font.
    if (font == nullptr)
        font = std::make_unique<SysFont>(App(), DualString("Arial Unicode MS"),
                                         10, 0, false, false, false);
}

void EditWidget::DrawTextPass(Graphics& g, const DualString& shown, int color)
{
    g.SetFont(font.get());
    g.SetColor(GetColor(color));
    // Centres the line vertically: in a field 24 high, a font 16 high with an ascent of 12 gets
    // (24 - 16) / 2 + 12 = 16.
    const int baseline = (height - font->GetHeight()) / 2 + font->GetAscent();
    // The min keeps the start index inside the string when the text has become shorter than
    // firstVisible.
    g.DrawString(shown.Substr(std::min(firstVisible, shown.Length())), insets.left, baseline);
}

void EditWidget::Draw(Graphics& g)
{
    EnsureFont();
    const DualString shown = GetDisplayText();
    const int textLeft = insets.left;
    const int visibleWidth = width - insets.left - insets.right;

    if (backgroundImage != nullptr) {
        g.DrawImageBox(Rect(0, 0, width, height), backgroundImage);
    } else {
        g.SetColor(GetColor(0));
        g.FillRect(0, 0, width, height);
    }

    {
        // Clipping is set on a separate Graphics, so the outline drawn later through g is not cut
        // to the text area.
        Graphics textPass(g);
        textPass.ClipRect(textLeft, 0, visibleWidth, height);
        DrawTextPass(textPass, shown, 2);
    }

    // Positions are measured from the start of the string and then shifted by the width scrolled
    // out on the left, which gives offsets from the text's left edge.
    const int scrolled = font->StringWidth(shown.Substr(0, firstVisible));
    int cursorX = font->StringWidth(shown.Substr(0, cursor)) - scrolled;
    // With no selection the bar is the cursor itself, two pixels wide. At cursorX 30 the other
    // edge is 32; in the hidden blink phase cursorX also becomes 32 and the bar has no width.
    int anchorX = HasSelection() ? font->StringWidth(shown.Substr(0, anchor)) - scrolled : cursorX + 2;
    if (!cursorShown)
        cursorX += 2;
    // A selection may reach beyond both ends of the visible part, so its edges are held to the
    // text area.
    cursorX = std::clamp(cursorX, 0, std::max(visibleWidth, 0));
    anchorX = std::clamp(anchorX, 0, std::max(visibleWidth, 0));
    {
        // The text is drawn a second time, clipped to the bar, so a character cut by the
        // selection's edge shows in both colours.
        Graphics barPass(g);
        barPass.ClipRect(std::min(anchorX, cursorX) + textLeft, (height - font->GetHeight()) / 2,
                         std::abs(anchorX - cursorX), font->GetHeight());
        if (hasFocus || selectionWithoutFocus) {
            barPass.SetColor(GetColor(3));
            barPass.FillRect(0, 0, width, height);
            DrawTextPass(barPass, shown, 4);
        } else {
            DrawTextPass(barPass, shown, 2);
        }
    }

    if (backgroundImage == nullptr) {
        g.SetColor(GetColor(1));
        g.DrawRect(0, 0, width - 1, height - 1);
    }
}

void EditWidget::Resize(int newX, int newY, int newWidth, int newHeight)
{
    Widget::Resize(newX, newY, newWidth, newHeight);
    // A narrower field may have left the cursor beyond its right edge.
    ScrollToCursor(false);
}

bool EditWidget::WantsFocus()
{
    return true;
}

void EditWidget::GotFocus()
{
    Widget::GotFocus();
    if (systemCaret)
        PositionCaret();
    if (keyboardOnFocus)
        ShowKeyboard(true);
    // Starts a full visible phase, so the cursor shows at once on focus instead of wherever the
    // blink had stopped.
    cursorShown = true;
    blinkCounter = 0;
    MarkDirty();
}

void EditWidget::LostFocus()
{
    Widget::LostFocus();
    ShowKeyboard(false);
    cursorShown = false;
    MarkDirty();
}

void EditWidget::KeyChar(char16_t character)
{
    // Key 0 tells ProcessKey that this is a character and not a key press.
    if (listener->AllowKeyChar(id, character))
        ProcessKey(0, character);
}

void EditWidget::KeyDown(int keyCode)
{
    if (!listener->AllowKeyDown(id, keyCode))
        return;
    // Letters reach the field only as characters.
    const bool letter = keyCode >= 'A' && keyCode <= 'Z';
    if (!letter && listener->AllowKeyEdit(id, keyCode)) {
        // ProcessKey may end with the field deleted, as Enter can close its dialog. The base class
        // call below would then run on a dead object, hence the watch.
        ReleaseWatch watch(this);
        ProcessKey(keyCode, 0);
        if (watch.Released())
            return;
    }
    Widget::KeyDown(keyCode);
}

void EditWidget::MouseEnter()
{
    if (VornAppBase* app = App())
        app->SetCursor(3);
}

void EditWidget::MouseLeave()
{
    if (VornAppBase* app = App())
        app->SetCursor(0);
}

void EditWidget::MouseDown(int mouseX, int mouseY, int /*button*/, int clickCount)
{
    ShowKeyboard(true);
    // Only the cursor is placed here. If a drag follows, MouseDrag takes this position as the
    // anchor, so the selection grows from where the button went down.
    anchor = -1;
    cursor = GetCharAt(mouseX, mouseY);
    if (clickCount > 1) {
        wordSelectOnRelease = true;
        SelectWord();
    }
    MarkDirty();
    ScrollToCursor(false);
}

void EditWidget::MouseUp(int mouseX, int mouseY, int /*button*/, int /*clickCount*/)
{
    // A drag that came back to its starting point selects nothing.
    if (anchor == cursor)
        anchor = -1;
    // A drag during a double click may have moved both ends, so the word is selected afresh from
    // the release point.
    if (wordSelectOnRelease) {
        anchor = -1;
        cursor = GetCharAt(mouseX, mouseY);
        wordSelectOnRelease = false;
        SelectWord();
    }
    MarkDirty();
}

void EditWidget::MouseDrag(int mouseX, int mouseY)
{
    if (anchor == -1)
        anchor = cursor;
    cursor = GetCharAt(mouseX, mouseY);
    MarkDirty();
    ScrollToCursor(false);
}

void EditWidget::SelectWord()
{
    const int length = text.Length();
    const DualString& shown = GetDisplayText();
    // Past the last character the search starts on that character. In "go now" with the cursor at
    // 4, the anchor walks back to 3 and p forward to 5, so the cursor ends at 6 and "now" is
    // selected.
    int p = std::min(cursor, length - 1);
    if (p <= 0)
        return;
    anchor = p;
    while (anchor > 0 && IsWordChar(shown.CharAt(anchor - 1)))
        --anchor;
    while (p < length - 1 && IsWordChar(shown.CharAt(p + 1)))
        ++p;
    cursor = std::min(p + 1, length);
}

void EditWidget::SetFont(const Font* newFont, const Font* widthCheckFont)
{
    // Passing null drops the current font, and EnsureFont makes the default one when it is next
    // needed.
    font = newFont != nullptr ? newFont->Duplicate() : nullptr;
    ClearWidthCheckFonts();
    // The limit of -1 makes EnforceWidthLimits fall back to maxWidth for this font.
    if (widthCheckFont != nullptr)
        AddWidthCheckFont(widthCheckFont, -1);
}

void EditWidget::SetText(const DualString& newText, bool fromStart, bool selectAll)
{
    text = newText;
    // The cursor goes to the end in both modes; fromStart decides only whether the view stays at
    // the beginning or follows the cursor.
    cursor = text.Length();
    anchor = selectAll ? 0 : -1;
    if (fromStart) {
        firstVisible = 0;
        MarkDirty();
    } else {
        ScrollToCursor(true);
        MarkDirty();
    }
}

// Decides where double clicks and Ctrl with an arrow stop. The range 192 to 255 brings in the
// accented Latin letters; characters above it count as separators.
bool EditWidget::IsWordChar(int character)
{
    return (character >= 'A' && character <= 'Z') || (character >= 'a' && character <= 'z') ||
           (character >= '0' && character <= '9') || character == '_' || (character >= 192 && character <= 255);
}

// Picks the gap nearest to the point by comparing it with each character's middle. With characters
// 10 wide and a left inset of 4, the first middle test is 5 + 4 + 1 = 10, so x = 9 gives 0 and x =
// 10 gives 1. Later matches overwrite earlier ones, so the last middle passed wins.
int EditWidget::GetCharAt(int pointX, int /*pointY*/)
{
    EnsureFont();
    const DualString& shown = GetDisplayText();
    int result = 0;
    for (int i = firstVisible; i < shown.Length(); ++i) {
        const int before = font->StringWidth(shown.Substr(firstVisible, i - firstVisible));
        const int after = font->StringWidth(shown.Substr(firstVisible, i + 1 - firstVisible));
        if (pointX >= (before + after) / 2 + insets.left + 1)
            result = i + 1;
    }
    return result;
}

// The first loop handles a cursor left of the view, the second one right of it. With 100 visible
// pixels, characters 10 wide and the cursor at 15, steps of 10 stop at firstVisible 10, while
// steps of 1 stop at 6, the first value that leaves less than 100 pixels before the cursor.
void EditWidget::ScrollToCursor(bool byTen)
{
    const int step = byTen ? 10 : 1;
    while (cursor < firstVisible) {
        firstVisible = std::max(firstVisible - step, 0);
        MarkDirty();
    }
    // Moving back needs only indices, but the loop below has to measure.
    if (font == nullptr)
        return;
    const DualString& shown = GetDisplayText();
    const int visibleWidth = width - insets.left - insets.right;
    const int cursorWidth = font->StringWidth(shown.Substr(0, cursor));
    while (visibleWidth > 0 && cursorWidth - font->StringWidth(shown.Substr(0, firstVisible)) >= visibleWidth) {
        const int next = std::min(firstVisible + step, shown.Length() - 1);
        // A field narrower than one character cannot show the cursor; stop where the index sticks.
        if (next <= firstVisible)
            break;
        firstVisible = next;
        MarkDirty();
    }
}

void EditWidget::SelectAll()
{
    cursor = 0;
    anchor = text.Length();
    MarkDirty();
}

void EditWidget::AddWidthCheckFont(const Font* checkFont, int limit)
{
    widthCheckFonts.push_back(WidthCheck { checkFont->Duplicate(), limit });
}

void EditWidget::ClearWidthCheckFonts()
{
    widthCheckFonts.clear();
}

// The mask takes precedence over glyph replacement. The result refers to either text or
// displayText, so a caller that needs it across an edit or another call must copy it.
const DualString& EditWidget::GetDisplayText()
{
    if (passwordChar != 0) {
        if (displayText.Length() != text.Length())
            displayText = DualString(text.Length(), passwordChar);
        return displayText;
    }
    if (missingGlyphChar == 0 || font == nullptr || font->StringIsDrawable(text))
        return text;
    displayText = text;
    font->ReplaceMissingChars(displayText, missingGlyphChar);
    return displayText;
}

// Cuts characters off the end until the text fits. When check fonts exist they alone are measured,
// not the field's own font. The cursor is not adjusted here; ProcessKey clamps it afterwards.
void EditWidget::EnforceWidthLimits()
{
    if (maxWidth <= 0 && widthCheckFonts.empty())
        return;
    if (widthCheckFonts.empty()) {
        if (font == nullptr)
            return;
        while (!text.Empty() && font->StringWidth(text) > maxWidth)
            text.Erase(text.Length() - 1);
        return;
    }
    for (WidthCheck& check : widthCheckFonts) {
        // A font's own positive limit wins over maxWidth; if neither is positive, that font is
        // skipped.
        const int limit = check.maxWidth > 0 ? check.maxWidth : maxWidth;
        if (limit <= 0)
            continue;
        while (!text.Empty() && check.font->StringWidth(text) > limit)
            text.Erase(text.Length() - 1);
    }
}

// Only a platform that answers UseSystemCaret with true asks for this; no platform here does, as
// no desktop this runs on keeps an operating-system caret for a text field.
void EditWidget::PositionCaret() {}

void EditWidget::ShowKeyboard(bool show)
{
    int32_t result = 0;
    if (VornAppBase* app = App(); app != nullptr && app->platform != nullptr)
        app->ShowKeyboard(show, result);
}

void EditWidget::CopySelection()
{
    const int savedMissingGlyph = std::exchange(missingGlyphChar, 0);
    const DualString shown = GetDisplayText();
    missingGlyphChar = savedMissingGlyph;
    // The cursor may stand on either side of the anchor. Callers make sure there is a selection,
    // since an anchor of -1 would be taken as the start.
    const int start = std::min(cursor, anchor);
    const int end = std::max(cursor, anchor);
    if (VornAppBase* app = App())
        app->CopyToClipboard(shown.Substr(start, end - start));
}

bool EditWidget::Paste()
{
    VornAppBase* app = App();
    if (app == nullptr)
        return false;
    const DualString clipboard = app->GetClipboard();
    if (clipboard.Empty())
        return false;
    EnsureFont();
    const bool selection = HasSelection();
    const int start = selection ? std::min(cursor, anchor) : cursor;
    const int end = selection ? std::max(cursor, anchor) : cursor;
    // The cap keeps a huge clipboard from being measured character by character, and the room
    // keeps a paste into a full field from pushing the field's own tail out.
    int cap = maxChars >= 0 ? maxChars : PasteCap;
    // Characters about to be replaced count as room: with a limit of 10, a text of 8 and 3
    // selected, 10 - (8 - 3) = 5 may come in.
    if (maxChars >= 0)
        cap = std::min(cap, std::max(maxChars - (text.Length() - (end - start)), 0));
    DualString kept;
    const int units = clipboard.Length();
    for (int i = 0; i < units && kept.Length() < cap; ++i) {
        int character = clipboard.CharAt(i);
        // The field has one line, so only the clipboard's first line is taken.
        if (character == '\r' || character == '\n')
            break;
        if (IsSurrogate(character)) {
            // The field holds one code unit per character: a pair stands for a character beyond
            // its range, a lone half for broken text.
            const bool pair = character <= 0xDBFF && i + 1 < units && clipboard.CharAt(i + 1) >= 0xDC00 &&
                              clipboard.CharAt(i + 1) <= 0xDFFF;
            if (pair)
                ++i;
            character = pair ? '?' : ReplacementChar;
        }
        // A width of zero is taken to mean that the font lacks the character. It is still let in
        // if undrawable characters are accepted and there is a glyph to show in their place.
        const bool drawable = font->CharWidth(character) > 0 || (acceptUndrawable && missingGlyphChar != 0);
        if (drawable && listener->AllowCharInsert(id, character))
            kept.AppendChar(character);
    }
    text = Spliced(text, start, end, kept);
    cursor = start + kept.Length();
    anchor = -1;
    return true;
}

void EditWidget::ProcessKey(int key, int character)
{
    // Modifiers pressed alone do nothing; they are read from the manager's key table when another
    // key or character arrives.
    if (key == host::VK_SHIFT || key == host::VK_CONTROL)
        return;
    const bool shift = manager != nullptr && manager->keyDown[host::VK_SHIFT];
    const bool control = manager != nullptr && manager->keyDown[host::VK_CONTROL];
    // The anchor is fixed before the cursor moves, so Shift with a movement key selects from the
    // old position.
    if (shift && anchor == -1)
        anchor = cursor;
    // This snapshot serves both endings: a refusal by the listener restores it, and an accepted
    // edit may store it as the undo step.
    const DualString beforeText = text;
    const int beforeCursor = cursor;
    const int beforeAnchor = anchor;
    bool clearAnchor = !shift;
    bool newUndoStep = false;
    const int length = text.Length();
    const bool selection = HasSelection();
    // Without a selection the anchor may be -1, so these two bounds mean something only when
    // selection is true.
    const int selStart = std::min(cursor, anchor);
    const int selEnd = std::max(cursor, anchor);

    auto removeSelection = [&] {
        text.Erase(selStart, selEnd - selStart);
        cursor = selStart;
        anchor = -1;
        newUndoStep = true;
    };

    // Characters with a command come first; for a key press the character is 0, which leads to the
    // inner switch on the key.
    switch (character) {
    case CharSelectAll:
        SelectAll();
        clearAnchor = false;
        break;
    case CharCopy:
        if (selection)
            CopySelection();
        clearAnchor = false;
        break;
    case CharCut:
        if (selection) {
            CopySelection();
            removeSelection();
        }
        break;
    case CharPaste:
        // An empty clipboard pastes nothing, and the undo step of the last edit stays.
        if (Paste())
            newUndoStep = true;
        break;
    case CharUndo:
        lastEditPosition = -1;
        // Swapping instead of copying makes a second undo bring the undone text back. No new undo
        // step is flagged, or the code at the end would overwrite what was just swapped out.
        std::swap(text, undoText);
        std::swap(cursor, undoCursor);
        std::swap(anchor, undoAnchor);
        clearAnchor = false;
        break;
    default:
        switch (key) {
        case host::VK_BACK:
            if (text.Empty())
                break;
            if (selection) {
                removeSelection();
            } else {
                const int oldCursor = cursor;
                if (cursor >= 1)
                    text.Erase(cursor - 1, 1);
                cursor = std::max(cursor - 1, 0);
                anchor = -1;
                if (oldCursor != lastEditPosition + 1)
                    newUndoStep = true;
                // Chosen so that the next Backspace continues the run: deleting at 5 stores 3 and
                // leaves the cursor at 4, which equals 3 + 1, so no new undo step starts.
                lastEditPosition = oldCursor - 2;
            }
            break;
        case host::VK_RETURN: {
            // Enter commonly closes the field's dialog, the field with it.
            ReleaseWatch watch(this);
            listener->EditWidgetText(id, text);
            if (watch.Released())
                return;
            break;
        }
        case host::VK_END:
            cursor = length;
            break;
        case host::VK_HOME:
            cursor = 0;
            break;
        case host::VK_LEFT:
            if (control) {
                // Goes back over separators and then over the word: in "one, two" the cursor moves
                // from 8 to 5, and from there to 0.
                while (cursor > 0 && !IsWordChar(text.CharAt(cursor - 1)))
                    --cursor;
                while (cursor > 0 && IsWordChar(text.CharAt(cursor - 1)))
                    --cursor;
            } else if (shift || !selection) {
                // At the start this gives -1, which the clamp after the switch brings back to 0.
                --cursor;
            } else {
                // With a selection, a plain arrow goes to its edge instead of moving one
                // character.
                cursor = std::min(cursor, anchor);
            }
            break;
        case host::VK_RIGHT:
            if (control) {
                // Both loops look one character ahead and stop one short, and the shared increment
                // below completes the move. In "one two" from 0 they reach 2 and then 3, and the
                // increment lands on 4, the start of "two".
                while (cursor < length - 1 && IsWordChar(text.CharAt(cursor + 1)))
                    ++cursor;
                while (cursor < length - 1 && !IsWordChar(text.CharAt(cursor + 1)))
                    ++cursor;
            }
            if (shift || anchor == -1)
                ++cursor;
            else
                cursor = std::max(cursor, anchor);
            break;
        case host::VK_DELETE:
            if (text.Empty())
                break;
            if (selection) {
                removeSelection();
            } else {
                if (cursor < length)
                    text.Erase(cursor, 1);
                if (cursor != lastEditPosition)
                    newUndoStep = true;
                // Delete leaves the cursor in place, so a repeated Delete finds the same position
                // and joins the same undo step.
                lastEditPosition = cursor;
            }
            break;
        default: {
            EnsureFont();
            const bool drawable = font->CharWidth(character) > 0 || (acceptUndrawable && missingGlyphChar != 0);
            // Keys without a case of their own arrive here with character 0 and are turned away
            // along with the remaining control characters. Keeping the anchor means that such a
            // key doesn't drop the selection.
            if (character <= 31 || !drawable || !listener->AllowCharInsert(id, character)) {
                clearAnchor = false;
                break;
            }
            const int start = selection ? selStart : cursor;
            const int end = selection ? selEnd : cursor;
            DualString typed = Spliced(text, start, end, DualString(1, character));
            // A full field refuses the character rather than dropping one from its end.
            if (maxChars != -1 && typed.Length() > maxChars) {
                clearAnchor = false;
                break;
            }
            // Typing at 3 stores 3 and moves the cursor to 4, so the next character matches 3 + 1
            // and joins the step. Moving the cursor elsewhere breaks the match, and replacing a
            // selection starts a step regardless.
            if (selection || cursor != lastEditPosition + 1)
                newUndoStep = true;
            if (!selection)
                lastEditPosition = cursor;
            text = std::move(typed);
            cursor = start + 1;
            anchor = -1;
            // Scrolling by single characters here keeps the view steady while typing at the right
            // edge; otherwise the call after the switch would jump by ten.
            ScrollToCursor(false);
            break;
        }
        }
        break;
    }

    // SetText ignores the limits and undo can bring back a longer text, so the length is checked
    // again here whatever the key was.
    if (maxChars != -1 && text.Length() > maxChars)
        text.Erase(maxChars);
    EnforceWidthLimits();
    // Must follow both cuts, as they can leave the cursor past the end of the text.
    cursor = std::clamp(cursor, 0, text.Length());
    // Restarting the blink keeps the cursor visible while it is being moved.
    if (cursor != beforeCursor) {
        blinkCounter = 0;
        cursorShown = true;
    }
    ScrollToCursor(true);
    if (clearAnchor || anchor == cursor)
        anchor = -1;
    // The listener sees the text after all limits have been applied. An undo step is stored only
    // if it agrees, so a refused edit does not replace the previous step.
    if (!listener->AllowText(id, text)) {
        text = beforeText;
        cursor = beforeCursor;
        anchor = beforeAnchor;
    } else if (newUndoStep) {
        undoText = beforeText;
        undoCursor = beforeCursor;
        undoAnchor = beforeAnchor;
    }
    MarkDirty();
}

} // namespace Vorn
