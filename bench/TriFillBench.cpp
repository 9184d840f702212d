/*
 * Compares three software drawing libraries by letting them write the same pictures into one
 * shared pixel buffer. A single Screen holds that buffer, each library's handle on it, and the
 * sprite and texture in each library's form. Every benchmark fetches the Screen, prepares its draw
 * call outside the timing and hands it to Run or RunRatio, which put the background back before
 * each draw. Pixel counts come from geometry, not from what was painted, so every library is
 * measured against the same number. Handles keep their transform, clip and blend settings from one
 * benchmark to the next, so each drawing routine sets what it needs or undoes what it set.
 */
#include "VornAppFramework/base/Rect.h"
#include "VornAppFramework/graphics/Color.h"
#include "VornAppFramework/graphics/Image.h"
#include "VornAppFramework/graphics/Matrix3.h"
#include "VornAppFramework/graphics/MemoryImage.h"
#include "VornAppFramework/rasteriser/TriFill.h"
#include "VornAppFramework/rasteriser/TriFillContext.h"
#include "VornAppFramework/rasteriser/TriFillVector.h"

#include "bench/BenchSupport.h"
#include "tests/support/RasteriserTestSupport.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <vector>

// The triangle rasteriser side by side with pixman and SDL2's software renderer on the same
// 800 x 600 A8R8G8B8 buffers. Items are destination pixels covered (items_per_second reads as
// pixels per second), and time_per_triangle is the time per drawn triangle. The Ratio rows run our
// drawing, pixman's and SDL's in turn on the same buffers; their time is ours, and the counters
// ours_per_pixman and ours_per_sdl are how many pixels we draw in the time the other draws one
// (above 1: we are faster).

namespace {

using Vorn::Color;
using Vorn::MemoryImage;
using Vorn::Rect;
using Vorn::TriFillVertex;
using Vorn::bench::NoisyBackground;
using Vorn::bench::Premultiplied;
using Vorn::bench::SoftSprite;

constexpr int ScreenWidth = 800;
constexpr int ScreenHeight = 600;
constexpr int SpriteSize = 256;
// 256 * 1.5 gives a side of 384 pixels. Turned 30 degrees, the square's bounds are about 525
// pixels wide and high, which still fits the 600 rows, so nothing is clipped and SpritePixels can
// count the whole square. A larger scale would break that count.
constexpr float SpriteScale = 1.5f;
constexpr double SpriteAngle = M_PI / 6;
constexpr int SpriteDraws = 100;
constexpr int TriangleCount = 10000;
constexpr int TextureSize = 64;
// A colour other than white for the tinted draws, and its stand-ins in pixman and SDL.
const Color Tint(255, 190, 120, 200);

// Additive drawing into A8R8G8B8 buffers reads the application's saturation table.
void PrepareRasteriser()
{
    // Benchmarks that run our own drawing call this before their first draw; the rows for pixman
    // or SDL alone do without it.
    Vorn::TriFillInitTable();
    Vorn::TriFillSetAddTable(Vorn::test::Add8().data());
}

// Drops one reference. pixman does not own pixel memory that was passed in, so the buffer behind
// the image is left alone.
struct PixmanImageDeleter {
    void operator()(pixman_image_t* image) const { pixman_image_unref(image); }
};
using PixmanImage = std::unique_ptr<pixman_image_t, PixmanImageDeleter>;

struct SdlSurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
struct SdlRendererDeleter {
    void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
};
struct SdlTextureDeleter {
    void operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
};
using SdlSurface = std::unique_ptr<SDL_Surface, SdlSurfaceDeleter>;
using SdlRenderer = std::unique_ptr<SDL_Renderer, SdlRendererDeleter>;
using SdlTexture = std::unique_ptr<SDL_Texture, SdlTextureDeleter>;

// Wraps the caller's memory without copying, so the pixels must outlive the image and must not be
// reallocated. The last argument is the row length in bytes, four per pixel.
PixmanImage PixmanBits(uint32_t* pixels, int size)
{
    return PixmanImage(pixman_image_create_bits(PIXMAN_a8r8g8b8, size, size, pixels, size * 4));
}

// Also a wrapper over the caller's pixels, which SDL_FreeSurface does not free. ARGB8888 is the
// same packed 32-bit layout as pixman's a8r8g8b8, so one buffer serves both.
SdlSurface SdlBits(uint32_t* pixels, int width, int height)
{
    return SdlSurface(
        SDL_CreateRGBSurfaceWithFormatFrom(pixels, width, height, 32, width * 4, SDL_PIXELFORMAT_ARGB8888));
}

// A texture in our form, pixman's (premultiplied) and SDL's.
struct Texture {
    // pixman's compositing operators expect colours already multiplied by alpha, while SDL's blend
    // mode multiplies while drawing. pixman therefore wraps the separate premultiplied copy and
    // SDL wraps the bits of our own image.
    explicit Texture(int size)
        : image(nullptr), premultiplied(Premultiplied(SoftSprite(size, size)))
    {
        image.SetBits(SoftSprite(size, size), size, size);
        image.CommitBits();
        pixman = PixmanBits(premultiplied.data(), size);
        surface = SdlBits(image.GetBits(), size, size);
    }

    // The two wrappers below point into image and premultiplied. Members are destroyed in reverse
    // order, so declaring the wrappers last lets them go before the memory they use.
    MemoryImage image;
    std::vector<uint32_t> premultiplied;
    PixmanImage pixman;
    SdlSurface surface;
};

// The destination, shared by all three, with SDL's software renderer over it and the textures
// that renderer draws from.
class Screen {
public:
    // The initialisers run in member order, so background is filled before the body copies it into
    // image. All 800 * 600 = 480,000 pixels are given.
    Screen()
        : background(NoisyBackground(static_cast<size_t>(ScreenWidth * ScreenHeight))), image(nullptr),
          sprite(SpriteSize), texture(TextureSize)
    {
        image.SetBits(background, ScreenWidth, ScreenHeight);
        image.CommitBits();
        // pixman's target and SDL's surface both wrap the bits of our image, so whichever library
        // draws, the result lands in the same memory and Restore resets it for all three.
        pixman = PixmanImage(
            pixman_image_create_bits(PIXMAN_a8r8g8b8, ScreenWidth, ScreenHeight, image.GetBits(), ScreenWidth * 4));
        surface = SdlBits(image.GetBits(), ScreenWidth, ScreenHeight);
        renderer = SdlRenderer(SDL_CreateSoftwareRenderer(surface.get()));
        // SDL copies the surface's pixels into the texture here, so a later change to the sprite's
        // bits would not show in SDL's drawing.
        sdlSprite = SdlTexture(SDL_CreateTextureFromSurface(renderer.get(), sprite.surface.get()));
        sdlTexture = SdlTexture(SDL_CreateTextureFromSurface(renderer.get(), texture.surface.get()));
    }

    // Puts the opaque background back: each library then draws over the same pixels, whatever
    // the last one left (additive drawing saturates, and some blends lower the alpha).
    void Restore() { std::memcpy(image.GetBits(), background.data(), background.size() * sizeof(uint32_t)); }

    std::vector<uint32_t> background;
    MemoryImage image;
    Texture sprite;
    Texture texture;
    PixmanImage pixman;
    SdlSurface surface;
    // Declared after its surface and before its textures. Destruction runs backwards, so the
    // textures go first, then the renderer, then the surface it draws on; destroying the renderer
    // earlier would leave the texture deleters with dead handles.
    SdlRenderer renderer;
    SdlTexture sdlSprite;
    SdlTexture sdlTexture;
};

// Built on the first call and kept until the program ends, so all rows draw on the same buffers.
// The price is that settings left on its images, textures and renderer reach the next benchmark.
Screen& TheScreen()
{
    static Screen screen;
    return screen;
}

// time_per_triangle: triangles per second inverted, printed in (prefixed) seconds.
void ReportCounts(benchmark::State& state, int64_t pixels, int64_t triangles)
{
    // Must run after the timing loop, when the iteration count is final. The counter divides
    // triangles by seconds and then inverts: 100 iterations of 10,000 triangles in 2 s make
    // 500,000 per second, shown as 2 microseconds. In rows with manual time the seconds are those
    // given to SetIterationTime.
    state.SetItemsProcessed(state.iterations() * pixels);
    state.counters["time_per_triangle"] = benchmark::Counter(
        static_cast<double>(state.iterations() * triangles), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// pixels and triangles are the counts for one call of draw, not for the whole run.
void Run(benchmark::State& state, Screen& screen, int64_t pixels, int64_t triangles,
         const std::function<void()>& draw)
{
    for (auto _ : state) {
        // Restore copies 1.92 million bytes, which would otherwise be charged to the library being
        // measured.
        state.PauseTiming();
        screen.Restore();
        state.ResumeTiming();
        draw();
        // Makes the compiler treat the written pixels as read, so the drawing cannot be dropped as
        // having no effect.
        benchmark::ClobberMemory();
    }
    ReportCounts(state, pixels, triangles);
}

// Ours, pixman's and SDL's drawing in turn; the time is ours.
void RunRatio(benchmark::State& state, Screen& screen, int64_t pixels, int64_t triangles,
              const std::function<void()>& ours, const std::function<void()>& pixman,
              const std::function<void()>& sdl)
{
    using Clock = std::chrono::steady_clock;
    // The clock starts after Restore, so each drawing begins on the same background without paying
    // for the copy.
    const auto time = [&screen](const std::function<void()>& draw) {
        screen.Restore();
        const auto start = Clock::now();
        draw();
        benchmark::ClobberMemory();
        return std::chrono::duration<double>(Clock::now() - start).count();
    };
    double oursSeconds = 0.0;
    double pixmanSeconds = 0.0;
    double sdlSeconds = 0.0;
    // All three run inside every iteration, so a change in the machine's speed during the run
    // falls on each of them rather than on one alone.
    for (auto _ : state) {
        const double oursTime = time(ours);
        oursSeconds += oursTime;
        pixmanSeconds += time(pixman);
        sdlSeconds += time(sdl);
        // Takes effect because the Ratio rows are registered with UseManualTime; without that, the
        // reported time would cover all three drawings and the restores.
        state.SetIterationTime(oursTime);
    }
    ReportCounts(state, pixels, triangles);
    // All three cover the same pixel count, so the ratio of speeds is the inverse ratio of times:
    // 2 ms for ours and 5 ms for pixman give 2.5. A zero total gives 0 instead of a division by
    // zero.
    state.counters["ours_per_pixman"] = oursSeconds > 0.0 ? pixmanSeconds / oursSeconds : 0.0;
    state.counters["ours_per_sdl"] = oursSeconds > 0.0 ? sdlSeconds / oursSeconds : 0.0;
}

// The transformed sprite: 256 x 256 scaled 1.5 times and turned 30 degrees about its centre, in
// the middle of the screen, drawn 100 times. range(0) bilinear, range(1) additive, range(2)
// tinted.

struct SpriteDraw {
    bool bilinear = false;
    bool additive = false;
    bool tinted = false;
};

SpriteDraw SpriteDrawFor(const benchmark::State& state)
{
    // The indices follow the argument order set at registration, so reordering the names or value
    // lists there changes what is drawn. BM_TriFillSpriteOurs has a fourth argument, which it
    // reads itself.
    return {state.range(0) != 0, state.range(1) != 0, state.range(2) != 0};
}

constexpr int64_t SpritePixels()
{
    // Turning keeps the area, so the unturned square is counted: 384 * 384 * 100 = 14,745,600
    // pixels per call. The 100 copies lie on the same spot and each one counts in full.
    const auto side = static_cast<int64_t>(SpriteSize * SpriteScale);
    return side * side * SpriteDraws;
}

void DrawSpriteOurs(Screen& screen, const SpriteDraw& draw)
{
    // The scale is the same on both axes, so scaling before or after the turn gives the same
    // matrix.
    Vorn::Matrix3 matrix;
    matrix.Scale(SpriteScale, SpriteScale);
    matrix.Rotate(static_cast<float>(SpriteAngle));
    const Color colour = draw.tinted ? Tint : Color::White;
    for (int i = 0; i < SpriteDraws; ++i)
        screen.image.BltMatrix(&screen.sprite.image, 0.5f * ScreenWidth, 0.5f * ScreenHeight, matrix,
                               Rect(0, 0, ScreenWidth, ScreenHeight), colour, draw.additive ? 1 : 0,
                               Rect(0, 0, SpriteSize, SpriteSize), draw.bilinear);
}

// pixman maps destination pixels back to the source, over the bounds of the turned square: the
// inverse of the matrix above. The tint is a solid component-alpha mask, premultiplied.
class PixmanSprite {
public:
    PixmanSprite(Screen& screen, const SpriteDraw& draw) : source(screen.sprite.pixman.get())
    {
        // Each step is applied after the ones before it, so a destination point is moved to the
        // screen's centre, turned, shrunk and moved to the sprite's centre. The screen centre
        // (400, 300) becomes (0, 0), stays there through the turn and the scale, and ends at texel
        // position (128, 128). Changing the order of the steps would move the sprite.
        pixman_f_transform inverse;
        pixman_f_transform_init_identity(&inverse);
        pixman_f_transform_translate(&inverse, nullptr, -0.5 * ScreenWidth, -0.5 * ScreenHeight);
        pixman_f_transform_rotate(&inverse, nullptr, std::cos(SpriteAngle), std::sin(SpriteAngle));
        pixman_f_transform_scale(&inverse, nullptr, 1.0 / SpriteScale, 1.0 / SpriteScale);
        pixman_f_transform_translate(&inverse, nullptr, 0.5 * SpriteSize, 0.5 * SpriteSize);
        pixman_transform transform;
        pixman_transform_from_pixman_f_transform(&transform, &inverse);
        // pixman copies the transform, so the local may go. The setting stays on the Screen's
        // shared sprite image until the destructor clears it.
        pixman_image_set_transform(source, &transform);
        pixman_image_set_filter(source, draw.bilinear ? PIXMAN_FILTER_BILINEAR : PIXMAN_FILTER_NEAREST, nullptr, 0);
        op = draw.additive ? PIXMAN_OP_ADD : PIXMAN_OP_OVER;
        if (draw.tinted) {
            // Multiplying by 257 widens 8 bits to 16 exactly: 255 becomes 65535. A channel of 190
            // with an alpha of 200 gives 48830 * 51400 / 65535 = 38298. The largest product, 65535
            // * 65535 = 4,294,836,225, still fits in 32 unsigned bits, which is why the arithmetic
            // is unsigned.
            const auto alpha = static_cast<uint32_t>(Tint.alpha * 257);
            const auto scaled = [alpha](int32_t channel) {
                return static_cast<uint16_t>(static_cast<uint32_t>(channel * 257) * alpha / 65535);
            };
            const pixman_color_t colour {scaled(Tint.red), scaled(Tint.green), scaled(Tint.blue),
                                         static_cast<uint16_t>(alpha)};
            mask = PixmanImage(pixman_image_create_solid_fill(&colour));
            // Makes each mask channel scale its own colour channel. Without it pixman would use
            // the mask's alpha alone and the tint's colour would be lost.
            pixman_image_set_component_alpha(mask.get(), 1);
        }
        // Half the width of the turned square's bounds: 192 * (0.866 + 0.5) is about 262.3. That
        // gives left 137, top 37 and side 526, where the added 1 makes up for the fraction lost
        // when left and top are rounded down. The formula holds for angles from 0 to 90 degrees.
        const double half = 0.5 * SpriteSize * SpriteScale * (std::cos(SpriteAngle) + std::sin(SpriteAngle));
        left = static_cast<int>(std::floor(0.5 * ScreenWidth - half));
        top = static_cast<int>(std::floor(0.5 * ScreenHeight - half));
        side = static_cast<int>(std::ceil(2 * half)) + 1;
    }
    // Clears the settings on the sprite image, which belongs to the Screen and outlives this
    // object.
    ~PixmanSprite()
    {
        pixman_image_set_transform(source, nullptr);
        pixman_image_set_filter(source, PIXMAN_FILTER_NEAREST, nullptr, 0);
    }
    // The destructor resets a borrowed image, so a copy going away would take the transform from
    // the one still drawing.
    PixmanSprite(const PixmanSprite&) = delete;
    PixmanSprite& operator=(const PixmanSprite&) = delete;

    void Draw(Screen& screen) const
    {
        // The source offset repeats left and top because the transform takes screen positions;
        // zeros there would shift the picture. The box's corners outside the turned square sample
        // beyond the sprite, where pixman by default reads transparent pixels, so they change
        // nothing. A null mask means no tint.
        for (int i = 0; i < SpriteDraws; ++i)
            pixman_image_composite32(op, source, mask.get(), screen.pixman.get(), left, top, 0, 0, left, top, side,
                                     side);
    }

private:
    pixman_image_t* source = nullptr;
    PixmanImage mask;
    pixman_op_t op = PIXMAN_OP_OVER;
    int left = 0;
    int top = 0;
    int side = 0;
};

// SDL keeps these settings on the texture, so all of them are set on each call. The untinted case
// sets white instead of skipping the calls, or the tint of an earlier row would remain.
void SetSdlTextureMode(SDL_Texture* texture, bool bilinear, bool additive, bool tinted)
{
    SDL_SetTextureBlendMode(texture, additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, bilinear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    const Color colour = tinted ? Tint : Color::White;
    SDL_SetTextureColorMod(texture, static_cast<Uint8>(colour.red), static_cast<Uint8>(colour.green),
                           static_cast<Uint8>(colour.blue));
    SDL_SetTextureAlphaMod(texture, static_cast<Uint8>(colour.alpha));
}

void DrawSpriteSdl(Screen& screen, const SpriteDraw& draw)
{
    SDL_Renderer* renderer = screen.renderer.get();
    SDL_Texture* texture = screen.sdlSprite.get();
    SetSdlTextureMode(texture, draw.bilinear, draw.additive, draw.tinted);
    // Turns clipping off, since the triangle drawing leaves its own clip rectangle on this shared
    // renderer.
    SDL_RenderSetClipRect(renderer, nullptr);
    const float side = SpriteSize * SpriteScale;
    // The rectangle is given before turning: (208, 108) with sides of 384. SDL turns it about its
    // own centre when no point is passed, which is the centre of the screen.
    const SDL_FRect dest {0.5f * (ScreenWidth - side), 0.5f * (ScreenHeight - side), side, side};
    // SDL turns clockwise in degrees; the sense does not change the work.
    const double degrees = SpriteAngle * 180.0 / M_PI;
    for (int i = 0; i < SpriteDraws; ++i)
        SDL_RenderCopyExF(renderer, texture, nullptr, &dest, degrees, nullptr, SDL_FLIP_NONE);
    // SDL may queue draw calls. The flush makes it do the work now, inside the timing and before
    // the background is put back.
    SDL_RenderFlush(renderer);
}

// range(3) 1 forces the per-pixel reference fillers.
void BM_TriFillSpriteOurs(benchmark::State& state)
{
    PrepareRasteriser();
    Screen& screen = TheScreen();
    const SpriteDraw draw = SpriteDrawFor(state);
    // The path is a global setting of the rasteriser, so it is put back after the run; the other
    // benchmarks that draw with it do not set it and would go on with the reference fillers.
    Vorn::TriFillSetPath(state.range(3) != 0 ? Vorn::TriFillPath::Reference : Vorn::TriFillPath::Fastest);
    // A sprite is a square of two triangles, so 100 draws count as 200.
    Run(state, screen, SpritePixels(), 2 * SpriteDraws, [&] { DrawSpriteOurs(screen, draw); });
    Vorn::TriFillSetPath(Vorn::TriFillPath::Fastest);
}

void BM_TriFillSpritePixman(benchmark::State& state)
{
    Screen& screen = TheScreen();
    // Made before Run and kept until after it, so setting up the transform and the mask is not
    // timed.
    const PixmanSprite pixman(screen, SpriteDrawFor(state));
    Run(state, screen, SpritePixels(), 2 * SpriteDraws, [&] { pixman.Draw(screen); });
}

void BM_TriFillSpriteSdl(benchmark::State& state)
{
    Screen& screen = TheScreen();
    const SpriteDraw draw = SpriteDrawFor(state);
    Run(state, screen, SpritePixels(), 2 * SpriteDraws, [&] { DrawSpriteSdl(screen, draw); });
}

void BM_TriFillSpriteRatio(benchmark::State& state)
{
    PrepareRasteriser();
    Screen& screen = TheScreen();
    const SpriteDraw draw = SpriteDrawFor(state);
    const PixmanSprite pixman(screen, draw);
    RunRatio(
        state, screen, SpritePixels(), 2 * SpriteDraws, [&] { DrawSpriteOurs(screen, draw); }, [&] { pixman.Draw(screen); },
        [&] { DrawSpriteSdl(screen, draw); });
    // A fixed number shown beside the measured ratios; it does not depend on the run.
    state.counters["goal"] = 1.0;
}

void SpriteArgs(benchmark::internal::Benchmark* benchmark)
{
    // Every combination of the three switches, eight rows for each benchmark that applies this.
    benchmark->ArgNames({"bilinear", "additive", "tinted"})->ArgsProduct({{0, 1}, {0, 1}, {0, 1}});
}

BENCHMARK(BM_TriFillSpriteOurs)
    ->ArgNames({"bilinear", "additive", "tinted", "reference"})
    ->ArgsProduct({{0, 1}, {0, 1}, {0, 1}, {0, 1}});
BENCHMARK(BM_TriFillSpritePixman)->Apply(SpriteArgs);
BENCHMARK(BM_TriFillSpriteSdl)->Apply(SpriteArgs);
BENCHMARK(BM_TriFillSpriteRatio)->Apply(SpriteArgs)->UseManualTime();

// 10,000 small triangles (4 to 30 pixels across) from a fixed seed. range(0): 0 untextured with
// vertex colours, 1 textured nearest (64 x 64 soft texture, white). range(1): 0 all inside the
// clip rectangle, 1 each crossing its border.

struct Triangle {
    std::array<TriFillVertex, 3> vertices {};
};

// Spans columns 60 to 739 and rows 50 to 549. Its distance from the screen's edges is more than
// the 15 pixels a triangle can reach from its centre, so crossing triangles leave the clip but
// never the buffer.
const Rect CrossingClip(60, 50, 680, 500);

// Centres anywhere on the screen away from its edges, or on the border of CrossingClip.
std::vector<Triangle> RandomTriangles(bool crossing)
{
    // Fixed seeds give the same triangles on each run. Every value comes from this one sequence,
    // so adding or removing a draw anywhere below changes all the triangles after it.
    std::mt19937 random(crossing ? 4242u : 1234u);
    const auto uniform = [&random](double low, double high) {
        // Dividing by 2 to the 32nd gives a value from 0 up to but not including 1, so high itself
        // is not meant to be reached.
        return low + (high - low) * static_cast<double>(random()) / 4294967296.0;
    };
    std::vector<Triangle> triangles(TriangleCount);
    for (Triangle& triangle : triangles) {
        // The margin of 20 is more than the longest reach of 15, so these triangles lie wholly on
        // the screen.
        double cx = uniform(20, ScreenWidth - 20);
        double cy = uniform(20, ScreenHeight - 20);
        if (crossing) {
            // A distance along the border, 2 * (680 + 500) = 2360 long, taken as top, bottom, left
            // and right in turn. 1000 falls on the bottom edge at x = 60 + 1000 - 680 = 380; 1500
            // falls on the left edge at y = 50 + 1500 - 1360 = 190. Longer edges thus get
            // proportionally more triangles.
            const double along = uniform(0, 2.0 * (CrossingClip.width + CrossingClip.height));
            const double right = CrossingClip.x + CrossingClip.width;
            const double bottom = CrossingClip.y + CrossingClip.height;
            if (along < CrossingClip.width) {
                cx = CrossingClip.x + along;
                cy = CrossingClip.y;
            } else if (along < 2.0 * CrossingClip.width) {
                cx = CrossingClip.x + along - CrossingClip.width;
                cy = bottom;
            } else if (along < 2.0 * CrossingClip.width + CrossingClip.height) {
                cx = CrossingClip.x;
                cy = CrossingClip.y + along - 2.0 * CrossingClip.width;
            } else {
                cx = right;
                cy = CrossingClip.y + along - 2.0 * CrossingClip.width - CrossingClip.height;
            }
        }
        const double radius = uniform(2, 15);
        const double turn = uniform(0, 2 * M_PI);
        for (size_t k = 0; k < 3; ++k) {
            // Corners stand a third of a turn apart, each moved by up to 0.6 radian. Two
            // neighbours therefore stay at least about 0.89 radian apart and cannot fall together.
            const double angle = turn + 2.0 * M_PI * static_cast<double>(k) / 3.0 + uniform(-0.6, 0.6);
            const double reach = radius * uniform(0.6, 1.0);
            TriFillVertex& vertex = triangle.vertices[k];
            vertex.x = static_cast<float>(cx + reach * std::cos(angle));
            vertex.y = static_cast<float>(cy + reach * std::sin(angle));
            vertex.u = static_cast<float>(uniform(0, 1));
            vertex.v = static_cast<float>(uniform(0, 1));
            // The alpha, 128 to 255, goes into the top byte and random red, green and blue into
            // the lower 24 bits, so each corner is at least half opaque.
            vertex.colour = static_cast<uint32_t>(uniform(128, 256)) << 24 | (random() & 0xFFFFFF);
        }
    }
    return triangles;
}

// Pixels whose centre lies inside the triangle and the clip rectangle, by edge functions.
int64_t CoveredPixels(const Triangle& triangle, const Rect& clip)
{
    const auto& v = triangle.vertices;
    // Twice the signed area of the triangle a, b and the point: the sign tells on which side of
    // the edge the point lies, and zero means on it.
    const auto edge = [](const TriFillVertex& a, const TriFillVertex& b, double x, double y) {
        return (static_cast<double>(b.x) - a.x) * (y - a.y) - (static_cast<double>(b.y) - a.y) * (x - a.x);
    };
    const double area = edge(v[0], v[1], v[2].x, v[2].y);
    if (area == 0.0)
        return 0;
    const auto low = [](float a, float b, float c) { return static_cast<int>(std::floor(std::min({a, b, c}))); };
    const auto high = [](float a, float b, float c) { return static_cast<int>(std::ceil(std::max({a, b, c}))); };
    int64_t count = 0;
    // Walks the triangle's bounding box cut to the clip, whose last row and column are the start
    // plus the size minus 1. If the two do not meet, the loops do not run and the count is 0.
    for (int y = std::max(low(v[0].y, v[1].y, v[2].y), clip.y);
         y <= std::min(high(v[0].y, v[1].y, v[2].y), clip.y + clip.height - 1); ++y) {
        for (int x = std::max(low(v[0].x, v[1].x, v[2].x), clip.x);
             x <= std::min(high(v[0].x, v[1].x, v[2].x), clip.x + clip.width - 1); ++x) {
            // Multiplying by the area makes the test work for either winding, since both signs
            // flip together. For (0, 0), (4, 0), (0, 4) the area value is 16 and the point (1, 1)
            // gives 4, 8 and 4, so it is inside. Points on an edge count too, which makes 15
            // pixels for that triangle.
            const double e0 = edge(v[0], v[1], x, y) * area;
            const double e1 = edge(v[1], v[2], x, y) * area;
            const double e2 = edge(v[2], v[0], x, y) * area;
            if (e0 >= 0 && e1 >= 0 && e2 >= 0)
                ++count;
        }
    }
    return count;
}

// One set of triangles with what each library needs of it, made outside the timing.
struct TriangleScene {
    explicit TriangleScene(bool crossingClip)
        : triangles(RandomTriangles(crossingClip)),
          clip(crossingClip ? CrossingClip : Rect(0, 0, ScreenWidth, ScreenHeight))
    {
        const double texels = TextureSize;
        for (const Triangle& triangle : triangles) {
            // Summed per triangle, so a pixel under two triangles counts twice, as it is drawn
            // twice.
            pixels += CoveredPixels(triangle, clip);
            // pixman and SDL put pixel centres at half pixels, we at whole ones.
            pixman_triangle_t fixed;
            // Lets the loop over k fill pixman's three separately named corners.
            pixman_point_fixed_t* corners[] = {&fixed.p1, &fixed.p2, &fixed.p3};
            for (size_t k = 0; k < 3; ++k) {
                const TriFillVertex& vertex = triangle.vertices[k];
                corners[k]->x = pixman_double_to_fixed(vertex.x + 0.5);
                corners[k]->y = pixman_double_to_fixed(vertex.y + 0.5);
                SDL_Vertex sdl;
                sdl.position = {vertex.x + 0.5f, vertex.y + 0.5f};
                // The casts keep the lowest byte after each shift: 0xC0804020 becomes red 0x80,
                // green 0x40, blue 0x20 and alpha 0xC0.
                sdl.color = {static_cast<Uint8>(vertex.colour >> 16), static_cast<Uint8>(vertex.colour >> 8),
                             static_cast<Uint8>(vertex.colour), static_cast<Uint8>(vertex.colour >> 24)};
                sdl.tex_coord = {vertex.u, vertex.v};
                sdlColoured.push_back(sdl);
                // The same corner again in opaque white, because SDL multiplies the texture by the
                // vertex colour and white leaves it unchanged.
                sdl.color = {255, 255, 255, 255};
                sdlTextured.push_back(sdl);
            }
            pixmanTriangles.push_back(fixed);
            // The affine map from destination positions to texels that pixman samples through.
            const auto& v = triangle.vertices;
            // Solves for the texel change per pixel from two sides of the triangle. With corners
            // (0, 0), (8, 0), (0, 8) and u of 0, 1, 0, det is 64 and u1 is 64 texels, so dudx = 64
            // * 8 / 64 = 8 and dudy = 0.
            const double x1 = v[1].x - v[0].x, y1 = v[1].y - v[0].y, x2 = v[2].x - v[0].x, y2 = v[2].y - v[0].y;
            const double det = x1 * y2 - x2 * y1;
            pixman_f_transform map;
            pixman_f_transform_init_identity(&map);
            // A triangle without area has no such map and would divide by zero. It keeps the
            // identity map and covers no pixels.
            if (det != 0.0) {
                const double u1 = (v[1].u - v[0].u) * texels, v1 = (v[1].v - v[0].v) * texels;
                const double u2 = (v[2].u - v[0].u) * texels, v2 = (v[2].v - v[0].v) * texels;
                const double dudx = (u1 * y2 - u2 * y1) / det, dudy = (u2 * x1 - u1 * x2) / det;
                const double dvdx = (v1 * y2 - v2 * y1) / det, dvdy = (v2 * x1 - v1 * x2) / det;
                const double ox = v[0].x + 0.5, oy = v[0].y + 0.5;
                map.m[0][0] = dudx;
                map.m[0][1] = dudy;
                // The offset makes the first corner's shifted position land on its own texel. In
                // the example above it is 0 - 8 * 0.5 = -4, so x = 0.5 maps to texel 0.
                map.m[0][2] = v[0].u * texels - dudx * ox - dudy * oy;
                map.m[1][0] = dvdx;
                map.m[1][1] = dvdy;
                map.m[1][2] = v[0].v * texels - dvdx * ox - dvdy * oy;
            }
            pixman_transform transform;
            pixman_transform_from_pixman_f_transform(&transform, &map);
            // One map is added for every triangle, even one without area, so index i means the
            // same triangle here and in pixmanTriangles.
            pixmanMaps.push_back(transform);
        }
    }

    std::vector<Triangle> triangles;
    Rect clip;
    int64_t pixels = 0;
    std::vector<pixman_triangle_t> pixmanTriangles;
    std::vector<pixman_transform> pixmanMaps;
    std::vector<SDL_Vertex> sdlColoured;
    std::vector<SDL_Vertex> sdlTextured;
};

TriangleScene& TriangleSceneFor(const benchmark::State& state)
{
    // Both scenes are built on the first call, whichever is asked for, and then shared by all
    // rows. The benchmarks call this before their timing loop.
    static TriangleScene inside(false);
    static TriangleScene crossing(true);
    return state.range(1) != 0 ? crossing : inside;
}

void DrawTrianglesOurs(Screen& screen, const TriangleScene& scene, bool textured)
{
    // Writes straight into the shared bits, with a row length of 800 * 4 bytes. A strip of three
    // vertices is one triangle, so the cost of starting a draw is paid 10,000 times.
    uint32_t* bits = screen.image.GetBits();
    MemoryImage* texture = textured ? &screen.texture.image : nullptr;
    for (const Triangle& triangle : scene.triangles)
        Vorn::TriFillDrawStrip(triangle.vertices.data(), 3, texture, Color::White, 0, scene.clip, bits,
                               ScreenWidth * 4, Vorn::TriFillFormatArgb, false, !textured);
}

// One pixman call per triangle, as each of ours is its own draw. pixman has no vertex colours:
// the untextured triangles are a solid colour at the vertex colours' mean alpha.
class PixmanTriangles {
public:
    PixmanTriangles(Screen& screen, const TriangleScene& scene, bool textured)
    {
        // pixman's box holds end positions that are not included, 60 + 680 = 740 for the crossing
        // clip, rather than a width and height.
        const pixman_box32_t box {scene.clip.x, scene.clip.y, scene.clip.x + scene.clip.width,
                                  scene.clip.y + scene.clip.height};
        pixman_region32_init_with_extents(&clip, &box);
        pixman_image_set_clip_region32(screen.pixman.get(), &clip);
        if (textured) {
            source = screen.texture.pixman.get();
            pixman_image_set_filter(source, PIXMAN_FILTER_NEAREST, nullptr, 0);
        } else {
            // Premultiplied 16-bit channels, so none may exceed the alpha. 0xC000 is three
            // quarters, close to the mean of the random vertex alphas from 128 to 255.
            const pixman_color_t colour {0x6000, 0x4000, 0x2000, 0xC000};
            solid = PixmanImage(pixman_image_create_solid_fill(&colour));
            source = solid.get();
        }
        target = screen.pixman.get();
    }
    // The clip sits on the Screen's shared target and would cut pixman's later drawing if left
    // there. In the textured case the shared texture also still carries the last triangle's map,
    // which is removed.
    ~PixmanTriangles()
    {
        pixman_image_set_clip_region32(target, nullptr);
        pixman_region32_fini(&clip);
        if (solid == nullptr)
            pixman_image_set_transform(source, nullptr);
    }
    PixmanTriangles(const PixmanTriangles&) = delete;
    PixmanTriangles& operator=(const PixmanTriangles&) = delete;

    void Draw(const TriangleScene& scene) const
    {
        for (size_t i = 0; i < scene.pixmanTriangles.size(); ++i) {
            // A null solid marks the textured case. Each triangle has its own map, so setting it
            // is part of the timed work.
            if (solid == nullptr)
                pixman_image_set_transform(source, &scene.pixmanMaps[i]);
            // The zero offsets mean the source is sampled at screen positions, which is what the
            // maps were computed for.
            pixman_composite_triangles(PIXMAN_OP_OVER, source, target, PIXMAN_a8, 0, 0, 0, 0, 1,
                                       &scene.pixmanTriangles[i]);
        }
    }

private:
    pixman_region32_t clip {};
    PixmanImage solid;
    // Borrowed: it points either at the Screen's texture image or at solid above, so it is not
    // released through this pointer.
    pixman_image_t* source = nullptr;
    pixman_image_t* target = nullptr;
};

void DrawTrianglesSdl(Screen& screen, const TriangleScene& scene, bool textured)
{
    SDL_Renderer* renderer = screen.renderer.get();
    const SDL_Rect clip {scene.clip.x, scene.clip.y, scene.clip.width, scene.clip.height};
    SDL_RenderSetClipRect(renderer, &clip);
    SDL_Texture* texture = textured ? screen.sdlTexture.get() : nullptr;
    // With a texture SDL blends by the texture's own mode, without one by the renderer's draw
    // mode, so each case sets the one that applies.
    if (textured)
        SetSdlTextureMode(texture, false, false, false);
    else
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    const std::vector<SDL_Vertex>& vertices = textured ? scene.sdlTextured : scene.sdlColoured;
    // One call takes all 30,000 vertices, every three in a row forming a triangle. SDL's time per
    // triangle therefore holds no separate call for each, unlike ours and pixman's.
    SDL_RenderGeometry(renderer, texture, vertices.data(), static_cast<int>(vertices.size()), nullptr, 0);
    SDL_RenderFlush(renderer);
}

void BM_TriFillTrianglesOurs(benchmark::State& state)
{
    PrepareRasteriser();
    Screen& screen = TheScreen();
    const TriangleScene& scene = TriangleSceneFor(state);
    const bool textured = state.range(0) != 0;
    Run(state, screen, scene.pixels, TriangleCount, [&] { DrawTrianglesOurs(screen, scene, textured); });
}

void BM_TriFillTrianglesPixman(benchmark::State& state)
{
    Screen& screen = TheScreen();
    const TriangleScene& scene = TriangleSceneFor(state);
    const PixmanTriangles pixman(screen, scene, state.range(0) != 0);
    Run(state, screen, scene.pixels, TriangleCount, [&] { pixman.Draw(scene); });
}

void BM_TriFillTrianglesSdl(benchmark::State& state)
{
    Screen& screen = TheScreen();
    const TriangleScene& scene = TriangleSceneFor(state);
    const bool textured = state.range(0) != 0;
    Run(state, screen, scene.pixels, TriangleCount, [&] { DrawTrianglesSdl(screen, scene, textured); });
}

void BM_TriFillTrianglesRatio(benchmark::State& state)
{
    PrepareRasteriser();
    Screen& screen = TheScreen();
    const TriangleScene& scene = TriangleSceneFor(state);
    const bool textured = state.range(0) != 0;
    // Its clip stays on pixman's target through the whole run. That does not touch the other two,
    // which write to the same memory through their own handles and clips.
    const PixmanTriangles pixman(screen, scene, textured);
    RunRatio(
        state, screen, scene.pixels, TriangleCount, [&] { DrawTrianglesOurs(screen, scene, textured); },
        [&] { pixman.Draw(scene); }, [&] { DrawTrianglesSdl(screen, scene, textured); });
    // pixman draws anti-aliased coverage masks, other work than ours: its ratio is for information.
    state.counters["goal:ours_per_sdl"] = 1.5;
}

void TriangleArgs(benchmark::internal::Benchmark* benchmark)
{
    // Four rows per benchmark; the order must match range(0) for the texture and range(1) for the
    // clip.
    benchmark->ArgNames({"textured", "crossing"})->ArgsProduct({{0, 1}, {0, 1}});
}

BENCHMARK(BM_TriFillTrianglesOurs)->Apply(TriangleArgs);
BENCHMARK(BM_TriFillTrianglesPixman)->Apply(TriangleArgs);
BENCHMARK(BM_TriFillTrianglesSdl)->Apply(TriangleArgs);
// Manual time is needed because RunRatio reports our drawing's seconds itself.
BENCHMARK(BM_TriFillTrianglesRatio)->Apply(TriangleArgs)->UseManualTime();

} // namespace
