#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/graphics/Matrix3.h"
#include "VornAppFramework/graphics/MemoryImage.h"
#include "VornAppFramework/graphics/Transform.h"
#include "tests/support/GraphicsTestSupport.h"
#include "tests/support/Pi.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

// Composed scenes drawn through Graphics onto an 800 x 600 software image, each pinned by a hash
// of its pixels: any change in a result of the drawing chain shows as a changed hash. A scene's
// key pixels are checked by value as well, so a failure says where to look; to look at the
// whole picture, set VORN_SCENE_DUMP to a folder and the scenes are written there as PPM files.
//
// TODO: mirrored and matrix draws are left out: the software image draws mirrored blits only
// through the display's image classes, and its matrix blit comes with the triangle rasteriser.
// Once that lands, a scene of them belongs here.

namespace Vorn {
namespace {

constexpr int Width = 800;
constexpr int Height = 600;
using test::Pi;

class Scene {
public:
    Scene()
    {
        canvas.Create(Width, Height);
        uint32_t* bits = canvas.GetBits();
        std::fill(bits, bits + Width * Height, 0xFF203040u);
        canvas.BitsChanged();
        canvas.CommitBits();
    }

    uint32_t At(int x, int y) { return canvas.GetBits()[y * Width + x]; }
    uint64_t Hash() { return test::HashPixels(canvas.GetBits(), static_cast<size_t>(Width * Height)); }
    bool GuardIntact() { return canvas.GetBits()[Width * Height] == PixelGuardWord; }

    // Writes the scene as a binary PPM when VORN_SCENE_DUMP names a folder, for looking at it.
    void Dump(const std::string& name)
    {
        const char* folder = std::getenv("VORN_SCENE_DUMP");
        if (folder == nullptr)
            return;
        std::ofstream out(std::string(folder) + "/" + name + ".ppm", std::ios::binary);
        out << "P6\n" << Width << " " << Height << "\n255\n";
        for (int i = 0; i < Width * Height; ++i) {
            const uint32_t p = canvas.GetBits()[i];
            const char rgb[3] = {static_cast<char>((p >> 16) & 0xFF), static_cast<char>((p >> 8) & 0xFF),
                                 static_cast<char>(p & 0xFF)};
            out.write(rgb, 3);
        }
    }

    MemoryImage canvas {nullptr};
};

// A 32 x 32 ball: opaque in the middle, its rim fading out through partial alpha.
void MakeBall(MemoryImage& image, uint32_t rgb)
{
    std::vector<uint32_t> pixels(32 * 32);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const double distance = std::hypot(x - 15.5, y - 15.5);
            const double alpha = std::clamp((16.0 - distance) * 64.0, 0.0, 255.0);
            pixels[static_cast<size_t>(y * 32 + x)] = static_cast<uint32_t>(alpha) << 24 | rgb;
        }
    }
    image.SetBits(pixels, 32, 32);
}

// A 30 x 30 frame: a dark border 3 pixels wide, a light inside with a diagonal stripe pattern
// so that tiling shows.
void MakeFrame(MemoryImage& image)
{
    std::vector<uint32_t> pixels(30 * 30);
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 30; ++x) {
            const bool border = x < 3 || y < 3 || x >= 27 || y >= 27;
            const bool stripe = (x + y) % 6 < 2;
            pixels[static_cast<size_t>(y * 30 + x)] = border ? 0xFF402010u : stripe ? 0xFFE0C080u : 0xC0F0E0B0u;
        }
    }
    image.SetBits(pixels, 30, 30);
}

// A strip of 4 x 2 cels of 16 x 16, each a different colour with a darker square in a corner
// that moves with the cel number.
void MakeCels(MemoryImage& image)
{
    static const uint32_t colours[8] = {0xFFE04040u, 0xFF40E040u, 0xFF4040E0u, 0xFFE0E040u,
                                        0xFFE040E0u, 0xFF40E0E0u, 0xFFF0A040u, 0xFFA0A0A0u};
    std::vector<uint32_t> pixels(64 * 32);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 64; ++x) {
            const int cel = (y / 16) * 4 + x / 16;
            const int cx = x % 16;
            const int cy = y % 16;
            const bool mark = cx >= 2 + cel && cx < 6 + cel && cy >= 2 && cy < 6;
            pixels[static_cast<size_t>(y * 64 + x)] = mark ? 0xFF000000u : colours[cel];
        }
    }
    image.SetBits(pixels, 64, 32);
    image.columns = 4;
    image.rows = 2;
}

std::vector<Point> Star(int cx, int cy, int radius, int tips)
{
    std::vector<Point> points;
    for (int k = 0; k < tips; ++k) {
        const double angle = (-90.0 + 360.0 * 2 * k / tips) * Pi / 180.0;
        points.emplace_back(static_cast<int>(cx + radius * std::cos(angle)),
                            static_cast<int>(cy + radius * std::sin(angle)));
    }
    return points;
}

// Panels and widgets: fills, outlines, clipped lines, nine-part boxes, cels, the state stack.
void DrawPanels(Graphics& g, MemoryImage& frame, MemoryImage& cels)
{
    g.SetColor(Color(60, 90, 120));
    g.FillRect(20, 20, 360, 260);
    g.SetColor(Color(255, 255, 255));
    g.DrawRect(20, 20, 359, 259);

    g.PushState();
    g.Translate(40, 40);
    g.ClipRect(0, 0, 320, 100);
    g.DrawImageBox(Rect(0, 0, 320, 100), &frame);
    g.SetColor(Color(255, 0, 0, 128));
    g.FillRect(300, 80, 100, 100);
    g.PopState();

    g.PushState();
    g.Translate(40, 160);
    for (int cel = 0; cel < 8; ++cel)
        g.DrawImageCel(&cels, cel * 20, 0, cel);
    g.DrawImageBoxSplit(Rect(0, 30, 200, 80), &frame, 3, 27, 3, 27);
    g.DrawImageBox(Rect(210, 30, 15, 15), &frame);
    g.PopState();

    g.SetColor(Color(255, 255, 0));
    g.PushState();
    g.SetClipRect(20, 20, 360, 260);
    for (int i = 0; i < 12; ++i)
        g.DrawLine(0, 20 + i * 30, 400, 300 - i * 20);
    g.PopState();

    g.SetColor(Color(0, 0, 0, 160));
    g.SetAlphaScale(0.5f, false);
    g.FillRect(420, 20, 100, 100);
    g.SetAlphaScale(1.0f, false);
    g.SetColor(Color(255, 128, 0));
    g.DrawRect(420, 20, 100, 100);
}

// Shapes: plain and anti-aliased polygons by the even-odd rule, rotated and scaled rectangles.
void DrawShapes(Graphics& g)
{
    const std::vector<Point> star = Star(200, 420, 150, 5);
    g.SetColor(Color(240, 200, 40));
    g.PolyFill(star.data(), static_cast<int>(star.size()));

    const std::vector<Point> smooth = Star(560, 420, 150, 7);
    g.SetColor(Color(40, 200, 240, 200));
    g.PolyFillAA(smooth.data(), static_cast<int>(smooth.size()));

    const Point bowTie[4] = {Point(420, 150), Point(560, 250), Point(560, 150), Point(420, 250)};
    g.SetColor(Color(200, 60, 200));
    g.PolyFillAA(bowTie, 4);

    g.PushState();
    Matrix3 rotation;
    rotation.Translate(-25.0f, -25.0f);
    rotation.Rotate(static_cast<float>(Pi / 6));
    rotation.Translate(700.0f, 200.0f);
    g.PushTransform(rotation);
    g.SetColor(Color(255, 255, 255, 180));
    g.FillRect(0, 0, 50, 50);
    g.PopTransform();
    g.PushScale(3.0f, 2.0f, 620.0f, 60.0f);
    g.SetColor(Color(0, 255, 0));
    g.FillRect(620, 60, 30, 20);
    g.PopState();

    g.SetColor(Color(255, 0, 0));
    g.DrawLine(-50, 590, 850, 590);
    g.DrawLine(790, -10, 790, 700);
    g.DrawLine(-20, 700, 900, -100);
}

// Sprites: alpha-blended, additive, colourised, at float positions, rotated and stretched.
void DrawSprites(Graphics& g, MemoryImage& ball, MemoryImage& cels)
{
    for (int i = 0; i < 10; ++i)
        g.DrawImage(&ball, 20 + i * 24, 20 + (i % 3) * 10);

    g.SetDrawMode(1);
    for (int i = 0; i < 6; ++i)
        g.DrawImage(&ball, 300 + i * 12, 30);
    g.SetDrawMode(0);

    g.SetColorizeImages(true);
    g.SetColor(Color(255, 128, 0));
    g.DrawImage(&ball, 420, 20);
    g.SetColor(Color(128, 128, 128, 200));
    g.DrawImage(&ball, 460, 20);
    g.SetColorizeImages(false);

    for (int i = 0; i < 8; ++i)
        g.DrawImageF(&ball, 20.0f + static_cast<float>(i) * 33.25f, 120.5f + static_cast<float>(i) * 0.125f);

    for (int i = 0; i < 8; ++i) {
        const Rect cel = cels.GetCelRect(i);
        g.DrawImageRotated(&cels, 40 + i * 90, 250, i * Pi / 8, &cel);
    }

    g.SetFastStretch(true);
    g.DrawImage(&cels, Rect(20, 320, 256, 128), Rect(0, 0, 64, 32));
    g.SetFastStretch(false);
    g.DrawImage(&cels, Rect(300, 320, 256, 128), Rect(0, 0, 64, 32));
    g.DrawImage(&ball, Rect(600, 320, 150, 90), Rect(0, 0, 32, 32));

    Transform turn;
    turn.Rotate(0.4f);
    g.DrawImageTransform(&ball, turn, 100, 520);
    Transform grow;
    grow.Scale(2.5f);
    g.DrawImageTransform(&ball, grow, 250, 520);
    Transform move;
    move.Translate(10.0f, -5.0f);
    g.DrawImageTransformF(&ball, move, 400.25f, 520.75f);

    // Hanging off the edges.
    g.DrawImage(&ball, -16, -16);
    g.DrawImage(&ball, 784, 584);
    g.DrawImageRotated(&ball, 780, 300, 0.7);
    g.DrawImage(&cels, Rect(700, 550, 200, 100), Rect(0, 0, 64, 32));
}

TEST(Scene, Panels)
{
    Scene scene;
    MemoryImage frame(nullptr);
    MemoryImage cels(nullptr);
    MakeFrame(frame);
    MakeCels(cels);
    Graphics g(&scene.canvas);
    DrawPanels(g, frame, cels);
    scene.Dump("panels");
    // Panel fill, its outline, a nine-part box corner under a half-transparent red clipped to
    // the box, a cel and its mark, a black square at half alpha scale, an orange outline.
    EXPECT_EQ(scene.At(25, 25), 0xFF3C5A78u);
    EXPECT_EQ(scene.At(20, 100), 0xFFFFFFFFu);
    EXPECT_EQ(scene.At(379, 279), 0xFFFFFFFFu);
    EXPECT_EQ(scene.At(41, 41), 0xFF402010u);
    EXPECT_EQ(scene.At(358, 135), 0xFF9F1008u);
    EXPECT_EQ(scene.At(365, 90), 0xFF3C5A78u);
    EXPECT_EQ(scene.At(141, 161), 0xFF40E0E0u);
    EXPECT_EQ(scene.At(147, 162), 0xFF000000u);
    EXPECT_EQ(scene.At(470, 70), 0xFF16212Cu);
    EXPECT_EQ(scene.At(420, 20), 0xFFFF8000u);
    EXPECT_EQ(scene.At(520, 120), 0xFFFF8000u);
    EXPECT_EQ(scene.At(600, 400), 0xFF203040u);
    EXPECT_TRUE(scene.GuardIntact());
    EXPECT_EQ(scene.Hash(), 6914623709460740728u);
}

TEST(Scene, Shapes)
{
    Scene scene;
    Graphics g(&scene.canvas);
    DrawShapes(g);
    scene.Dump("shapes");
    // Even-odd holes in both stars, their arms, the bow-tie, the rotated and the scaled
    // rectangles, and the clipped lines.
    EXPECT_EQ(scene.At(200, 420), 0xFF203040u);
    EXPECT_EQ(scene.At(200, 300), 0xFFF0C828u);
    EXPECT_EQ(scene.At(560, 420), 0xFF203040u);
    EXPECT_EQ(scene.At(560, 300), 0xFF26A6C9u);
    // Full coverage blends with weight 255: (d + c * 255) >> 8.
    EXPECT_EQ(scene.At(440, 200), 0xFFC73BC7u);
    EXPECT_EQ(scene.At(700, 200), 0xFFBCC1C6u);
    EXPECT_EQ(scene.At(740, 200), 0xFF203040u);
    EXPECT_EQ(scene.At(620, 60), 0xFF00FF00u);
    EXPECT_EQ(scene.At(709, 99), 0xFF00FF00u);
    EXPECT_EQ(scene.At(710, 60), 0xFF203040u);
    EXPECT_EQ(scene.At(0, 590), 0xFFFF0000u);
    EXPECT_EQ(scene.At(790, 0), 0xFFFF0000u);
    EXPECT_TRUE(scene.GuardIntact());
    EXPECT_EQ(scene.Hash(), 15752655851965609491u);
}

TEST(Scene, Sprites)
{
    Scene scene;
    MemoryImage ball(nullptr);
    MemoryImage cels(nullptr);
    MakeBall(ball, 0xFFE0A0u);
    MakeCels(cels);
    Graphics g(&scene.canvas);
    DrawSprites(g, ball, cels);
    scene.Dump("sprites");
    // An opaque ball centre, saturated additive balls, orange and grey tints, a fast stretch
    // and its mark.
    EXPECT_EQ(scene.At(36, 36), 0xFFFFE0A0u);
    EXPECT_EQ(scene.At(316, 46), 0xFFFFFFFFu);
    EXPECT_EQ(scene.At(436, 36), 0xFFFD6F00u);
    EXPECT_EQ(scene.At(476, 36), 0xFF6A624Cu);
    EXPECT_EQ(scene.At(20, 320), 0xFFDF3F3Fu);
    EXPECT_EQ(scene.At(30, 330), 0xFF000000u);
    EXPECT_EQ(scene.At(400, 200), 0xFF203040u);
    EXPECT_TRUE(scene.GuardIntact());
    EXPECT_EQ(scene.Hash(), 3079791800613620872u);
}

} // namespace
} // namespace Vorn
