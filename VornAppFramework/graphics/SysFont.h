#pragma once

#include "VornAppFramework/base/DualString.h"
#include "VornAppFramework/graphics/Color.h"
#include "VornAppFramework/graphics/Font.h"

#include <cstdint>
#include <memory>

namespace Vorn::host {
class SystemFont;
}

namespace Vorn {

class ImageFont;
class ImageRegistry;

// A font of the operating system, found by face name, point size and style. It measures and
// draws with the system's text renderer: drawing renders the text (shadow, outline and fake
// bold included) into a temporary image with per-pixel alpha and draws that image through the
// Graphics, so its translation, clip, transforms, colorize flag and draw mode apply.
//
// A face the system does not know falls back to the default face, so construction never fails;
// Ok() tells whether a font file could be opened at all (a font without one measures 0 and
// draws nothing).
//
// Measuring and drawing reuse buffers held by the object, as its system font reuses its
// renderer: one font is used by one thread at a time; a copy has buffers of its own.
class SysFont : public Font {
public:
    // The ANSI character set, 96 dots per inch, the default image registry (the application).
    SysFont(const DualString& face, int pointSize, bool bold = false, bool italic = false, bool underline = false);
    // The vertical dots per inch of the application's window (96 on this system).
    SysFont(ImageRegistry* app, const DualString& face, int pointSize, int charSet, bool bold, bool italic,
            bool underline);
    // Copies outline, shadow and the application and opens the same font again; the copy has
    // double draw off.
    SysFont(const SysFont& other);
    SysFont& operator=(const SysFont&) = delete;
    ~SysFont() override;

    bool Ok() const { return systemFont != nullptr; }

    int GetAscent() const override;
    // GetHeight minus the ascent.
    int GetDescent() const override;
    // The metric height, plus the shadow's vertical offset (absolute) while the shadow is on.
    int GetHeight() const override;
    // Without shadow, outline or double draw.
    int StringWidth(const DualString& string) override;
    // y is the baseline; clipRect is not used (the clip of the Graphics applies).
    void DrawString(Graphics* graphics, int x, int y, const DualString& string, const Color& color,
                    const Rect& clipRect) override;
    // "Outline" sets the outline colour, "Shadow" the shadow colour (either case); other names
    // are ignored.
    void SetLayerColor(const DualString& layerName, const Color& color) override;
    std::unique_ptr<Font> Duplicate() const override;

    // A bitmap font of the character codes 0 to 255 rendered in white; null when this font has
    // no usable cell (no font file, or a character width or height of 0).
    std::unique_ptr<ImageFont> CreateImageFont();

    // The pixel size asked of the system for a point size at a resolution: pointSize · dpi / 72,
    // rounded.
    static int PixelSizeFor(int pointSize, int dotsPerInch);

    // Pen width of the outline; 0 means no outline.
    int outlineWidth = 0;
    Color outlineColor = Color(0, 0, 0, 255);
    int shadowOffsetX = 1;
    int shadowOffsetY = 1;
    Color shadowColor = Color(0, 0, 0, 255);
    // Not owned.
    ImageRegistry* app = nullptr;
    bool shadowOn = false;
    // Draws every text twice, the second time one pixel to the right (a fake bold).
    bool doubleDraw = false;

private:
    struct DrawBuffers;

    void Init(const DualString& face, int pointSize, int dotsPerInch, bool bold, bool italic, bool underline);
    DrawBuffers& Buffers();

    std::unique_ptr<host::SystemFont> systemFont;
    // Made on first use.
    std::unique_ptr<DrawBuffers> drawBuffers;
};

} // namespace Vorn
