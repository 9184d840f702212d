/*
 * Gathers the shared drawing helpers and the code that derives glow and grey pictures from loaded
 * ones. The helpers draw straight to the given graphics and differ in what state they put back:
 * some use a scope object that restores colour, draw mode and colourising, others leave a colour
 * behind for the caller to replace. Glow pictures are white with varying alpha and receive their
 * colour when drawn. Grey copies are made on first request and kept in a cache indexed by resource
 * id, which owns them.
 */
#include "game/items/drawing/GameDrawing.h"

#include "game/items/drawing/ImageInfo.h"
#include "game/resources/ResourceTable.h"

#include "VornAppFramework/graphics/Font.h"
#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/graphics/Image.h"
#include "VornAppFramework/graphics/MemoryImage.h"
#include "VornAppFramework/widgets/Widget.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace Vorn {

// Switches off both DrawInfoHighlight and DrawHighlight when false; the additive brightening below
// does not look at it.
bool HighlightEnabled = true;
// Black at alpha 128 of 255, about half strength. DrawHighlight can strengthen or weaken it for a
// single call.
Color HighlightColor(0, 0, 0, 128);
// There is a single slot, so BeginBrighten and EndBrighten pairs must not nest: a second begin
// would overwrite the caller's state with the additive one. ColourStateScope keeps its own copy
// and can nest.
BrightenState BrightenSaved;
// One slot per resource id, empty until GetResourceImageOrGrey first makes the grey copy. Pointers
// handed out from here stay valid only as long as the slot is left alone.
std::array<std::unique_ptr<MemoryImage>, RESOURCE_ID_COUNT> GreyImageCache;

namespace {

constexpr int32_t ScreenWidth = 800;
constexpr int32_t ScreenHeight = 600;
// Glow pixels below this are dropped by each spreading pass, so the outline fades out fast.
constexpr uint8_t GlowKeepThreshold = 64;

// Drinks and mugs whose grey copy is a lightened desaturation: the luminance formula leaves their
// dark liquids almost black.
constexpr ResourceId LightGreyIds[] = {
    IMAGE_FOOD_CoffeeMug_ID,
    IMAGE_FOOD_SmallCola_ID,
    IMAGE_FOOD_LargeCola_ID,
    IMAGE_FOOD_SmallVanillaColaFloat_ID,
    IMAGE_FOOD_LargeVanillaColaFloat_ID,
    IMAGE_FOOD_Coffee_ID,
    IMAGE_FOOD_MilkMug_ID,
    IMAGE_FOOD_FudgeMug_ID,
    IMAGE_FOOD_HotChocolate_ID,
};

// The insets shrink the panel to the area the text may use. The font is held as the address of the
// global pointer and followed at draw time, because the fonts need not be loaded yet when the
// table is set up.
struct PanelKind {
    Font** font;
    int32_t sideInset;
    int32_t topInset;
    int32_t bottomInset;
    int32_t extraHeight;
};

const PanelKind PanelKinds[] = {
    {&FONT_SMALL, 18, 16, 16, 2},
    {&FONT_MEDIUM, 18, 12, 12, 0},
    {&FONT_LABEL_SMALL, 18, 14, 14, 0},
    {&FONT_LABEL, 18, 14, 14, 0},
    // The lessons' bubbles: the small font with room to spare at the sides, since with the inset
    // of 18 a long wrapped line runs against the panel's rim. The panel picture keeps a clear
    // margin of 10 and a rim of 2, and a wrapped line keeps 14 more from the rim.
    {&FONT_SMALL, 26, 16, 16, 2},
};


// Additive, colourised drawing in grey (level, level, level) for one scope.
class AdditiveScope {
public:
    // The saving member is initialised before the body runs, so it captures the caller's state and
    // not the additive one; its destructor puts that back when the scope ends.
    AdditiveScope(Graphics& g, int32_t level) : saved(g)
    {
        g.SetDrawMode(1);
        g.SetColorizeImages(true);
        g.SetColor(Color(level, level, level));
    }

private:
    ColourStateScope saved;
};

// Takes 64 bits so that callers can add two 32-bit values without overflowing before the clamp.
int32_t ClampChannel(int64_t value)
{
    return static_cast<int32_t>(std::clamp<int64_t>(value, 0, 255));
}

// The alpha of bits-grid pixel (x, y), from the palette of an indexed picture or the top byte of
// its 32-bit pixel.
uint8_t AlphaAt(MemoryImage& image, int32_t x, int32_t y)
{
    const int32_t width = image.GetBitsWidth();
    const size_t index = static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
    // An index is one byte and can reach 255, so a palette with fewer than 256 entries is not used
    // for the lookup.
    if (!image.colorIndices.empty() && image.palette.size() >= 256 && index < image.colorIndices.size())
        return static_cast<uint8_t>(image.palette[image.colorIndices[index]] >> 24);
    // This path does not check the index; the caller must pass x and y inside the bits grid, as
    // CreateGlowImage does.
    const uint32_t* bits = image.GetBits();
    return static_cast<uint8_t>(bits[index] >> 24);
}

uint32_t GreyOf(uint32_t argb)
{
    const double red = (argb >> 16) & 0xFF;
    const double green = (argb >> 8) & 0xFF;
    const double blue = argb & 0xFF;
    // The factors are single-precision constants widened to double, so white comes out 254.
    const double luminance = static_cast<double>(0.29f) * red + static_cast<double>(0.58f) * green +
                             static_cast<double>(0.13f) * blue;
    // The fraction is cut off, not rounded: pure red gives 0.29 * 255 = 73.95 and becomes 73. The
    // alpha is carried over unchanged, so soft edges stay soft.
    const auto grey = static_cast<uint32_t>(luminance);
    return (argb & 0xFF000000u) | (grey << 16) | (grey << 8) | grey;
}

// Needs the id because the choice of formula hangs on which resource it is, not on its pixels.
std::unique_ptr<MemoryImage> MakeGreyCopy(ResourceId id, MemoryImage& picture)
{
    if (std::find(std::begin(LightGreyIds), std::end(LightGreyIds), id) != std::end(LightGreyIds))
        return CreateHSLShiftedImage(picture, 0, -255, 50);
    return CreateGreyImage(&picture);
}

} // namespace

// Saves colour, draw mode and colourising; font and translation are not covered. It keeps a
// reference, so the graphics must outlive the scope.
ColourStateScope::ColourStateScope(Graphics& graphics)
    : g(graphics), color(graphics.GetColor()), drawMode(graphics.GetDrawMode()), colorize(graphics.GetColorizeImages())
{
}

ColourStateScope::~ColourStateScope()
{
    g.SetColor(color);
    g.SetDrawMode(drawMode);
    g.SetColorizeImages(colorize);
}

// Every call needs its EndBrighten, also on early returns, or the rest of the frame is drawn
// additively.
void BeginBrighten(Graphics& g, int32_t level)
{
    BrightenSaved.color = g.GetColor();
    BrightenSaved.drawMode = g.GetDrawMode();
    BrightenSaved.colorize = g.GetColorizeImages();
    g.SetDrawMode(1);
    g.SetColorizeImages(true);
    g.SetColor(Color(level, level, level, 255));
}

void EndBrighten(Graphics& g)
{
    g.SetColor(BrightenSaved.color);
    g.SetDrawMode(BrightenSaved.drawMode);
    g.SetColorizeImages(BrightenSaved.colorize);
}

void DrawImageAdditive(Graphics& g, Image* image, int32_t x, int32_t y, int32_t level)
{
    if (image == nullptr)
        return;
    const AdditiveScope additive(g, level);
    g.DrawImage(image, x, y);
}

void DrawCelAdditive(Graphics& g, Image* image, int32_t x, int32_t y, const Rect& srcRect, int32_t level)
{
    if (image == nullptr)
        return;
    const AdditiveScope additive(g, level);
    g.DrawImage(image, x, y, srcRect);
}

void DrawImageBrightened(Graphics& g, Image* image, int32_t x, int32_t y, int32_t level, bool brighten)
{
    if (image == nullptr)
        return;
    // The normal picture goes down first in the caller's own state, and the additive pass then
    // lightens it. A channel of 100 at level 128 gains about 50 and ends near 150, while bright
    // channels stop at 255.
    g.DrawImage(image, x, y);
    if (brighten)
        DrawImageAdditive(g, image, x, y, level);
}

void DrawCelBrightened(Graphics& g, Image* image, int32_t x, int32_t y, const Rect& srcRect, int32_t level,
                       bool brighten)
{
    if (image == nullptr)
        return;
    g.DrawImage(image, x, y, srcRect);
    if (brighten)
        DrawCelAdditive(g, image, x, y, srcRect, level);
}

// Does not restore the caller's state: the red or green colour stays set and colourising ends
// switched off, even when the glow is null. Callers that rely on either must set it again.
void DrawGlow(Graphics& g, Image* glow, int32_t x, int32_t y, int32_t margin, bool red, int32_t alpha)
{
    g.SetColor(Color(red ? 0xFF0000 : 0x00FF00, alpha));
    g.SetColorizeImages(true);
    // The glow reaches out by the margin on every side, so it starts that much further up and left
    // to lie centred on its picture.
    if (glow != nullptr)
        g.DrawImage(glow, x - margin, y - margin);
    g.SetColorizeImages(false);
}

void DrawInfoHighlight(Graphics& g, ImageInfo& info)
{
    if (!HighlightEnabled)
        return;
    const ColourStateScope saved(g);
    g.SetColorizeImages(true);
    g.SetColor(HighlightColor);
    info.Draw(g);
}

void DrawHighlight(Graphics& g, Image* image, int32_t x, int32_t y, int32_t extraAlpha)
{
    if (!HighlightEnabled || image == nullptr)
        return;
    const ColourStateScope saved(g);
    g.SetColorizeImages(true);
    // Works on a copy, so the extra alpha lasts for this call alone. An extra of 200 gives 328,
    // held at 255; an extra of -200 ends at 0.
    Color tint = HighlightColor;
    if (extraAlpha != 0)
        tint.alpha = ClampChannel(int64_t {tint.alpha} + extraAlpha);
    g.SetColor(tint);
    g.DrawImage(image, x, y);
}

// Tints the line picture with the colour the caller has already set. That colour is never changed
// here, so colourising is the only thing to put back. A height of 0 or less means the picture's
// own height.
void DrawColouredPanel(Graphics& g, int32_t x, int32_t y, int32_t width, int32_t height)
{
    if (IMAGE_HORZLINE == nullptr)
        return;
    const bool colorize = g.GetColorizeImages();
    g.SetColorizeImages(true);
    g.DrawImageBox(Rect(x, y, width, height > 0 ? height : IMAGE_HORZLINE->GetHeight()), IMAGE_HORZLINE);
    g.SetColorizeImages(colorize);
}

void DrawScreenBorder(Graphics& g, bool menuCorner)
{
    Image* corner = menuCorner ? IMAGE_SCREENFRAME_MENUCORNER : IMAGE_SCREENFRAME_CORNER;
    // The top and bottom strips start where the left one ends, or at 0 when that picture is not
    // loaded.
    const int32_t leftWidth = IMAGE_SCREENFRAME_LEFT != nullptr ? IMAGE_SCREENFRAME_LEFT->GetWidth() : 0;
    if (IMAGE_SCREENFRAME_LEFT != nullptr)
        g.DrawImage(IMAGE_SCREENFRAME_LEFT, 0, 0);
    if (IMAGE_SCREENFRAME_TOP != nullptr)
        g.DrawImage(IMAGE_SCREENFRAME_TOP, leftWidth, 0);
    if (IMAGE_SCREENFRAME_RIGHT != nullptr)
        g.DrawImage(IMAGE_SCREENFRAME_RIGHT, ScreenWidth - IMAGE_SCREENFRAME_RIGHT->GetWidth(), 0);
    if (IMAGE_SCREENFRAME_BOTTOM != nullptr)
        g.DrawImage(IMAGE_SCREENFRAME_BOTTOM, leftWidth, ScreenHeight - IMAGE_SCREENFRAME_BOTTOM->GetHeight());
    // Drawn last so that it covers the meeting point of the right and bottom strips.
    if (corner != nullptr)
        g.DrawImage(corner, ScreenWidth - corner->GetWidth(), ScreenHeight - corner->GetHeight());
}

void DrawStringCentered(Graphics& g, const DualString& text, int32_t x, int32_t y)
{
    // The halving drops the odd pixel: a text 101 wide centred on 400 starts at 350.
    g.DrawString(text, x - g.StringWidth(text) / 2, y);
}

int32_t DrawStringRightAligned(Graphics& g, const DualString& text, int32_t x, int32_t y)
{
    const int32_t left = x - g.StringWidth(text);
    g.DrawString(text, left, y);
    // The left edge is returned so that the caller can place something in front of the text.
    return left;
}

int32_t DrawTextPanel(Graphics& g, const DualString& text, int32_t x, int32_t y, int32_t width, int32_t height,
                      int32_t justification, int32_t kind)
{
    // Set before the kind is checked and not restored afterwards, so the text colour remains with
    // the caller in either case. An unknown kind draws nothing and returns 10.
    g.SetColor(Color(0x202020));
    if (kind < 0 || kind >= static_cast<int32_t>(std::size(PanelKinds)))
        return 10;
    const PanelKind& panel = PanelKinds[kind];
    if (IMAGE_LS_CHARBOX_SMALL != nullptr)
        g.DrawImageBox(Rect(x, y, width, height), IMAGE_LS_CHARBOX_SMALL);
    Font* const savedFont = g.GetFont();
    g.SetFont(*panel.font);
    // For kind 0, a panel of 200 x 100 at (0, 0) leaves the text 164 x 68 starting at (18, 16).
    // Kind 4 leaves it 148 wide.
    const Rect inset(x + panel.sideInset, y + panel.topInset, width - 2 * panel.sideInset,
                     height - panel.topInset - panel.bottomInset);
    const int32_t used = g.WriteWordWrapped(inset, text, -1, justification);
    g.SetFont(savedFont);
    // With 40 used by the text, kinds 0 and 4 return 76 and the others 74. The result follows from
    // the text, not from the height passed in.
    return used + panel.extraHeight + 34;
}

void DrawWidgetTranslated(Graphics& g, Widget& widget)
{
    // Widgets draw in their own coordinates, so the origin moves to the widget and back. The way
    // back reads the position again, so Draw must not change x or y.
    g.Translate(widget.x, widget.y);
    widget.Draw(g);
    g.Translate(-widget.x, -widget.y);
}

Font* GetScaledFont(Font* font, float /*scale*/, int32_t /*unused*/)
{
    // The scale is ignored and the caller's own font comes back, so the result is not a new object
    // to be deleted.
    return font;
}

// Copies the alpha of the picture, or of one cel, into a larger plane, widens it by one pixel a
// pass and wraps the result as an indexed picture. A null source, or one that is no MemoryImage,
// gives a fully transparent glow. A negative margin counts as 0.
std::unique_ptr<MemoryImage> CreateGlowImage(Image* source, int32_t margin, const Rect* srcRect)
{
    auto* memory = dynamic_cast<MemoryImage*>(source);
    const int32_t sourceWidth = memory != nullptr ? memory->GetBitsWidth() : (source != nullptr ? source->GetWidth() : 0);
    const int32_t sourceHeight =
        memory != nullptr ? memory->GetBitsHeight() : (source != nullptr ? source->GetHeight() : 0);
    const Rect area = srcRect != nullptr ? *srcRect : Rect(0, 0, sourceWidth, sourceHeight);
    const int32_t d = std::max(0, margin);
    // A cel of 32 x 40 with a margin of 10 gives a glow of 52 x 60.
    const int32_t width = std::max(0, area.width) + 2 * d;
    const int32_t height = std::max(0, area.height) + 2 * d;
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);

    // Two 8-bit planes that trade roles every pass, as the spreading reads one and writes the
    // other; a pass leaves a pixel alone where the spread value is too faint.
    std::vector<uint8_t> planes[2] = {std::vector<uint8_t>(count, 0), std::vector<uint8_t>(count, 0)};
    if (memory != nullptr) {
        for (int32_t row = 0; row < area.height; ++row) {
            // Added in 64 bits so that a rectangle far outside cannot wrap round. Rows and columns
            // beyond the picture are skipped and stay transparent.
            const int64_t sy = int64_t {area.y} + row;
            if (sy < 0 || sy >= sourceHeight)
                continue;
            for (int32_t column = 0; column < area.width; ++column) {
                const int64_t sx = int64_t {area.x} + column;
                if (sx < 0 || sx >= sourceWidth)
                    continue;
                planes[1][static_cast<size_t>(row + d) * static_cast<size_t>(width) + static_cast<size_t>(column + d)] =
                    AlphaAt(*memory, static_cast<int32_t>(sx), static_cast<int32_t>(sy));
            }
        }
    }
    int32_t readPlane = 1;
    // One pass fewer than the margin: 10 gives 9 passes, so the shape stops a pixel short of the
    // edge. With a margin of 0 or 1 there is no pass, and the glow is the plain alpha copy.
    for (int32_t pass = 0; pass < d - 1; ++pass) {
        const std::vector<uint8_t>& in = planes[readPlane];
        std::vector<uint8_t>& out = planes[1 - readPlane];
        // The outermost rows and columns are left out so that the 3 x 3 neighbourhood always lies
        // inside the plane.
        for (int32_t row = 1; row < height - 1; ++row) {
            for (int32_t column = 1; column < width - 1; ++column) {
                uint8_t largest = 0;
                for (int32_t dy = -1; dy <= 1; ++dy) {
                    const size_t base = static_cast<size_t>(row + dy) * static_cast<size_t>(width);
                    for (int32_t dx = -1; dx <= 1; ++dx)
                        largest = std::max(largest, in[base + static_cast<size_t>(column + dx)]);
                }
                // The largest neighbour spreads unweakened: 63 is dropped, 64 is written. A
                // dropped pixel keeps what this plane already held.
                if (largest >= GlowKeepThreshold)
                    out[static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(column)] = largest;
            }
        }
        // After the loop this names the plane written last, or the untouched source plane when no
        // pass ran.
        readPlane = 1 - readPlane;
    }

    // The plane values serve directly as palette indices: 128 becomes white with alpha 128. White
    // lets DrawGlow turn the same picture red or green.
    std::vector<uint32_t> palette(256);
    for (uint32_t i = 0; i < 256; ++i)
        palette[i] = (i << 24) | 0x00FFFFFFu;
    auto glow = std::make_unique<MemoryImage>();
    glow->SetPaletteData(std::move(planes[readPlane]), width, height, std::move(palette));
    glow->SetTransparencyFlags(true, true);
    // The margin is added to the picture's logical size when its bits grid has a size of its own.
    // A cel rectangle is given in bits pixels, so it gets no logical size.
    if (srcRect == nullptr && memory != nullptr && memory->bitsWidth != 0)
        glow->SetLogicalSize(memory->GetWidth() + 2 * d, memory->GetHeight() + 2 * d);
    return glow;
}

std::unique_ptr<MemoryImage> CreateGlowImageThunk(Image* source, int32_t /*colour*/, int32_t margin,
                                                  const Rect* srcRect)
{
    // The colour is ignored, since the glow is white and gets its colour when drawn.
    return CreateGlowImage(source, margin, srcRect);
}

std::unique_ptr<MemoryImage> CreateGreyImage(Image* source)
{
    auto grey = std::make_unique<MemoryImage>();
    auto* memory = dynamic_cast<MemoryImage*>(source);
    // A null source or another kind of image gives an empty picture, not null, so the result can
    // be used without a test.
    if (memory == nullptr)
        return grey;
    const int32_t width = memory->GetBitsWidth();
    const int32_t height = memory->GetBitsHeight();
    // For an indexed picture it is enough to grey the palette; the indices are copied as they are.
    if (!memory->colorIndices.empty() && memory->palette.size() >= 256) {
        std::vector<uint32_t> palette(memory->palette.size());
        std::transform(memory->palette.begin(), memory->palette.end(), palette.begin(), GreyOf);
        grey->SetPaletteData(memory->colorIndices, width, height, std::move(palette));
    } else if (width > 0 && height > 0) {
        const uint32_t* bits = memory->GetBits();
        // Greys a copy, because the source is still drawn in colour.
        std::vector<uint32_t> pixels(bits, bits + memory->PixelCount());
        std::transform(pixels.begin(), pixels.end(), pixels.begin(), GreyOf);
        grey->SetBits(std::move(pixels), width, height);
    }
    if (memory->bitsWidth != 0)
        grey->SetLogicalSize(memory->GetWidth(), memory->GetHeight());
    return grey;
}

Image* GetResourceImageOrGrey(int32_t resourceId, bool grey)
{
    // The id arrives as a plain number, so the range check must come before the cast and before it
    // indexes the cache.
    if (!IsResourceId(resourceId))
        return nullptr;
    const auto id = static_cast<ResourceId>(resourceId);
    // Guards the static_cast below: a sound or font resource treated as an image would be
    // undefined behaviour.
    if (GetResourceKind(id) != ResourceKind::Image)
        return nullptr;
    auto* picture = static_cast<Image*>(GetResourceById(id));
    if (!grey || picture == nullptr)
        return picture;
    // Taken by reference so that the assignment at the end fills the cache slot itself. The cache
    // keeps ownership; callers must not delete what they receive.
    std::unique_ptr<MemoryImage>& cached = GreyImageCache[static_cast<size_t>(id)];
    if (cached)
        return cached.get();
    auto* memory = dynamic_cast<MemoryImage*>(picture);
    // A picture whose decoding waits for its first use is decoded now, so that its first drawing
    // is grey too.
    if (memory != nullptr && !memory->HasImageData())
        static_cast<void>(memory->ReloadBits(true));
    // A picture without pixels yet (not decoded) gets its copy once it has some.
    if (memory == nullptr || !memory->HasImageData())
        return picture;
    cached = MakeGreyCopy(id, *memory);
    return cached.get();
}

void ResizeMemoryImage(MemoryImage& image, int32_t width, int32_t height)
{
    image.Create(width, height);
    // Set after Create so that logical size and pixel size agree, whatever logical size the image
    // had before.
    image.SetLogicalSize(width, height);
}

} // namespace Vorn
