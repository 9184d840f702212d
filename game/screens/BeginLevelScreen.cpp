/*
 * Runs the page shown before a level: portraits of the customers in the board's queue, a panel
 * about one of them, and an item chooser that slides across the same page. Portraits are made from
 * the board, so BuildBoard ends by calling BuildPortraits. Confirming a choice drops the board and
 * leaves it null, and ChooserSlideStep builds the next one when the chooser has slid out. Update
 * steps two countdowns that place the chooser and the portraits, while the slider moves the
 * buttons. Button presses, dialog answers and plain portrait clicks are ignored while something
 * slides.
 */
#include "game/screens/BeginLevelScreen.h"

#include "game/app/AppBoardHost.h"
#include "game/app/MyApp.h"
#include "game/app/QuorvaneProfile.h"
#include "game/board/Board.h"
#include "game/board/Customer.h"
#include "game/items/drawing/ButtonMakers.h"
#include "game/items/drawing/CustomerKinds.h"
#include "game/items/drawing/GameState.h"
#include "game/items/drawing/GameStrings.h"
#include "game/resources/ResourceIds.h"
#include "game/screens/CustomerIntroDialog.h"
#include "game/screens/ItemChooseDialog.h"

#include "VornAppFramework/app/Tween.h"
#include "VornAppFramework/base/TwisterRandom.h"
#include "VornAppFramework/graphics/Font.h"
#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/graphics/Image.h"
#include "VornAppFramework/widgets/DialogButton.h"
#include "VornAppFramework/widgets/SimpleDialog.h"
#include "VornAppFramework/widgets/WidgetManager.h"
#include "host/events/Events.h"

#include <algorithm>

namespace Vorn {

namespace {

constexpr int32_t ButtonPadding = 45;
constexpr int32_t HiddenRowDrop = 100;
constexpr int32_t PortraitsPerRow = 10;
constexpr int32_t OneRowY = 158;
constexpr int32_t TwoRowsY = 138;
constexpr int32_t PortraitSpacing = 12;
constexpr int32_t TightSpacing = 8;
constexpr int32_t RowGap = 8;
constexpr int32_t PanelWidth = BeginLevelScreen::IntroPanelWidth;
constexpr int32_t MeasureHeight = 225;
constexpr int32_t MimicKind = 16;
constexpr int32_t DogBagKind = 20;
constexpr char16_t CtrlQ = 17;
constexpr char16_t CtrlR = 18;

const Color HeadingGrey(0xDC, 0xDC, 0xDB);

// The width is measured with the font g holds at that moment, so the caller must set the font
// first.
void DrawCentred(Graphics& g, const DualString& text, int32_t centreX, int32_t y)
{
    g.DrawString(text, centreX - g.StringWidth(text) / 2, y);
}

} // namespace

// Reduces the queue to one entry per kind and sorts these by their place in the CustomerOrderIndex
// table. A kind outside the table sorts by its own number, which avoids reading past the table,
// and kinds with equal places keep their queue order.
std::vector<int32_t> IntroOrderKinds(const std::vector<int32_t>& kindsInQueueOrder)
{
    std::vector<int32_t> kinds;
    for (int32_t kind : kindsInQueueOrder) {
        if (std::find(kinds.begin(), kinds.end(), kind) == kinds.end())
            kinds.push_back(kind);
    }
    const auto position = [](int32_t kind) {
        return kind >= 0 && kind < CustomerKindCount ? CustomerOrderIndex()[static_cast<size_t>(kind)] : kind;
    };
    std::stable_sort(kinds.begin(), kinds.end(),
                     [&position](int32_t a, int32_t b) { return position(a) < position(b); });
    return kinds;
}

// Returns one top left corner per portrait, row by row, in the order of the kinds. Thirteen
// portraits need two rows: 7 columns, then 6 in the second row, which moves right by half a step
// to stay centred. No portraits give an empty list.
std::vector<Point> LayoutPortraits(int32_t count, int32_t pageWidth)
{
    std::vector<Point> points;
    if (count <= 0)
        return points;
    int32_t rows = std::max((count + PortraitsPerRow - 1) / PortraitsPerRow, 1);
    int32_t columns = (count + rows - 1) / rows;
    int32_t spacing = PortraitSpacing;
    // More than 20 portraits would need a third row, for which the page layout has no place. They
    // are squeezed into two longer rows with tighter gaps instead: 25 become 13 and 12.
    if (rows > 2) {
        columns = (count + 1) / 2;
        spacing = TightSpacing;
        rows = 2;
    }
    const int32_t step = BeginLevelCharWidget::Width + spacing;
    const int32_t firstX = (pageWidth - (columns - 1) * spacing - columns * BeginLevelCharWidget::Width) / 2;
    int32_t rowY = rows > 1 ? TwoRowsY : OneRowY;
    for (int32_t rowStart = 0; rowStart < count; rowStart += columns) {
        const int32_t inRow = std::min(columns, count - rowStart);
        const int32_t rowX = firstX + (columns - inRow) * step / 2;
        for (int32_t i = 0; i < inRow; ++i)
            points.emplace_back(rowX + i * step, rowY);
        rowY += BeginLevelCharWidget::Height + RowGap;
    }
    return points;
}

// Decides what happens after the chooser is confirmed: true slides back to this page, false goes
// straight to the board. Levels that are not the newest always return to the page; the newest does
// so at indexes 6, 9 and 12 and from 15 on.
bool ChooserAllowed(bool newestLevel, int32_t levelIndex)
{
    return !newestLevel || levelIndex == 6 || levelIndex == 9 || levelIndex == 12 || levelIndex >= 15;
}

BeginLevelCharWidget::BeginLevelCharWidget(BeginLevelScreen& owner, int32_t customerKind)
    : page(owner)
    , kind(customerKind)
{
    // Draw paints the frame 12 pixels beyond each edge of the widget, which clipping to its bounds
    // would cut off. Only the face is clipped, by Draw itself.
    clip = false;
    doFinger = true;
    Resize(0, 0, Width, Height);
}

void BeginLevelCharWidget::Draw(Graphics& g)
{
    if (IMAGE_LS_CHARBOX_SMALL != nullptr)
        g.DrawImageBox(Rect(-12, -12, width + 24, height + 24), IMAGE_LS_CHARBOX_SMALL);
    if (Image* faces = IMAGE_CUSTOMERS_SMALL) {
        g.PushState();
        g.ClipRect(0, 0, width, height);
        const Rect cel = faces->GetCelRect(kind);
        g.DrawImage(faces, (width - cel.width) / 2, height - cel.height - 1, cel);
        g.PopState();
    }
    if (isNew && IMAGE_LS_NEW_SMALL != nullptr)
        g.DrawImage(IMAGE_LS_NEW_SMALL, 2, height - IMAGE_LS_NEW_SMALL->GetHeight() - 2);
}

void BeginLevelCharWidget::MouseDownClicks(int /*mouseX*/, int /*mouseY*/, int /*clicks*/)
{
    if (IsCheatMode() && manager != nullptr && manager->keyDown[static_cast<size_t>(host::VK_CONTROL)])
        page.ToggleSeen(kind);
    else
        page.PortraitClicked(*this);
}

BeginLevelScreen::BeginLevelScreen(MyApp& application)
    : LevelScreen(application)
    , doneButton(MakeSkinButton(DoneId, this, GetLocString(StringId::ChooseDone)))
    , introPanel(std::make_unique<CustomerIntroDialog>(0))
    , randomButton(MakeSkinButton(RandomId, this, GetLocString(StringId::ChooseRandom)))
{
    showDescription = true;
    LoadDescription();
    leftButton->id = BackId;
    middleButton->id = MenuId;
    rightButton->id = PlayId;
    AddWidget(doneButton.get());
    AddWidget(randomButton.get());
}

BeginLevelScreen::~BeginLevelScreen()
{
    // The buttons and portraits belong to unique pointers of this page, so they are taken out of
    // the widget tree before those pointers delete them. The panel then lets go of its source,
    // which is one of the portraits.
    RemoveAllWidgets(false, false);
    introPanel->SetSource(nullptr);
}

void BeginLevelScreen::AddedToManager(WidgetManager* newManager)
{
    // Keeps LayoutButtons idle during the base class call, because the two button rows are known
    // only after that call has placed the left button.
    layoutReady = false;
    LevelScreen::AddedToManager(newManager);
    newManager->SetFocus(this);
    layoutReady = true;
    buttonRowY = leftButton->y;
    hiddenRowY = buttonRowY + HiddenRowDrop;
    // Must be set before OpenItemChooser, which passes it to ChooserAllowed.
    newestLevel = profile == nullptr || profile->IsPlayingNewestLevel();
    // Here the call only finds out whether there is anything to choose. On the newest level the
    // chooser comes first and no board is built until the choice is confirmed; on other levels the
    // prepared chooser is thrown away and the page opens with its board.
    if (OpenItemChooser(false)) {
        if (newestLevel) {
            ShowItemChooser();
            chooserOnEntry = true;
            LayoutButtons();
            return;
        }
        pendingChooser.reset();
    } else {
        middleButton->SetVisible(false);
    }
    BuildBoard();
    LayoutButtons();
}

void BeginLevelScreen::RemovedFromManager(WidgetManager* oldManager)
{
    LevelScreen::RemovedFromManager(oldManager);
    // The chooser was handed to the app and has this page as its listener, so it must not stay
    // open after the page has gone.
    if (chooserShown) {
        app.KillDialog(ChooserDialogId);
        chooserShown = false;
    }
}

// Prepares a chooser in pendingChooser and returns false if there is no profile, the campaign is
// not number 0 or the chooser has no items. With show set it also goes on screen at once.
bool BeginLevelScreen::OpenItemChooser(bool show)
{
    if (profile == nullptr || profile->campaignIndex != 0)
        return false;
    profile->itemChoices.useScratch = false;
    auto chooser = std::make_unique<ItemChooseDialog>(app);
    // The page's border, of priority 0, covers the embedded chooser as it slides.
    chooser->priority = 0;
    chooser->slideOutAfterConfirming = ChooserAllowed(newestLevel, levelIndex);
    if (!chooser->HasItems())
        return false;
    chooser->SetFramed(false);
    pendingChooser = std::move(chooser);
    if (show)
        ShowItemChooser();
    return true;
}

void BeginLevelScreen::ShowItemChooser()
{
    if (pendingChooser == nullptr)
        return;
    // Ownership passes from pendingChooser to the app's dialog list, so from here on the page
    // finds the chooser through ShownChooser by its id.
    ItemChooseDialog* chooser = pendingChooser.release();
    chooser->dialogListener = this;
    chooser->Reposition();
    app.ResetUpdateTimer(false);
    app.AddDialog(ChooserDialogId, chooser);
    app.widgetManager->SetFocus(chooser);
    chooserShown = true;
    // Before the page's first Update the chooser simply stands in place, as there is nothing to
    // slide away yet; later it slides in and pushes the portraits out.
    if (!updatedOnce)
        rightButton->SetVisible(false);
    else
        SlideToChooser();
}

ItemChooseDialog* BeginLevelScreen::ShownChooser()
{
    return dynamic_cast<ItemChooseDialog*>(app.GetDialog(ChooserDialogId));
}

void BeginLevelScreen::BuildBoard()
{
    if (ownsBoard)
        delete board;
    board = new Board(app.GetBoardHost());
    board->StartLevel();
    BuildPortraits();
    app.ResetUpdateTimer(false);
}

void BeginLevelScreen::BuildPortraits()
{
    // The widget tree holds plain pointers to the portraits, so each is removed before clear
    // deletes it. The panel's source was one of them and is reset for the same reason.
    for (auto& portrait : portraits)
        RemoveWidget(portrait.get());
    portraits.clear();
    introPanel->SetSource(nullptr);
    panelHeight = 0;

    std::vector<int32_t> queueKinds;
    if (board != nullptr) {
        for (const RefPtr<Customer>& customer : board->GetQueue())
            queueKinds.push_back(CustomerKindNumber(customer->kind));
    }
    const std::vector<int32_t> kinds = IntroOrderKinds(queueKinds);
    const std::vector<Point> points = LayoutPortraits(static_cast<int32_t>(kinds.size()), width);
    // Portraits built while the chooser fills the page stay invisible; SlideFromChooser shows
    // them. During a slide they are visible and get the current offset, so a rebuild halfway does
    // not make them jump.
    const bool hidden = chooserShown && portraitCountdown == 0;
    BeginLevelCharWidget* firstNew = nullptr;
    for (size_t i = 0; i < kinds.size(); ++i) {
        auto portrait = std::make_unique<BeginLevelCharWidget>(*this, kinds[i]);
        portrait->homeX = points[i].x;
        portrait->Move(points[i].x + portraitOffset, points[i].y);
        portrait->isNew = profile != nullptr && profile->GetCustomerServedCount(kinds[i], true) == 0 && !showNewOff;
        if (portrait->isNew && firstNew == nullptr)
            firstNew = portrait.get();
        portrait->SetVisible(!hidden);
        AddWidget(portrait.get());
        portraits.push_back(std::move(portrait));
    }
    // An empty queue (or no board yet) leaves the panel without a customer.
    if (firstNew != nullptr)
        introPanel->SetSource(firstNew);
    else if (!portraits.empty())
        introPanel->SetSource(portraits[static_cast<size_t>(Rand()) % portraits.size()].get());
    MarkDirty();
}

// On the newest level the button stays hidden until a choice has been confirmed, since before that
// there is no earlier choice to return to.
bool BeginLevelScreen::DoneButtonVisible() const
{
    return !(newestLevel && !choiceMade);
}

void BeginLevelScreen::LayoutButtons()
{
    if (!layoutReady)
        return;
    leftButton->label = GetLocString(StringId::BeginMap);
    rightButton->label = GetLocString(StringId::BeginPlay);
    middleButton->label = GetLocString(StringId::BeginChangeMenu);
    middleButton->id = MenuId;
    LevelScreen::LayoutButtons();
    randomButton->label = GetLocString(StringId::ChooseRandom);
    doneButton->label = GetLocString(StringId::ChooseDone);
    const int32_t randomWidth = randomButton->GetLabelWidth() + ButtonPadding;
    const int32_t doneWidth = doneButton->GetLabelWidth() + ButtonPadding;
    // The two pairs of buttons swap rows: with the chooser shown, Random and Done stand in the row
    // and Menu and Play wait 100 pixels lower, otherwise the reverse.
    const int32_t shownY = chooserShown ? buttonRowY : hiddenRowY;
    const int32_t otherY = chooserShown ? hiddenRowY : buttonRowY;
    // Random is centred on the middle button and Done shares its right edge with the Play button.
    // With the middle button at 300 and 150 wide, a label of 55 gives a width of 100 and x = 325.
    randomButton->Resize(middleButton->x + (middleButton->width - randomWidth) / 2, shownY, randomWidth,
                         middleButton->height);
    doneButton->Resize(rightButton->x + rightButton->width - doneWidth, shownY, doneWidth, rightButton->height);
    middleButton->Move(middleButton->x, otherY);
    rightButton->Move(rightButton->x, otherY);
    doneButton->SetVisible(DoneButtonVisible());
}

void BeginLevelScreen::ButtonDepress(int id)
{
    if (IsSliding())
        return;
    if (ItemChooseDialog* chooser = ShownChooser(); chooser != nullptr && chooser->randomPickActive)
        return;
    switch (id) {
    case PlayId:
        StartBoard();
        break;
    case BackId:
        app.TransitionToMapOrStory(true, -1);
        break;
    case MenuId:
        AskMenuChoice();
        break;
    case DoneId:
        SlideFromChooser();
        break;
    case RandomId:
        RandomChoice();
        break;
    default:
        break;
    }
}

void BeginLevelScreen::AskMenuChoice()
{
    if (profile == nullptr)
        return;
    // At the player's current level the chooser opens at once. For an earlier level a question
    // comes first, and its answer arrives in DialogButtonDepress.
    if (profile->currentLevel == profile->GetLevel()) {
        OpenItemChooser(true);
        return;
    }
    Dialog* dialog = app.DoDialog(ChooseAgainDialogId, true, GetLocString(StringId::ChooseAgainTitle),
                                  GetLocString(StringId::ChooseAgainText), DualString(), 2);
    if (dialog->yesButton != nullptr)
        dialog->yesButton->label = GetLocString(StringId::ChooseAgainYes);
    if (dialog->noButton != nullptr)
        dialog->noButton->label = GetLocString(StringId::ButtonCancel);
    const int32_t dialogHeight = dialog->GetPreferredHeight(dialog->width);
    dialog->Resize(dialog->x, middleButton->y - dialogHeight - 20, dialog->width, dialogHeight);
    if (auto* simple = dynamic_cast<SimpleDialog*>(dialog))
        simple->StartZoomIn();
    app.PlaySample(SOUND_RIGHTCLICK_COMPLETE);
    dialog->dialogListener = this;
}

void BeginLevelScreen::DialogButtonDepress(int dialogId, int buttonId)
{
    if (IsSliding())
        return;
    if (dialogId == ChooserDialogId && buttonId == 1000) {
        // The chooser that opened the page has no board or portraits behind it, so leaving it
        // leads back to the map and not to this page.
        if (chooserOnEntry) {
            app.TransitionToMapOrStory(true, -1);
            return;
        }
        if (chooserShown) {
            app.KillDialog(ChooserDialogId);
            chooserShown = false;
        }
        chooserOnEntry = false;
        return;
    }
    if (dialogId == ChooserDialogId) {
        // An earlier level is prepared again before its board is made, so this has to come ahead
        // of both ways out below.
        if (profile != nullptr && profile->currentLevel < profile->GetLevel())
            profile->PrepareLevel();
        if (!ChooserAllowed(newestLevel, levelIndex)) {
            app.TransitionToBoard(nullptr);
            return;
        }
        // The old board was started before this choice. Leaving the pointer null is what makes
        // ChooserSlideStep build a new one; the Done button skips this and keeps the existing
        // board.
        if (ownsBoard)
            delete board;
        board = nullptr;
        SlideFromChooser();
        choiceMade = true;
        chooserOnEntry = false;
        return;
    }
    if (dialogId == ChooseAgainDialogId) {
        app.KillDialog(ChooseAgainDialogId);
        if (buttonId == 1000)
            OpenItemChooser(true);
    }
}

// The mouse is shut out of the chooser while it moves; ChooserSlideStep lets it back in once an
// opening slide has ended.
void BeginLevelScreen::SetChooserMouse(bool on)
{
    ItemChooseDialog* chooser = ShownChooser();
    if (chooser == nullptr)
        return;
    if (on)
        chooser->flagsRemove &= ~WidgetFlag::AllowMouse;
    else
        chooser->flagsRemove |= WidgetFlag::AllowMouse;
}

// The chooser enters from the right while the portraits leave to the left. Menu and Play drop at
// once, and Random and Done rise only after that, Done 10 ticks behind, so the two pairs do not
// cross.
void BeginLevelScreen::SlideToChooser()
{
    SetChooserMouse(false);
    chooserDirection = 1;
    portraitDirection = -1;
    chooserCountdown = SlideTicks;
    portraitCountdown = SlideTicks;
    PositionChooser();
    randomButton->SetDisabled(false);
    slider.AddSlide(middleButton.get(), middleButton->x, hiddenRowY, SlideTicks, 0);
    slider.AddSlide(rightButton.get(), rightButton->x, hiddenRowY, SlideTicks, 0);
    slider.AddSlide(randomButton.get(), randomButton->x, buttonRowY, SlideTicks, SlideTicks);
    slider.AddSlide(doneButton.get(), doneButton->x, buttonRowY, SlideTicks, SlideTicks + 10);
}

void BeginLevelScreen::SlideFromChooser()
{
    SetChooserMouse(false);
    chooserDirection = -1;
    portraitDirection = 1;
    chooserCountdown = SlideTicks;
    portraitCountdown = SlideTicks;
    // Puts the portraits just beyond the right edge before they are made visible; otherwise they
    // would flash at their old place for a moment.
    PositionPortraits();
    for (auto& portrait : portraits)
        portrait->SetVisible(true);
    middleButton->SetVisible(true);
    slider.AddSlide(middleButton.get(), middleButton->x, buttonRowY, SlideTicks, SlideTicks);
    slider.AddSlide(rightButton.get(), rightButton->x, buttonRowY, SlideTicks, SlideTicks + 10);
    slider.AddSlide(randomButton.get(), randomButton->x, hiddenRowY, SlideTicks, 0);
    slider.AddSlide(doneButton.get(), doneButton->x, hiddenRowY, SlideTicks, 0);
}

void BeginLevelScreen::PositionChooser()
{
    ItemChooseDialog* chooser = ShownChooser();
    if (chooser == nullptr)
        return;
    const int32_t centred = (width - chooser->width) / 2;
    // The countdown runs down, so each tween is read from its second value to its first. On a page
    // 800 wide, a chooser of 600 opens from 800 to 100 and closes from 100 to -600.
    const int32_t chooserX = chooserDirection > 0 ? TweenInt(chooserCountdown, centred, width, SlideTicks)
                                                  : TweenInt(chooserCountdown, -chooser->width, centred, SlideTicks);
    chooser->Move(chooserX, chooser->y);
}

void BeginLevelScreen::PositionPortraits()
{
    // Portraits come in from one page width to the right and leave to one page width on the left.
    // The offset is kept so that BuildPortraits and DrawContent can use it too.
    portraitOffset = portraitDirection > 0 ? TweenInt(portraitCountdown, 0, width, SlideTicks)
                                           : TweenInt(portraitCountdown, -width, 0, SlideTicks);
    for (auto& portrait : portraits)
        portrait->Move(portrait->homeX + portraitOffset, portrait->y);
}

void BeginLevelScreen::Update()
{
    LevelScreen::Update();
    updatedOnce = true;
    slider.RemoveFinished();
    if (chooserCountdown > 0)
        ChooserSlideStep();
    // Incoming portraits wait until the chooser is gone, while outgoing ones move together with
    // it. As the chooser steps first, they begin in the same Update in which it finishes.
    if (portraitCountdown > 0 && !(portraitDirection > 0 && chooserCountdown > 0))
        PortraitSlideStep();
}

void BeginLevelScreen::ChooserSlideStep()
{
    --chooserCountdown;
    PositionChooser();
    if (chooserCountdown > 0)
        return;
    if (chooserDirection < 0) {
        if (board == nullptr) {
            // The board takes a while to build: the page shows first, not the chooser's last step.
            app.Redraw(false);
            BuildBoard();
        }
        app.KillDialog(ChooserDialogId);
        chooserShown = false;
        if (manager != nullptr)
            manager->SetFocus(this);
        // ShowItemChooser hides this button when the chooser opens the page, so it has to be shown
        // again here.
        rightButton->SetVisible(true);
    } else {
        SetChooserMouse(true);
    }
    chooserDirection = 0;
}

void BeginLevelScreen::PortraitSlideStep()
{
    --portraitCountdown;
    // Must run before the direction is cleared, because PositionPortraits treats 0 like a leaving
    // slide and would put the arrived portraits off the page.
    PositionPortraits();
    if (portraitCountdown == 0) {
        portraitDirection = 0;
        doneButton->SetVisible(DoneButtonVisible());
    }
    MarkDirty();
}

void BeginLevelScreen::RandomChoice()
{
    ItemChooseDialog* chooser = ShownChooser();
    if (chooser == nullptr)
        return;
    chooser->StartRandomPick();
    // Prevents a second pick during the first; SlideToChooser enables the button again the next
    // time.
    randomButton->SetDisabled(true);
    slider.AddSlide(randomButton.get(), randomButton->x, hiddenRowY, SlideTicks, 0);
    slider.AddSlide(doneButton.get(), doneButton->x, hiddenRowY, SlideTicks, 0);
}

void BeginLevelScreen::PortraitClicked(BeginLevelCharWidget& portrait)
{
    if (IsSliding())
        return;
    // Kind 20 has its own sound, kinds 0 to 19 except 16 share the click, and 16 and any other
    // kind stay silent.
    if (portrait.kind == DogBagKind)
        app.PlaySample(SOUND_DOG_MAD);
    else if (portrait.kind >= 0 && portrait.kind < DogBagKind && portrait.kind != MimicKind)
        app.PlaySample(SOUND_BUTTON_CLICK);
    // Another customer's text may need another height, so 0 makes DrawContent measure the panel
    // again.
    panelHeight = 0;
    introPanel->SetSource(&portrait);
    MarkDirty();
}

void BeginLevelScreen::ToggleSeen(int32_t kind)
{
    if (profile == nullptr || kind < 0 || kind >= static_cast<int32_t>(profile->customersByKind.size()))
        return;
    int32_t& served = profile->customersByKind[static_cast<size_t>(kind)];
    // The real count is not kept: a kind served 7 times becomes 0, and a second toggle makes it 1.
    served = served != 0 ? 0 : 1;
    profile->dirty = true;
    BuildPortraits();
}

void BeginLevelScreen::KeyChar(char16_t character)
{
    if (!IsCheatMode() || profile == nullptr)
        return;
    const bool shift = manager != nullptr && manager->keyDown[static_cast<size_t>(host::VK_SHIFT)];
    // Only the letters A to Z are lowered; the control characters 17 and 18 pass through unchanged
    // for the tests below.
    const char16_t lower = character >= u'A' && character <= u'Z' ? static_cast<char16_t>(character + 32) : character;
    if (lower == CtrlQ) {
        for (int32_t& served : profile->customersByKind) {
            // Only zeros are raised, so counts already earned survive.
            if (served == 0)
                served = 1;
        }
        introPanel->SetSource(nullptr);
        BuildPortraits();
    } else if (lower == CtrlR) {
        std::fill(profile->customersByKind.begin(), profile->customersByKind.end(), 0);
        BuildPortraits();
    } else if (lower == u'n') {
        if (shift) {
            showNewOff = !showNewOff;
            BuildPortraits();
            return;
        }
        if (manager == nullptr)
            return;
        // The mouse position is relative to the manager and the portraits to this page, hence the
        // subtraction. The flipped mark lives in the widget only and is lost at the next
        // BuildPortraits.
        const Point at = GetAbsPos();
        for (auto& portrait : portraits) {
            if (portrait->Contains(manager->lastMouseX - at.x, manager->lastMouseY - at.y)) {
                portrait->isNew = !portrait->isNew;
                portrait->MarkDirty();
            }
        }
        MarkDirty();
    } else if (lower == u'c') {
        BuildPortraits();
    }
}

void BeginLevelScreen::Draw(Graphics& g)
{
    LevelScreen::Draw(g);
    DrawBackground(g);
    DrawContent(g);
    DrawTitle(g);
}

void BeginLevelScreen::DrawContent(Graphics& g)
{
    if (chooserShown && portraitCountdown == 0)
        return;
    int32_t boxShift = 0;
    if (portraitCountdown > 0)
        boxShift = portraitDirection > 0 ? -5 * portraitCountdown : 5 * portraitCountdown - 100;
    g.Translate(0, boxShift);
    DrawGoalBox(g, 255);
    DrawBestBox(g);
    g.Translate(0, -boxShift);

    g.Translate(portraitOffset, 0);
    if (Font* heading = FONT_TITLE_MEDIUM) {
        g.SetFont(heading);
        g.SetColor(HeadingGrey);
        const int32_t headingY = portraits.empty() ? 140 : portraits.front()->y - 24;
        DrawCentred(g, GetLocString(StringId::TodaysCustomers), width / 2, headingY);
    }
    if (!portraits.empty()) {
        const int32_t lastBottom = portraits.back()->y + portraits.back()->height;
        // A height of 0 means not measured yet: the panel is drawn once into a scratch Graphics
        // and the height it returns is kept for later frames, until another source resets it.
        if (panelHeight == 0) {
            Graphics measure;
            panelHeight = introPanel->DrawPanel(measure, 0, 0, PanelWidth, MeasureHeight);
        }
        introPanel->DrawPanel(g, (width - PanelWidth) / 2, lastBottom + 35, PanelWidth, panelHeight);
        if (FONT_SMALL != nullptr) {
            g.SetFont(FONT_SMALL);
            g.SetColor(HeadingGrey);
            DrawCentred(g, GetLocString(StringId::TodaysCustomersHint), width / 2, lastBottom + 20);
        }
    }
    // The shifts on g are undone by hand, so an early return added above would leave everything
    // drawn afterwards displaced.
    g.Translate(-portraitOffset, 0);
}

} // namespace Vorn
