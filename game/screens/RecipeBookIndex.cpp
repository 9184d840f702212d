/*
 * Builds and draws one index page of the recipe book as two columns of links. SetEntries replaces
 * the links and their check flags, measures the columns and then lays them out through Resize. A
 * click comes back through ButtonDepress and goes to the owning dialog with the link's id, which
 * is its position in the dialog's sorted list. Links and check flags are parallel vectors and must
 * stay the same length, as Draw reads both with one index.
 */
#include "game/screens/RecipeBookIndex.h"

#include "game/items/drawing/GameStrings.h"
#include "game/resources/ResourceIds.h"
#include "game/screens/TutorialDialog.h"

#include "VornAppFramework/app/VornAppBase.h"
#include "VornAppFramework/graphics/Font.h"
#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/graphics/Image.h"
#include "VornAppFramework/widgets/HyperlinkWidget.h"

#include <algorithm>
#include <string>

namespace Vorn {

namespace {

constexpr int32_t IndexPageCount = 2;
constexpr uint32_t LinkColour = 0xAB4D0F;
constexpr uint32_t LinkHoverColour = 0x000080;
constexpr uint32_t TitleColour = 0x401500;
constexpr int32_t TitleBaseline = 25;
constexpr int32_t FirstLinkY = 40;
constexpr int32_t ColumnMargin = 20;
constexpr int32_t CheckGap = 2;

} // namespace

RecipeIndex::RecipeIndex(TutorialDialog& owner)
    : dialog(owner)
{
    mouseVisible = false;
}

RecipeIndex::~RecipeIndex()
{
    // The links are taken out of the widget tree before their owning pointers are destroyed, so
    // the tree keeps no pointer to a dead link.
    Clear();
}

void RecipeIndex::Clear()
{
    for (std::unique_ptr<HyperlinkWidget>& link : links)
        RemoveWidget(link.get());
    links.clear();
    checkFlags.clear();
    leftWidth = 0;
    rightWidth = 0;
}

// The range is clamped to the list, so a from below 0 or a to past the end adds no invalid link.
// An empty range leaves a page with only its title.
void RecipeIndex::SetEntries(const std::vector<RecipeEntry>& list, int32_t page, int32_t from, int32_t to,
                             const std::set<int32_t>& chosen)
{
    Clear();
    pageNumber = page;
    const int32_t end = std::min(to, static_cast<int32_t>(list.size()));
    for (int32_t i = std::max(from, 0); i < end; ++i) {
        const RecipeEntry& entry = list[static_cast<size_t>(i)];
        // The id is the position in the whole list, not on this page; HasLink and SelectRecipe
        // rely on that.
        auto link = std::make_unique<HyperlinkWidget>(i, this);
        link->SetFont(FONT_TINY);
        link->color = Color(LinkColour);
        link->overColor = Color(LinkHoverColour);
        link->label = entry.name;
        link->underlineOffset = 2;
        // Without the font the link gets width 0 and height 5 instead of failing.
        const int32_t linkWidth = FONT_TINY != nullptr ? FONT_TINY->StringWidth(entry.name) : 0;
        const int32_t linkHeight = (FONT_TINY != nullptr ? FONT_TINY->GetHeight() : 0) + 5;
        link->Resize(0, 0, linkWidth, linkHeight);
        checkFlags.push_back(chosen.count(entry.catalogueIndex) != 0 ? 1 : 0);
        AddWidget(link.get());
        links.push_back(std::move(link));
    }
    // Measuring has to come before Resize, which places the right column by rightWidth.
    MeasureColumns();
    Resize(x, y, width, height);
}

void RecipeIndex::MeasureColumns()
{
    // An odd link goes to the left column: 7 links give 4 left and 3 right. Resize repeats this
    // formula, and both must agree or links would be placed by the wrong column's width.
    const size_t leftCount = (links.size() + 1) / 2;
    leftWidth = 0;
    rightWidth = 0;
    for (size_t i = 0; i < links.size(); ++i) {
        int32_t& widest = i < leftCount ? leftWidth : rightWidth;
        widest = std::max(widest, links[i]->width);
    }
}

bool RecipeIndex::HasLink(int32_t id) const
{
    return std::any_of(links.begin(), links.end(),
                       [id](const std::unique_ptr<HyperlinkWidget>& link) { return link->id == id; });
}

// Each column stacks its links downwards from FirstLinkY. Link sizes are kept; only their places
// change with the page.
void RecipeIndex::Resize(int newX, int newY, int newWidth, int newHeight)
{
    Widget::Resize(newX, newY, newWidth, newHeight);
    const size_t leftCount = (links.size() + 1) / 2;
    int32_t leftY = FirstLinkY;
    int32_t rightY = FirstLinkY;
    for (size_t i = 0; i < links.size(); ++i) {
        HyperlinkWidget& link = *links[i];
        if (i < leftCount) {
            link.Resize(ColumnMargin, leftY, link.width, link.height);
            leftY += link.height;
        } else {
            // Right-hand links share one left edge: a page 400 wide with a widest link of 120 puts
            // them at 400 - 120 - 20 = 260.
            link.Resize(width - rightWidth - ColumnMargin, rightY, link.width, link.height);
            rightY += link.height;
        }
    }
}

void RecipeIndex::Draw(Graphics& g)
{
    if (FONT_LABEL != nullptr) {
        g.SetFont(FONT_LABEL);
        g.SetColor(Color(TitleColour));
        const DualString title = FormatLocString(StringId::RecipeIndexTitle, DualString(std::to_string(pageNumber)),
                                                 DualString(std::to_string(IndexPageCount)));
        g.DrawString(title, (width - FONT_LABEL->StringWidth(title)) / 2, TitleBaseline);
    }
    Image* check = IMAGE_CHECKMARK_MINI;
    if (check == nullptr)
        return;
    for (size_t i = 0; i < links.size(); ++i) {
        if (checkFlags[i] == 0)
            continue;
        const HyperlinkWidget& link = *links[i];
        // The mark sits to the left of its link, inside the column margin: a mark 12 wide beside a
        // link at x 20 is drawn at 6, centred on the link's height.
        g.DrawImage(check, link.x - check->GetWidth() - CheckGap, link.y + (link.height - check->GetHeight()) / 2);
    }
}

void RecipeIndex::ButtonDepress(int id)
{
    if (VornAppBase* application = App())
        application->PlaySample(SOUND_BUTTON_CLICK);
    dialog.SelectRecipe(id);
}

} // namespace Vorn
