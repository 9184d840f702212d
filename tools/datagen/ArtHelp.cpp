// The help pages: ten 500 x 283 pictures, each a part of the board as the player sees it (drawn
// from the game's own machines, food, customers and HUD at their board places) or a row of the
// game's own pictures, with the page's title in the banner and the words that explain it. The
// dialog draws nothing on these pages, so every word is baked in. Each page keeps where it put its
// texts and pictures, so that the text-fit check holds the texts to their room.
#include "tools/datagen/ArtHelp.h"
#include "tools/datagen/ArtKit.h"
#include "tools/datagen/ContactSheet.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace Vorn::datagen {

namespace {

constexpr int32_t PageWidth = 500;
constexpr int32_t PageHeight = 283;
constexpr float BannerHeight = 40.0f;
// Left edge of the text column beside a picture.
constexpr float TextColumn = 262.0f;
// The texts keep this far from the page's edges, which the dialog's frame overlaps, and below the
// banner.
constexpr int32_t PageMargin = 8;

// A help page being drawn, and where its texts and pictures went.
struct Page {
    Canvas& canvas;
    PageLayout layout;
};

// The part of the w x h rectangle at (x, y) that a picture scaled into it covers (alpha above a
// quarter); an empty rectangle at (x, y) for a picture that covers nothing.
PageRect Covered(const Canvas& picture, int32_t x, int32_t y, int32_t w, int32_t h)
{
    const std::vector<uint32_t> argb = picture.ToArgb();
    int32_t left = picture.Width();
    int32_t top = picture.Height();
    int32_t right = 0;
    int32_t bottom = 0;
    for (int32_t row = 0; row < picture.Height(); ++row) {
        for (int32_t col = 0; col < picture.Width(); ++col) {
            if ((argb[static_cast<size_t>(row * picture.Width() + col)] >> 24) <= 64)
                continue;
            left = std::min(left, col);
            top = std::min(top, row);
            right = std::max(right, col + 1);
            bottom = std::max(bottom, row + 1);
        }
    }
    if (right <= left)
        return PageRect {x, y, 0, 0};
    const auto scaled = [](int32_t v, int32_t size, int32_t to) { return v * to / std::max(size, 1); };
    const int32_t x0 = x + scaled(left, picture.Width(), w);
    const int32_t y0 = y + scaled(top, picture.Height(), h);
    const int32_t x1 = x + (right * w + picture.Width() - 1) / std::max(picture.Width(), 1);
    const int32_t y1 = y + (bottom * h + picture.Height() - 1) / std::max(picture.Height(), 1);
    return PageRect {x0, y0, x1 - x0, y1 - y0};
}

void AddPicture(Page& page, const std::string& name, const PageRect& covers)
{
    page.layout.parts.push_back(PagePart {name, covers, 0, false});
}

// One cel of a named picture (a 1 x 1 blank for an unknown name).
Canvas Picture(const std::string& name, int32_t cel = 0)
{
    ImageRecipe recipe;
    if (!FindImageRecipe(name, recipe))
        return Canvas(1, 1);
    const Canvas whole = DrawRecipe(recipe);
    const int32_t index = std::clamp(cel, 0, recipe.CelCount() - 1);
    Canvas one(recipe.CelWidth(), recipe.CelHeight());
    one.Draw(whole, -(index % recipe.cols) * recipe.CelWidth(), -(index / recipe.cols) * recipe.CelHeight());
    return one;
}

// The board mock-up is the same for every page; drawn once.
const Canvas& Board()
{
    static const Canvas board = BoardMockUp();
    return board;
}

// The board's rectangle (x, y, w, h) scaled into the page's rectangle (px, py, pw, ph) and framed.
void BoardPart(Page& page, int32_t x, int32_t y, int32_t w, int32_t h, int32_t px, int32_t py, int32_t pw, int32_t ph)
{
    Canvas part(w, h);
    part.Draw(Board(), -x, -y);
    page.canvas.DrawScaled(part, px, py, pw, ph);
    page.canvas.Fill(Subtract(RoundRect(static_cast<float>(px) - 3, static_cast<float>(py) - 3, static_cast<float>(pw) + 6,
                                          static_cast<float>(ph) + 6, 6),
                                Box(static_cast<float>(px), static_cast<float>(py), static_cast<float>(pw), static_cast<float>(ph))),
                     Palette::Ink);
    AddPicture(page, "the board", PageRect {px - 3, py - 3, pw + 6, ph + 6});
}

void Put(Page& page, const std::string& name, float cx, float cy, float scale = 1.0f, int32_t cel = 0)
{
    const Canvas picture = Picture(name, cel);
    const auto w = static_cast<int32_t>(std::lround(static_cast<float>(picture.Width()) * scale));
    const auto h = static_cast<int32_t>(std::lround(static_cast<float>(picture.Height()) * scale));
    const int32_t x = static_cast<int32_t>(std::lround(cx)) - w / 2;
    const int32_t y = static_cast<int32_t>(std::lround(cy)) - h / 2;
    if (scale == 1.0f)
        page.canvas.Draw(picture, x, y);
    else
        page.canvas.DrawScaled(picture, x, y, w, h);
    AddPicture(page, name, Covered(picture, x, y, w, h));
}

TextStyle BodyStyle()
{
    TextStyle style;
    style.pixelSize = 14.0f;
    style.bold = false;
    style.fill = Palette::Ink;
    return style;
}

// How far a line's descenders reach below its baseline, as a share of the size.
constexpr float Descent = 0.25f;

// Word-wrapped lines from (x, top) within width; returns the y below the last line.
float Paragraph(Page& page, const std::string& text, float x, float top, float width, const TextStyle& style)
{
    const float step = style.pixelSize * 1.3f;
    std::istringstream words(text);
    std::string word;
    std::string line;
    float baseline = top + style.pixelSize;
    float widest = 0.0f;
    const auto flush = [&] {
        widest = std::max(widest, page.canvas.Text(line, x, baseline, style));
        baseline += step;
        line.clear();
    };
    while (words >> word) {
        const std::string longer = line.empty() ? word : line + " " + word;
        if (!line.empty() && Canvas::TextWidth(longer, style) > width)
            flush();
        line = line.empty() ? word : line + " " + word;
    }
    if (!line.empty())
        flush();
    const float bottom = baseline - step + style.pixelSize * Descent;
    const auto left = static_cast<int32_t>(std::floor(x));
    const auto upper = static_cast<int32_t>(std::floor(top));
    page.layout.parts.push_back(PagePart {text,
                                          PageRect {left, upper, static_cast<int32_t>(std::ceil(x + widest)) - left,
                                                    static_cast<int32_t>(std::ceil(bottom)) - upper},
                                          static_cast<int32_t>(std::floor(width)), true});
    return baseline - style.pixelSize + 4.0f;
}

// The explanation beside a picture: a short lead in bold, then the body.
void Explain(Page& page, const std::string& lead, const std::string& body, float x = TextColumn, float top = 58.0f)
{
    TextStyle leadStyle = BodyStyle();
    leadStyle.bold = true;
    leadStyle.pixelSize = 15.0f;
    leadStyle.fill = Palette::TrimRed;
    const float width = static_cast<float>(PageWidth) - x - 14.0f;
    const float next = Paragraph(page, lead, x, top, width, leadStyle);
    Paragraph(page, body, x, next + 4.0f, width, BodyStyle());
}

void Plus(Page& page, float cx, float cy, const char* sign)
{
    TextStyle style;
    style.pixelSize = 26.0f;
    style.outline = 2.0f;
    page.canvas.TextCentred(sign, cx, cy, style);
    // The sign's glyph stands inside its capital height, with the outline round it.
    const float half = Canvas::TextWidth(sign, style) / 2 + style.outline;
    const float rise = style.pixelSize * 0.37f + style.outline;
    page.layout.parts.push_back(PagePart {sign,
                                          PageRect {static_cast<int32_t>(std::floor(cx - half)), static_cast<int32_t>(std::floor(cy - rise)),
                                                    static_cast<int32_t>(std::ceil(2 * half)), static_cast<int32_t>(std::ceil(2 * rise))},
                                          0, true});
}

// The top bar's left corner at (x, y) with stand-in money and goal, where the board writes them.
void Hud(Page& page, int32_t x, int32_t y)
{
    Put(page, "IMAGE_INTERFACE_NORMAL_LEFT", static_cast<float>(x) + 100, static_cast<float>(y) + 29);
    TextStyle money = BodyStyle();
    money.bold = true;
    money.pixelSize = 16.0f;
    const std::string amount = "$125";
    page.canvas.Text(amount, static_cast<float>(x) + 75 - Canvas::TextWidth(amount, money), static_cast<float>(y) + 20, money);
    const Canvas bar = Picture("IMAGE_INTERFACE_PROGRESS_BAR");
    page.canvas.Draw(bar, x + 31, y + 26);
    TextStyle label = BodyStyle();
    label.pixelSize = 11.0f;
    page.canvas.TextCentred("Goal: $100", static_cast<float>(x + 31) + static_cast<float>(bar.Width()) / 2,
                            static_cast<float>(y + 26) + static_cast<float>(bar.Height()) / 2, label);
}

// The robot awake, flying toward the player on its jet, centred on (cx, cy).
void AwakeRobot(Page& page, float cx, float cy, float scale)
{
    // The cel that flies down the screen, toward the customers; its jet stands 3 right and 50
    // below the body's cel, as the board draws them.
    constexpr int32_t FacingCel = 7;
    const Canvas body = Picture("IMAGE_CHEFBOT_ROTATE", FacingCel);
    const Canvas jet = Picture("IMAGE_CHEFBOTBLAST_ROTATE", FacingCel);
    const float w = static_cast<float>(body.Width()) * scale;
    const float h = static_cast<float>(body.Height()) * scale;
    const auto x = static_cast<int32_t>(std::lround(cx - w / 2));
    const auto y = static_cast<int32_t>(std::lround(cy - h / 2));
    const int32_t jetX = x + static_cast<int32_t>(std::lround(3 * scale));
    const int32_t jetY = y + static_cast<int32_t>(std::lround(50 * scale));
    const auto jetW = static_cast<int32_t>(std::lround(static_cast<float>(jet.Width()) * scale));
    const auto jetH = static_cast<int32_t>(std::lround(static_cast<float>(jet.Height()) * scale));
    page.canvas.DrawScaled(jet, jetX, jetY, jetW, jetH);
    page.canvas.DrawScaled(body, x, y, static_cast<int32_t>(std::lround(w)), static_cast<int32_t>(std::lround(h)));
    AddPicture(page, "IMAGE_CHEFBOTBLAST_ROTATE", Covered(jet, jetX, jetY, jetW, jetH));
    AddPicture(page, "IMAGE_CHEFBOT_ROTATE",
               Covered(body, x, y, static_cast<int32_t>(std::lround(w)), static_cast<int32_t>(std::lround(h))));
}

void Banner(Page& page, int32_t number, const std::string& title)
{
    Canvas& canvas = page.canvas;
    canvas.Fill(Box(0, 0, PageWidth, PageHeight), Palette::Cream);
    canvas.Fill(Box(0, 0, PageWidth, BannerHeight), Palette::CounterRed);
    canvas.Fill(Box(0, BannerHeight - 4, PageWidth, 4), Palette::TrimRed);
    BakedWord(canvas, title, 260, BannerHeight / 2 - 1, 400, 22, 2.5f);
    TextStyle badge;
    badge.pixelSize = number < 10 ? 20.0f : 15.0f;
    badge.outline = 2.5f;
    canvas.Styled(Circle(24, BannerHeight / 2 - 1, 15), Palette::Gold, 2.0f, false);
    canvas.TextCentred(std::to_string(number), 24, BannerHeight / 2 - 1, badge);
}

// A page that shows a part of the board beside its explanation.
struct BoardPage {
    int32_t index;
    const char* title;
    // The board's rectangle and where it goes on the page.
    int32_t from[4];
    int32_t to[4];
    const char* lead;
    const char* body;
};

constexpr BoardPage BoardPages[] = {
    {0, "Your Restaurant", {0, 0, 800, 600}, {14, 54, 232, 174}, "Customers sit at the counter and order.",
     "The robot's conveyor belt brings the food, and the machines along the top cook, fill and pour. Build what "
     "each customer wants and serve it before they lose patience."},
    {1, "Taking Orders", {220, 370, 220, 230}, {20, 52, 210, 220}, "Each customer thinks of an order.",
     "The bubble shows what they want. Serve every item in it and the order is done; the customer pays and leaves "
     "happy."},
    {2, "Picking Up Food", {0, 0, 470, 240}, {14, 60, 235, 120}, "Click food on the conveyor belt to pick it up.",
     "Click again where it goes: on a plate, on the work table, in a machine or on a customer. Mistakes go in the "
     "trash can."},
    {4, "Drinks and Machines", {470, 55, 330, 190}, {14, 58, 232, 134}, "Drop a cup on a drink machine to fill it.",
     "Machines work on their own. Take the drink or the side when it is ready; a full platform cannot take the next "
     "cup."},
};

void DrawHelpPage(Page& page, int32_t index)
{
    for (const BoardPage& shown : BoardPages) {
        if (shown.index != index)
            continue;
        Banner(page, index + 1, shown.title);
        BoardPart(page, shown.from[0], shown.from[1], shown.from[2], shown.from[3], shown.to[0], shown.to[1],
                  shown.to[2], shown.to[3]);
        Explain(page, shown.lead, shown.body);
        if (index == 1) {
            // What a served customer shows: hearts for every star still left.
            Put(page, "IMAGE_SERVICE_5", 330, 194, 1.3f);
            Paragraph(page, "Served with all five stars left, a customer shows a row of hearts and tips the most.", TextColumn, 210,
                      static_cast<float>(PageWidth) - TextColumn - 14.0f, BodyStyle());
        }
        return;
    }
    switch (index) {
    case 3: {
        Banner(page, 4, "Building a Dish");
        const char* parts[] = {"IMAGE_FOOD_BottomBun", "IMAGE_FOOD_BeefPatty", "IMAGE_FOOD_Cheese", "IMAGE_FOOD_TopBun"};
        float x = 40.0f;
        for (size_t i = 0; i < std::size(parts); ++i) {
            Put(page, parts[i], x, 92);
            if (i + 1 < std::size(parts))
                Plus(page, x + 48, 92, "+");
            x += 96.0f;
        }
        BoardPart(page, 500, 340, 210, 150, 20, 140, 168, 120);
        Explain(page, "Put the parts together on the work table.",
                "Drop each part on the dish you are building. When the dish matches the order, carry it to the "
                "customer.",
                210.0f, 140.0f);
        break;
    }
    case 5:
        Banner(page, 6, "Patience");
        BoardPart(page, 0, 400, 240, 200, 20, 52, 200, 166);
        // The rows of stars the board draws under an order: green for five, yellow for three,
        // red for one, each star its width + 1 apart.
        for (int32_t stars = 5; stars >= 1; stars -= 2) {
            const char* star = stars >= 4 ? "IMAGE_GREEN_STAR" : stars == 3 ? "IMAGE_YELLOW_STAR" : "IMAGE_RED_STAR";
            const float middle = 120 + static_cast<float>(5 - stars) * 55.0f;
            for (int32_t i = 0; i < stars; ++i)
                Put(page, star, middle + (static_cast<float>(i) - static_cast<float>(stars - 1) / 2.0f) * 21.0f, 240);
        }
        Explain(page, "The stars under an order show how patient a customer still is.",
                "The longer a customer waits, the fewer stars are left. One who runs out of stars leaves without "
                "paying.");
        break;
    case 6:
        Banner(page, 7, "Tips and the Robot");
        Put(page, "IMAGE_CHEFBOT_METER", 60, 150, 1.5f, 10);
        Plus(page, 127, 150, "=");
        AwakeRobot(page, 190, 140, 1.6f);
        Explain(page, "Fast service earns bigger tips.",
                "Happy customers fill the tip meter. When it is full the robot wakes up: drop it on a customer and "
                "it serves the whole order.");
        break;
    case 7: {
        Banner(page, 8, "Power-ups");
        const char* icons[] = {"IMAGE_POWERUP_SPEED", "IMAGE_POWERUP_ALLHAPPY", "IMAGE_POWERUP_MONEY", "IMAGE_POWERUP_COOKIE"};
        const char* words[] = {"Speed: machines work faster for a while.", "Happy: patience stops running out for a while.",
                               "Money: extra money at once.", "Cookie: new treats for the sample tray."};
        for (size_t i = 0; i < std::size(icons); ++i) {
            const float y = 66.0f + static_cast<float>(i) * 42.0f;
            Put(page, icons[i], 44, y, 2.0f);
            Paragraph(page, words[i], 80, y - 12, 400, BodyStyle());
        }
        Paragraph(page, "Power-ups ride on the conveyor belt. Give one to a customer and it works at once.", 20, 228,
                  460, BodyStyle());
        break;
    }
    case 8:
        Banner(page, 9, "Reaching the Goal");
        Hud(page, 20, 56);
        Put(page, "IMAGE_GOAL", 124, 200, 0.6f);
        Explain(page, "Earn the day's money goal to win the level.",
                "Your money shows in the top corner. Serve well for an expert score, and finish with every customer "
                "happy for a perfect day.");
        break;
    default: {
        Banner(page, 10, "Your Menu");
        // Two offers of the menu chooser, the second one chosen.
        Put(page, "IMAGE_ITEM_BUTTON", 72, 130, 1.1f, 0);
        Put(page, "IMAGE_FOOD_SmallCola", 72, 130);
        Put(page, "IMAGE_ITEM_BUTTON", 172, 130, 1.1f, 1);
        Put(page, "IMAGE_FOOD_Donut", 172, 134);
        Put(page, "IMAGE_FOOD_DonutSprinkles", 172, 134);
        Put(page, "IMAGE_CHECKMARK", 206, 90, 1.2f);
        Explain(page, "Before most levels you choose a new menu item.",
                "Customers start ordering it at once. The recipe book in the options shows how every item on your "
                "menu is made.",
                230.0f);
        break;
    }
    }
}

const RecipeTable& HelpTable()
{
    static const RecipeTable table = [] {
        RecipeTable t;
        for (int32_t page = 0; page < HelpPageCount; ++page) {
            t["IMAGE_HELP_PAGE" + std::to_string(page + 1)] = [page] {
                return Single(PageWidth, PageHeight, "help",
                              [page](Canvas& c) {
                                  Page drawn {c, {}};
                                  DrawHelpPage(drawn, page);
                              },
                              CheckOpaque);
            };
        }
        return t;
    }();
    return table;
}

} // namespace

bool FindHelpRecipe(const std::string& name, ImageRecipe& recipe)
{
    return FindInTable(HelpTable(), name, recipe);
}

std::vector<PageLayout> HelpPageLayouts()
{
    std::vector<PageLayout> layouts;
    for (int32_t index = 0; index < HelpPageCount; ++index) {
        Canvas canvas(PageWidth, PageHeight);
        Page page {canvas, {}};
        page.layout.where = "the help's page " + std::to_string(index + 1);
        page.layout.room = PageRect {PageMargin, static_cast<int32_t>(BannerHeight), PageWidth - 2 * PageMargin,
                                     PageHeight - static_cast<int32_t>(BannerHeight) - PageMargin};
        DrawHelpPage(page, index);
        layouts.push_back(std::move(page.layout));
    }
    return layouts;
}

} // namespace Vorn::datagen
