/*
 * Supplies the default behaviour of a font: metrics come from the stored fields, strings measure
 * zero wide, and drawing and layer settings do nothing. The character measures run through virtual
 * calls, from CharAdvance to CharWidth to StringWidth, so a subclass that overrides only
 * StringWidth changes all three.
 */
#include "VornAppFramework/graphics/Font.h"

namespace Vorn {

int Font::GetAscent() const
{
    return ascent;
}

int Font::GetAscentPadding() const
{
    return ascentPadding;
}

int Font::GetDescent() const
{
    // Reads the fields rather than the virtual getters, so overriding GetHeight or GetAscent
    // leaves this result unchanged.
    return height - ascent;
}

int Font::GetHeight() const
{
    return height;
}

int Font::GetLineSpacingOffset() const
{
    return lineSpacingOffset;
}

int Font::GetLineSpacing() const
{
    // The plain height: a system font's shadow makes GetHeight taller but not its lines.
    return height + lineSpacingOffset;
}

int Font::GetSpacing()
{
    return 0;
}

int Font::StringWidth(const DualString&)
{
    return 0;
}

int Font::CharWidth(int ch)
{
    return StringWidth(DualString(1, ch));
}

int Font::CharAdvance(int ch, int)
{
    return CharWidth(ch);
}

void Font::DrawString(Graphics*, int, int, const DualString&, const Color&, const Rect&) {}

void Font::SetLayerColor(const DualString&, const Color&) {}

void Font::SetLayerColor2(const DualString&, const Color&) {}

void Font::SetTextureGroup(int) {}

void Font::SetSpacing(int) {}

void Font::PrecacheImages(bool) {}

void Font::CommitImages() {}

bool Font::StringIsDrawable(const DualString&)
{
    return true;
}

void Font::ReplaceMissingChars(DualString&, int) {}

DualString Font::GetFilteredString(const DualString& string, int replacement)
{
    // The replacement edits in place, so it works on a copy.
    DualString filtered = string;
    ReplaceMissingChars(filtered, replacement);
    return filtered;
}

bool Font::SharesDataWith(const Font*) const
{
    return false;
}

} // namespace Vorn
