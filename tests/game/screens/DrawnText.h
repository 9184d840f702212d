// The text a screen draws, recorded without a window: a font that keeps every line drawn in it,
// put in the place of one of the game's fonts for a scope.
#pragma once

#include "VornAppFramework/graphics/Font.h"

#include <memory>
#include <string>
#include <vector>

namespace Vorn::test {

struct DrawnLine {
    int x = 0;
    int y = 0;
    std::string text;
};

// Keeps each line drawn in it, and where; each character is 6 pixels wide.
class TextKeeper final : public Font {
public:
    explicit TextKeeper(std::vector<DrawnLine>& into)
        : lines(into)
    {
        ascent = 8;
        height = 10;
    }
    int StringWidth(const DualString& string) override { return 6 * string.Length(); }
    void DrawString(Graphics* /*graphics*/, int x, int y, const DualString& string, const Color& /*color*/,
                    const Rect& /*clipRect*/) override
    {
        lines.push_back({ x, y, string.ToNarrowString() });
    }
    std::unique_ptr<Font> Duplicate() const override { return std::make_unique<TextKeeper>(*this); }

private:
    std::vector<DrawnLine>& lines;
};

// The game's font global (FONT_MEDIUM, ...) keeps the lines drawn in it while the scope lives.
class KeptFontScope {
public:
    KeptFontScope(Font*& slot, std::vector<DrawnLine>& into)
        : place(slot)
        , kept(slot)
        , keeper(into)
    {
        place = &keeper;
    }
    ~KeptFontScope() { place = kept; }
    KeptFontScope(const KeptFontScope&) = delete;
    KeptFontScope& operator=(const KeptFontScope&) = delete;

private:
    Font*& place;
    Font* kept = nullptr;
    TextKeeper keeper;
};

} // namespace Vorn::test
