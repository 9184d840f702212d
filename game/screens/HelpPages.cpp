// The help dialog's text pages: the markup of the string table's help entries (blocks of text
// placed by their attributes, with named pictures) and the pictures drawn in front of a section.
#include "game/screens/HelpDialog.h"

#include "game/app/MyApp.h"
#include "game/app/QuorvaneProfile.h"
#include "game/items/core/ItemCoords.h"
#include "game/items/core/ItemTypeIds.h"
#include "game/items/core/ItemTypes.h"
#include "game/items/drawing/GameStrings.h"
#include "game/resources/ResourceGroups.h"
#include "game/resources/ResourceIds.h"

#include "VornAppFramework/graphics/Font.h"
#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/graphics/Image.h"
#include "VornAppFramework/graphics/TextFlow.h"
#include "VornAppFramework/loading/ResourceManager.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstddef>
#include <limits>

namespace Vorn {

namespace {

// Matches the width of the dialog's pageArea; default block widths are worked out from it.
constexpr int32_t PageWidth = 500;
constexpr int32_t DefaultX = 10;
// Indexed by a block's "color" attribute, which is clamped to 0 and 1; a third colour needs a
// wider clamp too.
constexpr uint32_t TextColours[] = { 0xA75B31, 0x6F2E0A };
constexpr int32_t MenuLabelCount = 5;

// The entries each section starts at, and the picture drawn in front of it (none past 1).
constexpr int32_t SectionEntries[] = { StringId::Page1, StringId::Page2, StringId::Page3, StringId::Page4,
                                       StringId::Page5, StringId::Page6, StringId::Page7 };

// Sums are formed in 64 bits and then limited here, so extreme markup numbers stop at the int32
// ends instead of wrapping round.
int32_t Held(int64_t value)
{
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// An optional sign and the leading decimal digits from pos; 0 without digits.
int64_t ReadDecimal(const std::string& text, size_t pos)
{
    bool negative = false;
    if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) {
        negative = text[pos] == '-';
        ++pos;
    }
    int64_t value = 0;
    // "99999999999" grows to 9999999999, passes the int32 range and then ignores the last digit;
    // Held turns it into 2147483647. Stopping there also keeps the 64-bit value itself from
    // overflowing.
    for (; pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos])) != 0; ++pos) {
        // Past the int32 range the value only needs to stay past it.
        if (value <= std::numeric_limits<int32_t>::max())
            value = value * 10 + (text[pos] - '0');
    }
    return negative ? -value : value;
}

// An item type's picture with its anchor at (x, y), scaled about the anchor.
void DrawItemAt(Graphics& g, int32_t type, float atX, float atY, float scale)
{
    Image* picture = GetItemTypeImage(type);
    if (picture == nullptr)
        return;
    const ItemCoordsTable* coords = GetItemCoordsTable();
    // Without the coordinates table the anchor falls back to the picture's top-left corner.
    const float ax = coords != nullptr ? static_cast<float>(coords->Get(type).ox) : 0.0f;
    const float ay = coords != nullptr ? static_cast<float>(coords->Get(type).oy) : 0.0f;
    // The scaling leaves the point (atX, atY) where it is. With an anchor 10 pixels in and scale
    // 0.7, the left edge lands 7 pixels left of atX.
    g.PushScale(scale, scale, atX, atY);
    g.DrawImageF(picture, atX - ax, atY - ay);
    g.PopTransform();
}

// The kitchen in small: the robot and its conveyor belt as the board draws them, at this scale,
// and the column the page's words start at, which the belt stops short of.
constexpr float KitchenScale = 0.7f;
constexpr int32_t KitchenWidth = 312;

// Must agree with the test in BuildPages: that one counts the sections, this one ends their text.
bool StartsSection(int32_t entry)
{
    const std::string key = GetLocStringName(entry);
    return key.size() >= 4 && StrEqualNoCase(key.substr(0, 4).c_str(), "Page");
}

} // namespace

int32_t ReadHelpRelativeInt(const std::string& text, int32_t defaultValue, int32_t base, int32_t secondBase)
{
    if (text.empty())
        return defaultValue;
    if (text[0] != '+')
        return Held(ReadDecimal(text, 0));
    // With base 100 and secondBase 40, "+b5" gives 145, "+5" gives 105 and "5" gives 5. A sign may
    // follow the prefix, so "+-5" gives 95.
    if (text.size() > 1 && text[1] == 'b')
        return Held(ReadDecimal(text, 2) + base + secondBase);
    return Held(ReadDecimal(text, 1) + base);
}

bool ReadHelpIntList(const std::string& text, std::vector<int32_t>& list)
{
    if (text.empty())
        return false;
    size_t pos = 0;
    // Each round reads one number and goes on only after a comma: "10, -0x1F,7" appends 10, -31
    // and 7. A missing number counts as 0, so "1,,2" gives 1, 0, 2 and "1," gives 1, 0.
    while (true) {
        // Space is skipped only before a number. After one it ends the list, so "10 ,20" appends
        // just 10.
        while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos])) != 0)
            ++pos;
        bool negative = false;
        if (pos < text.size() && text[pos] == '-') {
            negative = true;
            ++pos;
        }
        int64_t value = 0;
        const bool hex = pos + 1 < text.size() && text[pos] == '0' && (text[pos + 1] == 'x' || text[pos + 1] == 'X');
        if (hex)
            pos += 2;
        for (; pos < text.size(); ++pos) {
            const auto ch = static_cast<unsigned char>(text[pos]);
            int digit = -1;
            if (std::isdigit(ch) != 0)
                digit = ch - '0';
            else if (hex && std::isxdigit(ch) != 0)
                digit = std::tolower(ch) - 'a' + 10;
            if (digit < 0)
                break;
            // The same limit as in ReadDecimal, for both number bases. 0xFFFFFFFF reaches
            // 4294967295 and is held at 2147483647; it does not become -1.
            if (value <= std::numeric_limits<int32_t>::max())
                value = value * (hex ? 16 : 10) + digit;
        }
        list.push_back(Held(negative ? -value : value));
        if (pos >= text.size() || text[pos] != ',')
            return true;
        ++pos;
    }
}

int32_t HelpDialog::GetRelativeInt(int32_t entry, const char* name, int32_t defaultValue, int32_t base,
                                   int32_t secondBase)
{
    return ReadHelpRelativeInt(GetLocStringAttrCopy(entry, name), defaultValue, base, secondBase);
}

bool HelpDialog::ParseIntList(int32_t entry, const char* name, std::vector<int32_t>& list)
{
    return ReadHelpIntList(GetLocStringAttrCopy(entry, name), list);
}

void HelpDialog::DrawPage(Graphics& g, int32_t page)
{
    if (page < 0 || page >= static_cast<int32_t>(pageSections.size()))
        return;
    const int32_t section = pageSections[static_cast<size_t>(page)];
    // The table has seven sections; a page whose section lies beyond it stays blank.
    if (section < 0 || section >= static_cast<int32_t>(std::size(SectionEntries)))
        return;
    // The section's picture comes first so that the text lies over it.
    if (section == 0)
        DrawMachinePicture(g);
    else if (section == 1)
        DrawOrderBubble(g);
    DrawTextBlocks(g, SectionEntries[section], page);
}

void HelpDialog::DrawTextBlocks(Graphics& g, int32_t first, int32_t /*page*/)
{
    // All zero at the start, so relative positions in the first block count from the page area's
    // corner.
    int32_t previousX = 0;
    int32_t previousY = 0;
    int32_t previousHeight = 0;
    for (int32_t entry = first; entry <= LastMarkupEntry; ++entry) {
        // The first entry is exempt, since its own key starts the section and would end the loop
        // at once.
        if (entry != first && (GetLocStringName(entry).empty() || StartsSection(entry)))
            break;
        const int32_t blockX = GetRelativeInt(entry, "x", DefaultX, previousX, 0);
        // After a block at y 40 with text 34 high, "+b8" gives 82, below that text, while "+8"
        // gives 48, measured from its top. Without the attribute y is 0, not the end of the
        // previous block.
        const int32_t blockY = GetRelativeInt(entry, "y", 0, previousY, previousHeight);
        // The right margin equals the left one but is at most 10: x 4 gives 500 - 4 - 4 = 492, x
        // 10 gives 480, and x 200 gives 290.
        const int32_t defaultWidth = Held(int64_t { PageWidth } - std::min(blockX, DefaultX) - blockX);
        const int32_t blockWidth = GetLocStringAttrIntC(entry, "width", defaultWidth);
        const int32_t spacing = GetLocStringAttrIntC(entry, "spacing", 0);
        const int32_t colour = std::clamp(GetLocStringAttrIntC(entry, "color", 0), 0, 1);
        // Clamped because it indexes both arrays below, whose entries belong together by position.
        const int32_t fontIndex = std::clamp(GetLocStringAttrIntC(entry, "font", 0), 0, 2);
        Font* const fonts[] = { FONT_SMALL, FONT_SMALL_PLUS, FONT_MEDIUM };
        const int32_t lineHeights[] = { 14, 15, 17 };
        g.SetColor(Color(TextColours[colour]));
        g.SetFont(fonts[fontIndex]);

        const std::string picture = GetLocStringAttrCopy(entry, "image");
        if (!picture.empty()) {
            // A leading "+" counts from this block's own corner, not the previous block's; a plain
            // number is a place on the page.
            DrawPicture(g, picture, GetRelativeInt(entry, "imgx", 0, blockX, 0),
                        GetRelativeInt(entry, "imgy", 0, blockY, 0));
        }
        TextFlow flow;
        flow.area = Rect(blockX, blockY, blockWidth, 0);
        // The spacing is added to the font's line height: the third font with -2 gets lines of 15.
        flow.lineSpacing = Held(int64_t { lineHeights[fontIndex] } + spacing);
        flow.justification = GetLocStringAttrIntC(entry, "justify", -1);
        flow.emptyLineSpacing = GetLocStringAttrIntC(entry, "return", -1);
        ParseIntList(entry, "li", flow.leftInsets);
        ParseIntList(entry, "ri", flow.rightInsets);
        // Only the text's height is carried on. A picture does not push the next block down, so
        // the markup must leave room for it.
        previousHeight = flow.Layout(g, GetLocString(entry));
        previousX = blockX;
        previousY = blockY;
    }
}

void HelpDialog::DrawAnimatedIcon(Graphics& g, Image* image, int32_t atX, int32_t atY)
{
    if (image == nullptr)
        return;
    // The update count wraps; read as unsigned it keeps stepping forward through the cels.
    const auto cels = static_cast<uint32_t>(std::max(image->GetAnimCelCount(), 1));
    // Each cel lasts four updates: with 8 cels, update 37 shows cel 9 % 8 = 1.
    g.DrawImageCel(image, atX, atY, static_cast<int32_t>((static_cast<uint32_t>(updateCount) / 4u) % cels));
}

void HelpDialog::DrawPicture(Graphics& g, const std::string& name, int32_t atX, int32_t atY)
{
    const char* const animated[] = { "pow_speed", "pow_happy", "pow_money", "pow_cookie" };
    // In the same order as the names above; the match's index picks the icon.
    Image* const icons[] = { IMAGE_POWERUP_SPEED, IMAGE_POWERUP_ALLHAPPY, IMAGE_POWERUP_MONEY, IMAGE_POWERUP_COOKIE };
    for (size_t i = 0; i < std::size(animated); ++i) {
        if (StrEqualNoCase(name.c_str(), animated[i])) {
            DrawAnimatedIcon(g, icons[i], atX, atY);
            return;
        }
    }
    if (StrEqualNoCase(name.c_str(), "workstation")) {
        if (IMAGE_CONVEYOR_WORKTABLE != nullptr)
            g.DrawImage(IMAGE_CONVEYOR_WORKTABLE, atX, atY);
    } else if (StrEqualNoCase(name.c_str(), "chefbot")) {
        DrawAwakeRobot(g, atX, atY);
    } else if (StrEqualNoCase(name.c_str(), "menuchoice")) {
        DrawMenuChoice(g, atX, atY);
    } else if (StrEqualNoCase(name.c_str(), "trophy")) {
        if (IMAGE_LS_TROPHY != nullptr)
            g.DrawImage(IMAGE_LS_TROPHY, atX, atY);
    } else if (StrEqualNoCase(name.c_str(), "treattray")) {
        DrawTreatTray(g, atX, atY);
    } else if (StrEqualNoCase(name.c_str(), "mainmenu")) {
        // This picture has a fixed place of its own, so the markup's imgx and imgy have no effect
        // on it.
        DrawMainMenuPicture(g);
    }
}

void HelpDialog::DrawAwakeRobot(Graphics& g, int32_t atX, int32_t atY)
{
    // The cel that flies down the screen toward the customers, its jet under it where the board
    // puts the jet: 3 right and 50 below the body's cel.
    constexpr int32_t FacingCel = 7;
    // Drawn before the body so that the body covers the top of the jet.
    if (IMAGE_CHEFBOTBLAST_ROTATE != nullptr)
        g.DrawImageCel(IMAGE_CHEFBOTBLAST_ROTATE, atX + 3, atY + 50, FacingCel);
    if (IMAGE_CHEFBOT_ROTATE != nullptr)
        g.DrawImageCel(IMAGE_CHEFBOT_ROTATE, atX, atY, FacingCel);
}

void HelpDialog::DrawMenuChoice(Graphics& g, int32_t atX, int32_t atY)
{
    // Two offers of the item chooser side by side, the second one chosen.
    Image* card = IMAGE_ITEM_BUTTON;
    if (card == nullptr)
        return;
    const int32_t cardWidth = card->GetCelRect(0).width;
    const int32_t cardHeight = card->GetCelRect(0).height;
    // Each offer's pictures, bottom first: the sprinkles are icing laid over a plain donut.
    const std::array<std::array<int32_t, 2>, 2> offers = { { { ItemType::SmallCola, ItemTypeNone },
                                                             { ItemType::Donut, ItemType::DonutSprinkles } } };
    for (int32_t i = 0; i < 2; ++i) {
        // Cards stand 12 pixels apart: with atX 10 and cards 100 wide they start at 10 and 122.
        const int32_t cardX = atX + i * (cardWidth + 12);
        // The loop index is also the cel, so the second card shows the button picture's second
        // look.
        g.DrawImageCel(card, cardX, atY, i);
        for (const int32_t type : offers[static_cast<size_t>(i)]) {
            if (type != ItemTypeNone)
                DrawItemAt(g, type, static_cast<float>(cardX + cardWidth / 2), static_cast<float>(atY + cardHeight * 3 / 4), 1.0f);
        }
    }
    // The mark is centred on the second card's right edge. With atX 10 and cards 100 wide that
    // edge is at 222, so a mark 30 wide starts at 207.
    if (IMAGE_CHECKMARK != nullptr)
        g.DrawImage(IMAGE_CHECKMARK, atX + 2 * cardWidth + 12 - IMAGE_CHECKMARK->GetWidth() / 2, atY - 6);
}

void HelpDialog::DrawTreatTray(Graphics& g, int32_t atX, int32_t atY)
{
    if (IMAGE_SNACKTRAY_BASE != nullptr)
        g.DrawImage(IMAGE_SNACKTRAY_BASE, atX, atY);
    if (IMAGE_SNACKTRAY_PLATE != nullptr)
        g.DrawImage(IMAGE_SNACKTRAY_PLATE, atX + 2, atY);
    Image* treat = GetItemTypeImage(ItemType::Treat);
    const ItemCoordsTable* coords = GetItemCoordsTable();
    // The anchor is taken off each place below, so the places say where a treat's anchor stands on
    // the plate, not its corner.
    const int32_t ax = coords != nullptr ? coords->Get(ItemType::Treat).ox : 0;
    const int32_t ay = coords != nullptr ? coords->Get(ItemType::Treat).oy : 0;
    // In drawing order: the second and fourth stand lower than the one before them and overlap it
    // in front.
    const Point places[] = { { 40, 5 }, { 24, 13 }, { 70, 9 }, { 54, 17 } };
    for (const Point& place : places)
        g.DrawImage(treat, atX + 2 + place.x - ax, atY + place.y - ay);
}

void HelpDialog::DrawMainMenuPicture(Graphics& g)
{
    // DrawTextBlocks sets the block's font and colour before it draws the picture and lays out the
    // text afterwards, so both must be as they were on return.
    Font* const savedFont = g.GetFont();
    const Color savedColour = g.GetColor();
    g.Translate(12, 25);
    g.PushScale(0.56f, 0.56f, 0.0f, 0.0f);
    // What follows uses the main menu's own coordinates. Menu point (262, 135) lands at (12, 25)
    // and distances from it shrink to 0.56, so the centre line at x 405 lands near 92.
    g.Translate(-262, -135);
    if (IMAGE_MM_MENU != nullptr)
        g.DrawImage(IMAGE_MM_MENU, 237, 148);
    if (IMAGE_MM_WELCOMEBACK != nullptr)
        g.DrawImage(IMAGE_MM_WELCOMEBACK, 297, 175);
    const auto* game = dynamic_cast<MyApp*>(App());
    // Without a current profile the menu is drawn with no name on it.
    const QuorvaneProfile* player = game != nullptr ? game->GetCurrentProfile() : nullptr;
    if (player != nullptr && FONT_LABEL != nullptr) {
        g.SetFont(FONT_LABEL);
        g.SetColor(Color(0xBE4244));
        g.DrawString(player->name, 405 - FONT_LABEL->StringWidth(player->name) / 2, 240);
    }
    if (Font* font = FONT_MAINMENU_BUTTON; font != nullptr) {
        font->SetLayerColor(DualString("Outline"), Color(0x383838));
        g.SetFont(font);
        g.SetColor(Color(0xFFFFFF));
        for (int32_t i = 0; i < MenuLabelCount; ++i) {
            // The labels are fetched by counting up from the first id, so these five strings must
            // stay consecutive and in menu order.
            const DualString label = GetLocString(StringId::MainmenuStory + i);
            g.DrawString(label, 405 - font->StringWidth(label) / 2, 265 + 58 * i + font->GetAscent());
        }
    }
    g.PopTransform();
    // The translations are undone by hand: each Translate above needs its exact opposite here, or
    // the block's text would be shifted.
    g.Translate(262, 135);
    g.Translate(-12, -25);
    g.SetFont(savedFont);
    g.SetColor(savedColour);
}

void HelpDialog::DrawMachinePicture(Graphics& g)
{
    // The robot, the food riding its belt in front of it and the belt's lip and arm over them,
    // in the board's order.
    g.PushState();
    // Set before the scaling, so the limit is in page pixels; it cuts the belt and its food off
    // before the column of words.
    g.ClipRect(0, 0, KitchenWidth, pageArea.height);
    g.PushScale(KitchenScale, KitchenScale, 0.0f, 0.0f);
    if (IMAGE_CHEFTRON_LEFT != nullptr)
        g.DrawImage(IMAGE_CHEFTRON_LEFT, -1, 0);
    // DrawItemAt scales for itself, so the kitchen's scale is taken off here; otherwise the food
    // would be shrunk twice.
    g.PopTransform();
    // Left to right along the belt, where the board's items stand on it.
    static constexpr int32_t Riding[] = { ItemType::Lettuce, ItemType::BeefPatty, ItemType::TopBun,
                                          ItemType::LargeDrinkCont, ItemType::Donut };
    // The belt's height on the board, 130, becomes 91 on the page. The items' anchors stand at x
    // 186, 216, 246, 276 and 306, so whatever the last one shows beyond 312 is clipped.
    constexpr float BeltY = 130.0f * KitchenScale;
    float atX = 186.0f;
    for (const int32_t type : Riding) {
        DrawItemAt(g, type, atX, BeltY, KitchenScale);
        atX += 30.0f;
    }
    // Back to the board's coordinates for the parts in front of the food; the arm at (226, 149)
    // lands near (158, 104).
    g.PushScale(KitchenScale, KitchenScale, 0.0f, 0.0f);
    if (IMAGE_CHEFTRON_MASK != nullptr)
        g.DrawImage(IMAGE_CHEFTRON_MASK, 0, 59);
    if (IMAGE_CHEFTRON_RIGHT != nullptr)
        g.DrawImage(IMAGE_CHEFTRON_RIGHT, 226, 149);
    g.PopTransform();
    // Ends the clipping, so the work table and its plate are not cut at the kitchen's edge.
    g.PopState();
    // The work table below, a plate on it taking a fried egg.
    constexpr float TableX = 176.0f;
    constexpr float TableY = 132.0f;
    if (IMAGE_CONVEYOR_WORKTABLE != nullptr) {
        // Scaled about its own corner, so the table's top-left stays at (176, 132) in page pixels.
        g.PushScale(KitchenScale, KitchenScale, TableX, TableY);
        g.DrawImageF(IMAGE_CONVEYOR_WORKTABLE, TableX, TableY);
        g.PopTransform();
    }
    DrawItemAt(g, ItemType::PlateEntree, TableX + 68.0f, TableY + 58.0f, KitchenScale);
    // The same spot as the plate but 6 pixels higher, and drawn after it, so the egg lies on the
    // plate.
    DrawItemAt(g, ItemType::EggFried, TableX + 68.0f, TableY + 52.0f, KitchenScale);
}

void HelpDialog::DrawOrderBubble(Graphics& g)
{
    VornAppBase* application = App();
    if (application == nullptr || application->resourceManager == nullptr)
        return;
    Image* bubble = LoadImageById(*application->resourceManager, IMAGE_HELP_ORDERBUBBLE_ID);
    // Sits in the page's lower left corner with a margin of 2 pixels: in an area 283 high, a
    // bubble 100 high starts at y 181.
    if (bubble != nullptr)
        g.DrawImage(bubble, 2, pageArea.height - bubble->GetHeight() - 2);
}

} // namespace Vorn
