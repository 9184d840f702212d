/*
 * Keeps a list's lines in parallel vectors, draws the rows in view and turns pointer, touch, wheel
 * and key input into selection, hilite and scrolling. Linked columns are walked from FirstColumn
 * along nextColumn, so adding, removing, sorting and selecting reach the whole table whichever
 * column receives the call. Scrolling goes through the scrollbar if there is one, and
 * ScrollPosition stores the resulting fractional first line that Draw and GetLineAt both use.
 * Changes in the number of lines end in UpdateScrollbarMax, which also refreshes the touch
 * overlay. The listener hears of clicks, selection and hilite changes, and draws the lines of an
 * owner-drawn list.
 */
#include "VornAppFramework/widgets/ListWidget.h"

#include "VornAppFramework/app/VornAppBase.h"
#include "VornAppFramework/graphics/Font.h"
#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/widgets/ListListener.h"
#include "VornAppFramework/widgets/ScrollbarWidget.h"
#include "VornAppFramework/widgets/WidgetManager.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Vorn {

namespace {

// The row number is the index passed to GetColor. Indices 6 to 8 have no default, so Draw asks
// HasColor before it uses them.
constexpr int DefaultColors[6][3] = {
    { 255, 255, 255 }, // background
    { 255, 255, 255 }, // outline
    { 0, 0, 0 },       // text of new lines
    { 0, 192, 0 },     // text of the hilited line
    { 0, 0, 128 },     // selection bar
    { 255, 255, 255 }, // text of the selected line
};

constexpr int ArrowUp = 38;
constexpr int ArrowDown = 40;

// Element i of the result is values[order[i]]: order 2, 0, 1 turns a, b, c into c, a, b. Each
// entry of order must be a valid index into values.
template <typename T>
std::vector<T> Permuted(const std::vector<T>& values, const std::vector<int>& order)
{
    std::vector<T> result;
    result.reserve(values.size());
    for (int from : order)
        result.push_back(values[static_cast<size_t>(from)]);
    return result;
}

} // namespace

ListWidget::ListWidget(int listId, Font* listFont, ListListener* listListener)
    : id(listId), font(listFont), listener(listListener)
{
    // The height is fixed here from the font. Without a font it stays -1, which makes
    // GetLineHeight ask whatever font is set later.
    lineHeight = font != nullptr ? font->GetHeight() : -1;
    Widget::SetColors(DefaultColors, 6);
}

ListWidget::~ListWidget()
{
    if (touchOverlay == nullptr)
        return;
    // The overlay is taken out of its parent before it is deleted, so the parent keeps no pointer
    // to it.
    if (touchOverlay->parent != nullptr)
        touchOverlay->parent->RemoveWidget(touchOverlay);
    // The overlay may be the widget whose event is running this destructor.
    VornAppBase* app = App();
    if (app != nullptr)
        app->SafeDeleteLater(touchOverlay);
    else
        delete touchOverlay;
}

ListWidget* ListWidget::FirstColumn()
{
    ListWidget* first = this;
    while (first->previousColumn != nullptr)
        first = first->previousColumn;
    return first;
}

void ListWidget::SetCursorKind(int kind)
{
    VornAppBase* app = App();
    if (app != nullptr)
        app->SetCursor(kind);
}

void ListWidget::RemovedFromManager(WidgetManager* oldManager)
{
    Widget::RemovedFromManager(oldManager);
    if (listener != nullptr)
        listener->ListClosed(id);
}

void ListWidget::TouchBegan(int touchIndex, int touchX, int touchY)
{
    if (manager != nullptr && manager->RejectSecondTouch(touchIndex, this))
        return;
    // A touch that hits no line is not reported. A double tap is passed on as two clicks, so
    // listeners can treat it like a double click of the mouse.
    const int line = GetLineAt(touchX, touchY);
    if (line != -1 && listener != nullptr)
        listener->ListClicked(id, line, manager != nullptr && manager->IsDoubleTap(touchIndex) ? 2 : 1);
}

void ListWidget::Draw(Graphics& g)
{
    if (drawBackground) {
        g.SetColor(GetColor(0));
        g.FillRect(0, 0, width, height);
    }
    // Text and bars are clipped by different insets, so each gets its own copy of the graphics.
    // The original g stays unclipped by them for the line backgrounds and the outline.
    Graphics textG(g);
    textG.ClipRect(textInsets.left, textInsets.top, width - textInsets.left - textInsets.right,
                   height - textInsets.top - textInsets.bottom);
    textG.SetFont(font);
    Graphics barG(g);
    barG.ClipRect(barInsets.left, barInsets.top, width - barInsets.left - barInsets.right,
                  height - barInsets.top - barInsets.bottom);

    const int rowHeight = GetLineHeight();
    // Without a font (no debug font on this system) there is nothing to draw the lines with.
    const int count = font != nullptr ? GetLineCount() : 0;
    // The cast drops the fraction, so a row cut off at the top is still drawn, and the extra row
    // below covers one cut off at the bottom. At position 2.5 with a page of 4, rows 2 to 7 are
    // visited, as far as they exist.
    const int first = static_cast<int>(scrollPosition);
    const int last = std::min(first + static_cast<int>(pageSize) + 1, count - 1);
    const int textOffset = lineHeight == -1 || font == nullptr ? 0 : (lineHeight - font->GetHeight()) / 2;
    for (int i = std::max(first, 0); i <= last; ++i) {
        const size_t at = static_cast<size_t>(i);
        // At position 2.5 with rows of 20 and a top inset of 4, row 2 starts at -10 + 4 = -6 and
        // row 3 at 14.
        const int lineY = static_cast<int>((i - scrollPosition) * rowHeight) + textInsets.top;
        if (useLineBackgrounds && at < lineBackgrounds.size()) {
            g.SetColor(Color(lineBackgrounds[at]));
            g.FillRect(0, lineY, width, rowHeight);
        }
        const bool isSelected = i == selected;
        const bool isHilite = i == hilite;
        int bar = -1;
        // A line both selected and hilited takes colour 8 if set, then 7, then the plain selection
        // bar 4. A line that is only hilited gets a bar only if colour 7 is set.
        if (isHilite)
            bar = isSelected && HasColor(8) ? 8 : HasColor(7) ? 7 : isSelected ? 4 : -1;
        else if (isSelected)
            bar = 4;
        if (bar != -1) {
            barG.SetColor(GetColor(bar));
            barG.FillRect(0, lineY, width, rowHeight);
        }
        // An empty owner-drawn line skips measuring, so the listener gets x 0 and the row's top in
        // place of a baseline.
        if (ownerDraw && lines[at].Empty()) {
            if (listener != nullptr)
                listener->ListDrawLine(textG, id, i, lineY, DualString(), 0, lineY);
            continue;
        }
        Color textColor = lineColors[at];
        if (isSelected && isHilite)
            textColor = GetColor(HasColor(6) ? 6 : 3);
        else if (isSelected)
            textColor = HasColor(5) ? GetColor(5) : lineColors[at];
        else if (isHilite)
            textColor = GetColor(3);
        // Works on a copy, so that replacing missing glyphs further down leaves the stored line as
        // it was.
        DualString text = lines[at];
        const int textWidth = font->StringWidth(text);
        const int textX = justification == 1   ? (width - textWidth) / 2
                          : justification == 2 ? width - textInsets.right - textWidth
                                               : textInsets.left;
        const int baseline = font->GetAscent() + lineY + textOffset;
        if (ownerDraw) {
            if (listener != nullptr)
                listener->ListDrawLine(textG, id, i, lineY, text, textX, baseline);
            continue;
        }
        if (missingGlyphChar != 0)
            font->ReplaceMissingChars(text, missingGlyphChar);
        textG.SetColor(textColor);
        textG.DrawString(text, textX, baseline);
    }
    if (drawOutline) {
        g.SetColor(GetColor(1));
        g.DrawRect(0, 0, width - 1, height - 1);
    }
}

// The companions are moved in the container that holds the list, so that a list inside a dialog
// keeps them too (the manager holds only top-level widgets). The scrollbar goes in front of the
// next column rather than straight in front of the list, so that the column beside the list
// never draws over it.
void ListWidget::ZOrderChanged()
{
    WidgetContainer* container = parent != nullptr ? parent : manager;
    if (container == nullptr)
        return;
    if (nextColumn != nullptr && container->HasWidget(nextColumn))
        container->PutInFront(nextColumn, this);
    if (scrollbar != nullptr && container->HasWidget(scrollbar))
        container->PutInFront(scrollbar, nextColumn != nullptr ? nextColumn : this);
}

void ListWidget::SetColor(int index, const Color& color)
{
    Widget::SetColor(index, color);
}

void ListWidget::Resize(int newX, int newY, int newWidth, int newHeight)
{
    Widget::Resize(newX, newY, newWidth, newHeight);
    const int rowHeight = GetLineHeight();
    const int insetSum = textInsets.top + textInsets.bottom;
    // The page is counted in lines and keeps its fraction: height 118, insets 4 and 4 and rows of
    // 20 give 5.5. A list no taller than one row and its insets counts as one line unless
    // pageFromHeight is set. The rowHeight test also prevents a division by zero.
    if ((height > rowHeight + insetSum || pageFromHeight) && rowHeight > 0)
        pageSize = static_cast<double>(height - insetSum) / rowHeight;
    else
        pageSize = 1.0;
    if (scrollbar != nullptr)
        scrollbar->SetPageSize(pageSize);
    if (touchOverlay != nullptr) {
        // The overlay is a child, so its position is relative to the list and starts at 0, 0.
        touchOverlay->Resize(0, 0, width, height);
        UpdateOverlayVisibility();
    }
}

void ListWidget::KeyDown(int keyCode)
{
    // Arrow keys move an existing selection only; they do not start one.
    if (!arrowKeys || (keyCode != ArrowUp && keyCode != ArrowDown) || lines.empty() || selected < 0)
        return;
    const int next = keyCode == ArrowUp ? selected - 1 : selected + 1;
    if (next < 0 || next >= GetLineCount())
        return;
    SetSelect(next);
    if (next < scrollPosition)
        ScrollToLine(static_cast<float>(next), false);
    else if (scrollPosition + pageSize < next + 1)
        ScrollToLine(static_cast<float>(next + 1 - pageSize), false);
    SetHilite(-1, false);
}

void ListWidget::MouseLeave()
{
    // The hilite covers a whole table row, so it is cleared in every column, and each column tells
    // its own listener.
    for (ListWidget* column = FirstColumn(); column != nullptr; column = column->nextColumn) {
        column->SetHilite(-1, true);
        column->MarkDirty();
    }
    SetCursorKind(0);
}

void ListWidget::MouseMove(int mouseX, int mouseY)
{
    lastMouseX = mouseX;
    lastMouseY = mouseY;
    if (!hiliteFollowsMouse)
        return;
    const int line = GetLineAt(mouseX, mouseY);
    // Movement within the same row stops here and repaints nothing.
    if (line == hilite)
        return;
    for (ListWidget* column = FirstColumn(); column != nullptr; column = column->nextColumn) {
        column->SetHilite(line, true);
        column->MarkDirty();
    }
    SetCursorKind(hilite != -1 && fingerOnHilite ? 1 : 0);
}

void ListWidget::MouseDown(int mouseX, int mouseY, int /*button*/, int clickCount)
{
    // While the hilite follows the pointer, the click goes to the line shown as hilited, not to
    // one worked out afresh from the point.
    const int line = hiliteFollowsMouse ? hilite : GetLineAt(mouseX, mouseY);
    if (line != -1 && listener != nullptr)
        listener->ListClicked(id, line, clickCount);
}

void ListWidget::MouseWheel(int delta)
{
    if (scrollbar == nullptr || delta == 0)
        return;
    // Only the sign of delta counts: positive moves towards the start of the list by one step,
    // whatever its size.
    const double step = wheelStep >= 0 ? wheelStep : 5 * scrollbar->arrowStep;
    scrollbar->SetValue(delta > 0 ? scrollbar->value - step : scrollbar->value + step);
}

void ListWidget::ScrollPosition(int scrollId, double value)
{
    // The position is handed on to the right only, so a table scrolls as a whole when the call
    // reaches its first column.
    if (nextColumn != nullptr)
        nextColumn->ScrollPosition(scrollId, value);
    scrollPosition = value;
    MarkDirty();
}

DualString ListWidget::GetSortKey(int line)
{
    DualString key = lines[static_cast<size_t>(line)];
    // Keys are compared as text, so zeros in front make numbers of different length sort by value:
    // with sortKeyWidth 5, "9" becomes "00009" and comes before "00042".
    if (key.Length() < sortKeyWidth) {
        DualString padded(sortKeyWidth - key.Length(), '0');
        padded.Append(key);
        key = std::move(padded);
    }
    // The keys of the columns to the right are joined to this one, so they settle ties;
    // nextKeyFirst puts them in front, which makes them decide first.
    if (nextKeyFirst && nextColumn != nullptr)
        return nextColumn->GetSortKey(line) + key;
    if (nextColumn != nullptr)
        return key + nextColumn->GetSortKey(line);
    return key;
}

void ListWidget::Sort(bool ascending)
{
    const int count = GetLineCount();
    std::vector<DualString> keys;
    std::vector<int> order;
    for (int i = 0; i < count; ++i) {
        keys.push_back(GetSortKey(i));
        order.push_back(i);
    }
    // Stable, so equal keys keep their order (the order an exchange sort of neighbours gives),
    // in n log n comparisons: a long list sorts at once.
    std::stable_sort(order.begin(), order.end(), [&keys, ascending](int a, int b) {
        const int comparison = keys[static_cast<size_t>(a)].Compare(keys[static_cast<size_t>(b)]);
        return ascending ? comparison < 0 : comparison > 0;
    });
    auto newIndexOf = [&order](int oldIndex) {
        const auto found = std::find(order.begin(), order.end(), oldIndex);
        return found == order.end() ? oldIndex : static_cast<int>(found - order.begin());
    };
    // One order is applied to every column so that rows stay together. This relies on the columns
    // having equally many lines.
    for (ListWidget* column = FirstColumn(); column != nullptr; column = column->nextColumn) {
        column->lines = Permuted(column->lines, order);
        column->lineColors = Permuted(column->lineColors, order);
        column->lineData = Permuted(column->lineData, order);
        if (column->lineBackgrounds.size() == order.size())
            column->lineBackgrounds = Permuted(column->lineBackgrounds, order);
        column->selected = newIndexOf(column->selected);
        column->hilite = newIndexOf(column->hilite);
        column->MarkDirty();
    }
}

DualString ListWidget::GetLine(int line)
{
    return lines[static_cast<size_t>(line)];
}

int ListWidget::AddLine(const DualString& text, bool sorted)
{
    const int count = GetLineCount();
    int at = count;
    if (sorted) {
        for (int i = 0; i < count; ++i) {
            const DualString& other = lines[static_cast<size_t>(i)];
            // The line goes before the first one that compares greater, so it lands after its
            // equals. The result is sorted only if the lines already were in ascending order.
            if ((compare != nullptr ? compare(text, other) : text.Compare(other)) < 0) {
                at = i;
                break;
            }
        }
    }
    const Color textColor = GetColor(2);
    const uint32_t background = GetColor(0).ToInt();
    for (ListWidget* column = FirstColumn(); column != nullptr; column = column->nextColumn) {
        // A column with fewer lines takes the new entry at its end, which keeps the insertion
        // point within its vectors.
        const auto offset = static_cast<std::ptrdiff_t>(std::min(at, column->GetLineCount()));
        column->lines.insert(column->lines.begin() + offset, column == this ? text : DualString("-"));
        column->lineColors.insert(column->lineColors.begin() + offset, textColor);
        column->lineData.insert(column->lineData.begin() + offset, 0);
        if (useLineBackgrounds) {
            // Lines already holds the new entry, so size - 1 is the old count. Filling up to it
            // first gives earlier lines a background and makes the insertion point valid: with 3
            // old lines and no backgrounds, 3 are filled in and the insert makes 4.
            column->lineBackgrounds.resize(column->lines.size() - 1, background);
            column->lineBackgrounds.insert(column->lineBackgrounds.begin() + offset, background);
        }
        column->MarkDirty();
    }
    UpdateScrollbarMax();
    return at;
}

void ListWidget::SetLine(int line, const DualString& text)
{
    lines[static_cast<size_t>(line)] = text;
    MarkDirty();
}

int ListWidget::GetLineCount()
{
    return static_cast<int>(lines.size());
}

int ListWidget::FindLine(const DualString& text)
{
    for (int i = 0; i < GetLineCount(); ++i) {
        const DualString& line = lines[static_cast<size_t>(i)];
        if ((compare != nullptr ? compare(text, line) : text.Compare(line)) == 0)
            return i;
    }
    return -1;
}

void ListWidget::SetLineColor(const DualString& text, const Color& color)
{
    // Text that is not found gives -1, which the overload below ignores.
    SetLineColor(FindLine(text), color);
}

void ListWidget::SetLineColor(int line, const Color& color)
{
    if (line < 0 || line >= GetLineCount())
        return;
    for (ListWidget* column = FirstColumn(); column != nullptr; column = column->nextColumn) {
        if (line < column->GetLineCount())
            column->lineColors[static_cast<size_t>(line)] = color;
        column->MarkDirty();
    }
}

void ListWidget::RemoveLine(int line)
{
    if (line >= 0 && line < GetLineCount()) {
        for (ListWidget* column = FirstColumn(); column != nullptr; column = column->nextColumn) {
            // A shorter column has nothing at this index, but the columns after it may, so the
            // walk goes on.
            if (line >= column->GetLineCount())
                continue;
            const auto offset = static_cast<std::ptrdiff_t>(line);
            column->lines.erase(column->lines.begin() + offset);
            column->lineColors.erase(column->lineColors.begin() + offset);
            column->lineData.erase(column->lineData.begin() + offset);
            if (useLineBackgrounds && line < static_cast<int>(column->lineBackgrounds.size()))
                column->lineBackgrounds.erase(column->lineBackgrounds.begin() + offset);
            column->MarkDirty();
        }
    }
    UpdateScrollbarMax();
}

void ListWidget::RemoveAll()
{
    for (ListWidget* column = FirstColumn(); column != nullptr; column = column->nextColumn) {
        column->lines.clear();
        column->lineColors.clear();
        column->lineData.clear();
        column->lineBackgrounds.clear();
        // Both indices are reset directly, without SetSelect or SetHilite, so the listener is not
        // told.
        column->hilite = -1;
        column->selected = -1;
        column->MarkDirty();
    }
    UpdateScrollbarMax();
}

int ListWidget::GetOptimalWidth()
{
    int widest = 0;
    for (const DualString& line : lines)
        widest = std::max(widest, font->StringWidth(line));
    // An empty list gives 16. Once there are lines the font must be set, because each is measured
    // with it.
    return widest + 16;
}

int ListWidget::GetOptimalHeight()
{
    // Ten rows of 20 with insets of 4 and 4 need 208.
    return GetLineHeight() * GetLineCount() + textInsets.top + textInsets.bottom;
}

// The index is stored unchecked, so callers keep it in range or pass -1 to clear. This column's
// listener is called even if the selection stays the same.
void ListWidget::SetSelect(int line)
{
    for (ListWidget* column = FirstColumn(); column != nullptr; column = column->nextColumn) {
        column->selected = line;
        column->MarkDirty();
    }
    if (listener != nullptr)
        listener->ListSelectionChanged(id);
}

void ListWidget::SetHilite(int line, bool notify)
{
    // Changes this column alone; callers that want the whole row hilited loop over the columns
    // themselves.
    const int old = hilite;
    hilite = line;
    if (old != line && notify && listener != nullptr)
        listener->ListHiliteChanged(id, old, line);
}

void ListWidget::ScrollToLine(float position, bool inPixels)
{
    double target = position;
    const int rowHeight = GetLineHeight();
    if (inPixels && rowHeight > 0)
        target /= rowHeight;
    if (scrollbar != nullptr) {
        scrollbar->SetValue(target);
        return;
    }
    // The limit is the position at which the last page is full: 12 lines with a page of 5 stop at
    // 7. Taking the maximum with 0 last keeps a list shorter than its page at the top.
    target = std::max(std::min(target, GetLineCount() - pageSize), 0.0);
    if (target != scrollPosition)
        ScrollPosition(0, target);
}

void ListWidget::ScrollByPixels(float delta, bool inPixels)
{
    double lineSteps = delta;
    const int rowHeight = GetLineHeight();
    if (inPixels && rowHeight > 0)
        lineSteps /= rowHeight;
    // The step is added to the current position, so 30 pixels with rows of 20 move the list by 1.5
    // lines.
    ScrollToLine(static_cast<float>(scrollPosition + lineSteps), false);
}

int ListWidget::GetLineAt(int /*pointX*/, int pointY)
{
    const int rowHeight = GetLineHeight();
    if (rowHeight <= 0)
        return -1;
    const int line = static_cast<int>(static_cast<double>(pointY - textInsets.top) / rowHeight + scrollPosition);
    return line >= 0 && line < GetLineCount() ? line : -1;
}

int ListWidget::GetLineHeight()
{
    if (lineHeight != -1)
        return lineHeight;
    return font != nullptr ? font->GetHeight() : 0;
}

void ListWidget::SetLineData(int line, int value)
{
    if (line >= 0 && line < static_cast<int>(lineData.size()))
        lineData[static_cast<size_t>(line)] = value;
}

int ListWidget::GetLineData(int line)
{
    if (line >= 0 && line < static_cast<int>(lineData.size()))
        return lineData[static_cast<size_t>(line)];
    // A line out of range reads as 0, the same value that AddLine gives to new lines.
    return 0;
}

void ListWidget::UpdateScrollbarMax()
{
    if (scrollbar != nullptr)
        scrollbar->SetMaxValue(GetLineCount());
    UpdateOverlayVisibility();
}

void ListWidget::UpdateOverlayVisibility()
{
    if (touchOverlay == nullptr)
        return;
    // The page size may be fractional: 6 lines on a page of 5.5 show the overlay, 5 lines hide it.
    const bool show = GetLineCount() > pageSize;
    if (touchOverlay->visible != show)
        touchOverlay->SetVisible(show);
}

} // namespace Vorn
