// Trophy pictures composed from a shape, its decorations and its title; relax badge pictures.

#include "game/app/TrophyMgr.h"

#include "game/items/drawing/GameDrawing.h"
#include "game/items/drawing/GameStrings.h"
#include "game/resources/ResourceGroups.h"
#include "game/resources/ResourceIds.h"

#include "VornAppFramework/graphics/Color.h"
#include "VornAppFramework/graphics/Font.h"
#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/graphics/MemoryImage.h"

#include <algorithm>
#include <cstddef>

namespace Vorn {

namespace {

// Builds each trophy picture by stacking back decorations, a shape, front decorations and a title
// into one image, and gives relax badges a text or resource picture. Resource pictures come
// through GetTrophyPicture, which keeps tinted copies and blanks in caches shared by trophies and
// badges. GetFlairPicture adds the tests for bit, layer and place, and ComposePicture calls it in
// drawing order. A composed picture belongs to its TrophyInfo, while badges other than the text
// one borrow theirs, so ReleaseBadgeImages has to drop badges and caches together.
constexpr int32_t FirstPicture = IMAGE_TROPHY_TROPHY1_ID;
constexpr int32_t LastPicture = IMAGE_TROPHY_THREESTARS_ID;
constexpr int32_t FirstBadgePicture = IMAGE_TROPHY_BADGE1_ID;
constexpr int32_t BadgePictureCount = 10;
constexpr int32_t BlankSize = 10;
// The rows between the shape's base and its name, so that the name's outline keeps off the base.
constexpr int32_t CaptionGap = 5;
// tintCache in the header has 28 entries per colour, addressed by id - FirstPicture; a picture
// added to the group needs both numbers changed.
static_assert(LastPicture - FirstPicture + 1 == 28, "the trophy group's pictures are one block");

// Decoration pictures by bit position (Laurel first).
constexpr int32_t FlairPictures[TrophyMgr::FlairCount] = {
    IMAGE_TROPHY_LAUREL_ID,    IMAGE_TROPHY_BUTTERFLYWINGS_ID, IMAGE_TROPHY_RING_ID,
    IMAGE_TROPHY_HORSESHOE_ID, IMAGE_TROPHY_BIRDWINGS_ID,      IMAGE_TROPHY_BIRDWINGSWIDE_ID,
    IMAGE_TROPHY_BIGRIBBON_ID, IMAGE_TROPHY_RIBBON_ID,         IMAGE_TROPHY_BIGSTAR_ID,
    IMAGE_TROPHY_CROWN_ID,     IMAGE_TROPHY_THREESTARS_ID,
};

// Decoration offsets by shape 1 to 7 (rows) and decoration bit position (columns).
constexpr Point FlairOffsets[7][TrophyMgr::FlairCount] = {
    { { -7, 13 }, { -3, 41 }, { 11, 10 }, { 7, 3 }, { -2, -6 }, { -8, 2 }, { -18, 27 }, { -6, 20 }, { 20, -5 },
      { 37, 4 }, { 11, -2 } },
    { { -17, 18 }, { -13, 46 }, { 1, 15 }, { -3, 8 }, { -12, -1 }, { -18, 7 }, { -28, 32 }, { -16, 25 }, { 10, 0 },
      { 27, 9 }, { 1, 3 } },
    { { -14, 31 }, { -10, 59 }, { 4, 28 }, { 0, 21 }, { -9, 12 }, { -15, 20 }, { -25, 45 }, { -13, 38 }, { 13, 13 },
      { 30, 22 }, { 4, 16 } },
    { { -34, 16 }, { -30, 44 }, { -16, 13 }, { -20, 6 }, { -29, -3 }, { -35, 5 }, { -45, 30 }, { -33, 23 }, { -7, -2 },
      { 10, 7 }, { -16, 1 } },
    { { -22, 31 }, { -18, 59 }, { -4, 28 }, { -8, 21 }, { -17, 12 }, { -23, 20 }, { -33, 45 }, { -21, 38 }, { 5, 13 },
      { 22, 22 }, { -4, 16 } },
    { { -3, 20 }, { 1, 48 }, { 15, 17 }, { 11, 10 }, { 2, 1 }, { -4, 9 }, { -14, 34 }, { -2, 27 }, { 24, 2 },
      { 41, 11 }, { 15, 5 } },
    { { -26, 19 }, { -22, 47 }, { -8, 16 }, { -12, 9 }, { -21, 0 }, { -27, 8 }, { -37, 33 }, { -25, 26 }, { 1, 1 },
      { 18, 10 }, { -8, 4 } },
};

// Hue, saturation and lightness shifts on the image library's 0..255 scales: degrees x 255 / 360
// and percent x 255 / 100, truncated towards zero.
struct Tint {
    int32_t hue;
    int32_t saturation;
    int32_t lightness;
};

// Multiplies before dividing to keep the fraction until the end: -25 gives -6375 / 360 = -17.
constexpr int32_t Degrees(int32_t degrees)
{
    return degrees * 255 / 360;
}

// For example, -90 gives -22950 / 100 = -229, and 14 gives 35.
constexpr int32_t Percent(int32_t percent)
{
    return percent * 255 / 100;
}

// [colour - 1][0 shapes, 1 badges and decorations]
constexpr Tint Tints[2][2] = {
    { { Degrees(-5), Percent(-90), Percent(14) }, { Degrees(-5), Percent(-90), Percent(9) } },
    { { Degrees(-25), Percent(-17), Percent(-6) }, { Degrees(-27), Percent(-19), Percent(-6) } },
};

// Bounds as (x1, y1, x2, y2); starts empty.
struct Bounds {
    // The inverted extremes make the first RectUnion take over its rectangle unchanged, with no
    // separate "empty" flag.
    int32_t x1 = 1000000;
    int32_t y1 = 1000000;
    int32_t x2 = -1000000;
    int32_t y2 = -1000000;
};

void RectUnion(Bounds& bounds, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    bounds.x1 = std::min(bounds.x1, x1);
    bounds.y1 = std::min(bounds.y1, y1);
    bounds.x2 = std::max(bounds.x2, x2);
    bounds.y2 = std::max(bounds.y2, y2);
}

// A null image leaves the bounds as they are, so results of GetFlairPicture can be passed without
// a test.
void RectAddImage(Bounds& bounds, const Image* image, Point offset)
{
    if (image != nullptr)
        RectUnion(bounds, offset.x, offset.y, offset.x + image->GetWidth(), offset.y + image->GetHeight());
}

// Accepts exactly one decoration bit: 256 gives 8, while 0 or a combination such as 3 gives -1.
// The position indexes both FlairPictures and FlairOffsets, so their order must follow the bits.
int32_t BitPosition(int32_t bit)
{
    for (int32_t i = 0; i < TrophyMgr::FlairCount; ++i) {
        if (bit == 1 << i)
            return i;
    }
    return -1;
}

// A plain comparison is enough because the front decorations hold the highest bits; a new back
// decoration needs a bit below FirstFrontFlair.
bool IsFrontFlair(int32_t bit)
{
    return bit >= TrophyMgr::FirstFrontFlair;
}

// A width or height of zero or less skips the sizing, so callers test the result's size before
// drawing into it.
std::unique_ptr<MemoryImage> NewPicture(int32_t width, int32_t height)
{
    auto image = std::make_unique<MemoryImage>();
    if (width > 0 && height > 0)
        ResizeMemoryImage(*image, width, height);
    image->hasTransparency = true;
    image->hasAlpha = true;
    return image;
}

// Switches a font's letter spacing for a scope.
class FontSpacingScope {
public:
    // The font is shared, so the earlier spacing is remembered and put back when the scope ends,
    // on an early exit too. A null font is accepted and ignored.
    FontSpacingScope(Font* scopedFont, int32_t spacing)
        : font(scopedFont)
    {
        if (font != nullptr) {
            saved = font->GetSpacing();
            font->SetSpacing(spacing);
        }
    }
    ~FontSpacingScope()
    {
        if (font != nullptr)
            font->SetSpacing(saved);
    }
    // A copy would restore the spacing a second time, possibly after someone else had changed it.
    FontSpacingScope(const FontSpacingScope&) = delete;
    FontSpacingScope& operator=(const FontSpacingScope&) = delete;

private:
    Font* font;
    int32_t saved = 0;
};

} // namespace

// Shape 4 with bit 8 reads row 3, column 3 and gives (-20, 6). A bad shape or bit gives the same
// marker as a decoration without a place, so one test covers both.
Point GetFlairOffset(int32_t shape, int32_t bit)
{
    const int32_t position = BitPosition(bit);
    if (shape < 1 || shape > 7 || position < 0)
        return Point(TrophyMgr::NoFlairOffset, TrophyMgr::NoFlairOffset);
    return FlairOffsets[shape - 1][position];
}

Image* TrophyMgr::GetTrophyPicture(int32_t id, int32_t colour)
{
    Image* picture = resourceManager != nullptr ? LoadImageById(*resourceManager, id) : nullptr;
    if (picture == nullptr) {
        // Keyed by id alone, so one blank serves all colours of a picture. Loading is still tried
        // first on each call, and a later success takes precedence over the blank.
        std::unique_ptr<MemoryImage>& blank = blankPictures[id];
        if (blank == nullptr)
            blank = NewPicture(BlankSize, BlankSize);
        return blank.get();
    }
    // Colours 0 and 3 return the loaded picture itself. The id test also keeps the index into
    // tintCache within its 28 entries.
    if ((colour != 1 && colour != 2) || id < FirstPicture || id > LastPicture)
        return picture;
    std::unique_ptr<MemoryImage>& cached = tintCache[static_cast<size_t>(colour - 1)][static_cast<size_t>(id - FirstPicture)];
    if (cached == nullptr) {
        // Only a MemoryImage can be shifted here; another kind of image is returned untinted and
        // its cache entry stays empty.
        auto* memory = dynamic_cast<MemoryImage*>(picture);
        if (memory == nullptr)
            return picture;
        const Tint& tint = Tints[colour - 1][id >= FirstBadgePicture ? 1 : 0];
        cached = CreateHSLShiftedImage(*memory, tint.hue, tint.saturation, tint.lightness);
    }
    return cached.get();
}

// Use the offset only when the result is not null: it is left untouched if the bit or layer test
// fails, and holds the marker if the shape has no place.
Image* TrophyMgr::GetFlairPicture(const TrophyInfo& trophy, int32_t bit, Point& offset, int32_t layer)
{
    const int32_t position = BitPosition(bit);
    if (position < 0 || (trophy.decorations & bit) == 0)
        return nullptr;
    if ((layer == -1 && IsFrontFlair(bit)) || (layer == 1 && !IsFrontFlair(bit)))
        return nullptr;
    offset = GetFlairOffset(trophy.shape, bit);
    if (offset.x == NoFlairOffset)
        return nullptr;
    return GetTrophyPicture(FlairPictures[position], trophy.colour);
}

// A shape outside 1 to 7 is drawn with the nearest shape's picture but without decorations,
// because GetFlairOffset gets the unclamped number. The returned pointer is borrowed and ends when
// the trophy's picture is replaced or released.
MemoryImage* TrophyMgr::ComposePicture(TrophyInfo& trophy)
{
    const int32_t shape = std::clamp(trophy.shape, 1, 7);
    Image* shapePicture = GetTrophyPicture(FirstPicture + shape - 1, trophy.colour);

    Bounds bounds;
    RectAddImage(bounds, shapePicture, Point(0, 0));
    for (int32_t i = 0; i < FlairCount; ++i) {
        Point offset;
        RectAddImage(bounds, GetFlairPicture(trophy, 1 << i, offset, 0), offset);
    }
    // Has to be taken before the caption widens the bounds, or pictures with long titles would no
    // longer stand on the common base line.
    trophy.pictureHeight = bounds.y2 - bounds.y1;

    Font* font = FONT_MEDIUM_OUTLINE;
    // Must outlive both the measuring and the drawing below, since a different spacing would make
    // the title wider or narrower than the room reserved for it.
    const FontSpacingScope spacing(font, GetLocStringAttrIntC(trophy.titleStringId, "spacing", 0));
    if (font != nullptr)
        font->SetLayerColor(DualString("Outline"), Color(0xA0, 0x10, 0x10));
    Graphics measure;
    measure.SetFont(font);
    const int32_t shapeHeight = shapePicture->GetHeight();
    int32_t widest = 0;
    const int32_t captionHeight = measure.GetWordWrappedHeight(10000, trophy.title, 17, &widest);
    // Taken before the caption joins the bounds; it is the centre for both the reserved room and
    // the drawn title.
    const int32_t cx = (bounds.x1 + bounds.x2) / 2;
    if (captionFlag) {
        // Splitting the width this way loses no column when it is odd: with cx 36 and widest 31
        // the room runs from 16 to 57, which is 31 plus 5 on each side.
        RectUnion(bounds, cx - widest / 2 - 5, shapeHeight, cx + (widest - widest / 2) + 5,
                  shapeHeight + CaptionGap + captionHeight + 8);
    }

    std::unique_ptr<MemoryImage> image = NewPicture(bounds.x2 - bounds.x1, bounds.y2 - bounds.y1);
    if (image->GetWidth() > 0 && image->GetHeight() > 0) {
        Graphics g(image.get());
        // Bounds may start left of or above the shape. With x1 = -18, column -18 lands on column 0
        // of the image, so the drawing below can keep using shape coordinates.
        g.Translate(-bounds.x1, -bounds.y1);
        // The first pass draws the back decorations; the second starts with the shape and then
        // puts the front ones over it.
        for (int32_t layer : { -1, 1 }) {
            if (layer == 1)
                g.DrawImage(shapePicture, 0, 0);
            for (int32_t i = 0; i < FlairCount; ++i) {
                Point offset;
                if (Image* flair = GetFlairPicture(trophy, 1 << i, offset, layer))
                    g.DrawImage(flair, offset.x, offset.y);
            }
        }
        if (captionFlag && font != nullptr) {
            g.SetFont(font);
            g.SetColor(Color(0xFF, 0xFF, 0xFF));
            // A wrapped height of 60 moves the title up by 16, to 11 rows above the shape's bottom
            // edge; up to 50 it stays 5 rows below.
            int32_t captionY = shapeHeight + CaptionGap;
            const int32_t wrapped = g.GetWordWrappedHeight(2000, trophy.title, 17);
            // A caption of several lines rises so that it does not hang far below the shape.
            if (wrapped > 50)
                captionY -= wrapped - 44;
            g.WriteWordWrapped(Rect(cx - 1000, captionY, 2000, 0), trophy.title, 17, 0);
        }
    }
    trophy.picture = std::move(image);
    return trophy.picture.get();
}

// An already composed picture shows the old title, so it is made again at once; without one,
// composing is left until the picture is asked for.
void TrophyMgr::ResetPlaceholder()
{
    if (placeholder.Get() == nullptr)
        placeholder = new TrophyInfo();
    placeholder->title = GetLocString(StringId::EndTrophyWaiting);
    placeholder->titleStringId = StringId::EndTrophyWaiting;
    placeholder->shape = 1;
    placeholder->colour = 0;
    placeholder->decorations = 0;
    placeholder->index = 0;
    if (placeholder->picture != nullptr) {
        placeholder->picture.reset();
        ComposePicture(*placeholder);
    }
}

// A chosen picture is never replaced, so nextThreshold must be set before the first call. The text
// badge keeps colourKind 3.
void TrophyMgr::EnsureBadgePicture(RelaxBadgeInfo& badge, int32_t position)
{
    if (badge.picture != nullptr)
        return;
    if (position == 0) {
        badge.MakeTextPicture();
        return;
    }
    // After the text badge, two neighbours share a picture, the tinted one first: positions 1 and
    // 2 use picture 0 in colours 1 and 0. Position 19 uses picture 9, and as the last badge, with
    // nextThreshold 0, it stays untinted.
    const int32_t picture = std::clamp((position - 1) / 2, 0, BadgePictureCount - 1);
    const int32_t colour = badge.nextThreshold != 0 && (position - 1) % 2 == 0 ? 1 : 0;
    badge.picture = GetTrophyPicture(FirstBadgePicture + picture, colour);
    badge.colourKind = colour;
}

// Trophies lose only their pictures and keep their definitions. Pointers from GetTrophyPicture to
// tinted copies and blanks must not be used afterwards.
void TrophyMgr::ReleaseBadgeImages()
{
    for (const RefPtr<TrophyInfo>& trophy : trophies)
        trophy->picture.reset();
    if (placeholder.Get() != nullptr)
        placeholder->picture.reset();
    // The badges borrow from the caches, so they go first.
    relaxBadges.clear();
    for (auto& cache : tintCache) {
        for (auto& entry : cache)
            entry.reset();
    }
    blankPictures.clear();
}

// Defined here because the header only declares MemoryImage, and destroying the unique_ptr needs
// the complete type.
RelaxBadgeInfo::~RelaxBadgeInfo() = default;

// Measures and draws with the same wrap width of 150 so that the line breaks agree. For a widest
// line of 60 the picture is 70 wide and the text area starts at -40, which puts its middle on the
// picture's. Without the font the picture stays blank but is still set.
void RelaxBadgeInfo::MakeTextPicture()
{
    Font* font = FONT_MEDIUM_OUTLINE2;
    const DualString text = GetLocString(StringId::BadgeLabel);
    Graphics measure;
    measure.SetFont(font);
    int32_t widest = 0;
    const int32_t textHeight = measure.GetWordWrappedHeight(150, text, -1, &widest);
    ownedPicture = NewPicture(widest + 10, textHeight + 5);
    if (font != nullptr && ownedPicture->GetWidth() > 0) {
        font->SetLayerColor(DualString("Outline"), Color(0x46, 0x43, 0x3C));
        Graphics g(ownedPicture.get());
        g.SetFont(font);
        g.SetColor(Color(0xEF, 0xEE, 0xED));
        g.WriteWordWrapped(Rect((widest + 10) / 2 - 75, 0, 150, 0), text, -1, 0);
    }
    picture = ownedPicture.get();
}

void RelaxBadgeInfo::Draw(Graphics& g, int32_t x, int32_t y, int32_t labelY)
{
    if (picture == nullptr)
        return;
    g.DrawImage(picture, x - picture->GetWidth() / 2, y);
    Font* font = FONT_MEDIUM_OUTLINE2;
    if (threshold <= 0 || font == nullptr)
        return;
    const bool light = colourKind == 1;
    // Set on every draw because badges of both colours and MakeTextPicture share this font and its
    // outline layer.
    font->SetLayerColor(DualString("Outline"), light ? Color(0x46, 0x43, 0x3C) : Color(0x6E, 0x5A, 0x0D));
    const Color saved = g.GetColor();
    Font* savedFont = g.GetFont();
    g.SetFont(font);
    g.SetColor(light ? Color(0xEF, 0xEE, 0xED) : Color(0xF4, 0xED, 0xD2));
    const DualString label = FormatNumber(threshold, true);
    // DrawString places text by its baseline, so the ascent turns labelY, the top of the line,
    // into that position.
    g.DrawString(label, x - 2 - font->StringWidth(label) / 2, labelY + font->GetAscent());
    g.SetColor(saved);
    g.SetFont(savedFont);
}

int32_t RelaxBadgeInfo::GetImageHeight() const
{
    return picture != nullptr ? picture->GetHeight() : 0;
}

// Uses the same threshold and font test as Draw, so a layout reserves no row for a label that
// would be left out.
int32_t RelaxBadgeInfo::GetLabelHeight() const
{
    Font* font = FONT_MEDIUM_OUTLINE2;
    return threshold > 0 && font != nullptr ? font->GetHeight() : 0;
}

} // namespace Vorn
