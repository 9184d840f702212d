#pragma once

namespace Vorn {

class ImageFont;

// Changes a bitmap font's letter spacing for the life of the scope and puts it back when the
// scope ends (on unwinding too) or at Restore, whichever comes first.
class ImageFontStateScope {
public:
    // With skipWhenZero and a spacing of 0 nothing changes. Otherwise the current spacing is
    // remembered, and with apply the new one is set. The font must outlive the scope.
    ImageFontStateScope(ImageFont* font, int spacing, bool skipWhenZero = false, bool apply = true);
    ImageFontStateScope(const ImageFontStateScope&) = delete;
    ImageFontStateScope& operator=(const ImageFontStateScope&) = delete;
    ~ImageFontStateScope();

    // Puts the remembered spacing back when a change is in force; a second call does nothing.
    void Restore();

    ImageFont* font = nullptr;
    int savedSpacing = 0;
    int spacing = 0;
    // A change is in force and must be undone.
    bool active = false;
};

// The program-wide small font for debug text: an 8-point "Tahoma" system font turned into a
// bitmap font on first use. It lives until the process ends. Null when the system font cannot
// give a bitmap font (asked again on the next call).
ImageFont* GetDebugFont();

} // namespace Vorn
