/*
 * Builds recipe pages from rows of elements and sizes the dialog around them. ShowRecipe empties
 * the rows and has the content filled in through AddElement, which decides where a new row starts.
 * LayoutPage then measures the rows, wraps the paragraphs and resizes the dialog, so it has to run
 * after the content is complete. Draw places each finished row through GetRowOrigin, which reads
 * the sizes and spacings the layout left behind. currentIndex remembers the catalogue entry, so
 * that stepping and a change of texts can build the page anew.
 */
#include "game/screens/TutorialDialog.h"

#include "game/app/MyApp.h"
#include "game/board/stations/FillingStation.h"
#include "game/items/core/Item.h"
#include "game/items/drawing/ButtonMakers.h"
#include "game/items/drawing/GameDrawing.h"
#include "game/items/drawing/GameState.h"
#include "game/items/drawing/GameStrings.h"
#include "game/items/menu/MenuCatalog.h"
#include "game/resources/ResourceIds.h"

#include "VornAppFramework/app/VornAppBase.h"
#include "VornAppFramework/base/TwisterRandom.h"
#include "VornAppFramework/graphics/CalcBoundsImage.h"
#include "VornAppFramework/graphics/Font.h"
#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/widgets/DialogButton.h"

#include <algorithm>

namespace Vorn {

namespace {

constexpr int32_t BookButtonMargin = 50;
constexpr int32_t BookButtonMinWidth = 120;
constexpr int32_t PageBrown = 0xAB4D0F;
constexpr int32_t HeadingColour = 0x401500;
constexpr float ItemScale = 1.25f;
constexpr int32_t ElementGap = 20;
constexpr int32_t RowGap = 20;
constexpr int32_t MinPageWidth = 400;
constexpr int32_t PageTop = 110;
constexpr int32_t BookPageTop = 105;

Color UnpackColour(int32_t packed)
{
    return Color(static_cast<uint32_t>(packed));
}

// Where an element draws on the page: a machine also draws the base it stands on (the oven's
// tray), which its own rectangle leaves out.
Rect DrawnRect(Element& element)
{
    Rect rect;
    element.GetScaledRect(rect);
    const auto* machine = dynamic_cast<const FillingStation*>(&element);
    if (machine != nullptr && machine->basePicture && machine->basePicture->image != nullptr && element.scale == 1.0f)
        machine->basePicture->GetBounds(rect);
    // A pot's or a soup's steam rises above it, over whatever stands above the row: the row makes
    // room for all that a picture draws.
    if (dynamic_cast<const Element_Text*>(&element) == nullptr) {
        // The picture is drawn into a graphics that only gathers bounds. Text skips this, as its
        // own rectangle is measured from the font.
        CalcBoundsImageEx bounds;
        // Measuring is no play: the game's random sequence stays as it was.
        const TwisterRandom randomBefore = GlobalRand;
        element.DrawScaled(bounds.GetGraphics());
        GlobalRand = randomBefore;
        if (bounds.HasBounds()) {
            const Rect drawn = bounds.GetBoundsRect();
            // The result covers both rectangles: (0, 0, 50, 50) joined with drawn bounds (5, -20,
            // 30, 40) gives (0, -20, 50, 70).
            const int32_t left = std::min(rect.x, drawn.x);
            const int32_t top = std::min(rect.y, drawn.y);
            const int32_t right = std::max(rect.x + rect.width, drawn.x + drawn.width);
            const int32_t bottom = std::max(rect.y + rect.height, drawn.y + drawn.height);
            rect = Rect(left, top, right - left, bottom - top);
        }
    }
    return rect;
}

// Moves the element so that what it draws has its top-left corner at (x, y).
void PlaceDrawnRect(Element& element, int32_t x, int32_t y)
{
    Rect own;
    element.GetScaledRect(own);
    const Rect drawn = DrawnRect(element);
    // Only the element's own rectangle can be positioned, so it is shifted by its distance from
    // the drawn one. With own.x 10, drawn.x 4 and a wanted x of 0 it goes to 6, which brings the
    // drawn left edge to 0.
    element.SetScaledRectPosition(x + own.x - drawn.x, y + own.y - drawn.y);
}

// Null for a null element, for one that is not text and for a single line of text.
Element_Text* AsParagraph(Element* element)
{
    auto* text = dynamic_cast<Element_Text*>(element);
    return text != nullptr && text->paragraph ? text : nullptr;
}

} // namespace

Element_Text::Element_Text(const DualString& lineText, Font* textFont, int32_t atX, int32_t atY, int32_t packed)
    : font(textFont)
    , text(lineText)
    , x(atX)
    , y(atY)
    , colour(packed)
{
}

void Element_Text::Draw(Graphics& g)
{
    g.SetFont(font);
    g.SetColor(UnpackColour(colour));
    if (paragraph)
        g.WriteWordWrapped(Rect(x, y, wrapWidth, 0), text);
    else
        g.DrawString(text, x, y);
}

void Element_Text::GetPos(FPoint& pos) const
{
    pos = FPoint(static_cast<float>(x), static_cast<float>(y));
}

void Element_Text::GetRect(Rect& rect) const
{
    if (font == nullptr) {
        rect = Rect();
        return;
    }
    if (!paragraph) {
        // A line's y is its baseline, so the top lies one ascent higher: y 100 with an ascent of
        // 12 starts at 88.
        rect = Rect(x, y - font->GetAscent(), font->StringWidth(text), font->GetHeight());
        return;
    }
    // Width 0 marks a paragraph that LayoutPage has not yet fitted to the page.
    if (wrapWidth == 0) {
        rect = Rect();
        return;
    }
    Graphics measure;
    measure.SetFont(font);
    rect = Rect(x, y, wrapWidth, measure.GetWordWrappedHeight(wrapWidth, text));
}

void Element_Text::MoveTo(float newX, float newY)
{
    // The casts cut toward zero: 12.9 becomes 12.
    x = static_cast<int32_t>(newX);
    y = static_cast<int32_t>(newY);
}

TutorialDialog::TutorialDialog(bool twoButtons)
    : SimpleDialog(DialogId, true, GetLocString(StringId::RecipeTitle), DualString(), DualString(), twoButtons ? 2 : 3)
{
    // bookMode is still false here, so Resize leaves the book's buttons alone, which do not exist
    // yet.
    Resize(x, y, 300, 300);
    if (yesButton != nullptr)
        yesButton->label = GetLocString(StringId::RecipeOk);
    if (twoButtons && noButton != nullptr)
        noButton->label = GetLocString(StringId::RecipeBack);
    leftArrow.reset(MakeArrowButton(LeftArrowId, this, true));
    rightArrow.reset(MakeArrowButton(RightArrowId, this, false));
    const int32_t arrowWidth = std::max(leftArrow->width, rightArrow->width);
    leftArrow->Resize(leftArrow->x, leftArrow->y, arrowWidth, leftArrow->height);
    rightArrow->Resize(rightArrow->x, rightArrow->y, arrowWidth, rightArrow->height);
    indexButton.reset(MakeSkinButton(IndexButtonId, this, GetLocString(StringId::RecipeToIndex)));
    closeButton.reset(MakeSkinButton(CloseButtonId, this, GetLocString(StringId::RecipeClose)));
    // The wider of the two labels sets the width: labels of 90 and 60 give 140, while labels of at
    // most 70 end at the minimum of 120.
    const int32_t closeWidth =
        std::max(std::max(indexButton->GetLabelWidth(), closeButton->GetLabelWidth()) + BookButtonMargin, BookButtonMinWidth);
    closeButton->Resize(closeButton->x, closeButton->y, closeWidth, closeButton->height);
    for (DialogButton* button : { leftArrow.get(), rightArrow.get(), indexButton.get(), closeButton.get() }) {
        button->SetVisible(false);
        AddWidget(button);
    }
    indexPage1 = std::make_unique<RecipeIndex>(*this);
    indexPage2 = std::make_unique<RecipeIndex>(*this);
}

TutorialDialog::~TutorialDialog()
{
    // The dialog's own pointers free these widgets after this body, so they must leave the widget
    // list first; otherwise it would keep dangling pointers.
    RemoveWidget(indexPage1.get());
    RemoveWidget(indexPage2.get());
    for (DialogButton* button : { leftArrow.get(), rightArrow.get(), indexButton.get(), closeButton.get() })
        RemoveWidget(button);
    ClearRows();
}

void TutorialDialog::ClearRows()
{
    rows.clear();
}

void TutorialDialog::ShowRecipe(const MenuItemInfo& entry)
{
    ClearRows();
    if (bookMode) {
        AddSymbol(entry.stringId == StringId::Menu356 ? GetLocString(StringId::RecipeCerealHeading) : entry.title,
                  HeadingColour);
        // The heading keeps a row to itself. A paragraph that comes next uses this empty row
        // instead of opening another.
        NewRow();
    }
    // StepItem and Update start from this index, so it is set even when the entry yields no
    // content.
    currentIndex = entry.index;
    if (AddRecipeContent(entry))
        LayoutPage();
}

void TutorialDialog::StepItem(int32_t delta)
{
    const ItemCatalog& catalog = GetItemCatalog();
    currentIndex += delta;
    const MenuItemInfo* entry = catalog.GetItemInfo(currentIndex);
    // The search passes over entries without a recipe. A delta of 0 must not enter the loop, since
    // it would look at the same entry forever.
    while (entry != nullptr && delta != 0 && !entry->hasRecipe) {
        currentIndex += delta;
        entry = catalog.GetItemInfo(currentIndex);
    }
    if (entry == nullptr) {
        currentIndex -= delta;
        return;
    }
    ShowRecipe(*entry);
}

void TutorialDialog::NewRow()
{
    rows.emplace_back();
}

void TutorialDialog::AddElement(Element& element)
{
    // Callers pass newly made elements by reference, so a counted reference is taken before
    // anything else happens to them.
    RefPtr<Element> held(&element);
    if (dynamic_cast<Item*>(&element) != nullptr)
        element.scale = ItemScale;
    element.ResetToHome();
    if (rows.empty())
        NewRow();
    Row& last = rows.back();
    // A paragraph stands alone in its row, both when it arrives and when something follows it.
    // Looking at the front element is enough, because a paragraph can only enter an empty row.
    if (!last.elements.empty() && (AsParagraph(&element) != nullptr || AsParagraph(last.elements.front().Get()) != nullptr))
        NewRow();
    rows.back().elements.push_back(held);
}

void TutorialDialog::AddText(const DualString& text, bool isParagraph, int32_t colour, Font* font)
{
    auto* element = new Element_Text(text, font != nullptr ? font : FONT_SMALL, 0, 0, colour == -1 ? PageBrown : colour);
    // Must be set before AddElement, which picks the row by it.
    element->paragraph = isParagraph;
    AddElement(*element);
}

void TutorialDialog::AddSymbol(const DualString& text, int32_t colour)
{
    AddElement(*new Element_Text(text, FONT_LABEL, 0, 0, colour));
}

void TutorialDialog::AddPlus()
{
    // Colour 0 is opaque black, as a top byte of 0 counts as opaque.
    AddSymbol(DualString("+"), 0);
}

void TutorialDialog::AddEquals()
{
    AddSymbol(DualString("="), 0);
}

void TutorialDialog::AddParagraph(int32_t stringId)
{
    if (stringId != -1)
        AddText(GetLocString(stringId), true);
}

// Works in two passes: the first sets the elements side by side at height 0 and finds the row's
// extent, the second centres each one vertically. Heights of 40 and 100 give y positions 30 and 0
// and a row height of 100. Positions are relative to the row, whose place on the page comes from
// GetRowOrigin. An empty row gets size 0.
void TutorialDialog::LayoutRow(Row& row)
{
    int32_t left = 0;
    int32_t top = 100000;
    int32_t bottom = -100000;
    for (RefPtr<Element>& element : row.elements) {
        PlaceDrawnRect(*element, left, 0);
        const Rect rect = DrawnRect(*element);
        top = std::min(top, rect.y);
        bottom = std::max(bottom, rect.y + rect.height);
        left += rect.width + ElementGap;
    }
    row.width = 0;
    row.height = 0;
    for (RefPtr<Element>& element : row.elements) {
        const Rect rect = DrawnRect(*element);
        const int32_t newY = (top + bottom) / 2 - rect.height / 2 - top;
        PlaceDrawnRect(*element, rect.x, newY);
        // Taken from the right edges, so the gap after the last element does not count: widths 50
        // and 80 make a row of 150.
        row.width = std::max(row.width, rect.x + rect.width);
        row.height = std::max(row.height, newY + rect.height);
    }
}

void TutorialDialog::LayoutPage()
{
    int32_t pageWidth = 0;
    for (Row& row : rows) {
        // A paragraph without a wrap width is passed over, because its width follows from the page
        // width that this loop is still working out.
        if (row.elements.size() == 1) {
            Element_Text* paragraph = AsParagraph(row.elements.front().Get());
            if (paragraph != nullptr && paragraph->wrapWidth == 0)
                continue;
        }
        LayoutRow(row);
        pageWidth = std::max(pageWidth, row.width);
    }
    pageWidth = std::max(pageWidth, MinPageWidth);

    int32_t total = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        Row& row = rows[i];
        // Spacing is the gap below a row. From the second row on it is at least RowGap, after the
        // last row too.
        if (i > 0 && row.spacing < RowGap)
            row.spacing = RowGap;
        if (row.elements.size() == 1) {
            if (auto* text = dynamic_cast<Element_Text*>(row.elements.front().Get())) {
                // Just the first row can still be under RowGap here. A lone text there gets 10
                // below it, or 0 when it is the only row.
                if (row.spacing < RowGap)
                    row.spacing = i + 1 == rows.size() ? 0 : 10;
                if (text->paragraph && text->wrapWidth == 0) {
                    // Now that the page width is known the paragraph can wrap, and its height must
                    // be measured before it is added to the total.
                    text->wrapWidth = pageWidth;
                    LayoutRow(row);
                }
            }
        }
        total += row.spacing + row.height;
    }
    pageHeight = total;

    // The book keeps one size for every page; otherwise the dialog grows with its content. A page
    // 400 wide with a total of 160 gives 500 by 370, centred at (150, 115).
    const int32_t dialogWidth = bookMode ? 650 : pageWidth + 100;
    const int32_t dialogHeight = bookMode ? 520 : total + 210;
    // The first layout always resizes; later ones do so only when the size changes.
    if (sized && dialogWidth == width && dialogHeight == height)
        return;
    sized = true;
    Resize((800 - dialogWidth) / 2, (600 - dialogHeight) / 2, dialogWidth, dialogHeight);
}

void TutorialDialog::Draw(Graphics& g)
{
    SimpleDialog::Draw(g);
    if (cachedImage != nullptr && (zoomState != 0 || slideDirection != 0))
        return;
    for (size_t index = 0; index < rows.size(); ++index) {
        const Point origin = GetRowOrigin(index);
        g.Translate(origin.x, origin.y);
        for (RefPtr<Element>& element : rows[index].elements) {
            // The highlight switch is shared, so it is turned off for the element's drawing and
            // then put back as it was.
            const bool highlight = HighlightEnabled;
            HighlightEnabled = false;
            element->DrawScaled(g);
            HighlightEnabled = highlight;
        }
        g.Translate(-origin.x, -origin.y);
    }
}

// Adds up the heights and spacings of the rows above. Outside the book, a first row of height 30
// with spacing 10 puts the second at 110 + 40 = 150. An index past the end gives the point below
// the last row.
Point TutorialDialog::GetRowOrigin(size_t index) const
{
    int32_t rowY = bookMode ? BookPageTop : PageTop;
    for (size_t i = 0; i < index && i < rows.size(); ++i)
        rowY += rows[i].spacing + rows[i].height;
    const int32_t rowWidth = index < rows.size() ? rows[index].width : 0;
    return Point((width - rowWidth) / 2, rowY);
}

void TutorialDialog::Resize(int newX, int newY, int newWidth, int newHeight)
{
    SimpleDialog::Resize(newX, newY, newWidth, newHeight);
    if (bookMode)
        PlaceBookWidgets();
}

void TutorialDialog::Update()
{
    // The rows hold copies of their texts and widths measured from them, so the page is built
    // again. Step 0 keeps the book at its position.
    if (TextsChangedFlag) {
        // An index page of the book stays an index page.
        if (bookMode)
            ShowBookPage(0);
        else if (const MenuItemInfo* entry = GetItemCatalog().GetItemInfo(currentIndex))
            ShowRecipe(*entry);
    }
    SimpleDialog::Update();
    const VornAppBase* application = App();
    // The elements' animation stands still while the application is inactive; otherwise every
    // update needs a redraw.
    if (application != nullptr && application->active) {
        for (Row& row : rows) {
            for (RefPtr<Element>& element : row.elements)
                element->Update();
        }
        MarkDirty();
    }
}

void TutorialDialog::KeyChar(char16_t character)
{
    if (!IsCheatMode())
        return;
    // Capitals are folded to small letters, so 'M' (77) becomes 'm' (109). 'm' and 'n' step back
    // and forward, 'p' repeats the layout and 'r' rebuilds the current entry.
    const char16_t lower = character >= u'A' && character <= u'Z' ? static_cast<char16_t>(character + 32) : character;
    if (lower == u'm')
        StepItem(-1);
    else if (lower == u'n')
        StepItem(1);
    else if (lower == u'p')
        LayoutPage();
    else if (lower == u'r')
        StepItem(0);
}

} // namespace Vorn
