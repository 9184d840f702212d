/*
 * Renders labels, label buttons and checkboxes into memory images and probes single pixels, and
 * checks scrollbars by their geometry. Widget state such as isOver, overAlpha or checked is
 * written straight into the fields, so no pointer input takes part. Texts are laid out 6 pixels a
 * character and 10 a line, which is where the expected sizes come from. A probe of 0xFF406080
 * finds the background, meaning the widget drew nothing there. The checkbox tests install a skin
 * before building their widgets and keep it until they end.
 */
#include "VornAppFramework/widgets/SimpleCheckbox.h"
#include "VornAppFramework/widgets/SimpleLabel.h"
#include "VornAppFramework/widgets/SimpleLabelButton.h"
#include "VornAppFramework/widgets/SimpleScrollbar.h"
#include "VornAppFramework/widgets/ScrollListener.h"
#include "VornAppFramework/widgets/ScrollbuttonWidget.h"

#include "tests/VornAppFramework/widgets/DialogTestSupport.h"

#include <gtest/gtest.h>

namespace Vorn {
namespace {

using test::BlockFont;
using test::PixelAt;
using test::SkinScope;
using test::TestSkin;

TEST(LerpColor, BlendsEachChannelTruncatedAndStopsAtTheEnds)
{
    struct Row {
        const char* name;
        double t;
        Color expected;
    };
    // Alpha is blended like the other channels. Half way, red is 10 + 0.5 * 91 = 55.5 and stays
    // 55, blue is 130.5 and stays 130, alpha is 127.5 and stays 127; rounding to nearest would
    // fail that row.
    static const Row rows[] = {
        { "t 0 leaves the colour", 0.0, Color(10, 20, 30, 255) },
        { "below 0 as well", -2.0, Color(10, 20, 30, 255) },
        { "half way, truncated", 0.5, Color(55, 20, 130, 127) },
        { "t 1 copies the target", 1.0, Color(101, 20, 231, 0) },
        { "beyond 1 as well", 3.0, Color(101, 20, 231, 0) },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Built anew for each row, because LerpColor writes its result into this argument.
        Color color(10, 20, 30, 255);
        LerpColor(color, Color(101, 20, 231, 0), row.t);
        EXPECT_EQ(color, row.expected);
    }
}

TEST(SimpleLabel, SizesToItsTextAndIgnoresTheMouse)
{
    BlockFont font;
    SimpleLabel label(&font, "Volume");
    // Six characters of 6 pixels. SetText measures again, so "Hi" shrinks the label to 12 without
    // a separate resize.
    EXPECT_EQ(label.width, 36);
    EXPECT_EQ(label.height, 10);
    EXPECT_FALSE(label.mouseVisible);
    label.SetText("Hi");
    EXPECT_EQ(label.width, 12);
    MemoryImage canvas = test::Render(label);
    EXPECT_EQ(PixelAt(canvas, 0, 0), 0xFFFFFFFFu);
    // A character's block is 5 pixels wide in a 6-pixel cell, so column 5 is the gap before the
    // second letter.
    EXPECT_EQ(PixelAt(canvas, 5, 0), 0xFF406080u);
}

TEST(SimpleLabelButton, ALineFeedSwitchesWrappingOnForGood)
{
    BlockFont font;
    SimpleLabelButton button(&font, "one line", 1, nullptr, false);
    EXPECT_FALSE(button.wrapText);
    EXPECT_EQ(button.width, 48);
    EXPECT_EQ(button.height, 10);
    button.SetCaption("two\nlines", false);
    EXPECT_TRUE(button.wrapText);
    // The widest line counts: "lines" takes 5 * 6 = 30, "two" only 18.
    EXPECT_EQ(button.textWidth, 30);
    button.SetCaption("single", false);
    // A caption without a line feed does not clear the flag, so a button that once held two lines
    // keeps wrapping.
    EXPECT_TRUE(button.wrapText);
}

TEST(SimpleLabelButton, MeasuredByInkItsCornerIsTheFirstInkPixel)
{
    BlockFont font;
    // The last argument selects measuring by ink. Measured by the font's cells, "ab" would be 12 x
    // 10 and would include the gap after the b and the space below the blocks.
    SimpleLabelButton button(&font, "ab", 1, nullptr, true);
    // Two 5 x 8 blocks 6 apart: 11 x 8 of ink.
    EXPECT_EQ(button.width, 11);
    EXPECT_EQ(button.height, 8);
    MemoryImage canvas = test::Render(button);
    EXPECT_EQ(PixelAt(canvas, 0, 0), 0xFF000000u);
    EXPECT_EQ(PixelAt(canvas, 10, 7), 0xFF000000u);
    // Column 5 is the gap between the two blocks, so the background must show through.
    EXPECT_EQ(PixelAt(canvas, 5, 0), 0xFF406080u);
}

TEST(SimpleLabelButton, StateColoursFallBackToNormalAndFadeByTheOverAlpha)
{
    BlockFont font;
    SimpleLabelButton button(&font, "a", 1, nullptr, false);
    button.textColors[SimpleLabelButton::Normal] = Color(0, 100, 200, 255);
    struct Row {
        const char* name;
        bool over;
        double overAlpha;
        bool disabled;
        Color overColor;
        uint32_t pixel;
    };
    // A colour of four zeros counts as unset and falls back to the normal one. In the faded row
    // red is (0 + 201) / 2 = 100, green (100 + 0) / 2 = 50 and blue (200 + 101) / 2 = 150, which
    // is 0x64, 0x32, 0x96.
    static const Row rows[] = {
        { "an unset over colour draws as normal", true, 0.0, false, Color(0, 0, 0, 0), 0xFF0064C8u },
        { "a set over colour", true, 0.0, false, Color(200, 0, 100, 255), 0xFFC80064u },
        { "an unset disabled colour draws as normal", false, 0.0, true, Color(200, 0, 100, 255), 0xFF0064C8u },
        { "half faded toward over: the truncated mean", false, 0.5, false, Color(201, 0, 101, 255), 0xFF643296u },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The rows share one button, so each sets all four inputs and nothing carries over from
        // the row before.
        button.textColors[SimpleLabelButton::Over] = row.overColor;
        button.isOver = row.over;
        button.overAlpha = row.overAlpha;
        button.disabled = row.disabled;
        MemoryImage canvas = test::Render(button);
        EXPECT_EQ(PixelAt(canvas, 0, 2), row.pixel);
    }
}

// A label button draws pictures only when it has a normal or a pressed picture, as every
// button does: an over picture alone stays undrawn under the pointer.
TEST(SimpleLabelButton, PicturesNeedANormalOrAPressedPicture)
{
    BlockFont font;
    SimpleLabelButton button(&font, "a", 1, nullptr, false);
    // Both pictures have the button's own size, so they cover every pixel of it and the probe
    // below the caption can tell them from the background.
    MemoryImage over = test::MakeStripes(button.width, button.height, { 0xFF00FF00u });
    MemoryImage normal = test::MakeStripes(button.width, button.height, { 0xFFFF0000u });
    button.overImage = &over;
    button.isOver = true;
    // (5, 9) lies below the caption's ink.
    MemoryImage alone = test::Render(button);
    EXPECT_EQ(PixelAt(alone, 5, 9), 0xFF406080u) << "the background";
    button.buttonImage = &normal;
    MemoryImage withNormal = test::Render(button);
    EXPECT_EQ(PixelAt(withNormal, 5, 9), 0xFF00FF00u) << "the over picture";
}

// Records the layer colours it is given.
class LayerFont final : public Font {
public:
    LayerFont()
    {
        ascent = 8;
        height = 10;
    }
    void SetLayerColor(const DualString& layerName, const Color& color) override
    {
        // Only red is logged, so colours that a test wants to tell apart must differ in red.
        log->push_back(layerName.ToNarrowString() + " " + std::to_string(color.red));
    }
    void SetLayerColor2(const DualString& layerName, const Color& color) override
    {
        log->push_back(layerName.ToNarrowString() + " second " + std::to_string(color.red));
    }
    // The copy takes the log pointer along, so a duplicated font still writes into the same log.
    std::unique_ptr<Font> Duplicate() const override { return std::make_unique<LayerFont>(*this); }

    // Not owned. It must be set before the first layer colour arrives, since both overrides use it
    // unchecked.
    test::CallLog* log = nullptr;
};

TEST(SimpleLabelButton, NamedLayersTakeTheirStateColours)
{
    test::CallLog log;
    LayerFont font;
    font.log = &log;
    SimpleLabelButton button(&font, "a", 1, nullptr, false);
    button.layerNameA = "Outline";
    button.layerNameB = "Shadow";
    // Layer A gets no normal colour, so the first rendering logs it with red 0; layer B gets no
    // over colour.
    button.layerColorsA[SimpleLabelButton::Over] = Color(40, 0, 0, 255);
    button.layerColorsB[SimpleLabelButton::Normal] = Color(7, 0, 0, 255);
    test::Render(button);
    button.isOver = true;
    test::Render(button);
    // Over: layer A has its own colour; layer B has none and keeps the normal one.
    EXPECT_EQ(log, (test::CallLog { "Outline 0", "Shadow second 7", "Outline 40", "Shadow second 7" }));
}

TEST(SimpleCheckbox, TakesItsBoxFromThePictureOrDrawsAPlainOne)
{
    SkinScope scope(new TestSkin);
    // Two bands of 20 rows: the upper, green one is the checked look and the lower, red one the
    // unchecked look. The box is therefore 20 high, half the picture.
    auto picture = test::MakeBands(20, 40, { 0xFF00FF00u, 0xFFFF0000u }, 1);
    SimpleCheckbox pictured("On", 1, nullptr, picture.get());
    EXPECT_EQ(pictured.boxWidth, 20);
    EXPECT_EQ(pictured.boxHeight, 20);
    EXPECT_EQ(pictured.checkedRect, Rect(0, 0, 20, 20));
    EXPECT_EQ(pictured.uncheckedRect, Rect(0, 20, 20, 20));
    // Caption, gap and box: two characters make 12, then 5, then the 20 of the picture. The height
    // is that of the box, which is taller than the 10-pixel text.
    EXPECT_EQ(pictured.width, 12 + 5 + 20);
    EXPECT_EQ(pictured.height, 20);
    pictured.checked = true;
    MemoryImage checkedLook = test::Render(pictured);
    EXPECT_EQ(PixelAt(checkedLook, 0, 0), 0xFF00FF00u);
    pictured.checked = false;
    MemoryImage uncheckedLook = test::Render(pictured);
    EXPECT_EQ(PixelAt(uncheckedLook, 0, 0), 0xFFFF0000u);

    SimpleCheckbox plain("On", 2, nullptr, nullptr);
    // Without a picture the box falls back to a fixed 17 x 17.
    EXPECT_EQ(plain.boxWidth, 17);
    EXPECT_EQ(plain.height, 17);
    // The caption starts at 17 + 5.
    MemoryImage plainLook = test::Render(plain);
    EXPECT_EQ(PixelAt(plainLook, 22, 8), 0xFFFFFFFFu);
    // Column 21 is the last one of the 5-pixel gap and has to stay empty.
    EXPECT_EQ(PixelAt(plainLook, 21, 8), 0xFF406080u);
}

TEST(SimpleCheckbox, AFilledMarkIsASquareInsideTheBox)
{
    SkinScope scope(new TestSkin);
    SimpleCheckbox box("", 1, nullptr, nullptr);
    box.fillCheck = true;
    box.checked = true;
    MemoryImage canvas = test::Render(box);
    // The mark reaches from 4 to 12, 9 pixels, which leaves 4 on either side of the 17-pixel box.
    // The probe at (3, 3) sits just outside its corner.
    EXPECT_EQ(PixelAt(canvas, 4, 4), 0xFFFFFF00u);
    EXPECT_EQ(PixelAt(canvas, 12, 12), 0xFFFFFF00u);
    EXPECT_EQ(PixelAt(canvas, 3, 3), 0xFF505050u);
    // The hash covers the whole canvas, so it also catches changes that the three probes miss.
    EXPECT_EQ(test::HashPixels(canvas), 5994798626361599783u);
}

// Scrollbars report every change; this one hears nothing.
class QuietScrollListener final : public ScrollListener {};

TEST(SimpleScrollbar, TrackAndThumbFollowTheEndInsets)
{
    struct Row {
        const char* name;
        int barHeight;
        int expectedTrack;
    };
    // 200 - 2 * 22 = 156, while 40 - 44 would be negative and is raised to 10. The limit starts to
    // matter below 22 + 22 + 10 = 54.
    static const Row rows[] = {
        { "200 high less 22 at each end", 200, 156 },
        { "a bar shorter than 54 still has a 10-pixel track", 40, 10 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QuietScrollListener quiet;
        SimpleScrollbar bar(0, &quiet);
        bar.endInsets = Insets(0, 22, 0, 22);
        bar.ResizeScrollbar(0, 0, 16, row.barHeight);
        EXPECT_EQ(bar.GetTrackSize(), row.expectedTrack);
    }
    QuietScrollListener quiet;
    SimpleScrollbar bar(0, &quiet);
    bar.endInsets = Insets(0, 22, 0, 22);
    bar.ResizeScrollbar(0, 0, 16, 200);
    bar.SetMaxValue(10);
    bar.SetPageSize(10);
    // A page as large as the whole range leaves nothing to scroll, so the thumb rests at the start
    // of the track, just after the 22-pixel inset.
    EXPECT_EQ(bar.GetThumbPosition(), 22);
}

TEST(SimpleScrollbar, AThumbThatFillsItsRunKeepsTheValueWhenDragged)
{
    QuietScrollListener quiet;
    SimpleScrollbar bar(0, &quiet);
    bar.ResizeScrollbar(0, 0, 16, 30);
    bar.SetMaxValue(100);
    bar.SetPageSize(1);
    // The smallest thumb, 40, is longer than the 30-pixel bar, so the thumb has no run. A position
    // cannot be turned into a value then, and the drag must leave the 5 alone.
    bar.minThumb = 40;
    bar.SetValue(5);
    bar.SetThumbPosition(3);
    EXPECT_EQ(bar.value, 5.0);
}

TEST(SimpleScrollbar, ArrowsTakeTheirRectanglesTheSecondFromTheBottom)
{
    QuietScrollListener quiet;
    SimpleScrollbar bar(0, &quiet);
    bar.upButtonRect = Rect(1, 2, 14, 20);
    // A negative y counts from the bottom edge: 200 - 22 = 178.
    bar.downButtonRect = Rect(1, -22, 14, 20);
    bar.ResizeScrollbar(0, 0, 16, 200);
    // ASSERT ends the test here if there is no arrow, before the pointer is followed.
    ASSERT_NE(bar.beforeArrow, nullptr);
    EXPECT_EQ(bar.beforeArrow->GetRect(), Rect(1, 2, 14, 20));
    EXPECT_EQ(bar.afterArrow->GetRect(), Rect(1, 178, 14, 20));
}

} // namespace
} // namespace Vorn
