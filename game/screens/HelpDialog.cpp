/*
 * Shows the help as a ring of pages with two arrows and a counter above the Done button. A hidden
 * TouchScrollHelper holds the current page and the page count; the arrows turn it and Draw reads
 * it. Draw then either shows one prepared picture or has the pager call back through DrawTouchPage
 * to compose text. CreatePager makes the pager and arrows but does not place them, so a Resize
 * must follow it.
 */
#include "game/screens/HelpDialog.h"

#include "game/app/MyApp.h"
#include "game/items/drawing/ButtonMakers.h"
#include "game/items/drawing/GameState.h"
#include "game/items/drawing/GameStrings.h"
#include "game/resources/ResourceGroups.h"
#include "game/resources/ResourceIds.h"

#include "VornAppFramework/graphics/Font.h"
#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/graphics/Image.h"
#include "VornAppFramework/loading/ResourceManager.h"
#include "VornAppFramework/widgets/DialogButton.h"

#include <algorithm>
#include <string>

namespace Vorn {

namespace {

constexpr int32_t DialogWidth = 600;
constexpr int32_t DialogHeight = 520;
constexpr int32_t DoneButtonWidth = 165;
constexpr uint32_t CounterColour = 0xAB4D0F;
// The counter's baseline stands this far above the arrows' bottom.
constexpr int32_t CounterLift = 12;
constexpr int32_t PictureTop = 110;
// The animated pictures of the text pages are on the fourth page.
constexpr int32_t AnimatedPage = 3;

} // namespace

HelpDialog::HelpDialog()
    : SimpleDialog(DialogId, true, GetLocString(StringId::HelpTitle), DualString(), GetLocString(StringId::HelpDone), 3)
{
    Resize(x, y, DialogWidth, DialogHeight);
    // Centres the 500 wide area: (600 - 500) / 2 = 50 leaves 50 pixels on each side.
    pageArea = Rect((DialogWidth - 500) / 2, 110, 500, 283);
    CreatePager();
}

HelpDialog::~HelpDialog()
{
    // The children are owned by this class but registered with the dialog, so they are detached
    // before their memory goes.
    RemovePager();
}

void HelpDialog::RemovePager()
{
    for (Widget* child : { static_cast<Widget*>(pager.get()), static_cast<Widget*>(leftArrow.get()),
                           static_cast<Widget*>(rightArrow.get()) })
        RemoveWidget(child);
    pager.reset();
    leftArrow.reset();
    rightArrow.reset();
}

void HelpDialog::CreatePager()
{
    // Read before RemovePager, because GetPage asks the pager and answers 0 once it is gone.
    const int32_t page = GetPage();
    RemovePager();
    pager = std::make_unique<TouchScrollHelper>();
    pager->Resize(pageArea.x, pageArea.y, pageArea.width, pageArea.height);
    // The pager neither shows itself nor takes the mouse; DrawTextPages calls its DrawPages
    // directly, after the frame and the white ground.
    pager->SetVisible(false);
    pager->mouseVisible = false;
    pager->page = page;
    pager->animateTurns = false;
    pager->wrap = true;
    AddWidget(pager.get());
    leftArrow.reset(MakeArrowButton(LeftArrowId, this, true));
    rightArrow.reset(MakeArrowButton(RightArrowId, this, false));
    // Both arrows take the wider one's width, so a longer label on one side does not make the pair
    // uneven.
    const int32_t arrowWidth = std::max(leftArrow->width, rightArrow->width);
    leftArrow->Resize(leftArrow->x, leftArrow->y, arrowWidth, leftArrow->height);
    rightArrow->Resize(rightArrow->x, rightArrow->y, arrowWidth, rightArrow->height);
    AddWidget(leftArrow.get());
    AddWidget(rightArrow.get());
    // Comes last because it sets the page count on the new pager.
    BuildPages();
}

void HelpDialog::BuildPages()
{
    if (!textMode) {
        pager->SetPageCount(PicturePageCount);
        return;
    }
    pageSections.clear();
    pageSubPages.clear();
    // Starts at -1 so that the first key beginning with "Page" becomes section 0. Entries between
    // two such keys belong to the earlier section and add no page.
    int32_t section = -1;
    for (int32_t entry = FirstMarkupEntry; entry <= LastMarkupEntry; ++entry) {
        const std::string key = GetLocStringName(entry);
        if (key.size() < 4 || !StrEqualNoCase(key.substr(0, 4).c_str(), "Page"))
            continue;
        ++section;
        pageSections.push_back(section);
        pageSubPages.push_back(0);
    }
    pager->SetPageCount(static_cast<int32_t>(pageSections.size()));
}

void HelpDialog::ButtonDepress(int id)
{
    SimpleDialog::ButtonDepress(id);
    if (id != LeftArrowId && id != RightArrowId)
        return;
    // Text mode can have no pages at all, and then there is nothing to turn.
    if (pager->pageCount > 0)
        pager->ScrollBy(id == LeftArrowId ? -1 : 1);
    MarkDirty();
}

void HelpDialog::Resize(int newX, int newY, int newWidth, int newHeight)
{
    SimpleDialog::Resize(newX, newY, newWidth, newHeight);
    // The constructor's own Resize arrives here before the arrows exist.
    if (yesButton == nullptr || leftArrow == nullptr)
        return;
    yesButton->Resize(x + (width - DoneButtonWidth) / 2, yesButton->y, DoneButtonWidth, yesButton->height);
    const int32_t squeeze = GetLocStringAttrIntC(StringId::HelpPageCounter, "squeeze", 0);
    // The Done button is placed in the dialog's parent coordinates, the arrows in the dialog's
    // own, hence the subtraction of x. At width 600 the button spans 217 to 382 within the dialog.
    const int32_t doneLeft = yesButton->x - x;
    const int32_t doneRight = doneLeft + yesButton->width;
    const int32_t top = yesButton->y - y - leftArrow->height;
    // Without squeeze the arrows stand just outside the Done button's edges, their bottoms level
    // with its top. A positive squeeze moves both inward and narrows the room for the counter.
    leftArrow->Resize(doneLeft + squeeze - leftArrow->width, top, leftArrow->width, leftArrow->height);
    rightArrow->Resize(doneRight - squeeze, top, rightArrow->width, rightArrow->height);
}

void HelpDialog::Draw(Graphics& g)
{
    SimpleDialog::Draw(g);
    // During a zoom or slide with a cached image, nothing more is drawn over what the base class
    // has shown.
    if (cachedImage != nullptr && (zoomState != 0 || slideDirection != 0))
        return;
    if (FONT_LABEL != nullptr && pager->pageCount > 0) {
        const DualString counter =
            FormatLocString(StringId::HelpPageCounter, DualString(std::to_string(pager->page + 1)),
                            DualString(std::to_string(pager->pageCount)));
        const int32_t gapLeft = leftArrow->x + leftArrow->width;
        const int32_t gapRight = rightArrow->x;
        g.SetFont(FONT_LABEL);
        g.SetColor(Color(CounterColour));
        // Centred between the arrows: in a gap from 217 to 382, a counter 45 wide starts at 217 +
        // (165 - 45) / 2 = 277.
        g.DrawString(counter, gapLeft + (gapRight - gapLeft - FONT_LABEL->StringWidth(counter)) / 2,
                     leftArrow->y + leftArrow->height - CounterLift);
    }
    if (textMode)
        DrawTextPages(g);
    else
        DrawPicturePage(g);
}

// The frame picture has an opaque middle, so it goes under the page rather than over it.
void HelpDialog::DrawFrame(Graphics& g, const Rect& around)
{
    // The box reaches 9 pixels past the left and top and 12 past the right and bottom, since 21 is
    // the sum of both sides.
    if (IMAGE_DIALOG_INNER_WINDOW != nullptr)
        g.DrawImageBox(Rect(around.x - 9, around.y - 9, around.width + 21, around.height + 21), IMAGE_DIALOG_INNER_WINDOW);
}

void HelpDialog::DrawPicturePage(Graphics& g)
{
    VornAppBase* application = App();
    if (application == nullptr || application->resourceManager == nullptr)
        return;
    // The page is added to the first id, so the ids of the page pictures must stay consecutive and
    // in page order.
    Image* picture = LoadImageById(*application->resourceManager, IMAGE_HELP_PAGE1_ID + pager->page);
    if (picture == nullptr)
        return;
    const Rect at((width - picture->GetWidth()) / 2, PictureTop, picture->GetWidth(), picture->GetHeight());
    DrawFrame(g, at);
    g.DrawImage(picture, at.x, at.y);
}

void HelpDialog::DrawTextPages(Graphics& g)
{
    DrawFrame(g, pageArea);
    g.SetColor(Color(0xFFFFFF));
    g.FillRect(pageArea);
    pager->DrawPages(g, *this);
}

void HelpDialog::DrawTouchPage(Graphics& g, int /*pageValue*/, int page)
{
    DrawPage(g, page);
}

void HelpDialog::Update()
{
    SimpleDialog::Update();
    if (TextsChangedFlag) {
        CreatePager();
        // Places the new arrows, which CreatePager leaves where they were made.
        Resize(x, y, width, height);
        MarkDirty();
    }
    if (textMode && pager->page == AnimatedPage)
        MarkDirty();
}

void HelpDialog::KeyChar(char16_t character)
{
    if (!IsCheatMode())
        return;
    if (character == u'n' || character == u'N') {
        textMode = !textMode;
        // The two modes have different page counts, so the pager must be told the new one.
        BuildPages();
        MarkDirty();
    }
}

void HelpDialog::RemovedFromManager(WidgetManager* oldManager)
{
    SimpleDialog::RemovedFromManager(oldManager);
    if (VornAppBase* application = App(); application != nullptr && application->resourceManager != nullptr)
        DeleteResourceGroup(*application->resourceManager, "Help");
}

} // namespace Vorn
