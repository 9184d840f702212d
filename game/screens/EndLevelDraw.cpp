// The results page's drawing: the money box, the customers panel with the average stars, the side
// panels (tip or trophy on the left; medal, relax badge or rank on the right) and the title lines.
#include "game/screens/EndLevelScreen.h"

#include "game/app/MyApp.h"
#include "game/app/QuorvaneProfile.h"
#include "game/app/TrophyMgr.h"
#include "game/board/Board.h"
#include "game/board/Customer.h"
#include "game/items/drawing/GameDrawing.h"
#include "game/items/drawing/GameStrings.h"
#include "game/resources/ResourceIds.h"

#include "VornAppFramework/app/Tween.h"
#include "VornAppFramework/graphics/Font.h"
#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/graphics/Image.h"
#include "VornAppFramework/widgets/ButtonWidget.h"

#include <algorithm>

namespace Vorn {

namespace {

// The line index is also the offset from StringId::ResultSales, so those five string ids must stay
// consecutive and in the order of the values array: sales, tips, powerup money, bonus, total.
// While the lines appear, subStep is compared with the same index.
constexpr int32_t MoneyLineCount = 5;
constexpr int32_t PowerupLine = 2;
constexpr int32_t BonusLine = 3;
constexpr int32_t TotalLine = 4;
// A badge threshold above this is shown as a word instead of a number; exactly 1000000 is still
// written out.
constexpr int32_t MillionsShown = 1000000;
constexpr int32_t SidePanelWidth = 180;
constexpr int32_t SidePanelHeight = 140;
constexpr int32_t SidePanelY = 120;
constexpr int32_t SideMargin = 40;
// The side panel's frame is narrower than the margin its texts keep.
constexpr int32_t ClosingInset = 12;
constexpr int32_t TrophyTop = 14;
// Ten pixels below the money box, which ends at 95 + 190 = 285.
constexpr int32_t PanelTop = 295;
constexpr int32_t PanelHeight = 250;
// The panel ends this far above the button row; the game's buttons stand taller than the row
// the panel's height was first chosen for.
constexpr int32_t ButtonRowGap = 4;
// A screen position, not an offset from the panel: the first row starts 32 pixels below PanelTop,
// and moving one means moving the other.
constexpr int32_t RowsTop = 327;
constexpr int32_t PortraitStep = 21;
// A row's box ends this much beyond its last portrait's step, so that the last figure keeps from
// the box's right edge the room the first keeps from its left.
constexpr int32_t PortraitTail = 6;
// Stands for "no limit": the smaller of a row's count and this is the count itself.
constexpr int32_t NoRowLimit = 10000;
constexpr int32_t WidestLeftColumn = 150;
// The badge stands this far in from the panel's right edge; the rows end 32 before that edge.
constexpr int32_t BadgeInset = 12;
constexpr int32_t RowsRightMargin = 32;
constexpr int32_t BadgeGap = 6;
// Measuring and drawing must use the same spacing, or the computed height no longer fits the text.
constexpr int32_t TinyLineSpacing = 12;
constexpr int32_t PowerupMoneyCel = 14;

const Color TextGrey(0x49, 0x47, 0x44);
const Color ValueRed(0xB6, 0x2A, 0x2C);
const Color PaleText(0xE8, 0xE8, 0xE7);
const Color TipGrey(0x53, 0x50, 0x4E);
const Color HintGrey(0x64, 0x60, 0x59);
const Color DarkRed(0x80, 0x00, 0x00);
const Color OutlineRed(0xA0, 0x00, 0x00);

// Replaces the colour's own alpha, so the fading texts can share the constant colours above.
Color WithAlpha(const Color& colour, int32_t alpha)
{
    return Color(colour.red, colour.green, colour.blue, std::clamp(alpha, 0, 255));
}

int32_t Width(const Image* image)
{
    return image != nullptr ? image->GetWidth() : 0;
}

int32_t Height(const Image* image)
{
    return image != nullptr ? image->GetHeight() : 0;
}

// Measures with the font currently set in g, so the caller sets the font first. The y is the
// text's baseline: callers add the ascent to a top edge.
void DrawCentred(Graphics& g, const DualString& text, int32_t centreX, int32_t y)
{
    g.DrawString(text, centreX - g.StringWidth(text) / 2, y);
}

// The checkered box, widened to whole checker columns and kept centred.
void DrawCheckerBox(Graphics& g, const Rect& rect)
{
    Image* box = IMAGE_LS_BOX_CHECKERS;
    if (box == nullptr)
        return;
    // Growth is the least widening that makes the remainder zero. With a picture 100 wide and a
    // rect of 300, 101 % 9 is 2, so the box grows by 7 to 307. For a narrow rect the remainder is
    // negative, and its negation is the growth: a rect of 195 gives -4 and grows by 4.
    const int32_t over = (rect.width - 99 - box->GetWidth()) % 9;
    const int32_t growth = over == 0 ? 0 : (over > 0 ? 9 - over : -over);
    const Rect grown(rect.x - growth / 2, rect.y, rect.width + growth, rect.height);
    // The split lines fit a picture larger than 63 pixels; a smaller one is split in thirds.
    if (box->GetWidth() > 63 && box->GetHeight() > 63)
        g.DrawImageBoxSplit(grown, box, 36, 63, 37, 63);
    else
        g.DrawImageBox(grown, box);
}

// Word-wrapped in the tiny font, moved up when it would pass the bottom limit.
void DrawWrappedTiny(Graphics& g, const DualString& text, const Rect& area, int32_t bottomLimit, int32_t justification)
{
    Font* font = FONT_TINY;
    if (font == nullptr)
        return;
    g.SetFont(font);
    // Only the area's x, y and width count; callers pass a height of 0, and the measured height
    // replaces it.
    const int32_t textHeight = g.GetWordWrappedHeight(area.width, text, TinyLineSpacing);
    // A tip has its top at 190 and its limit at 245: a text 36 high stays at 190, one 60 high
    // starts at 185 instead.
    const int32_t top = std::min(area.y, bottomLimit - textHeight);
    g.WriteWordWrapped(Rect(area.x, top, area.width, textHeight), text, TinyLineSpacing,
                       justification);
}

} // namespace

Rect EndLevelScreen::GetMoneyBoxRect(int32_t screenWidth)
{
    return Rect((screenWidth - 300) / 2, 95, 300, 190);
}

// Where the right panel comes to rest; on a screen 800 wide its x is 580. DrawResultPanels takes
// this as the end of the slide.
Rect EndLevelScreen::GetSidePanelRect(int32_t screenWidth)
{
    return Rect(screenWidth - SidePanelWidth - SideMargin, SidePanelY, SidePanelWidth, SidePanelHeight);
}

// Paints back to front. The side panels come before the money box because their slides are given
// starting places within its outline, so the box covers them there; drawn after it, they would
// slide across its front. The particles go last, above everything, with image tinting switched off
// first.
void EndLevelScreen::Draw(Graphics& g)
{
    LevelScreen::Draw(g);
    DrawBackground(g);
    const LevelMode mode = board != nullptr ? board->GetLevelDef().mode : LevelMode::Adventure;
    if (mode == LevelMode::Challenge || mode == LevelMode::Relax)
        DrawModeTitle(g);
    else
        DrawTitle(g);
    // Challenge rounds show no goal box. Relax rounds show the box without a check mark, since
    // DrawGoalCheck draws both.
    if (mode == LevelMode::Adventure || mode == LevelMode::Test)
        DrawGoalCheck(g);
    else if (mode == LevelMode::Relax)
        DrawGoalBox(g, 255);
    DrawBestBox(g);
    DrawResultPanels(g);
    DrawMoneyBox(g);
    DrawCustomersPanel(g);
    g.SetColorizeImages(false);
    particles.Draw(g);
}

void EndLevelScreen::DrawModeTitle(Graphics& g)
{
    // The round is counted from 0 and shown from 1; variant picks among consecutive title strings.
    DrawTitleBanner(g, FormatLocString(StringId::RoundTitle1 + variant, FormatNumber(round + 1, false)));
    const bool challenge = board != nullptr && board->GetLevelDef().mode == LevelMode::Challenge;
    const int32_t restaurant = board != nullptr ? board->restaurant : 0;
    // Restaurants are numbered from 1, so restaurant 3 takes the string at Restaurant1 + 2.
    const DualString line = FormatLocString(challenge ? StringId::RoundChallengeAt : StringId::RoundRelaxAt,
                                            GetLocString(StringId::Restaurant1 + restaurant - 1));
    if (line.Empty() || FONT_SMALL == nullptr)
        return;
    g.SetFont(FONT_SMALL);
    g.SetColor(PaleText);
    DrawCentred(g, line, width / 2, 75);
}

void EndLevelScreen::DrawGoalCheck(Graphics& g)
{
    DrawGoalBox(g, 255);
    Image* check = IMAGE_LS_CHECKMARK;
    Font* font = FONT_MEDIUM;
    // The screen's states are compared by order here and in the other drawing methods, so
    // inserting or moving one changes what is visible when.
    if (state < Customers || !outcome.goalMet || check == nullptr || font == nullptr)
        return;
    // The check's left edge ends up 5 pixels right of the goal value. Its centre sits 4 pixels
    // below the middle of the text line, whose top is the baseline less the ascent.
    const int32_t centreX = goalValueRight + 5 + check->GetWidth() / 2;
    const int32_t centreY = goalValueY - font->GetAscent() + font->GetHeight() / 2 + 4;
    g.DrawImage(check, centreX - check->GetWidth() / 2, centreY - check->GetHeight() / 2);
}

// During MoneyLines, subStep is the line now fading in: earlier lines are opaque and later ones
// hidden. In the states after it the lines are opaque, except that bonusLineAlpha still caps the
// bonus line.
void EndLevelScreen::DrawMoneyBox(Graphics& g)
{
    if (state == Waiting)
        return;
    const Rect box = GetMoneyBoxRect(width);
    const bool firstLineFading = state == MoneyLines && subStep == 0;
    // With timer 10 of duration 40 this gives 63. A duration of 0 counts as finished, which also
    // avoids dividing by zero.
    const int32_t fadeAlpha = duration > 0 ? timer * 255 / duration : 255;
    // The box fades in together with the first line. The scale is put back to 1 straight after it,
    // because the texts carry their own alpha and would otherwise be faded twice.
    g.SetAlphaScale(firstLineFading ? static_cast<float>(fadeAlpha) / 255.0f : 1.0f, false);
    DrawCheckerBox(g, box);
    g.SetAlphaScale(1.0f, false);

    const bool story = IsAdventureLike();
    const bool challenge = levelMode == static_cast<int32_t>(LevelMode::Challenge);
    // Adventure-like levels are titled by their goal. Of the others, a challenge that was not won
    // gets the "run over" title and the rest get the "round won" one.
    const int32_t title = story ? (outcome.goalMet ? StringId::ResultGoalMet : StringId::ResultGoalMissed)
                                : (challenge && !IsWon() ? StringId::ResultRunOver : StringId::ResultRoundWon);
    if (titleFont != nullptr && !firstLineFading) {
        titleFont->SetLayerColor(DualString("Shadow"), Color(255, 255, 255, 128));
        titleFont->SetLayerColor(DualString("Outline"), Color(255, 255, 255));
        g.SetFont(titleFont.get());
        g.SetColor(ValueRed);
        DrawCentred(g, GetLocString(title), box.x + 150, box.y + 44);
    }

    Font* lineFont = FONT_MEDIUM;
    Font* totalFont = FONT_LABEL;
    if (lineFont == nullptr || totalFont == nullptr)
        return;
    Image* coin = IMAGE_POWERUP_MONEY;
    const int32_t coinWidth = coin != nullptr ? coin->GetCelWidth() : 0;
    int32_t widest = 0;
    // A first pass finds the widest label, so that all labels can share one left edge. The powerup
    // line counts its coin and gap even when it will not be drawn, so the column does not depend
    // on powerupMoney.
    for (int32_t line = 0; line < MoneyLineCount; ++line) {
        Font* font = line == TotalLine ? totalFont : lineFont;
        int32_t labelWidth = font->StringWidth(GetLocString(StringId::ResultSales + line));
        if (line == PowerupLine)
            labelWidth += coinWidth + 4;
        widest = std::max(widest, labelWidth);
    }
    // The widest label ends at 147 and the values start at 177, which leaves a gap of 30: a widest
    // label of 100 puts the labels at box.x + 47.
    const int32_t labelX = box.x + 147 - widest;
    const int32_t valueX = box.x + 177;
    const int32_t values[MoneyLineCount] = { sales, tips, powerupMoney, shownBonus, shownTotal };
    int32_t lineY = box.y + 56;
    for (int32_t line = 0; line < MoneyLineCount; ++line) {
        Font* font = line == TotalLine ? totalFont : lineFont;
        // Advances for hidden lines too, so each line keeps its place while the others appear, and
        // an empty powerup line leaves its gap.
        lineY += font->GetAscent() + 2;
        int32_t alpha = 255;
        if (state == MoneyLines) {
            if (line > subStep)
                alpha = 0;
            else if (line == subStep)
                alpha = fadeAlpha;
        }
        if (line == BonusLine)
            alpha = std::min(alpha, bonusLineAlpha);
        const bool skipped = (line == PowerupLine && powerupMoney == 0) || alpha <= 0;
        // Done before the skip test, so the sparks' target is known even while the bonus line is
        // invisible. An x of -1000 or less means "not set"; once set, the target stays put
        // although shownBonus may change the number's width.
        if (line == BonusLine) {
            const int32_t valueWidth = font->StringWidth(FormatNumber(shownBonus, true));
            if (sparkTarget.x <= -1000.0f)
                sparkTarget = FPoint(static_cast<float>(valueX + valueWidth / 2 + 10),
                                     static_cast<float>(lineY - font->GetAscent() / 2 + 5));
        }
        if (!skipped) {
            g.SetFont(font);
            int32_t textX = labelX;
            // A picture takes its alpha from the current colour only while tinting is on; it goes
            // off again at once so that later pictures are not tinted.
            if (line == PowerupLine && coin != nullptr) {
                g.SetColorizeImages(true);
                g.SetColor(Color(255, 255, 255, alpha));
                g.DrawImageCel(coin, textX, lineY - 13, PowerupMoneyCel);
                g.SetColorizeImages(false);
                textX += coinWidth + 4;
            }
            g.SetColor(WithAlpha(TextGrey, alpha));
            g.DrawString(GetLocString(StringId::ResultSales + line), textX, lineY);
            g.SetColor(WithAlpha(ValueRed, alpha));
            g.DrawString(FormatNumber(values[line], true), valueX, lineY);
        }
        if (line == BonusLine)
            lineY += 4;
    }
}

// Works out the layout afresh on each draw and stores customersPanel, rowLimit and rowsWidth in
// the screen. The rows follow, best first, then the average line, placed from where the rows
// ended.
void EndLevelScreen::DrawCustomersPanel(Graphics& g)
{
    if (state < Customers)
        return;
    Image* starMedium = IMAGE_LS_STAR_MEDIUM;
    Image* icon = IMAGE_LS_CUSTOMERS_ICON;
    Image* slot = IMAGE_LS_SERVICE_SLOT;
    Image* faces = IMAGE_CUSTOMERS_MICRO;
    Font* small = FONT_SMALL;
    const DualString customersLabel = GetLocString(StringId::ResultLost);
    const int32_t labelWidth = small != nullptr ? small->StringWidth(customersLabel) : 0;
    // The left column must hold either five medium stars or the icon with its label, whichever is
    // wider.
    const int32_t w0 = std::max(5 * Width(starMedium) - 2, Width(icon) + labelWidth + 6);
    int32_t column = w0 + 32;
    // A badge is stamped on the panel's lower right corner: where a level may win one, the panel
    // grows by the room the badge takes and the rows end before it, badge or not, so that the
    // stamp covers no row's box and the rows keep one length on every page of the mode.
    const LevelMode mode = board != nullptr ? board->GetLevelDef().mode : LevelMode::Adventure;
    // Decides only where the rows stand; the room for a badge is kept either way. Outside relax
    // rounds the goal must be met as well.
    const bool badgeToCome = mode == LevelMode::Relax ? outcome.perfect
                                                      : mode != LevelMode::Challenge && outcome.goalMet && (outcome.perfect || outcome.expert);
    // A badge 80 wide gives 66. Together with the rows' margin of 32 that is 98 pixels after the
    // rows: a gap of 6, the badge, and its inset of 12.
    const int32_t badgeRoom = mode == LevelMode::Challenge
                                  ? 0
                                  : std::max(Width(IMAGE_LS_BADGE_PERFECT), Width(IMAGE_LS_BADGE_EXPERT)) + BadgeInset -
                                        RowsRightMargin + BadgeGap;
    // The 74 is the column's extra 32, RowsRightMargin's 32 and 10 more. Unless the width is
    // changed below, rowsWidth therefore comes to PortraitStep * largest + PortraitTail + 10,
    // exactly the box width a row of that many portraits asks for further down. Change these
    // formulas together.
    int32_t panelWidth = PortraitStep * tally.largest + PortraitTail + w0 + 74 + badgeRoom;
    rowLimit = NoRowLimit;
    if (panelWidth > width - 32) {
        const int32_t excess = panelWidth - (width - 32);
        panelWidth = width - 32;
        // The excess is rounded up to whole portraits, and two more places are given up for the
        // "...+" note. With 40 in the largest row and an excess of 30, two portraits do not fit
        // and the limit is 40 - 2 - 2 = 36. A limit below 1 is dropped.
        rowLimit = tally.largest - (excess + PortraitStep - 1) / PortraitStep - 2;
        if (rowLimit < 1)
            rowLimit = NoRowLimit;
    }
    // A language can ask for a wider panel through this string attribute. The extra goes to the
    // left column first, up to WidestLeftColumn, and the rest to the rows: column 110, panel 300
    // and minimum 360 give a column of 150 and rows 20 wider.
    const int32_t minimum = GetLocStringAttrInt(StringId::ResultService, "MinBoxWidth", 0);
    if (minimum > panelWidth) {
        column = std::min(column + minimum - panelWidth, WidestLeftColumn);
        panelWidth = minimum;
    }
    // A button row at 520 limits the height to 520 - 4 - 295 = 221. A row position at or above the
    // panel's top is ignored and the full height is used.
    const int32_t panelHeight =
        buttonRowY > PanelTop ? std::min(PanelHeight, buttonRowY - ButtonRowGap - PanelTop) : PanelHeight;
    customersPanel = Rect((width - panelWidth) / 2, PanelTop, panelWidth, panelHeight);
    rowsWidth = panelWidth - column - RowsRightMargin - badgeRoom;
    DrawCheckerBox(g, customersPanel);

    // Only the rows' content fades; the checkered box above is already drawn opaque.
    const bool fading = state == Customers && subStep == 0;
    const int32_t fadeAlpha = fading && duration > 0 ? timer * 255 / duration : 255;
    // Without a badge to come the rows and their stars stand centred in the room they keep.
    const int32_t columnEnd = customersPanel.x + column + (badgeToCome ? 0 : badgeRoom / 2);
    const int32_t slotHeight = Height(slot);
    int32_t rowY = RowsTop;
    g.SetColorizeImages(fading);
    g.SetColor(Color(0xFE, 0xFE, 0xFE, fadeAlpha));
    // The index into customerRows is the number of hearts, and row 0 holds the customers counted
    // under the "lost" label.
    for (int32_t hearts = HeartsTally::Rows - 1; hearts >= 0; --hearts) {
        const auto& row = customerRows[static_cast<size_t>(hearts)];
        if (hearts > 0 && starMedium != nullptr) {
            const int32_t starY = rowY + (slotHeight - starMedium->GetHeight()) / 2;
            // Stars are laid from right to left, so that rows with different counts line up at the
            // column's end.
            for (int32_t i = 0; i < hearts; ++i)
                g.DrawImage(starMedium, columnEnd - 2 - (i + 1) * starMedium->GetWidth(), starY);
        } else if (hearts == 0 && small != nullptr) {
            g.SetFont(small);
            g.SetColor(WithAlpha(DarkRed, fadeAlpha));
            const int32_t baseline = rowY + (slotHeight + small->GetAscent()) / 2;
            // The returned x is the text's left edge, from which the icon is placed. The
            // near-white colour is then restored because, while tinting is on, the dark red would
            // colour the icon and the portraits.
            const int32_t textX = DrawStringRightAligned(g, customersLabel, columnEnd - 2, baseline);
            g.SetColor(Color(0xFE, 0xFE, 0xFE, fadeAlpha));
            if (icon != nullptr)
                g.DrawImage(icon, textX - icon->GetWidth() - 2, rowY + (slotHeight - icon->GetHeight()) / 2);
        }
        const int32_t count = static_cast<int32_t>(row.size());
        const int32_t shown = std::min(count, rowLimit);
        // Short rows are stretched to rowsWidth, so their boxes look equally long.
        const int32_t boxWidth = std::max(PortraitStep * shown + PortraitTail + 10, rowsWidth);
        if (slot != nullptr)
            g.DrawImageBox(Rect(columnEnd, rowY, boxWidth, slotHeight), slot);
        if (faces != nullptr) {
            for (int32_t i = 0; i < shown; ++i) {
                const Rect cel = faces->GetCelRect(row[static_cast<size_t>(i)]->GetStatsType());
                // Portraits are aligned by their lower edge, one pixel above the slot's, whatever
                // their cel height.
                g.DrawImage(faces, columnEnd + 5 + i * PortraitStep, rowY + slotHeight - cel.height - 1, cel);
            }
        }
        if (shown < count && small != nullptr) {
            g.SetFont(small);
            g.SetColor(WithAlpha(TextGrey, fadeAlpha));
            // A row of 40 with a limit of 36 ends in "...+4".
            g.DrawString(DualString("...+") + FormatNumber(count - shown, false), columnEnd + PortraitStep * shown + PortraitTail + 14,
                         rowY + slotHeight + small->GetAscent() - small->GetHeight() - 2);
            g.SetColor(Color(0xFE, 0xFE, 0xFE, fadeAlpha));
        }
        rowY += slotHeight + 1;
    }
    g.SetColorizeImages(false);

    // While the customers are being shown, subStep 0 fades the rows in and the average line waits
    // until subStep 2, which brings its first star.
    if (state == Customers && subStep < 2)
        return;
    Image* bigStar = IMAGE_LS_STAR_BIG;
    Font* font = outlineFont.get();
    if (font == nullptr || bigStar == nullptr)
        return;
    const DualString averageText = GetLocString(StringId::ResultService);
    const int32_t textWidth = font->StringWidth(averageText);
    const int32_t starStep = bigStar->GetWidth() - 2;
    // Uses the final number of stars, so the line does not shift as they arrive one by one.
    const int32_t lineWidth = textWidth + 8 + tally.average * bigStar->GetWidth() + 20;
    int32_t lineX = customersPanel.x + (customersPanel.width - lineWidth) / 2;
    const int32_t rightLimit = customersPanel.x + customersPanel.width - 90;
    // Keeps the line clear of the badge's corner, but no closer than 24 to the left edge. In a
    // panel 400 wide at x 200, a line of 320 would start at 240 and pass the limit of 510; 510 -
    // 320 = 190 is too far left, so it starts at 224.
    if ((outcome.perfect || outcome.expert) && lineX + lineWidth > rightLimit)
        lineX = std::max(rightLimit - lineWidth, customersPanel.x + 24);
    const int32_t lineY = rowY + 8;
    font->SetLayerColor(DualString("outline"), OutlineRed);
    g.SetFont(font);
    g.SetColor(Color(255, 255, 255));
    g.DrawString(averageText, lineX, lineY + (bigStar->GetHeight() + font->GetAscent()) / 2 - 2);
    int32_t stars = tally.average;
    int32_t newest = -1;
    if (state == Customers) {
        // At subStep 2 one star shows and star 0 is the one popping in; at subStep 3 two show and
        // star 1 pops. With an average of 3, subStep 5 still shows three, but newest stays -1 and
        // all are at rest.
        stars = std::min(subStep - 1, tally.average);
        if (subStep - 1 <= tally.average)
            newest = subStep - 2;
    }
    const int32_t starsX = lineX + textWidth + 8;
    for (int32_t i = 0; i < stars; ++i) {
        const int32_t starX = starsX + i * starStep;
        if (i != newest) {
            g.DrawImage(bigStar, starX, lineY);
            continue;
        }
        // Three quarters of the time go to the growth past full size, the rest to settling back:
        // 30 and 10 for a duration of 40. The scale is centred on the star, so it swells in place.
        const int32_t grow = duration * 3 / 4;
        const float scale = TweenFloat2(timer, 0.1f, 1.2f, 1.0f, grow, duration - grow);
        const float centreX = static_cast<float>(starX) + static_cast<float>(bigStar->GetWidth()) / 2.0f;
        const float centreY = static_cast<float>(lineY) + static_cast<float>(bigStar->GetHeight()) / 2.0f;
        g.PushScale(scale, scale, centreX, centreY);
        g.DrawImage(bigStar, starX, lineY);
        g.PopTransform();
    }
}

void EndLevelScreen::DrawResultPanels(Graphics& g)
{
    if (state < Buttons)
        return;
    if (trophiesWaiting)
        DrawTrophyPanel(g);
    else
        DrawTipPanel(g);
    Rect panel = GetSidePanelRect(width);
    // The slide's starting place is 100 into the money box: a panel 180 wide fits behind the box's
    // 300 there.
    panel.x = SlidingPanelX((width - 300) / 2 + 100, panel.x);
    if (IMAGE_LS_BOX != nullptr)
        g.DrawImageBox(panel, IMAGE_LS_BOX);
    const LevelMode mode = board != nullptr ? board->GetLevelDef().mode : LevelMode::Adventure;
    if (mode == LevelMode::Challenge)
        DrawChallengePanel(g, panel);
    else if (mode == LevelMode::Relax)
        DrawRelaxPanel(g, panel);
    else
        DrawRankPanel(g, panel);
}

void EndLevelScreen::DrawChallengePanel(Graphics& g, const Rect& panel)
{
    Font* small = FONT_SMALL;
    if (board == nullptr || small == nullptr)
        return;
    const LevelDef& level = board->GetLevelDef();
    const int32_t score = scoreOverride >= 0 ? scoreOverride : board->money;
    // Medals run from -1 for none through 0 bronze and 1 silver to 2 gold; the picture and
    // threshold arrays below rely on that order.
    const int32_t medal = level.GetMedal(score);
    const int32_t centreX = panel.x + panel.width / 2;
    if (medal >= 0) {
        Image* medals[] = { IMAGE_LS_CHALLENGE_BRONZE, IMAGE_LS_CHALLENGE_SILVER, IMAGE_LS_CHALLENGE_GOLD };
        if (Image* picture = medals[medal]) {
            // The clip keeps the picture 14 pixels inside the panel's frame, and the saved state
            // lifts it again before the texts.
            g.PushState();
            g.ClipRect(panel.x + 14, panel.y + 14, panel.width - 28, panel.height - 28);
            const int32_t centreY = panel.y + 75 + (medal == 2 ? 8 : 0);
            g.DrawImage(picture, centreX - picture->GetWidth() / 2, centreY - picture->GetHeight() / 2);
            g.PopState();
        }
    }
    // Without a medal picture the texts move down by 20 and the hint moves up, closing the empty
    // space.
    const int32_t labelY = panel.y + 15 + small->GetAscent() + (medal < 0 ? 20 : 0);
    g.SetFont(small);
    g.SetColor(TextGrey);
    DrawCentred(g, GetLocString(StringId::ResultTotalEarned), centreX, labelY);
    g.SetColor(ValueRed);
    DrawCentred(g, FormatNumber(score, true), centreX, labelY + small->GetHeight());
    // Gold has no next medal, and medal + 1 would index past the end of thresholds.
    if (medal == 2)
        return;
    const int32_t thresholds[] = { level.medalBronze, level.medalSilver, level.medalGold };
    g.SetColor(HintGrey);
    // With no medal, index 0 asks for bronze; with silver, index 2 asks for gold.
    DrawCentred(g, FormatLocString(StringId::NextMedalBronze + medal + 1, FormatNumber(thresholds[medal + 1], true)),
                centreX, panel.y + (medal < 0 ? 100 : 120));
}

void EndLevelScreen::DrawRelaxPanel(Graphics& g, const Rect& panel)
{
    RelaxBadgeInfo* badge = app.GetTrophyMgr().GetRelaxBadge(RelaxScore());
    if (badge == nullptr)
        return;
    const int32_t centreX = panel.x + panel.width / 2;
    int32_t top = panel.y + 15;
    Font* small = FONT_SMALL;
    // A threshold of 0 gets no heading; top then stays near the panel's upper edge and the badge
    // is centred in the taller space.
    if (badge->threshold != 0 && small != nullptr) {
        g.SetFont(small);
        g.SetColor(TextGrey);
        DrawCentred(g, GetLocString(StringId::ResultBadgeAt), centreX, top + small->GetAscent());
        const DualString value = badge->threshold > MillionsShown ? GetLocString(StringId::BadgeFortune)
                                                                  : FormatNumber(badge->threshold, true);
        g.SetColor(ValueRed);
        DrawCentred(g, value, centreX, top + small->GetAscent() + small->GetHeight());
        top += small->GetAscent() + small->GetHeight();
    }
    const int32_t imageHeight = badge->GetImageHeight();
    // A picture over 60 high is centred by itself; a lower one is centred together with its label,
    // less 8 pixels.
    const int32_t badgeHeight = imageHeight > 60 ? imageHeight : imageHeight + badge->GetLabelHeight() - 8;
    const int32_t panelBottom = panel.y + panel.height;
    badge->Draw(g, centreX, top + (panelBottom - badgeHeight - top - 20) / 2, panelBottom - 37);
}

void EndLevelScreen::DrawRankPanel(Graphics& g, const Rect& panel)
{
    Font* small = FONT_SMALL;
    if (small == nullptr)
        return;
    const bool expert = profile != nullptr && profile->campaignIndex != 0;
    const int32_t campaignTotal = RankScore();
    int32_t reached = 0;
    const DualString rank = GetScoreRank(expert, campaignTotal, nullptr, nullptr, nullptr, &reached);
    const Rect inner(panel.x + 20, panel.y, panel.width - 40, panel.height);
    const int32_t centreX = panel.x + panel.width / 2;
    g.SetFont(small);
    g.SetColor(TextGrey);
    DrawCentred(g, GetLocString(StringId::ResultTotalEarned), centreX, panel.y + 15 + small->GetAscent());
    g.SetColor(ValueRed);
    DrawCentred(g, FormatNumber(campaignTotal, true), centreX, panel.y + 15 + small->GetAscent() + small->GetHeight());
    // The closing line wraps inside the panel and keeps its last line where a single one stood;
    // the title above gives way to it.
    const int64_t before = static_cast<int64_t>(campaignTotal) - rankGain;
    const DualString closing =
        GetLocString(before < reached ? StringId::ResultTitleNew : StringId::ResultTitleKeepGoing);
    const Rect closingArea(panel.x + ClosingInset, panel.y, panel.width - 2 * ClosingInset, panel.height);
    const int32_t closingHeight = g.GetWordWrappedHeight(closingArea.width, closing);
    // A height in pixels, not a number of lines: the single "x" measures one line, so two lines of
    // 16 give 16. Moving the block up by this much keeps its last line in place.
    const int32_t addedLines = closingHeight - g.GetWordWrappedHeight(closingArea.width, DualString("x"));
    const int32_t closingTop =
        panel.y + panel.height - 18 - small->GetAscent() + small->GetAscentPadding() - addedLines;
    g.SetColor(TextGrey);
    g.WriteWordWrapped(Rect(closingArea.x, closingTop, closingArea.width, closingHeight), closing, -1, 0);
    g.SetColor(ValueRed);
    // Comes after the closing line because it switches g to the tiny font, while the closing line
    // is measured and drawn in the small one. The title's limit also stays 3 pixels above the
    // closing text.
    DrawWrappedTiny(g, FormatLocString(StringId::ResultTitle, rank),
                    Rect(inner.x, panel.y + 20 + 2 * small->GetHeight(), inner.width, 0),
                    std::min(panel.y + panel.height - 35, closingTop - 3), 0);
}

void EndLevelScreen::DrawTipPanel(Graphics& g)
{
    Rect panel(SideMargin, SidePanelY, SidePanelWidth, SidePanelHeight);
    // Starts 20 into the money box, hidden behind it like the right panel, and ends at the left
    // margin.
    panel.x = SlidingPanelX((width - 300) / 2 + 20, SideMargin);
    if (IMAGE_LS_BOX != nullptr)
        g.DrawImageBox(panel, IMAGE_LS_BOX);
    Image* robot = IMAGE_LS_CHEFBOT_TIP;
    if (robot != nullptr)
        g.DrawImage(robot, panel.x + 17, panel.y + 17);
    if (Font* small = FONT_SMALL) {
        g.SetFont(small);
        g.SetColor(ValueRed);
        // Without the robot picture its width counts as 0, and the header moves left into the free
        // space.
        const int32_t headerX = panel.x + Width(robot) + 11;
        g.WriteWordWrapped(Rect(headerX, panel.y + 25, panel.x + panel.width - headerX - 10, 0),
                           GetLocString(StringId::ResultTipHeader));
    }
    g.SetColor(TipGrey);
    DrawWrappedTiny(g, GetTipText(), Rect(panel.x + 20, panel.y + 70, panel.width - 40, 0),
                    panel.y + panel.height - 15, -1);
}

// Takes the tip panel's place while trophies wait. It zooms in about its centre during the Trophy
// state instead of sliding, and stays hidden until that state's timer has started. It reads
// panelButton unchecked, so the button must exist by then.
void EndLevelScreen::DrawTrophyPanel(Graphics& g)
{
    if (state < Trophy || (state == Trophy && timer <= 0 && subStep == 0))
        return;
    const Rect panel(SideMargin, SidePanelY, SidePanelWidth, SidePanelHeight);
    const bool zooming = state == Trophy;
    if (zooming) {
        const float scale = TweenFloat(timer, 0.2f, 1.0f, std::max(duration, 1));
        g.PushScale(scale, scale, static_cast<float>(panel.x + panel.width / 2),
                    static_cast<float>(panel.y + panel.height / 2));
    }
    if (IMAGE_LS_BOX != nullptr)
        g.DrawImageBox(panel, IMAGE_LS_BOX);
    Image* trophy = IMAGE_LS_TROPHY;
    const double glow = panelButton->overAlpha;
    // The text keeps its place at the bottom; a trophy too tall for the room above it shrinks.
    const DualString text = GetLocString(StringId::EndTrophyWaiting);
    int32_t textTop = panel.y + panel.height - 15;
    if (Font* tiny = FONT_TINY) {
        g.SetFont(tiny);
        // Same width, spacing and bottom margin as the DrawWrappedTiny call below, so the text
        // lands exactly at textTop and the trophy's room is right.
        textTop -= g.GetWordWrappedHeight(panel.width - 40, text, TinyLineSpacing);
    }
    if (trophy != nullptr && trophy->GetHeight() > 0) {
        // With the panel at 120 and a text 24 high, textTop is 221 and the room is 221 - 2 - 134 =
        // 85: a trophy 100 high is scaled to 0.85. Smaller trophies are not enlarged.
        const int32_t room = std::max(textTop - 2 - (panel.y + TrophyTop), 1);
        const float scale = std::min(1.0f, static_cast<float>(room) / static_cast<float>(trophy->GetHeight()));
        const float centreX = static_cast<float>(panel.x + panel.width / 2);
        const int32_t trophyX = panel.x + (panel.width - trophy->GetWidth()) / 2;
        // Scaling about the top centre leaves the trophy's upper edge in place and draws its foot
        // up, away from the text.
        g.PushScale(scale, scale, centreX, static_cast<float>(panel.y + TrophyTop));
        g.DrawImage(trophy, trophyX, panel.y + TrophyTop);
        if (glow > 0.0)
            DrawImageAdditive(g, trophy, trophyX, panel.y + TrophyTop, static_cast<int32_t>(40.0 * glow));
        g.PopTransform();
    }
    // Goes from ValueRed's channels at no glow to a brighter red at full glow; at half glow the
    // red channel is 218. The clamp keeps each channel between its two ends.
    const auto blend = [glow](int32_t from, int32_t to) {
        return static_cast<int32_t>(from + (to - from) * std::clamp(glow, 0.0, 1.0));
    };
    g.SetColor(Color(blend(0xB6, 0xFF), blend(0x2A, 0x44), blend(0x2C, 0x44)));
    DrawWrappedTiny(g, text, Rect(panel.x + 20, textTop, panel.width - 40, 0), panel.y + panel.height - 15, 0);
    if (zooming)
        g.PopTransform();
}

} // namespace Vorn
