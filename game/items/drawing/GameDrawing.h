#pragma once

#include "game/resources/ResourceIds.h"

#include "VornAppFramework/base/DualString.h"
#include "VornAppFramework/base/Rect.h"
#include "VornAppFramework/graphics/Color.h"

#include <array>
#include <cstdint>
#include <memory>

namespace Vorn {

class Font;
class Graphics;
class Image;
class ImageInfo;
class MemoryImage;
class Widget;

// Drawing effects the items, the board, the screens and the dialogs share. Every function draws
// through the Graphics it is given and leaves its colour, draw mode and colourise flag as it found
// them unless its comment says otherwise. A null picture draws nothing. Main thread only.

// The highlight functions draw only while this is set.
extern bool HighlightEnabled;
// Tint of highlighted pictures (black at alpha 128 until the board sets the level's colour).
extern Color HighlightColor;

// What BeginBrighten saved for EndBrighten: one slot, not a stack.
struct BrightenState {
    Color color;
    int32_t drawMode = 0;
    bool colorize = false;
};
extern BrightenState BrightenSaved;

// Grey copies by resource id, made on first use and owned here until FreeGreyImageCache.
extern std::array<std::unique_ptr<MemoryImage>, RESOURCE_ID_COUNT> GreyImageCache;

// Puts back the colour, draw mode and colourise flag on every way out of a drawing function.
class ColourStateScope {
public:
    explicit ColourStateScope(Graphics& graphics);
    ~ColourStateScope();
    ColourStateScope(const ColourStateScope&) = delete;
    ColourStateScope& operator=(const ColourStateScope&) = delete;

private:
    Graphics& g;
    Color color;
    int32_t drawMode;
    bool colorize;
};

// Saves colour, draw mode and colourise flag, then draws additively in grey (level, level, level).
void BeginBrighten(Graphics& g, int32_t level);
void EndBrighten(Graphics& g);

void DrawImageAdditive(Graphics& g, Image* image, int32_t x, int32_t y, int32_t level);
void DrawCelAdditive(Graphics& g, Image* image, int32_t x, int32_t y, const Rect& srcRect, int32_t level);
// Normally, then additively over it with the level when brighten is set.
void DrawImageBrightened(Graphics& g, Image* image, int32_t x, int32_t y, int32_t level, bool brighten);
void DrawCelBrightened(Graphics& g, Image* image, int32_t x, int32_t y, const Rect& srcRect, int32_t level,
                       bool brighten);
// The glow picture tinted pure red or pure green at the alpha, at (x - margin, y - margin). Leaves
// the colour set to the tint and colourising off.
void DrawGlow(Graphics& g, Image* glow, int32_t x, int32_t y, int32_t margin, bool red, int32_t alpha);
// The placement drawn tinted with HighlightColor.
void DrawInfoHighlight(Graphics& g, ImageInfo& info);
// The image tinted with HighlightColor, its alpha raised by extraAlpha (clamped to 0..255).
void DrawHighlight(Graphics& g, Image* image, int32_t x, int32_t y, int32_t extraAlpha);
// IMAGE_HORZLINE as a nine-part box in the current colour; a height of 0 or less uses the
// picture's own height.
void DrawColouredPanel(Graphics& g, int32_t x, int32_t y, int32_t width, int32_t height);
// The frame of the 800 x 600 screen, with the main menu's corner or the plain one.
void DrawScreenBorder(Graphics& g, bool menuCorner);

// Text in the current font; y is the baseline.
void DrawStringCentered(Graphics& g, const DualString& text, int32_t x, int32_t y);
// Ends at x; returns the x where the text starts.
int32_t DrawStringRightAligned(Graphics& g, const DualString& text, int32_t x, int32_t y);
// A framed panel of word-wrapped text in the font of kind 0 to 4 (small, medium, small label,
// label, small with wider sides); returns the height used. Any other kind returns 10 and draws nothing, though the
// colour has been set to the panel's dark grey. The current font is kept.
int32_t DrawTextPanel(Graphics& g, const DualString& text, int32_t x, int32_t y, int32_t width, int32_t height,
                      int32_t justification, int32_t kind);
void DrawWidgetTranslated(Graphics& g, Widget& widget);
// The font itself whatever the scale: fonts are not scaled.
Font* GetScaledFont(Font* font, float scale, int32_t unused);

// A white 8-bit alpha mask of the picture's alpha (srcRect of it, else the whole bits grid),
// framed by margin pixels and spread outward by margin - 1 passes of a 3 x 3 maximum that keeps
// only values of 64 and up. The caller owns the result. Pixels of srcRect outside the picture,
// and every pixel of a picture that is not a memory image, count as transparent.
std::unique_ptr<MemoryImage> CreateGlowImage(Image* source, int32_t margin, const Rect* srcRect = nullptr);
// CreateGlowImage; the colour is applied when the glow is drawn.
std::unique_ptr<MemoryImage> CreateGlowImageThunk(Image* source, int32_t colour, int32_t margin,
                                                  const Rect* srcRect = nullptr);
// A grey copy (0.29 red + 0.58 green + 0.13 blue, alpha kept) of the bits grid with the source's
// logical size; an empty image when the source is not a memory image.
std::unique_ptr<MemoryImage> CreateGreyImage(Image* source);

// The resource's picture, or with grey its cached grey copy. Null for an id that names no
// picture or whose picture is not extracted; a picture without pixels is returned itself and
// no copy is cached for it.
Image* GetResourceImageOrGrey(int32_t resourceId, bool grey);
// New transparent bits of that size, and the same logical size.
void ResizeMemoryImage(MemoryImage& image, int32_t width, int32_t height);

} // namespace Vorn
