// Placed pictures of the screens on the generated data set, without a window: each screen is built
// as the game shows it and drawn, with its child widgets, into a destination that keeps no pixels
// but records every picture drawn and where. Where a picture shows is what its pixels cover there,
// not its whole rectangle: a frame may keep clear rows round its edge so that its neighbour may
// stand close. Pictures that the screen's design sets side by side (the trophy frames and the page
// buttons, the medals down a high-score column, the item chooser's cards) must not overlap; a
// card's food stays inside its slot and a Challenge card's name keeps clear of the card's frame.
#include "game/app/HighScoreMgr.h"
#include "game/app/MyApp.h"
#include "game/app/MyProfileMgr.h"
#include "game/app/QuorvaneProfile.h"
#include "game/app/TrophyMgr.h"
#include "game/items/core/Item.h"
#include "game/levels/LevelDef.h"
#include "game/levels/LevelParser.h"
#include "game/resources/ResourceIds.h"
#include "game/screens/FameScreen.h"
#include "game/screens/ItemChooseDialog.h"
#include "game/screens/ModeScreen.h"
#include "game/screens/MySimpleOptionsDialog.h"
#include "game/screens/TutorialDialog.h"
#include "game/items/menu/MenuCatalog.h"
#include "tests/game/screens/GameDataSetup.h"
#include "tests/support/ShippedFonts.h"
#include "tests/support/TestFolders.h"
#include "tests/VornAppFramework/resources/PlayerDataTestSupport.h"

#include "VornAppFramework/app/PlatformWin.h"
#include "VornAppFramework/graphics/CalcBoundsImage.h"
#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/graphics/Matrix3.h"
#include "VornAppFramework/graphics/MemoryImage.h"
#include "VornAppFramework/widgets/DialogButton.h"
#include "VornAppFramework/widgets/SimpleCheckbox.h"
#include "VornAppFramework/widgets/Widget.h"
#include "host/settings/Settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace Vorn {
namespace {

// A picture as it shows on the screen: the part of the destination its pixels cover.
struct Placed {
    Image* picture = nullptr;
    Rect shown;
};

bool Intersects(const Rect& a, const Rect& b)
{
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

bool Inside(const Rect& inner, const Rect& outer)
{
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

Rect Union(const Rect& a, const Rect& b)
{
    const int32_t left = std::min(a.x, b.x);
    const int32_t top = std::min(a.y, b.y);
    const int32_t right = std::max(a.x + a.width, b.x + b.width);
    const int32_t bottom = std::max(a.y + a.height, b.y + b.height);
    return Rect(left, top, right - left, bottom - top);
}

std::string Describe(const Rect& r)
{
    std::ostringstream text;
    text << "(" << r.x << ", " << r.y << ", " << r.width << " x " << r.height << ")";
    return text.str();
}

// The rows and columns of the source part whose pixels are not wholly transparent; false when
// there are none. Pictures without pixels of their own count as covering all of the part.
bool OpaquePart(Image* picture, const Rect& part, Rect& opaque)
{
    auto* memory = dynamic_cast<MemoryImage*>(picture);
    const uint32_t* bits = memory != nullptr ? memory->GetBits() : nullptr;
    if (bits == nullptr || memory->GetBitsWidth() != picture->GetWidth() ||
        memory->GetBitsHeight() != picture->GetHeight()) {
        opaque = part;
        return true;
    }
    int32_t left = part.x + part.width;
    int32_t top = part.y + part.height;
    int32_t right = part.x - 1;
    int32_t bottom = part.y - 1;
    for (int32_t y = std::max(part.y, 0); y < std::min(part.y + part.height, picture->GetHeight()); ++y) {
        for (int32_t x = std::max(part.x, 0); x < std::min(part.x + part.width, picture->GetWidth()); ++x) {
            if ((bits[static_cast<size_t>(y) * static_cast<size_t>(picture->GetWidth()) + static_cast<size_t>(x)] >> 24) ==
                0)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < left)
        return false;
    opaque = Rect(left, top, right - left + 1, bottom - top + 1);
    return true;
}

// A screen-sized destination that draws nothing and keeps each picture drawn into it; the blits
// of one picture that follow each other (the nine parts of a box) make one placed picture.
class PlacementRecorder : public CalcBoundsImage {
public:
    PlacementRecorder()
    {
        width = 800;
        height = 600;
    }

    void Blt(Image* image, int x, int y, const Rect& srcRect, const Color& color, int drawMode) override
    {
        CalcBoundsImage::Blt(image, x, y, srcRect, color, drawMode);
        Add(image, srcRect, Rect(x, y, srcRect.width, srcRect.height));
    }
    void BltParts(Image* image, const BlitPart* parts, size_t count, const Color& color, int drawMode) override
    {
        for (size_t i = 0; i < count; ++i)
            Blt(image, parts[i].x, parts[i].y, parts[i].srcRect, color, drawMode);
    }
    void BltAtFloat(Image* image, float x, float y, const Rect& srcRect, const Rect& clipRect, const Color& color,
                    int drawMode) override
    {
        CalcBoundsImage::BltAtFloat(image, x, y, srcRect, clipRect, color, drawMode);
        Add(image, srcRect, Rect(static_cast<int32_t>(x), static_cast<int32_t>(y), srcRect.width, srcRect.height));
    }
    void StretchBlt(Image* image, const Rect& destRect, const Rect& srcRect, const Rect& clipRect, const Color& color,
                    int drawMode, bool fastStretch) override
    {
        CalcBoundsImage::StretchBlt(image, destRect, srcRect, clipRect, color, drawMode, fastStretch);
        Add(image, srcRect, destRect);
    }

    void BltMatrix(Image* image, float x, float y, const Matrix3& matrix, const Rect& clipRect, const Color& color,
                   int drawMode, const Rect& srcRect, bool linearBlend) override
    {
        CalcBoundsImage::BltMatrix(image, x, y, matrix, clipRect, color, drawMode, srcRect, linearBlend);
        Rect opaque;
        if (image == nullptr || srcRect.width <= 0 || srcRect.height <= 0 || !OpaquePart(image, srcRect, opaque))
            return;
        // The source part centred on (x, y) and turned by the matrix, as the blit places it.
        const auto w = static_cast<float>(srcRect.width);
        const auto h = static_cast<float>(srcRect.height);
        Matrix3 placedBy;
        placedBy.Translate(-w / 2.0f, -h / 2.0f);
        placedBy = matrix * placedBy;
        placedBy.Translate(x, y);
        float left = 1e9f;
        float top = 1e9f;
        float right = -1e9f;
        float bottom = -1e9f;
        const auto ox = static_cast<float>(opaque.x - srcRect.x);
        const auto oy = static_cast<float>(opaque.y - srcRect.y);
        const auto ow = static_cast<float>(opaque.width);
        const auto oh = static_cast<float>(opaque.height);
        for (const FPoint corner : { FPoint(ox, oy), FPoint(ox + ow, oy), FPoint(ox, oy + oh), FPoint(ox + ow, oy + oh) }) {
            const FPoint mapped = placedBy.TransformPoint(corner);
            left = std::min(left, mapped.x);
            right = std::max(right, mapped.x);
            top = std::min(top, mapped.y);
            bottom = std::max(bottom, mapped.y);
        }
        // Cut to the clip, as the blit cuts what it draws.
        left = std::max(left, static_cast<float>(clipRect.x));
        top = std::max(top, static_cast<float>(clipRect.y));
        right = std::min(right, static_cast<float>(clipRect.x + clipRect.width));
        bottom = std::min(bottom, static_cast<float>(clipRect.y + clipRect.height));
        if (right <= left || bottom <= top)
            return;
        const auto x0 = static_cast<int32_t>(std::floor(left));
        const auto y0 = static_cast<int32_t>(std::floor(top));
        placed.push_back({ image, Rect(x0, y0, static_cast<int32_t>(std::ceil(right)) - x0,
                                        static_cast<int32_t>(std::ceil(bottom)) - y0) });
        lastWasBox = false;
    }

    std::vector<Placed> placed;

private:
    void Add(Image* image, const Rect& srcRect, const Rect& destRect)
    {
        Rect opaque;
        if (image == nullptr || srcRect.width <= 0 || srcRect.height <= 0 || !OpaquePart(image, srcRect, opaque))
            return;
        // The covered part of the source mapped to the destination (stretched parts scale).
        const Rect shown(destRect.x + (opaque.x - srcRect.x) * destRect.width / srcRect.width,
                         destRect.y + (opaque.y - srcRect.y) * destRect.height / srcRect.height,
                         std::max(opaque.width * destRect.width / srcRect.width, 1),
                         std::max(opaque.height * destRect.height / srcRect.height, 1));
        if (!placed.empty() && placed.back().picture == image && lastWasBox) {
            placed.back().shown = Union(placed.back().shown, shown);
        } else {
            placed.push_back({ image, shown });
        }
        lastWasBox = srcRect.width < image->GetWidth() || srcRect.height < image->GetHeight();
    }

    bool lastWasBox = false;
};

// The widget and its visible children, back to front, as the manager draws them.
void DrawTree(Widget& widget, Graphics& g)
{
    widget.Draw(g);
    for (Widget* child : widget.widgets) {
        if (child == nullptr || !child->visible)
            continue;
        Graphics inner(g);
        inner.Translate(child->x, child->y);
        DrawTree(*child, inner);
    }
}

std::vector<Placed> DrawnPictures(Widget& widget)
{
    PlacementRecorder recorder;
    Graphics g(&recorder);
    g.Translate(widget.x, widget.y);
    DrawTree(widget, g);
    return recorder.placed;
}

// What the drawing's pixels cover, as one rectangle; empty when it draws nothing.
template <typename Drawing>
Rect CoveredBy(Drawing draw)
{
    PlacementRecorder recorder;
    Graphics g(&recorder);
    draw(g);
    Rect covered(0, 0, 0, 0);
    for (size_t i = 0; i < recorder.placed.size(); ++i)
        covered = i == 0 ? recorder.placed[i].shown : Union(covered, recorder.placed[i].shown);
    return covered;
}

std::vector<Placed> OfPictures(const std::vector<Placed>& placed, const std::set<Image*>& pictures)
{
    std::vector<Placed> chosen;
    for (const Placed& picture : placed) {
        if (pictures.count(picture.picture) != 0)
            chosen.push_back(picture);
    }
    return chosen;
}

// Every pair of the pictures that overlaps, one line each, named by the given names.
std::vector<std::string> Overlaps(const std::vector<Placed>& placed, const std::map<Image*, std::string>& names)
{
    std::vector<std::string> found;
    for (size_t i = 0; i < placed.size(); ++i) {
        for (size_t j = i + 1; j < placed.size(); ++j) {
            if (!Intersects(placed[i].shown, placed[j].shown))
                continue;
            found.push_back(names.at(placed[i].picture) + " " + Describe(placed[i].shown) + " overlaps " +
                            names.at(placed[j].picture) + " " + Describe(placed[j].shown));
        }
    }
    return found;
}

std::string Lines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

class ScreenOverlapTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        previousFolder = std::filesystem::current_path();
        FameScreen::savedState = FameScreenState();
        ASSERT_TRUE(test::UseShippedFonts());
        app->platform = std::make_unique<PlatformWin>(app.get());
        std::string error;
        ASSERT_TRUE(test::LoadGameData(*app, VORN_GAME_DATA, { "Init", "LoadingThread", "Mode", "Fame" }, error))
            << error;
        app->GetHighScoreMgr().ClearLists();
        ASSERT_TRUE(app->GetTrophyMgr().Init()) << app->GetTrophyMgr().GetErrorText().ToNarrowString();
    }
    void TearDown() override
    {
        FameScreen::savedState = FameScreenState();
        SetCurrentDialogSkin(nullptr);
        app.reset();
        std::filesystem::current_path(previousFolder);
    }

    // A new player who has reached the level, chosen as the current one.
    QuorvaneProfile* PlayerAt(int32_t reached)
    {
        MyProfileMgr& players = app->GetProfileMgr();
        const DualString name("Player" + std::to_string(++playerCount));
        if (players.AddProfile(name, true) == nullptr)
            return nullptr;
        players.SelectProfile(name);
        QuorvaneProfile* player = app->GetCurrentProfile();
        player->SetLevelReached(reached);
        return player;
    }

    test::TempFolder folder { "vorn-screen-overlap" };
    test::UserDataFolderScope folders { folder.path };
    host::MemorySettingsStore settings;
    host::SettingsStoreScope settingsScope = host::InstallSettingsStore(settings);
    std::unique_ptr<MyApp> app = std::make_unique<MyApp>();
    std::filesystem::path previousFolder;
    int playerCount = 0;
};

TEST_F(ScreenOverlapTest, TrophyFramesAndThePageButtonsStandApart)
{
    ASSERT_NE(PlayerAt(0), nullptr);
    const std::map<Image*, std::string> names = {
        { IMAGE_FAME_TROPHY_BORDER_COMPLETE, "trophy frame" },
        { IMAGE_DIALOG_BUTTON_LEFT, "previous page button" },
        { IMAGE_DIALOG_BUTTON_RIGHT, "next page button" },
    };
    FameScreen::savedState.page = FameScreen::TrophyPage;
    FameScreen screen(*app);
    screen.Rebuild();
    const std::vector<Placed> placed =
        OfPictures(DrawnPictures(screen), { IMAGE_FAME_TROPHY_BORDER_COMPLETE, IMAGE_DIALOG_BUTTON_LEFT,
                                            IMAGE_DIALOG_BUTTON_RIGHT });
    EXPECT_EQ(placed.size(), 10u) << "eight frames and two page buttons";
    const std::vector<std::string> overlaps = Overlaps(placed, names);
    EXPECT_TRUE(overlaps.empty()) << Lines(overlaps);
}

TEST_F(ScreenOverlapTest, TheMedalsDownAChallengeTableAndTheRestaurantButtonsStandApart)
{
    ASSERT_NE(PlayerAt(0), nullptr);
    const int32_t level = app->GetMainLevelParser().GetStageFirstLevel(12);
    const LevelDef* restaurant = app->GetMainLevelParser().GetLevelDef(level);
    ASSERT_NE(restaurant, nullptr);
    HighScoreList& list = app->GetHighScoreMgr().modeLists[0];
    for (int32_t row = 0; row < FameTable::RowCount; ++row) {
        RefPtr<HighScoreInfo> entry(new HighScoreInfo());
        entry->name = DualString("Cook");
        entry->score = row % 3 == 0 ? restaurant->medalGold : row % 3 == 1 ? restaurant->medalSilver : restaurant->medalBronze;
        entry->level = 3;
        entry->served = 40;
        list.entries.push_back(entry);
    }
    const std::map<Image*, std::string> names = {
        { IMAGE_FAME_GOLD, "gold medal" }, { IMAGE_FAME_SILVER, "silver medal" }, { IMAGE_FAME_BRONZE, "bronze medal" }
    };
    FameScreen::savedState.page = FameScreen::ChallengePage;
    FameScreen screen(*app);
    screen.Rebuild();
    const std::vector<Placed> drawn = DrawnPictures(screen);
    const std::vector<Placed> placed = OfPictures(drawn, { IMAGE_FAME_GOLD, IMAGE_FAME_SILVER, IMAGE_FAME_BRONZE });
    EXPECT_EQ(placed.size(), 10u) << "a medal in each row";
    const std::vector<std::string> overlaps = Overlaps(placed, names);
    EXPECT_TRUE(overlaps.empty()) << Lines(overlaps);

    // The restaurants' buttons below the table, two rows of four.
    const std::vector<Placed> buttons = OfPictures(drawn, { IMAGE_DIALOG_BUTTON });
    EXPECT_EQ(buttons.size(), 8u);
    const std::vector<std::string> touching = Overlaps(buttons, { { IMAGE_DIALOG_BUTTON, "restaurant button" } });
    EXPECT_TRUE(touching.empty()) << Lines(touching);
}

TEST_F(ScreenOverlapTest, TheItemChoosersCardsStandApartAndTheirFoodStaysInItsSlot)
{
    QuorvaneProfile* player = PlayerAt(0);
    ASSERT_NE(player, nullptr);
    const std::map<Image*, std::string> names = { { IMAGE_CHECKERBOX1, "card" }, { IMAGE_CHECKERBOX1_OVER, "lit card" } };
    int32_t levelsWithCards = 0;
    // Every level of the story that offers a choice, with the cards the game shows before it.
    for (int32_t level = 0; level < 120; ++level) {
        player->SetLevelReached(level);
        player->currentLevel = level;
        ItemChooseDialog chooser(*app);
        if (!chooser.HasItems())
            continue;
        ++levelsWithCards;
        SCOPED_TRACE("level index " + std::to_string(level));
        chooser.SetFramed(false);
        chooser.Resize(0, 80, chooser.width, chooser.GetPreferredHeight(chooser.width));
        const std::vector<Placed> drawn = DrawnPictures(chooser);
        const std::vector<std::string> overlaps = Overlaps(OfPictures(drawn, { IMAGE_CHECKERBOX1, IMAGE_CHECKERBOX1_OVER }), names);
        EXPECT_TRUE(overlaps.empty()) << Lines(overlaps);
        for (const auto& button : chooser.itemButtons) {
            if (!button->visible || button->item.Get() == nullptr || button->entry == nullptr)
                continue;
            // What the food covers as the card shows it, against the slot picture it stands on.
            const Rect food = CoveredBy([&](Graphics& g) { button->DrawItem(g); });
            EXPECT_TRUE(Inside(food, button->itemBox))
                << button->entry->name << " covers " << Describe(food) << ", its slot is "
                << Describe(button->itemBox);
        }
    }
    EXPECT_GT(levelsWithCards, 10);
}

TEST_F(ScreenOverlapTest, ChallengeCardsStandApartAndTheirNamesKeepClearOfTheirFrames)
{
    ASSERT_NE(PlayerAt(120), nullptr);
    ModeScreen screen(*app, true);
    const std::vector<Placed> drawn = DrawnPictures(screen);
    std::vector<Placed> cards = OfPictures(drawn, { IMAGE_LS_BOX });
    ASSERT_EQ(cards.size(), 8u);
    const std::vector<std::string> overlaps = Overlaps(cards, { { IMAGE_LS_BOX, "restaurant card" } });
    EXPECT_TRUE(overlaps.empty()) << Lines(overlaps);
    // The card's frame is a 2 pixel line round its edge: the name keeps 6 pixels inside the card.
    constexpr int32_t Clear = 6;
    for (size_t i = 0; i < cards.size(); ++i) {
        SCOPED_TRACE("restaurant " + std::to_string(i));
        const Rect card = cards[i].shown;
        const Rect inside(card.x + Clear, card.y + Clear, card.width - 2 * Clear, card.height - 2 * Clear);
        Rect name(0, 0, 0, 0);
        bool named = false;
        // The name is the first text drawn after its card.
        const auto at = std::find_if(drawn.begin(), drawn.end(), [&](const Placed& p) {
            return p.picture == cards[i].picture && p.shown.x == card.x && p.shown.y == card.y;
        });
        for (auto glyph = at + 1; glyph != drawn.end() && glyph->picture != IMAGE_LS_BOX; ++glyph) {
            // Below the name the card writes its best score or its goal.
            if (glyph->shown.y > card.y + 40)
                break;
            name = named ? Union(name, glyph->shown) : glyph->shown;
            named = true;
        }
        ASSERT_TRUE(named);
        EXPECT_TRUE(Inside(name, inside)) << "the name covers " << Describe(name) << ", the card's inside is "
                                          << Describe(inside);
    }
}

TEST_F(ScreenOverlapTest, TheOptionsBoxesStayInTheirRowsWhenFullScreenAnd3DAreTicked)
{
    // The menu's options as the game opens them; then the player ticks full screen with 3D on,
    // which brings up the wide-screen box.
    MySimpleOptionsDialog dialog(5, -1);
    dialog.Resize(400 - dialog.width / 2, (600 - dialog.height) / 2, dialog.width, dialog.height);
    ASSERT_FALSE(dialog.stretchCheckbox->visible) << "windowed without 3D there is nothing to stretch";
    dialog.threeDCheckbox->checked = true;
    dialog.fullScreenCheckbox->checked = true;
    dialog.CheckboxChecked(1, true);
    ASSERT_TRUE(dialog.stretchCheckbox->visible);
    const Rect body(12, 100, dialog.width - 24, dialog.height - 112);
    std::vector<Widget*> shown;
    for (Widget* child : dialog.widgets) {
        if (child != nullptr && child->visible && child->width > 0 && child->height > 0)
            shown.push_back(child);
    }
    const SimpleCheckbox& box = *dialog.stretchCheckbox;
    const Rect boxRect(box.x, box.y, box.width, box.height);
    EXPECT_TRUE(Inside(boxRect, body)) << "the box at " << Describe(boxRect) << ", the body below the header "
                                       << Describe(body);
    for (Widget* other : shown) {
        if (other == dialog.stretchCheckbox.get())
            continue;
        EXPECT_FALSE(Intersects(boxRect, Rect(other->x, other->y, other->width, other->height)))
            << "the box at " << Describe(boxRect) << " covers a widget at "
            << Describe(Rect(other->x, other->y, other->width, other->height));
    }
}

TEST_F(ScreenOverlapTest, ARecipePagesPicturesAndParagraphsKeepToTheirOwnRows)
{
    ASSERT_NE(PlayerAt(0), nullptr);
    int32_t pages = 0;
    for (const MenuItemInfo& entry : GetItemCatalog().entries) {
        if (!entry.hasRecipe)
            continue;
        ++pages;
        SCOPED_TRACE(entry.name);
        TutorialDialog page(false);
        page.ShowRecipe(entry);
        // What each row's pictures and words cover where the page draws them.
        std::vector<std::vector<Placed>> rows;
        for (size_t index = 0; index < page.GetRows().size(); ++index) {
            PlacementRecorder recorder;
            Graphics g(&recorder);
            const Point origin = page.GetRowOrigin(index);
            g.Translate(origin.x, origin.y);
            for (const RefPtr<Element>& element : page.GetRows()[index].elements)
                element->DrawScaled(g);
            rows.push_back(recorder.placed);
        }
        for (size_t a = 0; a < rows.size(); ++a) {
            for (size_t b = a + 1; b < rows.size(); ++b) {
                for (const Placed& upper : rows[a]) {
                    for (const Placed& lower : rows[b]) {
                        EXPECT_FALSE(Intersects(upper.shown, lower.shown))
                            << "row " << a << " draws " << Describe(upper.shown) << " over row " << b << "'s "
                            << Describe(lower.shown);
                    }
                }
            }
        }
    }
    EXPECT_GT(pages, 10);
}

} // namespace
} // namespace Vorn
