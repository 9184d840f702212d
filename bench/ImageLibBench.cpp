// Our PNG and JPEG loaders beside the raw libraries decoding the same files into 32-bit BGRA:
// libpng's simplified API (png_image_finish_read) and plain libjpeg-turbo with JCS_EXT_BGRA.
// The files are a 1024 x 768 photo-like picture written at start into a temporary folder. The
// Ratio benchmarks run both sides in turn and report ours_per_raw, the raw library's time over
// ours (1.0: as fast; the aim is 0.95 or better).

#include "VornAppFramework/resources/ImageLib.h"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdio>

#include <jpeglib.h>
#include <png.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace Vorn;

// Benchmarks time full picture loads from disk, file opening and buffer release included. The
// first one that asks for a path makes Files() write the pictures, before its timed loop starts,
// and later ones reuse them. Each benchmark wraps a loader in a lambda and gives it to Run, which
// times one side, or to RunAgainstRaw, which times two sides by hand within an iteration. A loader
// that detects a failure throws, so a broken load does not pass as a fast one.
constexpr int32_t Width = 1024;
constexpr int32_t Height = 768;

// Smooth gradients and soft shapes with a little noise: about what photographs compress like.
std::vector<uint32_t> PhotoLikePixels()
{
    std::vector<uint32_t> pixels;
    pixels.reserve(static_cast<size_t>(Width) * Height);
    // The xorshift steps below need a nonzero state, since zero would stay zero. The fixed seed
    // gives the same picture on each run.
    uint32_t state = 2463534242u;
    for (int32_t y = 0; y < Height; ++y) {
        for (int32_t x = 0; x < Width; ++x) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            // The remainder is 0 to 8, so the noise runs from -4 to 4.
            const int32_t noise = static_cast<int32_t>(state % 9) - 4;
            const int32_t dx = x - 600;
            const int32_t dy = y - 300;
            const int32_t disc = dx * dx + dy * dy < 180 * 180 ? 60 : 0;
            // The clamp matters at the dark edge: at x = 0 red is 0, and a noise of -4 would wrap
            // to a huge unsigned value and spill into the other channels.
            const auto channel = [noise](int32_t value) { return static_cast<uint32_t>(std::clamp(value + noise, 0, 255)); };
            const uint32_t red = channel(x / 5 + disc);
            const uint32_t green = channel(y / 4 + (x % 97) / 8);
            const uint32_t blue = channel(200 - y / 6 + disc / 2);
            // Opaque 0xAARRGGBB. At x = 600, y = 300, inside the disc, red is 120 + 60 = 180,
            // green 75 + 2 = 77 and blue 200 - 50 + 30 = 180, before noise.
            pixels.push_back(0xFF000000u | red << 16 | green << 8 | blue);
        }
    }
    return pixels;
}

struct BenchFiles {
    BenchFiles()
    {
        // mkdtemp overwrites the six X characters in place, so it needs the string's own writable
        // buffer.
        std::string pattern = (std::filesystem::temp_directory_path() / "vorn-imagebench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot make a temp folder");
        // Must be set before the path methods are used, as they append bare file names to it;
        // hence the closing slash.
        folder = pattern + "/";

        ImageLib::Image image(Width, Height, false);
        const std::vector<uint32_t> pixels = PhotoLikePixels();
        std::copy(pixels.begin(), pixels.end(), image.bits);
        if (!ImageLib::WritePNG(RGBAPNG(), image) || !ImageLib::WriteJPEG(JPEG(), image))
            throw std::runtime_error("cannot write the bench pictures");

        // The same picture without alpha, through libpng's own writer.
        std::vector<uint8_t> bgr;
        // Low byte first gives the blue, green, red order of PNG_FORMAT_BGR: 0xFF123456 becomes
        // 56, 34, 12 and the alpha is dropped.
        for (const uint32_t pixel : pixels) {
            bgr.push_back(static_cast<uint8_t>(pixel));
            bgr.push_back(static_cast<uint8_t>(pixel >> 8));
            bgr.push_back(static_cast<uint8_t>(pixel >> 16));
        }
        png_image rgb = {};
        rgb.version = PNG_IMAGE_VERSION;
        rgb.width = Width;
        rgb.height = Height;
        rgb.format = PNG_FORMAT_BGR;
        // A row stride of 0 tells libpng that the rows are packed, here 1024 * 3 = 3072 bytes
        // each.
        if (png_image_write_to_file(&rgb, RGBPNG().c_str(), 0, bgr.data(), 0, nullptr) == 0)
            throw std::runtime_error("cannot write the RGB bench picture");
    }
    ~BenchFiles()
    {
        std::error_code ignored;
        // The error_code overload reports a failed removal without throwing, which a destructor
        // must not do.
        std::filesystem::remove_all(folder, ignored);
    }

    std::string RGBAPNG() const { return folder + "photo-rgba.png"; }
    std::string RGBPNG() const { return folder + "photo-rgb.png"; }
    std::string JPEG() const { return folder + "photo.jpg"; }

    std::string folder;
};

BenchFiles& Files()
{
    // Built on the first call and destroyed at normal program exit, which removes the folder.
    static BenchFiles files;
    return files;
}

std::string PNGFor(const benchmark::State& state)
{
    // Benchmark argument 0 picks the file written from the 32-bit image, any other value the one
    // without alpha.
    return state.range(0) == 0 ? Files().RGBAPNG() : Files().RGBPNG();
}

void OursPNG(const std::string& path)
{
    ImageLoadRequest request(path, false);
    const std::unique_ptr<ImageLib::Image> image(ImageLib::LoadPNG(path, request));
    if (image == nullptr)
        throw std::runtime_error("our PNG loader failed");
    benchmark::DoNotOptimize(image->bits);
}

void RawPNG(const std::string& path)
{
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0)
        throw std::runtime_error("libpng cannot open the bench picture");
    // Set between the two calls: begin_read stores the file's own format here, and finish_read
    // converts to whatever it finds.
    image.format = PNG_FORMAT_BGRA;
    std::vector<uint32_t> pixels(static_cast<size_t>(image.width) * image.height + 1);
    if (png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) == 0)
        throw std::runtime_error("libpng cannot decode the bench picture");
    benchmark::DoNotOptimize(pixels.data());
}

void OursJPEG(const std::string& path)
{
    ImageLoadRequest request(path, false);
    const std::unique_ptr<ImageLib::Image> image(ImageLib::LoadJPEG(path, request));
    if (image == nullptr)
        throw std::runtime_error("our JPEG loader failed");
    benchmark::DoNotOptimize(image->bits);
}

void RawJPEG(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        throw std::runtime_error("cannot open the bench JPEG");
    jpeg_decompress_struct info = {};
    jpeg_error_mgr errors = {};
    // The error manager must be in place before the decompressor is created. The standard one
    // exits the process on a fatal error, so the calls below have no failure checks.
    info.err = jpeg_std_error(&errors);
    jpeg_CreateDecompress(&info, JPEG_LIB_VERSION, sizeof info);
    jpeg_stdio_src(&info, file);
    jpeg_read_header(&info, TRUE);
    // jpeg_read_header chooses a default colour space, so this must follow it, and it must precede
    // jpeg_start_decompress, which fixes the output layout.
    info.out_color_space = JCS_EXT_BGRA;
    jpeg_start_decompress(&info);
    std::vector<uint32_t> pixels(static_cast<size_t>(info.output_width) * info.output_height + 1);
    while (info.output_scanline < info.output_height) {
        // jpeg_read_scanlines advances output_scanline, so each pass aims at the next row:
        // scanline 2 starts at pixel 2048.
        JSAMPROW row = reinterpret_cast<JSAMPROW>(pixels.data() + static_cast<size_t>(info.output_scanline) *
                                                                      info.output_width);
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    std::fclose(file);
    benchmark::DoNotOptimize(pixels.data());
}

void Run(benchmark::State& state, const std::function<void()>& load)
{
    for (auto _ : state)
        load();
    // Items are pixels, 786,432 per iteration.
    state.SetItemsProcessed(state.iterations() * Width * Height);
}

// Ours and the raw library in turn; the time reported is ours.
void RunAgainstRaw(benchmark::State& state, const std::function<void()>& ours, const std::function<void()>& raw)
{
    using Clock = std::chrono::steady_clock;
    double oursSeconds = 0.0;
    double rawSeconds = 0.0;
    for (auto _ : state) {
        const auto start = Clock::now();
        ours();
        const auto middle = Clock::now();
        raw();
        const auto end = Clock::now();
        const double oursTime = std::chrono::duration<double>(middle - start).count();
        oursSeconds += oursTime;
        rawSeconds += std::chrono::duration<double>(end - middle).count();
        state.SetIterationTime(oursTime);
    }
    state.SetItemsProcessed(state.iterations() * Width * Height);
    // Taken from the summed times, not averaged per iteration: 10 ms raw against 8 ms ours gives
    // 1.25.
    state.counters["ours_per_raw"] = oursSeconds > 0.0 ? rawSeconds / oursSeconds : 0.0;
}

void BM_OursLoadPNG(benchmark::State& state)
{
    const std::string path = PNGFor(state);
    Run(state, [&] { OursPNG(path); });
}
BENCHMARK(BM_OursLoadPNG)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_LibpngSimplifiedRead(benchmark::State& state)
{
    const std::string path = PNGFor(state);
    Run(state, [&] { RawPNG(path); });
}
BENCHMARK(BM_LibpngSimplifiedRead)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_RatioLoadPNGVsLibpng(benchmark::State& state)
{
    const std::string path = PNGFor(state);
    RunAgainstRaw(state, [&] { OursPNG(path); }, [&] { RawPNG(path); });
}
// UseManualTime makes the library use the value from SetIterationTime; otherwise the reported time
// would cover both loaders.
BENCHMARK(BM_RatioLoadPNGVsLibpng)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_OursLoadJPEG(benchmark::State& state)
{
    const std::string path = Files().JPEG();
    Run(state, [&] { OursJPEG(path); });
}
BENCHMARK(BM_OursLoadJPEG)->Unit(benchmark::kMillisecond);

void BM_LibjpegBGRARead(benchmark::State& state)
{
    const std::string path = Files().JPEG();
    Run(state, [&] { RawJPEG(path); });
}
BENCHMARK(BM_LibjpegBGRARead)->Unit(benchmark::kMillisecond);

void BM_RatioLoadJPEGVsLibjpeg(benchmark::State& state)
{
    const std::string path = Files().JPEG();
    RunAgainstRaw(state, [&] { OursJPEG(path); }, [&] { RawJPEG(path); });
}
BENCHMARK(BM_RatioLoadJPEGVsLibjpeg)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
