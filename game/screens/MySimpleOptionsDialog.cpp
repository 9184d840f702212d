#include "game/screens/MySimpleOptionsDialog.h"

#include "game/app/MyApp.h"
#include "game/items/drawing/GameStrings.h"
#include "game/resources/ResourceIds.h"
#include "game/screens/MyDialogSkin.h"
#include "game/screens/TutorialDialog.h"

#include "VornAppFramework/display/DDInterface.h"
#include "VornAppFramework/widgets/DialogButton.h"
#include "VornAppFramework/widgets/DialogSkin.h"
#include "VornAppFramework/widgets/SimpleCheckbox.h"
#include "VornAppFramework/widgets/SimpleLabel.h"
#include "VornAppFramework/widgets/Slider.h"
#include "VornAppFramework/widgets/WidgetManager.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace Vorn {

namespace {

constexpr int32_t InGameHeight = 580;
constexpr int32_t MenuHeight = 540;
constexpr int32_t Prefers3DHeightCut = 30;
constexpr int32_t ChallengeMode = 1;
constexpr int32_t RelaxMode = 2;
constexpr int32_t SideInset = 48;
// Its label sits just below the robots beside the header.
constexpr int32_t MusicSliderY = 125;
constexpr int32_t SliderGap = 60;
constexpr int32_t ButtonGap = 5;
// Between the last row of buttons and the dialog's Ok, as the framework keeps its back button.
constexpr int32_t OkGap = 10;
// Between two buttons of one row.
constexpr int32_t ColumnGap = 10;
// The sparkles stand this far in from the sides.
constexpr int32_t SparkleInset = 60;

MyApp* Game()
{
    return dynamic_cast<MyApp*>(gVornApp);
}

} // namespace

MySimpleOptionsDialog::MySimpleOptionsDialog(int id, int32_t mode)
    : SimpleOptionsDialog(id, mode >= 0)
{
    const int32_t minWidth = GetLocStringAttrInt(StringId::OptionsTitle, "dlgwidth", 365);
    height = mode >= 0 ? InGameHeight : MenuHeight;
    // A display that prefers its 3D device always uses it: there is nothing to choose.
    if (gVornApp != nullptr && gVornApp->display != nullptr && gVornApp->display->PrefersHardware3D()) {
        height -= Prefers3DHeightCut;
        threeDCheckbox->SetVisible(false);
    }
    testSoundId = SOUND_POWERUP;
    creditsButton->visible = mode < 0;
    helpButton->visible = true;
    recipeBookButton.reset(skin->MakeButton(RecipeBookId, this, GetLocString(StringId::OptionsRecipeBook), nullptr));
    AddWidget(recipeBookButton.get());
    jukeboxButton.reset(skin->MakeButton(JukeboxId, this, GetLocString(StringId::OptionsJukebox), nullptr));
    AddWidget(jukeboxButton.get());
    stretchCheckbox.reset(skin->MakeCheckbox(GetLocString(StringId::OptionsStretch), StretchBoxId, this));
    AddWidget(stretchCheckbox.get());
    UpdateStretchBox(false);
    if (mode >= 0) {
        const bool run = mode == ChallengeMode || mode == RelaxMode;
        levelButton.reset(skin->MakeButton(run ? EndRunId : LeaveLevelId, this,
                                           GetLocString(run ? StringId::OptionsEndRun : StringId::OptionsRestartLevel),
                                           nullptr));
        AddWidget(levelButton.get());
    }
    // The recipe book and the jukebox share a row, as do help and credits.
    int32_t widestLabel = 0;
    for (DialogButton* button : { backButton.get(), helpButton.get(), creditsButton.get(), levelButton.get(),
                                  recipeBookButton.get(), jukeboxButton.get() }) {
        if (button != nullptr)
            widestLabel = std::max(widestLabel, button->GetLabelWidth());
    }
    int32_t widest = 2 * widestLabel + 100;
    for (const SimpleCheckbox* box : { fullScreenCheckbox.get(), threeDCheckbox.get(), stretchCheckbox.get() })
        widest = std::max(widest, box->width + 18);
    width = std::max({ width, minWidth, widest + 2 * SideInset });
}

MySimpleOptionsDialog::~MySimpleOptionsDialog()
{
    RemoveAllWidgets(false, false);
}

void MySimpleOptionsDialog::UpdateStretchBox(bool layOut)
{
    stretchCheckbox->checked = AppDisplayFlagsTest();
    const bool shown = fullScreenCheckbox->checked && threeDCheckbox->checked;
    if (shown == stretchCheckbox->visible)
        return;
    stretchCheckbox->SetVisible(shown);
    // A box that comes or goes moves the rows below it: the dialog is laid out again (while it is
    // made, its opener lays it out).
    if (layOut)
        Resize(x, y, width, height);
}

void MySimpleOptionsDialog::Resize(int newX, int newY, int newWidth, int newHeight)
{
    SimpleOptionsDialog::Resize(newX, newY, newWidth, newHeight);
    const int32_t inner = width - 2 * SideInset;
    musicSlider->Resize(SideInset, MusicSliderY, inner, musicSlider->height);
    sfxSlider->Resize(SideInset, MusicSliderY + SliderGap, inner, sfxSlider->height);
    for (auto [label, slider] : { std::pair<SimpleLabel*, Slider*>(musicLabel.get(), musicSlider.get()),
                                  std::pair<SimpleLabel*, Slider*>(sfxLabel.get(), sfxSlider.get()) })
        label->Resize((width - label->width) / 2, slider->y - label->height - 2, label->width, label->height);
    int32_t boxY = sfxSlider->y + sfxSlider->height + 20;
    for (SimpleCheckbox* box : { fullScreenCheckbox.get(), threeDCheckbox.get(), stretchCheckbox.get() }) {
        if (!box->visible)
            continue;
        box->Move(SideInset + 18, boxY);
        boxY += box->height + 8;
    }
    // In a level the way out shares the first row with the level's own button. The rows stand on
    // the dialog's Ok, so that they never run into it whichever boxes show above them.
    const std::vector<std::vector<DialogButton*>> rows = { { levelButton.get(), backButton.get() },
                                                           { recipeBookButton.get(), jukeboxButton.get() },
                                                           { helpButton.get(), creditsButton.get() } };
    std::vector<std::vector<DialogButton*>> shownRows;
    int32_t rowsHeight = 0;
    for (const std::vector<DialogButton*>& row : rows) {
        std::vector<DialogButton*> shown;
        int32_t rowHeight = 0;
        for (DialogButton* button : row) {
            if (button != nullptr && button->visible) {
                shown.push_back(button);
                rowHeight = std::max(rowHeight, button->height);
            }
        }
        if (shown.empty())
            continue;
        rowsHeight += (shownRows.empty() ? 0 : ButtonGap) + rowHeight;
        shownRows.push_back(std::move(shown));
    }
    const int32_t okTop = yesButton != nullptr ? yesButton->y - y : height;
    int32_t buttonY = std::max(boxY + ButtonGap, okTop - OkGap - rowsHeight);
    for (const std::vector<DialogButton*>& shown : shownRows) {
        const auto count = static_cast<int32_t>(shown.size());
        const int32_t buttonWidth = (inner - (count - 1) * ColumnGap) / count;
        int32_t rowHeight = 0;
        int32_t buttonX = SideInset;
        for (DialogButton* button : shown) {
            button->Resize(buttonX, buttonY, buttonWidth, button->height);
            buttonX += buttonWidth + ColumnGap;
            rowHeight = std::max(rowHeight, button->height);
        }
        buttonY += rowHeight + ButtonGap;
    }
    PlaceSparkles();
}

void MySimpleOptionsDialog::PlaceSparkles()
{
    auto* companion = dynamic_cast<MyDialogSkinInst*>(skinInst.Get());
    // Placed once, at the first layout; the companion's random pair gives way to them. Placed
    // sparkles stop the companion's own, so this runs only while it still has those.
    if (companion == nullptr || companion->sparkleCountdown <= 0)
        return;
    companion->sparkles.clear();
    const int32_t betweenSliders = (musicSlider->y + sfxSlider->y + sfxSlider->height) / 2;
    companion->AddSparkle(width - SparkleInset, fullScreenCheckbox->y, 4);
    companion->AddSparkle(SparkleInset, betweenSliders, 2);
    companion->AddSparkle(width - SparkleInset, betweenSliders, 3);
    companion->AddSparkle(80, musicSlider->y - 10, 2);
}

void MySimpleOptionsDialog::ButtonDepress(int id)
{
    if (id == JukeboxId) {
        if (MyApp* app = Game())
            app->ShowJukeboxDialog();
        return;
    }
    if (id == RecipeBookId) {
        ShowRecipeBook();
        return;
    }
    if (id == 6) {
        if (MyApp* app = Game())
            app->TransitionToCredits(false, 1);
        return;
    }
    SimpleOptionsDialog::ButtonDepress(id);
}

void MySimpleOptionsDialog::ShowRecipeBook()
{
    MyApp* app = Game();
    QuorvaneProfile* player = app != nullptr ? app->GetCurrentProfile() : nullptr;
    if (player == nullptr)
        return;
    auto book = std::make_unique<TutorialDialog>(false);
    if (!book->ShowRecipeBook(player))
        return;
    const int32_t bookX = (app->width - book->width) / 2;
    if (book->height + 20 < app->height) {
        book->Resize(bookX, 20, book->width, book->height);
        book->SlideInFromTop();
    } else {
        book->Resize(bookX, (app->height - book->height) / 2, book->width, book->height);
    }
    TutorialDialog* shown = book.release();
    app->AddDialog(TutorialDialog::DialogId, shown);
    app->widgetManager->SetFocus(shown);
}

void MySimpleOptionsDialog::CheckboxChecked(int id, bool checked)
{
    SimpleOptionsDialog::CheckboxChecked(id, checked);
    if (id == StretchBoxId) {
        if (gVornApp != nullptr)
            gVornApp->wsStretch = checked;
        return;
    }
    UpdateStretchBox(true);
}

} // namespace Vorn
