#pragma once

#include "VornAppFramework/base/Rect.h"
#include "VornAppFramework/graphics/Color.h"
#include "VornAppFramework/graphics/Image.h"
#include "VornAppFramework/graphics/MemoryImage.h"
#include "X3DTestSupport.h"
#include "tests/support/FrameCompare.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

namespace Vorn {

inline std::unique_ptr<MemoryImage> MakeSprite()
{
    // Opaque colour ramps with a translucent band and a transparent corner.
    return MakeImage(16, 16, [](int32_t x, int32_t y) {
        uint32_t alpha = y >= 10 ? 0x80u : 0xFFu;
        if (x < 3 && y < 3)
            alpha = 0;
        return alpha << 24 | static_cast<uint32_t>(x * 16) << 16 | static_cast<uint32_t>(y * 16) << 8 | 0x40u;
    });
}

inline std::unique_ptr<MemoryImage> MakeGlyphs()
{
    // White strokes on transparency, as an image font's glyph sheet holds them.
    return MakeImage(24, 8, [](int32_t x, int32_t y) {
        const bool stroke = x % 8 == 1 || y == 3 || (x % 8 == 5 && y > 3);
        return stroke ? 0xFFFFFFFFu : 0x00FFFFFFu;
    });
}

// The frame both hardware renderers draw the scenes into, small enough to compare quickly.
constexpr int32_t FrameWidth = 96;
constexpr int32_t FrameHeight = 64;

struct Scene {
    const char* name;
    std::function<void(Image&, MemoryImage&, MemoryImage&)> draw;
    // Pixels the shared drawing code is known to place differently on the two paths (not a fault
    // of this renderer); a fix there only lowers the count.
    int32_t knownDifferences = 0;
};

// The scenes both hardware renderers are compared on against the software path, drawn into a
// frame of the given size.
inline std::vector<Scene> Scenes(int32_t frameWidth, int32_t frameHeight)
{
    const Color white(255, 255, 255, 255);
    const Rect whole(0, 0, frameWidth, frameHeight);
    return {
        { "blit", [=](Image& to, MemoryImage& sprite, MemoryImage&) { to.Blt(&sprite, 5, 7, Rect(0, 0, 16, 16), white, 0); } },
        { "colourised",
          [](Image& to, MemoryImage& sprite, MemoryImage&) {
              to.Blt(&sprite, 30, 20, Rect(0, 0, 16, 16), Color(255, 128, 64, 200), 0);
          } },
        { "additive",
          [=](Image& to, MemoryImage& sprite, MemoryImage&) {
              to.FillRect(Rect(0, 0, 40, 40), Color(40, 60, 80, 255), 0);
              to.Blt(&sprite, 10, 10, Rect(0, 0, 16, 16), white, 1);
          } },
        { "stretched",
          [=](Image& to, MemoryImage& sprite, MemoryImage&) {
              to.StretchBlt(&sprite, Rect(4, 4, 64, 32), Rect(0, 0, 16, 16), whole, white, 0, true);
          } },
        { "rotated",
          [=](Image& to, MemoryImage& sprite, MemoryImage&) {
              to.BltRotated(&sprite, 40, 20, Rect(0, 0, 16, 16), whole, white, 0, 3.14159265358979, 8, 8);
          },
          // The software rotation leaves out the two left columns and the top row of the turned sprite.
          260 },
        { "lines",
          [](Image& to, MemoryImage&, MemoryImage&) {
              to.DrawLine(4, 4, 60, 4, Color(255, 0, 0, 255), 0);
              to.DrawLine(10, 10, 10, 50, Color(0, 255, 0, 255), 0);
              to.DrawLine(20, 12, 50, 42, Color(80, 160, 255, 255), 0);
          } },
        { "fills",
          [](Image& to, MemoryImage&, MemoryImage&) {
              to.FillRect(Rect(2, 3, 30, 20), Color(200, 100, 50, 255), 0);
              to.FillRect(Rect(20, 10, 40, 30), Color(0, 128, 255, 128), 0);
              to.FillRect(Rect(70, 40, 20, 20), Color(90, 90, 90, 255), 1);
          } },
        { "text",
          [](Image& to, MemoryImage&, MemoryImage& glyphs) {
              for (int32_t i = 0; i < 3; ++i)
                  to.Blt(&glyphs, 10 + 9 * i, 40, Rect(8 * i, 0, 8, 8), Color(255, 220, 0, 255), 0);
          } },
    };
}

} // namespace Vorn
