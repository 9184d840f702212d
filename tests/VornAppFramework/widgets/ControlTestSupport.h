#pragma once

#include "VornAppFramework/base/DualString.h"
#include "VornAppFramework/graphics/Font.h"
#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/graphics/MemoryImage.h"
#include "VornAppFramework/widgets/ButtonListener.h"
#include "tests/VornAppFramework/widgets/InputScripts.h"
#include "tests/VornAppFramework/widgets/WidgetTestSupport.h"
#include "tests/support/GraphicsTestSupport.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

// What the tests of the standard controls share: scripted input, small images built in the
// test, a listener and a font that log their calls, and the rendering of one control into a
// small image whose pixels a test pins by hash.

namespace Vorn::test {

inline void FeedSteps(WidgetManager& manager, const std::vector<ScriptStep>& steps)
{
    for (const ScriptStep& step : steps)
        FeedLikeTheApplication(manager, step);
}

// A w x h image of equally wide vertical stripes in the given colours, left to right.
inline MemoryImage MakeStripes(int w, int h, std::initializer_list<uint32_t> stripeColors)
{
    MemoryImage image;
    image.Create(w, h);
    uint32_t* bits = image.GetBits();
    const std::vector<uint32_t> colorList(stripeColors);
    const int count = static_cast<int>(colorList.size());
    const int stripeWidth = w / count;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            bits[y * w + x] = colorList[static_cast<size_t>(std::min(x / stripeWidth, count - 1))];
    image.BitsChanged();
    image.CommitBits();
    return image;
}

class LogButtonListener final : public ButtonListener {
public:
    explicit LogButtonListener(CallLog& sharedLog) : log(&sharedLog) {}

    using ButtonListener::ButtonPress;
    void ButtonPress(int id, int clickCount) override { log->push_back("Press" + Args({ id, clickCount })); }
    void ButtonDepress(int id) override { log->push_back("Depress" + Args({ id })); }
    void ButtonDownTick(int id) override
    {
        if (logTicks)
            log->push_back("Tick" + Args({ id }));
    }
    void ButtonMouseEnter(int id) override { log->push_back("Enter" + Args({ id })); }
    void ButtonMouseLeave(int id) override { log->push_back("Leave" + Args({ id })); }
    void ButtonMouseMove(int id, int x, int y) override { log->push_back("Move" + Args({ id, x, y })); }

    CallLog* log;
    bool logTicks = false;
};

// A font 6 pixels per character, ascent 8, height 10, that logs "text@x,y" for every string it
// draws (x and y as given, before the translation) and draws nothing, so looks stay independent
// of the system's fonts.
class LogFont final : public Font {
public:
    explicit LogFont(CallLog& sharedLog) : log(&sharedLog)
    {
        ascent = 8;
        height = 10;
    }
    int StringWidth(const DualString& string) override { return 6 * string.Length(); }
    void DrawString(Graphics* /*graphics*/, int x, int y, const DualString& string, const Color& /*color*/,
                    const Rect& /*clipRect*/) override
    {
        log->push_back(string.ToNarrowString() + "@" + std::to_string(x) + "," + std::to_string(y));
    }
    std::unique_ptr<Font> Duplicate() const override { return std::make_unique<LogFont>(*this); }

    CallLog* log;
};

// Writes the image as a binary PPM (alpha dropped), for looking at it.
inline void WritePpm(MemoryImage& image, const std::string& path)
{
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << image.GetBitsWidth() << " " << image.GetBitsHeight() << "\n255\n";
    const uint32_t* pixels = image.GetBits();
    const size_t count = static_cast<size_t>(image.GetBitsWidth()) * static_cast<size_t>(image.GetBitsHeight());
    for (size_t i = 0; i < count; ++i) {
        const char rgb[3] = { static_cast<char>((pixels[i] >> 16) & 0xFF), static_cast<char>((pixels[i] >> 8) & 0xFF),
                              static_cast<char>(pixels[i] & 0xFF) };
        out.write(rgb, 3);
    }
}

// The control drawn once into an image of its size over a blue-grey background.
template <typename Control>
MemoryImage Render(Control& control)
{
    MemoryImage canvas = MakeStripes(control.width, control.height, { 0xFF406080u });
    Graphics g(&canvas);
    control.Draw(g);
    return canvas;
}

// Render, written as name.ppm into the working folder (the build folder under CTest) for
// looking at it, and hashed.
template <typename Control>
uint64_t RenderAndHash(Control& control, const std::string& name)
{
    MemoryImage canvas = Render(control);
    WritePpm(canvas, name + ".ppm");
    return HashPixels(canvas);
}

inline uint32_t PixelAt(MemoryImage& image, int x, int y)
{
    return image.GetBits()[y * image.GetBitsWidth() + x];
}

} // namespace Vorn::test
