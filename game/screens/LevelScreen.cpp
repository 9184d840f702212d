/*
 * Supplies the common parts of a level page, which subclasses combine in their own Draw. The
 * constructor reads the level and its best result from the current profile, and the drawing
 * methods work from those fields. DrawTitleBanner has to come before the goal and best boxes,
 * because it measures titleLeft and titleRight, from which both boxes are placed. LoadDescription
 * has to run before DrawTitle if a description line is to appear. A held board leaves through
 * StartBoard or is deleted with the screen while ownsBoard is set.
 */
#include "game/screens/LevelScreen.h"

#include "game/app/MyApp.h"
#include "game/app/QuorvaneProfile.h"
#include "game/board/Board.h"
#include "game/items/drawing/ButtonMakers.h"
#include "game/items/drawing/GameDrawing.h"
#include "game/items/drawing/GameStrings.h"
#include "game/resources/ResourceGroups.h"
#include "game/resources/ResourceIds.h"

#include "VornAppFramework/base/Formatting.h"
#include "VornAppFramework/graphics/Font.h"
#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/graphics/Image.h"
#include "VornAppFramework/widgets/DialogButton.h"

#include <algorithm>

namespace Vorn {

namespace {

constexpr int32_t MinButtonWidth = 100;
constexpr int32_t ButtonPadding = 45;
constexpr int32_t ButtonMargin = 20;
constexpr int32_t TitleY = 44;
constexpr int32_t BallGap = 10;
constexpr int32_t DescriptionY = 75;
constexpr int32_t BoxLabelY = 37;
constexpr int32_t DescribedLevels = 120;
constexpr int32_t Variants = 3;

const Color PaleText(0xE8, 0xE8, 0xE7);
const Color LabelRed(0xB6, 0x2A, 0x2C);
const Color ValueGrey(0xD3, 0xD3, 0xD3);

// The light tag under a box's red label. It is as wide as the label or the value below it, whichever
// is wider, and centred on both, so that the two read as one box; the value stands on the
// background's dark band just under it. The page draws it with its label only, so that a header
// without the box (the item chooser's, a level never finished) shows no empty tag. A tag keeps 24
// pixels clear of the screen's edge and of the title's ball.
constexpr int32_t TagInset = 24;
constexpr int32_t TagPadding = 14;
constexpr int32_t TagTop = 18;
constexpr int32_t TagHeight = 23;
// The panel picture keeps a transparent margin round its frame.
constexpr int32_t PanelMargin = 10;

void DrawCentredAt(Graphics& g, const DualString& text, int32_t centreX, int32_t y)
{
    g.DrawString(text, centreX - g.StringWidth(text) / 2, y);
}

// The tag for a box centred on centreX whose label and value take contentWidth, kept between left
// and right.
void DrawLabelTag(Graphics& g, int32_t centreX, int32_t contentWidth, int32_t left, int32_t right, int32_t alpha)
{
    Image* panel = IMAGE_LS_CHARBOX_SMALL;
    // The right side rounds the half width up so that an odd pixel is not lost: centre 100 and
    // content 61 give 56 to 145, which is 61 plus twice the padding. The limits may cut either
    // side, and a tag left without width is not drawn.
    const int32_t tagLeft = std::max(left, centreX - contentWidth / 2 - TagPadding);
    const int32_t tagRight = std::min(right, centreX + (contentWidth + 1) / 2 + TagPadding);
    if (panel == nullptr || tagRight <= tagLeft || alpha <= 0)
        return;
    const bool fade = alpha < 255;
    if (fade) {
        g.SetColorizeImages(true);
        g.SetColor(Color(255, 255, 255, alpha));
    }
    // The box is enlarged by the margin on each side, so the visible frame lands on the tag's own
    // edges.
    g.DrawImageBox(Rect(tagLeft - PanelMargin, TagTop - PanelMargin, tagRight - tagLeft + 2 * PanelMargin,
                        TagHeight + 2 * PanelMargin),
                   panel);
    // Colorizing is switched off again so that images drawn later are not tinted or faded.
    if (fade)
        g.SetColorizeImages(false);
}

} // namespace

std::array<int32_t, 3> LevelButtonWidths(int32_t leftLabel, int32_t middleLabel, int32_t rightLabel)
{
    const int32_t left = std::max(leftLabel, MinButtonWidth);
    const int32_t middle = std::max(middleLabel, MinButtonWidth);
    const int32_t right = std::max(rightLabel, MinButtonWidth);
    // Labels of 80, 130 and 160 give 205, 175 and 205: the left one is first raised to 100, then
    // both sides take the wider 160 plus the padding.
    const int32_t side = std::max(left, right) + ButtonPadding;
    return { side, middle + ButtonPadding, side };
}

LevelScreen::LevelScreen(MyApp& application)
    : app(application)
    , leftButton(MakeSkinButton(0, this, DualString()))
    , middleButton(MakeSkinButton(1, this, DualString()))
    , rightButton(MakeSkinButton(2, this, DualString()))
    , profile(application.GetCurrentProfile())
{
    // Without a profile levelIndex stays -1 and bestScore 0, which gives variant 0 and no best
    // box.
    if (profile != nullptr) {
        // No level selected means the newest one, as everywhere the selection is read; -1 would
        // title the page "Level 0" and show no best result of the level about to be played.
        levelIndex = profile->currentLevel >= 0 ? profile->currentLevel : profile->GetLevel();
        bestScore = profile->GetLevelScore(levelIndex);
        bestRating = profile->GetLevelRating(levelIndex);
    }
    // No level selected reads as the first variant rather than a negative remainder.
    variant = levelIndex >= 0 ? levelIndex % Variants : 0;
    AddWidget(leftButton.get());
    AddWidget(middleButton.get());
    AddWidget(rightButton.get());
}

LevelScreen::~LevelScreen()
{
    // StartBoard clears the pointer when it hands the board over, so a board that has moved on is
    // not deleted here.
    if (ownsBoard)
        delete board;
    board = nullptr;
    // The buttons belong to unique_ptr members that are destroyed after this body, so they are
    // detached first.
    RemoveAllWidgets(false, false);
}

void LevelScreen::AddedToManager(WidgetManager* newManager)
{
    GameScreen::AddedToManager(newManager);
    // Only the row's y is set here. LayoutButtons keeps each button's y, so it can run again
    // whenever the labels change.
    const int32_t rowY = height - leftButton->height - ButtonMargin;
    for (DialogButton* button : { leftButton.get(), middleButton.get(), rightButton.get() })
        button->Move(button->x, rowY);
    LayoutButtons();
}

void LevelScreen::LayoutButtons()
{
    // Equal side widths keep the middle button evenly spaced. On a page 800 wide, widths 205, 175
    // and 205 put the buttons at 20, 312 and 575, with gaps of 87 and 88.
    const std::array<int32_t, 3> widths =
        LevelButtonWidths(leftButton->GetLabelWidth(), middleButton->GetLabelWidth(), rightButton->GetLabelWidth());
    leftButton->Resize(ButtonMargin, leftButton->y, widths[0], leftButton->height);
    middleButton->Resize((width - widths[1]) / 2, middleButton->y, widths[1], middleButton->height);
    rightButton->Resize(width - widths[2] - ButtonMargin, rightButton->y, widths[2], rightButton->height);
}

void LevelScreen::Update()
{
    GameScreen::Update();
    // The description is stored as finished text and the button widths depend on their labels, so
    // both are rebuilt when the texts change.
    if (TextsChangedFlag) {
        LoadDescription();
        LayoutButtons();
        MarkDirty();
    }
}

void LevelScreen::Draw(Graphics& g)
{
    static_cast<void>(g);
    DeferOverlay(0);
}

void LevelScreen::DrawOverlay(Graphics& g)
{
    DrawScreenBorder(g, false);
}

void LevelScreen::DialogButtonPress(int /*dialogId*/, int /*buttonId*/) {}

void LevelScreen::DialogButtonDepress(int /*dialogId*/, int /*buttonId*/) {}

void LevelScreen::DrawBackground(Graphics& g)
{
    // Each variant owns two consecutive image ids, upper then lower: variant 2 uses the first id
    // plus 4 and plus 5.
    const int32_t upperId = IMAGE_LS_BACKGROUND1A_ID + 2 * variant;
    Image* upper = LoadImageById(*app.resourceManager, upperId);
    Image* lower = LoadImageById(*app.resourceManager, upperId + 1);
    if (upper != nullptr)
        g.DrawImage(upper, 0, 0);
    // The lower picture starts where the upper one ends, or at the top if the upper one did not
    // load.
    if (lower != nullptr)
        g.DrawImage(lower, 0, upper != nullptr ? upper->GetHeight() : 0);
}

void LevelScreen::DrawTitleBanner(Graphics& g, const DualString& text)
{
    Font* font = FONT_TITLE_NOOUTLINE;
    // Without the font the title's edges keep their earlier values, 200 and 600 at first, so the
    // boxes can still be placed.
    if (font == nullptr)
        return;
    g.SetFont(font);
    g.SetColor(PaleText);
    const int32_t textWidth = font->StringWidth(text);
    const int32_t textX = (width - textWidth) / 2;
    g.DrawString(text, textX, TitleY);
    Image* ball = IMAGE_LS_CHROME_BALL;
    if (ball == nullptr) {
        titleLeft = textX;
        titleRight = textX + textWidth;
        return;
    }
    // Centres the ball on the text line, whose top is TitleY minus the ascent. With font height
    // 40, ascent 30 and ball height 20, the line spans 14 to 54 and the ball 24 to 44.
    const int32_t ballY = font->GetHeight() / 2 - ball->GetHeight() / 2 + TitleY - font->GetAscent();
    // The title's edges include the balls. A text 300 wide on an 800 wide page with balls of 30
    // gives titleLeft 210 and titleRight 590.
    titleLeft = textX - ball->GetWidth() - BallGap;
    g.DrawImage(ball, titleLeft, ballY);
    const int32_t rightBallX = textX + textWidth + BallGap;
    g.DrawImage(ball, rightBallX, ballY);
    titleRight = rightBallX + ball->GetWidth();
}

void LevelScreen::DrawTitle(Graphics& g)
{
    // The three title strings must have consecutive ids, as variant is added to the first. The
    // level is shown counting from one.
    DrawTitleBanner(g, FormatLocString(StringId::LevelTitle1 + variant, FormatThousands(levelIndex + 1)));
    if (description.Empty() || FONT_SMALL == nullptr)
        return;
    g.SetFont(FONT_SMALL);
    g.SetColor(PaleText);
    DrawCentredAt(g, description, width / 2, DescriptionY);
}

void LevelScreen::LoadDescription()
{
    // Cleared first, so that each early return and an empty text leave no old description behind
    // for DrawTitle.
    description = DualString();
    if (!showDescription || levelIndex < 0 || levelIndex >= DescribedLevels)
        return;
    // Any campaign index but 0 uses the second set of texts. In both sets the string id is the
    // first one plus levelIndex, valid for 0 to 119.
    const bool second = profile != nullptr && profile->campaignIndex != 0;
    const DualString text =
        GetLocString((second ? StringId::ExpertDinerBreakfast1 : StringId::DinerBreakfast1) + levelIndex);
    if (!text.Empty())
        description = FormatLocString(StringId::LevelDescription, text);
}

void LevelScreen::DrawGoalBox(Graphics& g, int32_t alpha)
{
    Font* font = FONT_MEDIUM;
    if (board == nullptr || font == nullptr)
        return;
    g.SetFont(font);
    // In mode 2 the box shows the profile's served count, or 0 without a profile, in place of the
    // board's earning goal. A board must be held in either case.
    const bool relax = levelMode == 2;
    // The middle between x 15 and the title's left edge: titleLeft 215 gives 115.
    const int32_t centreX = (titleLeft - 15) / 2 + 15;
    const DualString label = GetLocString(relax ? StringId::GoalRelax : StringId::GoalLevel);
    const DualString value = relax ? FormatThousands(profile != nullptr ? profile->GetRelaxServed(0) : 0)
                                   : FormatNumber(board->earningGoal, true);
    const int32_t valueWidth = g.StringWidth(value);
    DrawLabelTag(g, centreX, std::max(g.StringWidth(label), valueWidth), TagInset, titleLeft - TagInset, alpha);
    g.SetColor(Color(LabelRed.red, LabelRed.green, LabelRed.blue, alpha));
    DrawCentredAt(g, label, centreX, BoxLabelY);
    g.SetColor(Color(ValueGrey.red, ValueGrey.green, ValueGrey.blue, alpha));
    goalValueY = font->GetHeight() + BoxLabelY + 1;
    g.DrawString(value, centreX - valueWidth / 2, goalValueY);
    // Adding the full width to the left edge keeps the odd pixel: width 61 centred on 100 runs
    // from 70 to 131, where centre plus half would give 130.
    goalValueRight = centreX - valueWidth / 2 + valueWidth;
}

void LevelScreen::DrawBestBox(Graphics& g)
{
    Font* font = FONT_MEDIUM;
    // A score below 1 counts as no result yet, so neither tag nor label is drawn.
    if (bestScore < 1 || font == nullptr)
        return;
    g.SetFont(font);
    const DualString label = GetLocString(levelMode == 1   ? StringId::BestChallenge
                                          : levelMode == 2 ? StringId::BestRelax
                                                           : StringId::BestLevel);
    // The middle between the title's right edge and 15 pixels before the page's edge: titleRight
    // 600 on a width of 800 gives 692.
    const int32_t centreX = titleRight + (width - titleRight - 15) / 2;
    const DualString value = FormatNumber(bestScore, true);
    Image* star = IMAGE_LS_STAR_SMALL;
    // The cast drops the fraction, so a rating of 2.5 shows two stars.
    const int32_t stars = static_cast<int32_t>(bestRating);
    const int32_t valueWidth = g.StringWidth(value);
    const int32_t starWidth = star != nullptr ? star->GetWidth() : 0;
    // Value and stars are centred as one line. A value 60 wide with three stars of 16 takes 112;
    // around centre 692 it starts at 636, with the first star at 700.
    const int32_t lineWidth = valueWidth + 4 + stars * starWidth;
    DrawLabelTag(g, centreX, std::max(g.StringWidth(label), lineWidth), titleRight + TagInset, width - TagInset, 255);
    g.SetColor(LabelRed);
    DrawCentredAt(g, label, centreX, BoxLabelY);
    const int32_t lineX = centreX - lineWidth / 2;
    g.SetColor(ValueGrey);
    g.DrawString(value, lineX, font->GetHeight() + 35);
    if (star == nullptr)
        return;
    for (int32_t i = 0; i < stars; ++i)
        g.DrawImage(star, lineX + valueWidth + 4 + i * starWidth, font->GetHeight() + 25);
}

void LevelScreen::StartBoard()
{
    if (board == nullptr)
        return;
    // The member is cleared before the hand-over, so the destructor cannot delete the board and a
    // second call does nothing.
    Board* prepared = board;
    board = nullptr;
    app.TransitionToBoard(prepared);
}

} // namespace Vorn
