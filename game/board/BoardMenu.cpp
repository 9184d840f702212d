// The board's menu button, its pause, the answers of the dialogs opened over it, and the keys
// every player has.
#include "game/board/Board.h"

#include "game/board/BoardHost.h"
#include "game/board/BoardMenuHost.h"
#include "game/board/BoardProfile.h"

#include "game/items/drawing/ButtonMakers.h"
#include "game/items/drawing/CustomerKinds.h"
#include "game/items/drawing/GameState.h"
#include "game/items/drawing/GameStrings.h"
#include "game/levels/LevelParser.h"

#include "VornAppFramework/app/VornAppBase.h"
#include "VornAppFramework/graphics/Font.h"
#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/widgets/DialogButton.h"
#include "VornAppFramework/widgets/DialogSkin.h"
#include "VornAppFramework/widgets/ListDialog.h"
#include "VornAppFramework/widgets/ListWidget.h"
#include "VornAppFramework/widgets/WidgetManager.h"

#include <cstdio>
#include <cwctype>
#include <memory>

namespace Vorn {

int32_t PendingTutorialStep = 0;
int32_t LastDebugStep = 0;
bool TrophyTestSwitch = false;

namespace {

constexpr int MenuButtonId = 0;
// For the level list and the result dialog, any other button id counts as a refusal.
constexpr int OkButton = 1000;
// Sharing the value 0 with MenuButtonId causes no clash: buttons arrive through ButtonDepress and
// dialogs through DialogButtonDepress.
constexpr int SelectLevelDialogId = 0;
constexpr int LevelResultDialogId = 1;
constexpr int ItemChooserDialogId = 6;
constexpr int TrophyDialogId = 18;
constexpr int OkCancelButtons = 2;
constexpr int SelectLevelWidth = 500;
constexpr int SelectLevelHeight = 400;
constexpr int SelectLevelTop = 100;
constexpr int CustomerIntroTop = 80;
constexpr int ItemChooserTop = 20;
constexpr int32_t NoticeFont = 1;
constexpr int32_t NoticeTicks = 200;
constexpr float NoticeAbove = 100.0f;
constexpr uint32_t NoticeColour = 0xFFFFFF;

} // namespace

BoardMenuHost* Board::GetMenuHost()
{
    return host.GetMenuHost();
}

// Can be called again: the old button is taken out of the widget tree before it is destroyed, so
// the tree never keeps a pointer to a deleted widget.
void Board::CreateMenuButton()
{
    if (menuButton != nullptr) {
        RemoveWidget(menuButton.get());
        menuButton.reset();
    }
    // Tests that build a board without the game's look get no menu.
    if (GetCurrentDialogSkin() == nullptr)
        return;
    menuButton.reset(MakeTopRightButton(MenuButtonId, this));
    AddWidget(menuButton.get());
}

// The button draws in its own coordinates, so the origin is moved to it and restored afterwards
// for whatever is drawn next.
void Board::DrawMenuButton(Graphics& g)
{
    if (menuButton == nullptr || !menuButton->visible)
        return;
    g.PushState();
    g.Translate(menuButton->x, menuButton->y);
    menuButton->Draw(g);
    g.PopState();
}

bool Board::IsPointerOverMenuButton()
{
    return menuButton != nullptr && menuButton->visible && menuButton->Contains(mouseX, mouseY);
}

// The pause flag is dropped before the options open, so a pause set earlier by the key is not
// carried into the dialog.
void Board::ButtonDepress(int id)
{
    if (id != MenuButtonId)
        return;
    paused = false;
    StopStationSounds();
    if (BoardMenuHost* menu = GetMenuHost())
        menu->ShowOptionsDialog();
}

// Sets the pause and never lifts it, so repeated calls are harmless; the toggling is done in
// KeyChar.
void Board::Pause()
{
    if (paused)
        return;
    paused = true;
    StopStationSounds();
    MarkDirty();
}

void Board::CloseAllDialogs()
{
    VornAppBase* app = App();
    if (app == nullptr)
        return;
    while (!app->dialogList.empty()) {
        // A dialog that cannot be killed would stay at the front of the list and keep this loop
        // running forever.
        if (!app->KillDialog(app->dialogList.front()))
            break;
    }
}

void Board::DialogButtonPress(int /*dialogId*/, int /*buttonId*/) {}

void Board::CloseResultDialogs()
{
    if (VornAppBase* app = App()) {
        app->KillDialog(LevelResultDialogId);
        app->KillDialog(TrophyDialogId);
    }
}

// Routes an answer by dialog id. The level dialogs have their own handlers; any other dialog is
// closed and the focus returns to the board.
void Board::DialogButtonDepress(int dialogId, int buttonId)
{
    switch (dialogId) {
    case SelectLevelDialogId:
        OnSelectLevelAnswer(buttonId == OkButton);
        return;
    case LevelResultDialogId:
        CloseResultDialogs();
        ContinueAfterLevel(buttonId == OkButton);
        return;
    case ItemChooserDialogId:
        // The button is not passed on, because the handler asks the chooser itself whether an item
        // was picked.
        OnItemChooserAnswer();
        return;
    case TrophyDialogId:
        CloseResultDialogs();
        // The trophy dialog has no refusal: whichever button closes it, play continues.
        ContinueAfterLevel(true);
        return;
    default:
        break;
    }
    VornAppBase* app = App();
    if (app == nullptr)
        return;
    app->KillDialog(dialogId);
    if (manager != nullptr)
        manager->SetFocus(this);
}

// Lists only the levels of the mode being played. Each line stores its level index, since line
// numbers and indexes part once other modes are skipped: if levels 0 to 2 belong to another mode,
// level 3 is shown as number 1 but carries 3.
void Board::ShowSelectLevelDialog()
{
    VornAppBase* app = App();
    if (app == nullptr)
        return;
    host.SetDefaultCursor();
    auto dialog = std::make_unique<ListDialog>(SelectLevelDialogId, true, DualString("Select Level"), DualString(),
                                               DualString(), OkCancelButtons);
    dialog->dialogListener = this;
    if (Font* font = dialog->skin->widgetFont.object) {
        dialog->list->font = font;
        dialog->list->lineHeight = font->GetHeight();
    }
    LevelParser& parser = host.GetLevelParser();
    int32_t number = 0;
    for (int32_t index = 0; index < parser.GetLevelCount(); ++index) {
        const LevelDef* entry = parser.GetLevelDef(index);
        if (entry == nullptr || entry->mode != level.mode)
            continue;
        char text[200];
        // A name too long for the buffer is cut off rather than written past its end.
        std::snprintf(text, sizeof text, "%2d. %d-%02d - %s", ++number, entry->stage, entry->numberInStage,
                      entry->name.c_str());
        const int line = dialog->list->AddLine(DualString(text), false);
        dialog->list->SetLineData(line, entry->levelIndex);
        if (entry->levelIndex == levelIndex)
            dialog->list->SetSelect(line);
    }
    dialog->Resize((width - SelectLevelWidth) / 2, SelectLevelTop, SelectLevelWidth, SelectLevelHeight);
    dialog->ScrollToSelection();
    // The unique_ptr lets go here because the application takes over the dialog when it is added.
    ListDialog* shown = dialog.release();
    app->AddDialog(SelectLevelDialogId, shown);
    if (app->widgetManager != nullptr)
        app->widgetManager->SetFocus(shown);
}

void Board::OnSelectLevelAnswer(bool ok)
{
    VornAppBase* app = App();
    int32_t chosen = -1;
    if (app != nullptr) {
        // The selection has to be read before KillDialog, after which the list can no longer be
        // used. No selected line gives -1.
        if (auto* dialog = dynamic_cast<ListDialog*>(app->GetDialog(SelectLevelDialogId)))
            chosen = dialog->list->selected >= 0 ? dialog->list->GetLineData(dialog->list->selected) : -1;
        app->KillDialog(SelectLevelDialogId);
    }
    if (ok && chosen >= 0) {
        BoardProfile* profile = GetProfile();
        if (profile != nullptr && chosen < host.GetLevelParser().GetLevelCount()) {
            // The profile holds the level the board plays, so it is set before StartLevel runs.
            profile->SetCurrentLevel(chosen);
            if (BoardMenuHost* menu = GetMenuHost())
                menu->MarkProfileDirty();
        }
        StartLevel();
    }
    if (manager != nullptr)
        manager->SetFocus(this);
}

// Reads the choice while the chooser still exists, then closes it. A picked item restarts the
// level with that item featured; closing without one removes an earlier forced item and lets the
// level run on.
void Board::OnItemChooserAnswer()
{
    VornAppBase* app = App();
    BoardMenuHost* menu = GetMenuHost();
    int32_t chosen = -1;
    if (app != nullptr) {
        if (Dialog* chooser = app->GetDialog(ItemChooserDialogId); chooser != nullptr && menu != nullptr)
            chosen = menu->GetChosenItem(*chooser);
        app->KillDialog(ItemChooserDialogId);
    }
    if (manager != nullptr)
        manager->SetFocus(this);
    if (chosen >= 0) {
        // SelectFeaturedItem prefers this value to the saved choice, so it has to be set before
        // the level loads again.
        forcedFeaturedItem = chosen;
        StartLevel();
    } else {
        forcedFeaturedItem = -1;
    }
}

// Without an application or a menu host, or when the host makes no dialog, nothing is shown. The
// dialog is centred: a width of 300 on a board 800 wide puts it at x = 250.
void Board::ShowCustomerIntro(int32_t kind)
{
    VornAppBase* app = App();
    BoardMenuHost* menu = GetMenuHost();
    if (kind >= CustomerKindCount || app == nullptr || menu == nullptr)
        return;
    Dialog* dialog = menu->MakeCustomerIntroDialog(kind);
    if (dialog == nullptr)
        return;
    dialog->dialogListener = this;
    dialog->Resize((width - dialog->width) / 2, CustomerIntroTop, dialog->width, dialog->height);
    // Added as it is: the game has no switch that holds dialogs back, since nothing would set one.
    app->AddDialog(dialog->dialogId, dialog);
    if (app->widgetManager != nullptr)
        app->widgetManager->SetFocus(dialog);
}

void Board::ShowItemChooser(bool history, bool levelItems)
{
    VornAppBase* app = App();
    BoardMenuHost* menu = GetMenuHost();
    if (app == nullptr || menu == nullptr)
        return;
    std::unique_ptr<Dialog> dialog(menu->MakeItemChooser(history, levelItems, forcedFeaturedItem));
    // An empty chooser is not shown at all.
    if (dialog == nullptr)
        return;
    dialog->dialogListener = this;
    // The preferred height depends on the width, so it is asked for before the dialog is placed.
    const int chooserHeight = dialog->GetPreferredHeight(dialog->width);
    dialog->Resize((width - dialog->width) / 2, ItemChooserTop, dialog->width, chooserHeight);
    if (auto* simple = dynamic_cast<SimpleDialog*>(dialog.get()))
        simple->SlideInFromTop();
    host.ResetUpdateTimer();
    Dialog* shown = dialog.release();
    app->AddDialog(ItemChooserDialogId, shown);
    if (app->widgetManager != nullptr)
        app->widgetManager->SetFocus(shown);
}

void Board::ToggleStillBackground()
{
    BoardMenuHost* menu = GetMenuHost();
    // The saved switch wins over the board's own flag when there is a menu host: if the saved one
    // is on, the result is off whatever the board held.
    stillBackground = !(menu != nullptr ? menu->GetStillBackground() : stillBackground);
    if (menu != nullptr)
        menu->SetStillBackground(stillBackground);
    FloatingText& notice =
        AddFloatingText(GetLocString(stillBackground ? StringId::StillBackgroundOn : StringId::StillBackgroundOff),
                        static_cast<float>(width) / 2.0f, static_cast<float>(height) / 2.0f - NoticeAbove, NoticeFont);
    notice.colour = NoticeColour;
    notice.shadowColour = 0;
    // No vertical speed, so the notice stays where it was placed until its lifetime ends.
    notice.dy = 0.0f;
    notice.lifetime = NoticeTicks;
}

// The pause key is tested first and returns, so it works in cheat mode too and is never passed to
// DebugKey.
void Board::KeyChar(char16_t character)
{
    const auto lower = static_cast<char16_t>(std::towlower(static_cast<wint_t>(character)));
    BoardMenuHost* menu = GetMenuHost();
    const bool macKeys = menu != nullptr && menu->UsesMacKeys();
    if (lower == (macKeys ? u'p' : u' ')) {
        paused = !paused;
        if (paused)
            StopStationSounds();
        MarkDirty();
        return;
    }
    if (macKeys && lower == u' ') {
        // The click count of -1 means the right button, at the pointer's current position.
        MouseDownClicks(mouseX, mouseY, -1);
        return;
    }
    // DebugKey gets the character with its case kept, whereas the other comparisons use the
    // lower-case form. In cheat mode the S switch is not reached from here.
    if (IsCheatMode())
        DebugKey(character);
    else if (lower == u's')
        ToggleStillBackground();
}

} // namespace Vorn
