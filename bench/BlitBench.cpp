#include "VornAppFramework/graphics/MemoryImage.h"

#include "bench/BenchSupport.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

// Our blitters side by side with pixman and SDL2's software blitters on the same buffers, and a
// memcpy of the destination as the bandwidth floor. Items are destination pixels, so the
// items-per-second column reads as pixels per second. Sources are drawn over an opaque 800 x 600
// destination; pixman gets a premultiplied copy of each source, made outside the timing.

namespace {

using Vorn::Color;
using Vorn::MemoryImage;
using Vorn::Rect;
using Vorn::bench::NoisyBackground;
using Vorn::bench::Premultiplied;
using Vorn::bench::SoftSprite;

constexpr int ScreenWidth = 800;
constexpr int ScreenHeight = 600;
constexpr double RotationAngle = M_PI / 6;

struct PixmanImageDeleter {
    void operator()(pixman_image_t* image) const { pixman_image_unref(image); }
};
using PixmanImage = std::unique_ptr<pixman_image_t, PixmanImageDeleter>;

struct SdlSurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SdlSurface = std::unique_ptr<SDL_Surface, SdlSurfaceDeleter>;

PixmanImage PixmanOver(uint32_t* pixels, int width, int height)
{
    return PixmanImage(pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, pixels, width * 4));
}

SdlSurface SdlOver(uint32_t* pixels, int width, int height)
{
    return SdlSurface(SDL_CreateRGBSurfaceWithFormatFrom(pixels, width, height, 32, width * 4,
                                                         SDL_PIXELFORMAT_ARGB8888));
}

// One sprite over one destination, each in our form, pixman's and SDL's; all share pixel memory.
class Scene {
public:
    Scene(int spriteWidth, int spriteHeight)
        : sprite(nullptr), screen(nullptr), premultiplied(Premultiplied(SoftSprite(spriteWidth, spriteHeight)))
    {
        sprite.SetBits(SoftSprite(spriteWidth, spriteHeight), spriteWidth, spriteHeight);
        sprite.CommitBits();
        screen.SetBits(NoisyBackground(static_cast<size_t>(ScreenWidth * ScreenHeight)), ScreenWidth, ScreenHeight);
        screen.CommitBits();
        pixmanSource = PixmanOver(premultiplied.data(), spriteWidth, spriteHeight);
        pixmanScreen = PixmanOver(screen.GetBits(), ScreenWidth, ScreenHeight);
        sdlSource = SdlOver(sprite.GetBits(), spriteWidth, spriteHeight);
        sdlScreen = SdlOver(screen.GetBits(), ScreenWidth, ScreenHeight);
    }

    int SpriteWidth() const { return sprite.GetWidth(); }
    int SpriteHeight() const { return sprite.GetHeight(); }
    Rect SpriteRect() const { return Rect(0, 0, SpriteWidth(), SpriteHeight()); }

    MemoryImage sprite;
    MemoryImage screen;
    std::vector<uint32_t> premultiplied;
    PixmanImage pixmanSource;
    PixmanImage pixmanScreen;
    SdlSurface sdlSource;
    SdlSurface sdlScreen;
};

// Runs one drawing operation per iteration over the given number of destination pixels.
void Run(benchmark::State& state, int64_t pixels, const std::function<void()>& draw)
{
    for (auto _ : state) {
        draw();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * pixels);
}

// Our operation and pixman's in turn on the same buffers; the time is ours, and the counter
// ours_per_pixman is how many pixels we draw in the time pixman draws one (above 1: faster).
// restore, when given, runs untimed before each of the two, so both draw onto the same pixels.
// goal is the ratio the row should reach, shown in the summary of tools/run-bench.sh.
void RunAgainstPixman(benchmark::State& state, int64_t pixels, const std::function<void()>& ours,
                      const std::function<void()>& pixman, const std::function<void()>& restore = {},
                      double goal = 0.0)
{
    Vorn::bench::RunInterleaved(state, "ours_per_pixman", ours, pixman, restore, goal);
    state.SetItemsProcessed(state.iterations() * pixels);
}

Scene& SmallScene()
{
    static Scene scene(128, 128);
    return scene;
}

Scene& LargeScene()
{
    static Scene scene(ScreenWidth, ScreenHeight);
    return scene;
}

Scene& SceneFor(const benchmark::State& state)
{
    return state.range(0) == 128 ? SmallScene() : LargeScene();
}

int64_t SpritePixels(const Scene& scene)
{
    return int64_t {scene.SpriteWidth()} * scene.SpriteHeight();
}

// Normal blit (the untinted blit over an opaque destination walks the run-length form).

// range(1) picks the code: 0 the fastest vector forms, 1 SSE2, 2 the per-pixel reference.
void SetPathFor(const benchmark::State& state)
{
    const MemoryImage::BlitPath paths[] = {MemoryImage::BlitPath::Fastest, MemoryImage::BlitPath::Sse2,
                                           MemoryImage::BlitPath::Reference};
    MemoryImage::SetBlitPath(paths[state.range(1)]);
}

void RunBlt(benchmark::State& state, int drawMode)
{
    Scene& scene = SceneFor(state);
    SetPathFor(state);
    Run(state, SpritePixels(scene),
        [&] { scene.screen.Blt(&scene.sprite, 0, 0, scene.SpriteRect(), Color::White, drawMode); });
    MemoryImage::SetBlitPath(MemoryImage::BlitPath::Fastest);
}

void BM_BltNormal(benchmark::State& state)
{
    RunBlt(state, 0);
}
BENCHMARK(BM_BltNormal)->ArgNames({"size", "path"})->ArgsProduct({{128, 800}, {0, 1, 2}});

// The same over a destination whose flags say it has alpha: the general path with its division.
void BM_BltNormalGeneral(benchmark::State& state)
{
    Scene& scene = SceneFor(state);
    scene.screen.SetTransparencyFlags(true, true);
    Run(state, SpritePixels(scene),
        [&] { scene.screen.Blt(&scene.sprite, 0, 0, scene.SpriteRect(), Color::White, 0); });
    // Back to the scanned flags of the opaque screen.
    scene.screen.transparencyForced = false;
    scene.screen.needsAlphaScan = true;
    scene.screen.CommitBits();
}
BENCHMARK(BM_BltNormalGeneral)->Arg(128)->Arg(800);

void BM_PixmanOver(benchmark::State& state)
{
    Scene& scene = SceneFor(state);
    Run(state, SpritePixels(scene), [&] {
        pixman_image_composite32(PIXMAN_OP_OVER, scene.pixmanSource.get(), nullptr, scene.pixmanScreen.get(), 0, 0, 0,
                                 0, 0, 0, scene.SpriteWidth(), scene.SpriteHeight());
    });
}
BENCHMARK(BM_PixmanOver)->Arg(128)->Arg(800);

void BM_SdlBlitBlend(benchmark::State& state)
{
    Scene& scene = SceneFor(state);
    SDL_SetSurfaceBlendMode(scene.sdlSource.get(), SDL_BLENDMODE_BLEND);
    Run(state, SpritePixels(scene),
        [&] { SDL_BlitSurface(scene.sdlSource.get(), nullptr, scene.sdlScreen.get(), nullptr); });
}
BENCHMARK(BM_SdlBlitBlend)->Arg(128)->Arg(800);

void BM_RatioBltNormalVsPixmanOver(benchmark::State& state)
{
    Scene& scene = SceneFor(state);
    RunAgainstPixman(
        state, SpritePixels(scene), [&] { scene.screen.Blt(&scene.sprite, 0, 0, scene.SpriteRect(), Color::White, 0); },
        [&] {
            pixman_image_composite32(PIXMAN_OP_OVER, scene.pixmanSource.get(), nullptr, scene.pixmanScreen.get(), 0, 0,
                                     0, 0, 0, 0, scene.SpriteWidth(), scene.SpriteHeight());
        });
}
BENCHMARK(BM_RatioBltNormalVsPixmanOver)->Arg(128)->Arg(800)->UseManualTime();

// Additive blit.

void BM_BltAdditive(benchmark::State& state)
{
    RunBlt(state, 1);
}
BENCHMARK(BM_BltAdditive)->ArgNames({"size", "path"})->ArgsProduct({{128, 800}, {0, 1, 2}});

// A sprite whose pixels change before every draw: the alpha scan and, on the vector paths, the
// addend the additive blit caches are made again each time.
void BM_BltAdditiveAfterChange(benchmark::State& state)
{
    Scene& scene = SceneFor(state);
    SetPathFor(state);
    Run(state, SpritePixels(scene), [&] {
        scene.sprite.BitsChanged();
        scene.screen.Blt(&scene.sprite, 0, 0, scene.SpriteRect(), Color::White, 1);
    });
    MemoryImage::SetBlitPath(MemoryImage::BlitPath::Fastest);
}
BENCHMARK(BM_BltAdditiveAfterChange)->ArgNames({"size", "path"})->ArgsProduct({{128, 800}, {0, 2}});

void BM_PixmanAdd(benchmark::State& state)
{
    Scene& scene = SceneFor(state);
    Run(state, SpritePixels(scene), [&] {
        pixman_image_composite32(PIXMAN_OP_ADD, scene.pixmanSource.get(), nullptr, scene.pixmanScreen.get(), 0, 0, 0,
                                 0, 0, 0, scene.SpriteWidth(), scene.SpriteHeight());
    });
}
BENCHMARK(BM_PixmanAdd)->Arg(128)->Arg(800);

void BM_SdlBlitAdd(benchmark::State& state)
{
    Scene& scene = SceneFor(state);
    SDL_SetSurfaceBlendMode(scene.sdlSource.get(), SDL_BLENDMODE_ADD);
    Run(state, SpritePixels(scene),
        [&] { SDL_BlitSurface(scene.sdlSource.get(), nullptr, scene.sdlScreen.get(), nullptr); });
}
BENCHMARK(BM_SdlBlitAdd)->Arg(128)->Arg(800);

void BM_RatioBltAdditiveVsPixmanAdd(benchmark::State& state)
{
    Scene& scene = SceneFor(state);
    RunAgainstPixman(
        state, SpritePixels(scene), [&] { scene.screen.Blt(&scene.sprite, 0, 0, scene.SpriteRect(), Color::White, 1); },
        [&] {
            pixman_image_composite32(PIXMAN_OP_ADD, scene.pixmanSource.get(), nullptr, scene.pixmanScreen.get(), 0, 0,
                                     0, 0, 0, 0, scene.SpriteWidth(), scene.SpriteHeight());
        });
}
BENCHMARK(BM_RatioBltAdditiveVsPixmanAdd)->Arg(128)->Arg(800)->UseManualTime();

// 64 sprites of 128 x 128 at scattered positions of every alignment, each wholly on the screen,
// as a frame of the game draws them; the screen is put back before each side draws.

constexpr int ScatteredCount = 64;
constexpr int ScatteredSize = 128;

struct Corner {
    int x = 0;
    int y = 0;
};

// A fixed list from a linear congruential generator, the same in every run.
const std::vector<Corner>& ScatteredCorners()
{
    static const std::vector<Corner> corners = [] {
        std::vector<Corner> made;
        Vorn::bench::FixedSequence sequence(20261214);
        auto next = [&sequence](int range) { return sequence.Next(range); };
        for (int i = 0; i < ScatteredCount; ++i) {
            const int x = next(ScreenWidth - ScatteredSize + 1);
            made.push_back({x, next(ScreenHeight - ScatteredSize + 1)});
        }
        return made;
    }();
    return corners;
}

// The small scene's screen as it was made, to put back between the draws.
const std::vector<uint32_t>& ScatteredBackground()
{
    static const std::vector<uint32_t> background = NoisyBackground(static_cast<size_t>(ScreenWidth * ScreenHeight));
    return background;
}

void RestoreScreen(Scene& scene)
{
    const std::vector<uint32_t>& background = ScatteredBackground();
    std::memcpy(scene.screen.GetBits(), background.data(), background.size() * sizeof(uint32_t));
}

constexpr int64_t ScatteredPixels = int64_t {ScatteredCount} * ScatteredSize * ScatteredSize;

// range(0): 0 the normal blit against pixman OVER, 1 the additive one against pixman ADD.
void BM_RatioScatteredBltVsPixman(benchmark::State& state)
{
    Scene& scene = SmallScene();
    const bool additive = state.range(0) != 0;
    const pixman_op_t op = additive ? PIXMAN_OP_ADD : PIXMAN_OP_OVER;
    RunAgainstPixman(
        state, ScatteredPixels,
        [&] {
            for (const Corner& c : ScatteredCorners())
                scene.screen.Blt(&scene.sprite, c.x, c.y, scene.SpriteRect(), Color::White, additive ? 1 : 0);
        },
        [&] {
            for (const Corner& c : ScatteredCorners())
                pixman_image_composite32(op, scene.pixmanSource.get(), nullptr, scene.pixmanScreen.get(), 0, 0, 0, 0,
                                         c.x, c.y, ScatteredSize, ScatteredSize);
        },
        [&] { RestoreScreen(scene); }, additive ? 1.2 : 1.0);
    RestoreScreen(scene);
}
BENCHMARK(BM_RatioScatteredBltVsPixman)->ArgName("additive")->Arg(0)->Arg(1)->UseManualTime();

// FillRect over the whole screen: alpha 255 is an opaque fill (pixman SRC, SDL_FillRect), alpha
// 128 a translucent one (pixman OVER a solid colour); range(1) picks the code as for the blits.

Color FillColor(int64_t alpha)
{
    return Color(40, 90, 200, static_cast<int32_t>(alpha));
}

void BM_FillRect(benchmark::State& state)
{
    Scene& scene = LargeScene();
    const Color color = FillColor(state.range(0));
    SetPathFor(state);
    Run(state, int64_t {ScreenWidth} * ScreenHeight,
        [&] { scene.screen.FillRect(Rect(0, 0, ScreenWidth, ScreenHeight), color, 0); });
    MemoryImage::SetBlitPath(MemoryImage::BlitPath::Fastest);
}
BENCHMARK(BM_FillRect)->ArgNames({"alpha", "path"})->Args({255, 0})->Args({128, 0})->Args({128, 1})->Args({128, 2});

// pixman's fill of the same colour: premultiplied, 16 bits a channel.
pixman_color_t PixmanFillColor(int64_t alpha)
{
    const auto alpha16 = static_cast<uint16_t>(alpha * 257);
    auto premultiply = [alpha16](int channel) { return static_cast<uint16_t>(channel * 257 * alpha16 / 65535); };
    return {premultiply(40), premultiply(90), premultiply(200), alpha16};
}

void PixmanFillRect(Scene& scene, int64_t alpha, int x, int y, int width, int height)
{
    const pixman_color_t color = PixmanFillColor(alpha);
    const pixman_rectangle16_t rect {static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<uint16_t>(width),
                                     static_cast<uint16_t>(height)};
    const pixman_op_t op = alpha == 255 ? PIXMAN_OP_SRC : PIXMAN_OP_OVER;
    pixman_image_fill_rectangles(op, scene.pixmanScreen.get(), &color, 1, &rect);
}

void PixmanFill(Scene& scene, int64_t alpha)
{
    PixmanFillRect(scene, alpha, 0, 0, ScreenWidth, ScreenHeight);
}

void BM_PixmanFill(benchmark::State& state)
{
    Scene& scene = LargeScene();
    Run(state, int64_t {ScreenWidth} * ScreenHeight, [&] { PixmanFill(scene, state.range(0)); });
}
BENCHMARK(BM_PixmanFill)->Arg(255)->Arg(128);

void BM_RatioFillRectVsPixmanFill(benchmark::State& state)
{
    Scene& scene = LargeScene();
    const Color color = FillColor(state.range(0));
    RunAgainstPixman(
        state, int64_t {ScreenWidth} * ScreenHeight,
        [&] { scene.screen.FillRect(Rect(0, 0, ScreenWidth, ScreenHeight), color, 0); },
        [&] { PixmanFill(scene, state.range(0)); });
}
BENCHMARK(BM_RatioFillRectVsPixmanFill)->Arg(255)->Arg(128)->UseManualTime();

// Rectangles of 128 x 128 at the scattered corners, one call each on both sides.
void BM_RatioScatteredFillRectVsPixmanFill(benchmark::State& state)
{
    Scene& scene = SmallScene();
    const int64_t alpha = state.range(0);
    const Color color = FillColor(alpha);
    RunAgainstPixman(
        state, ScatteredPixels,
        [&] {
            for (const Corner& c : ScatteredCorners())
                scene.screen.FillRect(Rect(c.x, c.y, ScatteredSize, ScatteredSize), color, 0);
        },
        [&] {
            for (const Corner& c : ScatteredCorners())
                PixmanFillRect(scene, alpha, c.x, c.y, ScatteredSize, ScatteredSize);
        },
        [&] { RestoreScreen(scene); }, alpha == 255 ? 1.0 : 0.0);
    RestoreScreen(scene);
}
BENCHMARK(BM_RatioScatteredFillRectVsPixmanFill)->ArgName("alpha")->Arg(255)->Arg(128)->UseManualTime();

void BM_SdlFillRect(benchmark::State& state)
{
    Scene& scene = LargeScene();
    Run(state, int64_t {ScreenWidth} * ScreenHeight, [&] { SDL_FillRect(scene.sdlScreen.get(), nullptr, 0xFF285AC8); });
}
BENCHMARK(BM_SdlFillRect);

void BM_MemcpyScreen(benchmark::State& state)
{
    Scene& scene = LargeScene();
    std::vector<uint32_t> copy(static_cast<size_t>(ScreenWidth * ScreenHeight));
    const uint32_t* screen = scene.screen.GetBits();
    Run(state, int64_t {ScreenWidth} * ScreenHeight,
        [&] { std::memcpy(copy.data(), screen, copy.size() * sizeof(uint32_t)); });
}
BENCHMARK(BM_MemcpyScreen);

// Rotation by 30 degrees about the sprite's centre, in the middle of the screen. Items are the
// pixels of the rotated bounds.

Rect RotatedBounds(const Scene& scene, float x, float y)
{
    Vorn::FRect bounds;
    MemoryImage::BltRotatedHelper(x, y, scene.SpriteRect(), Rect(0, 0, ScreenWidth, ScreenHeight), RotationAngle,
                                  0.5f * static_cast<float>(scene.SpriteWidth()),
                                  0.5f * static_cast<float>(scene.SpriteHeight()), bounds);
    return Rect(static_cast<int32_t>(bounds.x), static_cast<int32_t>(bounds.y),
                static_cast<int32_t>(std::ceil(bounds.width)), static_cast<int32_t>(std::ceil(bounds.height)));
}

void BM_BltRotated(benchmark::State& state)
{
    Scene& scene = SmallScene();
    const float x = 0.5f * static_cast<float>(ScreenWidth - scene.SpriteWidth());
    const float y = 0.5f * static_cast<float>(ScreenHeight - scene.SpriteHeight());
    const Rect bounds = RotatedBounds(scene, x, y);
    Run(state, int64_t {bounds.width} * bounds.height, [&] {
        scene.screen.BltRotated(&scene.sprite, x, y, scene.SpriteRect(), Rect(0, 0, ScreenWidth, ScreenHeight),
                                Color::White, 0, RotationAngle, 0.5f * static_cast<float>(scene.SpriteWidth()),
                                0.5f * static_cast<float>(scene.SpriteHeight()));
    });
}
BENCHMARK(BM_BltRotated);

// Sets pixman's source transform to the inverse rotation about the centres (pixman maps
// destination pixels back to the source) and its filter, and puts both back when it goes.
class PixmanRotationSetup {
public:
    PixmanRotationSetup(Scene& scene, bool bilinear) : source(scene.pixmanSource.get())
    {
        pixman_f_transform forward;
        pixman_f_transform_init_identity(&forward);
        pixman_f_transform_translate(&forward, nullptr, -0.5 * ScreenWidth, -0.5 * ScreenHeight);
        pixman_f_transform_rotate(&forward, nullptr, std::cos(RotationAngle), std::sin(RotationAngle));
        pixman_f_transform_translate(&forward, nullptr, 0.5 * scene.SpriteWidth(), 0.5 * scene.SpriteHeight());
        pixman_transform transform;
        pixman_transform_from_pixman_f_transform(&transform, &forward);
        pixman_image_set_transform(source, &transform);
        pixman_image_set_filter(source, bilinear ? PIXMAN_FILTER_BILINEAR : PIXMAN_FILTER_NEAREST, nullptr, 0);
    }
    ~PixmanRotationSetup()
    {
        pixman_image_set_transform(source, nullptr);
        pixman_image_set_filter(source, PIXMAN_FILTER_NEAREST, nullptr, 0);
    }
    PixmanRotationSetup(const PixmanRotationSetup&) = delete;
    PixmanRotationSetup& operator=(const PixmanRotationSetup&) = delete;

private:
    pixman_image_t* source = nullptr;
};

void PixmanRotated(Scene& scene, const Rect& bounds)
{
    pixman_image_composite32(PIXMAN_OP_OVER, scene.pixmanSource.get(), nullptr, scene.pixmanScreen.get(), bounds.x,
                             bounds.y, 0, 0, bounds.x, bounds.y, bounds.width, bounds.height);
}

void BM_PixmanRotated(benchmark::State& state)
{
    Scene& scene = SmallScene();
    const float x = 0.5f * static_cast<float>(ScreenWidth - scene.SpriteWidth());
    const float y = 0.5f * static_cast<float>(ScreenHeight - scene.SpriteHeight());
    const Rect bounds = RotatedBounds(scene, x, y);
    const PixmanRotationSetup setup(scene, state.range(0) != 0);
    Run(state, int64_t {bounds.width} * bounds.height, [&] { PixmanRotated(scene, bounds); });
}
BENCHMARK(BM_PixmanRotated)->ArgName("bilinear")->Arg(0)->Arg(1);

// Our rotation, which filters bilinearly, beside pixman's bilinear one.
void BM_RatioBltRotatedVsPixmanBilinear(benchmark::State& state)
{
    Scene& scene = SmallScene();
    const float x = 0.5f * static_cast<float>(ScreenWidth - scene.SpriteWidth());
    const float y = 0.5f * static_cast<float>(ScreenHeight - scene.SpriteHeight());
    const Rect bounds = RotatedBounds(scene, x, y);
    const PixmanRotationSetup setup(scene, true);
    RunAgainstPixman(
        state, int64_t {bounds.width} * bounds.height,
        [&] {
            scene.screen.BltRotated(&scene.sprite, x, y, scene.SpriteRect(), Rect(0, 0, ScreenWidth, ScreenHeight),
                                    Color::White, 0, RotationAngle, 0.5f * static_cast<float>(scene.SpriteWidth()),
                                    0.5f * static_cast<float>(scene.SpriteHeight()));
        },
        [&] { PixmanRotated(scene, bounds); }, {}, 1.1);
}
BENCHMARK(BM_RatioBltRotatedVsPixmanBilinear)->UseManualTime();

// Stretches of a 400 x 300 part of the large sprite by the factor range(0) / 10, fast (nearest
// pixel) and slow (filtered).

Rect StretchTarget(int64_t tenths)
{
    return Rect(0, 0, static_cast<int32_t>(400 * tenths / 10), static_cast<int32_t>(300 * tenths / 10));
}

void BM_StretchBlt(benchmark::State& state)
{
    Scene& scene = LargeScene();
    const Rect target = StretchTarget(state.range(0));
    const bool fast = state.range(1) != 0;
    Run(state, int64_t {target.width} * target.height, [&] {
        scene.screen.StretchBlt(&scene.sprite, target, Rect(200, 150, 400, 300), Rect(0, 0, ScreenWidth, ScreenHeight),
                                Color::White, 0, fast);
    });
}
BENCHMARK(BM_StretchBlt)->ArgNames({"tenths", "fast"})->Args({17, 1})->Args({5, 1})->Args({17, 0})->Args({5, 0});

// Sets pixman's source transform and filter for the stretch by tenths / 10 of the 400 x 300 part
// at (200, 150), and puts both back when it goes.
class PixmanStretchSetup {
public:
    PixmanStretchSetup(Scene& scene, int64_t tenths, bool nearest) : source(scene.pixmanSource.get())
    {
        const double scale = static_cast<double>(tenths) / 10.0;
        pixman_f_transform forward;
        pixman_f_transform_init_identity(&forward);
        pixman_f_transform_scale(&forward, nullptr, 1.0 / scale, 1.0 / scale);
        pixman_f_transform_translate(&forward, nullptr, 200.0, 150.0);
        pixman_transform transform;
        pixman_transform_from_pixman_f_transform(&transform, &forward);
        pixman_image_set_transform(source, &transform);
        pixman_image_set_filter(source, nearest ? PIXMAN_FILTER_NEAREST : PIXMAN_FILTER_BILINEAR, nullptr, 0);
    }
    ~PixmanStretchSetup()
    {
        pixman_image_set_transform(source, nullptr);
        pixman_image_set_filter(source, PIXMAN_FILTER_NEAREST, nullptr, 0);
    }
    PixmanStretchSetup(const PixmanStretchSetup&) = delete;
    PixmanStretchSetup& operator=(const PixmanStretchSetup&) = delete;

private:
    pixman_image_t* source = nullptr;
};

void PixmanStretch(Scene& scene, const Rect& target)
{
    pixman_image_composite32(PIXMAN_OP_OVER, scene.pixmanSource.get(), nullptr, scene.pixmanScreen.get(), 0, 0, 0, 0,
                             target.x, target.y, target.width, target.height);
}

void BM_PixmanStretch(benchmark::State& state)
{
    Scene& scene = LargeScene();
    const Rect target = StretchTarget(state.range(0));
    const PixmanStretchSetup setup(scene, state.range(0), state.range(1) != 0);
    Run(state, int64_t {target.width} * target.height, [&] { PixmanStretch(scene, target); });
}
BENCHMARK(BM_PixmanStretch)->ArgNames({"tenths", "nearest"})->Args({17, 1})->Args({5, 1})->Args({17, 0})->Args({5, 0});

// The fast stretch beside pixman's nearest-scaled OVER, the filtered one beside its bilinear scale.
void BM_RatioStretchBltVsPixmanStretch(benchmark::State& state)
{
    Scene& scene = LargeScene();
    const Rect target = StretchTarget(state.range(0));
    const bool fast = state.range(1) != 0;
    const PixmanStretchSetup setup(scene, state.range(0), fast);
    RunAgainstPixman(
        state, int64_t {target.width} * target.height,
        [&] {
            scene.screen.StretchBlt(&scene.sprite, target, Rect(200, 150, 400, 300),
                                    Rect(0, 0, ScreenWidth, ScreenHeight), Color::White, 0, fast);
        },
        [&] { PixmanStretch(scene, target); }, {}, !fast ? 0.0 : state.range(0) < 10 ? 1.1 : 1.0);
}
BENCHMARK(BM_RatioStretchBltVsPixmanStretch)
    ->ArgNames({"tenths", "fast"})
    ->Args({17, 1})
    ->Args({5, 1})
    ->Args({17, 0})
    ->Args({5, 0})
    ->UseManualTime();

void BM_SdlBlitScaled(benchmark::State& state)
{
    Scene& scene = LargeScene();
    const Rect target = StretchTarget(state.range(0));
    SDL_SetSurfaceBlendMode(scene.sdlSource.get(), SDL_BLENDMODE_BLEND);
    SDL_Rect source {200, 150, 400, 300};
    Run(state, int64_t {target.width} * target.height, [&] {
        SDL_Rect dest {0, 0, target.width, target.height};
        SDL_BlitScaled(scene.sdlSource.get(), &source, scene.sdlScreen.get(), &dest);
    });
}
BENCHMARK(BM_SdlBlitScaled)->ArgName("tenths")->Arg(17)->Arg(5);

} // namespace
