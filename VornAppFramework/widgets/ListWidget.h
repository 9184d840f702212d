#pragma once

#include "VornAppFramework/base/DualString.h"
#include "VornAppFramework/base/Rect.h"
#include "VornAppFramework/graphics/Color.h"
#include "VornAppFramework/widgets/ScrollListener.h"
#include "VornAppFramework/widgets/Widget.h"

#include <cstdint>
#include <vector>

namespace Vorn {

class Font;
class Graphics;
class ListListener;
class ScrollbarWidget;

// A list of text lines in one font at a fixed line height, scrolled by a fractional first line,
// with a selected line, a hilited line that follows the pointer, per-line colours, per-line data
// for the owner and optional per-line bar colours. Lists linked through previousColumn and
// nextColumn are the columns of one table and share their lines, selection, hilite and scroll.
// The font, the listener and the scrollbar are not owned and must outlive the list.
class ListWidget : public Widget, public ScrollListener {
public:
    using CompareFunction = int (*)(const DualString&, const DualString&);

    ListWidget(int listId, Font* listFont, ListListener* listListener);
    ~ListWidget() override;

    void RemovedFromManager(WidgetManager* oldManager) override;
    void TouchBegan(int touchIndex, int touchX, int touchY) override;
    void Draw(Graphics& g) override;
    void ZOrderChanged() override;
    void SetColor(int index, const Color& color) override;
    void Resize(int newX, int newY, int newWidth, int newHeight) override;
    void KeyDown(int keyCode) override;
    void MouseLeave() override;
    void MouseMove(int mouseX, int mouseY) override;
    void MouseDown(int mouseX, int mouseY, int button, int clickCount) override;
    void MouseWheel(int delta) override;
    void ScrollPosition(int scrollId, double value) override;

    virtual DualString GetSortKey(int line);
    // Orders the lines of every column; everything a line carries moves with it, and the
    // selection and hilite stay on the lines they were on.
    virtual void Sort(bool ascending);
    virtual DualString GetLine(int line);
    // Adds the line to every column (the others get "-"); returns its index.
    virtual int AddLine(const DualString& text, bool sorted);
    virtual void SetLine(int line, const DualString& text);
    virtual int GetLineCount();
    // The first line the compare function finds equal, else -1.
    virtual int FindLine(const DualString& text);
    virtual void SetLineColor(const DualString& text, const Color& color);
    virtual void SetLineColor(int line, const Color& color);
    virtual void RemoveLine(int line);
    virtual void RemoveAll();
    virtual int GetOptimalWidth();
    virtual int GetOptimalHeight();
    virtual void SetSelect(int line);

    void SetHilite(int line, bool notify);
    void ScrollToLine(float position, bool inPixels);
    void ScrollByPixels(float delta, bool inPixels);
    // The line under a point, -1 none; x is not used.
    int GetLineAt(int pointX, int pointY);
    int GetLineHeight();
    void SetLineData(int line, int value);
    int GetLineData(int line);
    void UpdateScrollbarMax();
    // Shows the touch overlay exactly while the lines do not fit in a page.
    void UpdateOverlayVisibility();

    int id = 0;
    Font* font = nullptr;
    ScrollbarWidget* scrollbar = nullptr;
    // 0 left, 1 centred, 2 right.
    int justification = 0;
    CompareFunction compare = nullptr;
    std::vector<DualString> lines;
    int missingGlyphChar = 0;
    std::vector<Color> lineColors;
    std::vector<int> lineData;
    // Packed 0xAARRGGBB; kept only while useLineBackgrounds is set.
    std::vector<uint32_t> lineBackgrounds;
    double scrollPosition = 0.0;
    double pageSize = 0.0;
    int hilite = -1;
    int selected = -1;
    ListListener* listener = nullptr;
    ListWidget* previousColumn = nullptr;
    ListWidget* nextColumn = nullptr;
    bool nextKeyFirst = false;
    bool drawOutline = true;
    bool drawBackground = true;
    int sortKeyWidth = 0;
    // -1: the font's current height.
    int lineHeight = -1;
    bool fingerOnHilite = true;
    bool hiliteFollowsMouse = true;
    bool useLineBackgrounds = false;
    bool ownerDraw = false;
    bool arrowKeys = false;
    bool pageFromHeight = false;
    Insets textInsets = Insets(4, 4, 4, 4);
    Insets barInsets = Insets(0, 4, 0, 4);
    // Lines per wheel notch; negative: five of the scrollbar's arrow steps.
    double wheelStep = -1.0;
    int lastMouseX = 0;
    int lastMouseY = 0;
    // Owned: a child covering the list that turns touches into scrolling; the list keeps it at
    // its own size and removes it when destroyed.
    Widget* touchOverlay = nullptr;

private:
    ListWidget* FirstColumn();
    void SetCursorKind(int kind);
};

} // namespace Vorn
