#pragma once

#include "VornAppFramework/base/DualString.h"
#include "VornAppFramework/base/Rect.h"
#include "VornAppFramework/graphics/Color.h"

#include <cstdint>
#include <memory>

namespace Vorn {

class Graphics;

// The abstract font: metrics, string measuring and string drawing, plus a few operations only
// bitmap fonts give behaviour to (the base versions do nothing). Widths and metrics are in
// pixels; characters are codes as DualString::CharAt gives them (0..255 narrow, UTF-16 units
// wide). A font's own string drawing draws every character it is given: colour codes are the
// business of Graphics.
class Font {
public:
    Font() = default;
    // Copies every field.
    Font(const Font& other) = default;
    Font& operator=(const Font&) = delete;
    virtual ~Font() = default;

    virtual int GetAscent() const;
    virtual int GetAscentPadding() const;
    // Height minus ascent.
    virtual int GetDescent() const;
    virtual int GetHeight() const;
    virtual int GetLineSpacingOffset() const;
    // Height plus line spacing offset.
    virtual int GetLineSpacing() const;
    // Letter spacing; 0 in the base.
    virtual int GetSpacing();
    // 0 in the base.
    virtual int StringWidth(const DualString& string);
    // StringWidth of the one-character string.
    virtual int CharWidth(int ch);
    // The pen advance of ch after previous (0: none); CharWidth(ch) in the base.
    virtual int CharAdvance(int ch, int previous);
    // Draws the string with its baseline at y and its pen starting at x; the font adds the
    // translation of the Graphics itself. The base draws nothing.
    virtual void DrawString(Graphics* graphics, int x, int y, const DualString& string, const Color& color,
                            const Rect& clipRect);
    // Colours of named layers (bitmap fonts) or of the outline and shadow (system fonts).
    virtual void SetLayerColor(const DualString& layerName, const Color& color);
    virtual void SetLayerColor2(const DualString& layerName, const Color& color);
    virtual void SetTextureGroup(int group);
    virtual void SetSpacing(int spacing);
    virtual void PrecacheImages(bool flag);
    virtual void CommitImages();
    // True in the base: every character counts as drawable.
    virtual bool StringIsDrawable(const DualString& string);
    // Replaces the characters the font cannot draw by replacement; nothing in the base.
    virtual void ReplaceMissingChars(DualString& string, int replacement);
    // A copy of the string passed through ReplaceMissingChars.
    virtual DualString GetFilteredString(const DualString& string, int replacement);
    // A heap copy of the font, owned by the caller; null when the copy could not be made.
    virtual std::unique_ptr<Font> Duplicate() const = 0;
    // True when both fonts draw from one shared description; false in the base.
    virtual bool SharesDataWith(const Font* font) const;

    // Pixels from the top of a line to the baseline.
    int ascent = 0;
    // The part of the ascent that word wrapping leaves off the first line.
    int ascentPadding = 0;
    // Line height in pixels.
    int height = 0;
    // Added to the height to give the line spacing.
    int lineSpacingOffset = 0;
    // Bitmap fonts draw their glyphs at float positions shifted by the float offsets.
    bool floatingPosition = false;
    float floatOffsetX = 0.0f;
    float floatOffsetY = 0.0f;
};

} // namespace Vorn
