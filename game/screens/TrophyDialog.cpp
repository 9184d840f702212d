/*
 * Shows the player's new rank title and newly won trophies, or a single chosen trophy, in a dialog
 * sized to its content. Layout decides which sections appear and runs the drawing code once just
 * to measure it; Draw later runs the same code for the screen. The drawing methods share yCursor,
 * which each section moves down, so their order fixes the layout. Sharing runs through app events:
 * a request opens the wait dialog, a login starts the post, and a finished post marks the trophy
 * as seen and reports to the listener.
 */
#include "game/screens/TrophyDialog.h"

#include "game/app/MyApp.h"
#include "game/app/QuorvaneProfile.h"
#include "game/items/drawing/GameState.h"
#include "game/items/drawing/GameStrings.h"
#include "game/resources/ResourceIds.h"
#include "game/screens/FacebookWaitDialog.h"

#include "VornAppFramework/app/SocialLogin.h"
#include "VornAppFramework/crash/ProgramStatics.h"
#include "VornAppFramework/graphics/Font.h"
#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/graphics/MemoryImage.h"
#include "VornAppFramework/widgets/DialogButton.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace Vorn {

// Goes directly in front of a path that begins with a slash, so it should be set without one at
// its end.
std::string TrophyPictureServer;

namespace {

constexpr int OneFooterButton = 3;
constexpr int SharedButton = 1001;
constexpr int32_t ScreenWidth = 800;
constexpr int32_t ScreenHeight = 600;
constexpr int32_t FooterButtonWidth = 165;
// Over the results page the dialog is centred on the screen and must end above the page's row of
// buttons (at y 540) with room to spare, even for the trophies with four lines of description:
// the first divider stands close under the header, the closing line follows the longest
// description shown, and the footer button keeps a short gap below the last divider.
constexpr int32_t TopY = 100;
constexpr int32_t BaseLine = 105;
constexpr int32_t DescriptionTop = 150;
constexpr int32_t DescriptionWidth = 140;
constexpr int32_t DescriptionLineSpacing = 14;
// From the longest description's last line down to the closing line's baseline.
constexpr int32_t ClosingLineGap = 28;
// Below the last divider: the gap over the footer button, the button and the frame under it.
constexpr int32_t FooterHeight = 46 + 42;

const Color TextColour(0xAB, 0x4D, 0x0F);
const Color DividerColour(0xCC, 0x0C, 0x0C);
const Color HeadingColour(0x21, 0x03, 0x03);
const Color DescriptionColour(0x9E, 0x0F, 0x0F);

int32_t SpacingFor(int32_t shown)
{
    // Four columns of 200 would need 800 pixels, more than the 720 wide dialog; at 160 they take
    // 640.
    return shown < 4 ? 200 : 160;
}

} // namespace

TrophyDialog::TrophyDialog(bool expertTitles, int32_t shownScore, TrophyMgr& trophyMgr, int32_t displayMode,
                           int32_t trophyIndex)
    : SimpleDialog(DialogId, true,
                   GetLocString(trophyIndex >= 0 ? StringId::TrophySingleTitle : StringId::TrophyDialogTitle),
                   DualString(), GetLocString(StringId::TrophyDialogOk), OneFooterButton)
    , expertTable(expertTitles)
    , cheatDisplayMode(displayMode)
    , score(shownScore)
    , singleTrophy(trophyIndex)
    , manager(trophyMgr)
{
    Layout();
}

TrophyDialog::~TrophyDialog() = default;

void TrophyDialog::Layout()
{
    trophyList.clear();
    if (singleTrophy >= 0) {
        if (TrophyInfo* trophy = manager.GetTrophy(singleTrophy, true))
            trophyList.emplace_back(trophy);
    } else {
        trophyList = manager.GetNewTrophies();
    }
    showTrophySection = !trophyList.empty();
    showTitleSection = score > 0;
    // In cheat mode a display mode of 0 shows the titles alone, 1 the trophies alone and 2 both. A
    // negative mode leaves the choice to the score and the trophy list.
    if (IsCheatMode() && cheatDisplayMode >= 0) {
        showTitleSection = cheatDisplayMode != 1;
        showTrophySection = cheatDisplayMode != 0;
        if (showTrophySection) {
            manager.QueueSampleTrophies();
            trophyList = manager.GetNewTrophies();
        }
    }
    const int32_t dialogWidth = showTrophySection ? 720 : 600;
    // The height is what drawing the content takes.
    width = dialogWidth;
    // The width must be set before this pass, because the dividers, columns and trophy centres are
    // worked out from it. The pass leaves yCursor at the last divider: if that is 400, the dialog
    // becomes 400 + 88 = 488 high. Anything added to the drawing has to move yCursor, or the
    // height will not allow for it.
    Graphics measure;
    DrawContent(measure);
    Resize(x, y, dialogWidth, yCursor + FooterHeight);
}

std::vector<int32_t> TrophyDialog::GetTrophyCentres() const
{
    const int32_t shown = std::min(static_cast<int32_t>(trophyList.size()), MaxShown);
    const int32_t spacing = SpacingFor(shown);
    std::vector<int32_t> centres;
    // Centres the row of columns in the dialog. Three trophies at width 720 give 360 - 300 + 100 =
    // 160, then 360 and 560; four give 120, 280, 440 and 600. Trophies beyond MaxShown get no
    // column and are not drawn.
    for (int32_t i = 0; i < shown; ++i)
        centres.push_back(width / 2 - spacing * shown / 2 + spacing / 2 + spacing * i);
    return centres;
}

void TrophyDialog::Draw(Graphics& g)
{
    SimpleDialog::Draw(g);
    // During a zoom with a cached image the base class's drawing stands alone, and the content is
    // not drawn over it at full size.
    if (zoomState != 0 && cachedImage != nullptr)
        return;
    DrawContent(g);
}

void TrophyDialog::DrawContent(Graphics& g)
{
    g.SetColor(TextColour);
    leftMargin = 60;
    yCursor = TopY;
    DrawDivider(g);
    if (showTitleSection)
        DrawTitleSection(g);
    if (showTrophySection)
        DrawTrophySection(g);
}

void TrophyDialog::DrawDivider(Graphics& g)
{
    const Color previous = g.GetColor();
    g.SetColor(DividerColour);
    g.FillRect(leftMargin, yCursor, width - 2 * leftMargin, 1);
    g.SetColor(previous);
}

void TrophyDialog::DrawTitleSection(Graphics& g)
{
    Font* label = FONT_LABEL;
    Font* small = FONT_SMALL;
    if (label == nullptr || small == nullptr)
        return;
    g.SetFont(label);
    // yCursor serves as the baseline of the text, so it moves down by the font's height before the
    // heading is written. With a font 20 high the heading stands at 120, the two rows at 150 and
    // 175 and the divider at 185.
    yCursor += label->GetHeight();
    WriteCenteredLine(g, yCursor, GetLocString(StringId::TrophyDialogTitles));
    const int32_t row1 = yCursor + 30;
    const int32_t row2 = yCursor + 55;
    yCursor = row2;
    const int32_t valueColumn = width - 230;
    g.SetFont(small);
    // Stays -1 unless GetScoreRank finds a higher rank; a value below 1 brings up the top rank
    // line instead of a next score.
    int32_t nextThreshold = -1;
    DualString lowerTitle;
    const DualString title = GetScoreRank(expertTable, score, &nextThreshold, &lowerTitle);
    g.DrawString(FormatLocString(StringId::TrophyDialogBefore, lowerTitle), 60, row1);
    g.DrawString(FormatLocString(StringId::TrophyDialogNow, title), 60, row2);
    g.DrawString(FormatLocString(StringId::TrophyDialogScore, FormatNumber(score, true)), valueColumn, row1);
    g.DrawString(nextThreshold < 1 ? GetLocString(StringId::TrophyDialogTop)
                                   : FormatLocString(StringId::TrophyDialogNext, FormatNumber(nextThreshold, true)),
                 valueColumn, row2);
    yCursor += 10;
    DrawDivider(g);
}

void TrophyDialog::DrawTrophySection(Graphics& g)
{
    Font* label = FONT_LABEL;
    Font* tiny = FONT_TINY;
    if (label == nullptr || tiny == nullptr)
        return;
    const std::vector<int32_t> centres = GetTrophyCentres();
    const auto shown = static_cast<int32_t>(centres.size());
    g.SetFont(label);
    g.SetColor(HeadingColour);
    yCursor += label->GetHeight();
    const int32_t heading = singleTrophy >= 0 ? StringId::TrophySingle
                            : shown == 1      ? StringId::TrophyDialogOne
                                              : StringId::TrophyDialogMany;
    WriteCenteredLine(g, yCursor, GetLocString(heading));
    yCursor += 10;
    int32_t tallestDescription = 0;
    for (int32_t i = 0; i < shown; ++i) {
        TrophyInfo& trophy = *trophyList[static_cast<size_t>(i)];
        manager.EnsurePicture(trophy);
        const int32_t centre = centres[static_cast<size_t>(i)];
        if (trophy.picture != nullptr) {
            g.DrawImage(trophy.picture.get(), centre - trophy.picture->GetWidth() / 2,
                        yCursor - trophy.pictureHeight + BaseLine);
        }
        g.SetColor(DescriptionColour);
        g.SetFont(tiny);
        const int32_t descriptionHeight =
            g.WriteWordWrapped(Rect(centre - DescriptionWidth / 2, yCursor + DescriptionTop, DescriptionWidth, 0),
                               trophy.description, DescriptionLineSpacing, 0);
        tallestDescription = std::max(tallestDescription, descriptionHeight);
    }
    // The tallest description sets the closing line for all columns: with 56 returned it stands
    // 150 + 56 + 28 = 234 further down.
    yCursor += DescriptionTop + tallestDescription + ClosingLineGap;
    g.SetFont(label);
    g.SetColor(HeadingColour);
    WriteCenteredLine(g, yCursor, GetLocString(StringId::TrophyDialogMore));
    yCursor += 10;
    DrawDivider(g);
}

void TrophyDialog::Resize(int newX, int newY, int newWidth, int newHeight)
{
    SimpleDialog::Resize(newX, newY, newWidth, newHeight);
    // The base call comes first because x and width are read here after it has set them. The
    // button's x includes the dialog's own, as the two are placed in the same coordinates.
    if (yesButton != nullptr)
        yesButton->Resize(x + (width - FooterButtonWidth) / 2, yesButton->y, FooterButtonWidth, yesButton->height);
}

void TrophyDialog::KeyChar(char16_t character)
{
    if (!IsCheatMode()) {
        SimpleDialog::KeyChar(character);
        return;
    }
    switch (character) {
    case u'd':
        // Steps from the unset -1 to 0 and then round 0, 1, 2. A start below -1 can leave a
        // negative remainder, which is raised to 0.
        cheatDisplayMode = (cheatDisplayMode + 1) % 3;
        if (cheatDisplayMode < 0)
            cheatDisplayMode = 0;
        Layout();
        // Layout keeps the old corner, so a dialog that changed its size is centred again: one 720
        // wide goes to x = (800 - 720) / 2 = 40.
        Resize((ScreenWidth - width) / 2, (ScreenHeight - height) / 2, width, height);
        break;
    case u'e':
        expertTable = !expertTable;
        break;
    case u'm': {
        int32_t lowerThreshold = 0;
        static_cast<void>(GetScoreRank(expertTable, score, nullptr, nullptr, &lowerThreshold));
        score = lowerThreshold;
        break;
    }
    case u'n': {
        int32_t nextThreshold = -1;
        static_cast<void>(GetScoreRank(expertTable, score, &nextThreshold));
        // At the top rank no next threshold comes back, and the score stays as it is.
        if (nextThreshold != -1)
            score = nextThreshold;
        break;
    }
    default:
        SimpleDialog::KeyChar(character);
        return;
    }
    MarkDirty();
}

int TrophyDialog::OnAppEvent(int code, AppRequest& request)
{
    switch (code) {
    case ShareAskedEvent:
        if (gVornApp != nullptr)
            FacebookWaitDialog::Show(*gVornApp);
        return request.answer;
    // The login that PostSharedTrophy asked for arrives here as an event, and the post is tried
    // again from the start.
    case FacebookWaitDialog::LoginEvent:
        PostSharedTrophy();
        return request.answer;
    case PostFinishedEvent: {
        auto* app = dynamic_cast<MyApp*>(gVornApp);
        QuorvaneProfile* profile = app != nullptr ? app->GetCurrentProfile() : nullptr;
        // Only the first trophy in the list is shared, so only that one is marked as seen.
        if (profile != nullptr && !trophyList.empty())
            static_cast<void>(profile->SetTrophySeen(trophyList.front()->index));
        // The listener may delete the dialog here; nothing of it is touched afterwards.
        ButtonDepress(SharedButton);
        return request.answer;
    }
    default:
        return SimpleDialog::OnAppEvent(code, request);
    }
}

void TrophyDialog::PostSharedTrophy()
{
    if (trophyList.empty())
        return;
    // Without a valid login this only starts one and returns; nothing is posted until the login
    // event calls the method again.
    if (!FacebookWaitDialog::HasValidLogin(static_cast<int64_t>(std::time(nullptr)))) {
        SocialLogin();
        return;
    }
    const TrophyInfo& trophy = *trophyList.front();
    SocialPost post;
    DualString title;
    GetTrophyTexts(trophy.shareNumber, title, post.text1);
    post.text4 = title;
    char path[64];
    // The number is padded to three digits, so share number 7 gives trophy_007.png.
    std::snprintf(path, sizeof(path), "/temp/qv1trophies/trophy_%03d.png", trophy.shareNumber);
    post.text5 = DualString(TrophyPictureServer + path);
    SocialPostToWall(post);
}

} // namespace Vorn
