// Our GIF reader beside giflib's DGifSlurp on the same 1024 x 768 picture, which giflib's own
// encoder writes at start. Ours reads its file through the file layer from a temporary folder
// (the page cache holds it) and also looks for the alpha trailer; giflib is handed the bytes in
// memory. Both decode to one palette index per pixel. The ratio benchmark runs both in turn and
// reports giflib's time over ours (above 1: ours is faster).

#include "VornAppFramework/resources/ImageLib.h"

#include <benchmark/benchmark.h>
#include <gif_lib.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace Vorn;

constexpr int PictureWidth = 1024;
constexpr int PictureHeight = 768;

// A picture like game art: smooth gradients with busy patches, all 256 colours in use.
std::vector<uint8_t> MakePixels()
{
    // Rows lie one after another without padding; the encoder's line pointers and the memcmp in
    // CheckBothDecode both count on this layout.
    std::vector<uint8_t> pixels(static_cast<size_t>(PictureWidth) * PictureHeight);
    uint32_t state = 2024;
    for (int y = 0; y < PictureHeight; ++y) {
        for (int x = 0; x < PictureWidth; ++x) {
            // A linear congruential step, wrapping modulo 2^32. The fixed seed gives the same
            // picture in every run, so timings stay comparable between runs.
            state = state * 1664525u + 1013904223u;
            // Tiles of 64 x 48 pixels, every third one busy along a row or column: x = 0 to 63 is
            // busy at the top, x = 64 to 191 is smooth.
            const bool busy = ((x / 64) + (y / 48)) % 3 == 0;
            const uint32_t base = static_cast<uint32_t>(x / 4 + y / 3);
            // The top four bits, so 0 to 15 is added. The largest sum is 255 + 255 + 15 = 525,
            // which the mask below wraps to 13.
            const uint32_t noise = busy ? state >> 28 : 0;
            pixels[static_cast<size_t>(y) * PictureWidth + static_cast<size_t>(x)] =
                static_cast<uint8_t>((base + noise) & 0xFF);
        }
    }
    return pixels;
}

// giflib's output callback: UserData is the string passed to EGifOpen, and returning count reports
// the whole block as written.
int WriteToString(GifFileType* gif, const GifByteType* bytes, int count)
{
    static_cast<std::string*>(gif->UserData)->append(reinterpret_cast<const char*>(bytes), static_cast<size_t>(count));
    return count;
}

std::string EncodeWithGiflib(const std::vector<uint8_t>& pixels)
{
    std::string out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, WriteToString, &error);
    if (gif == nullptr)
        throw std::runtime_error("EGifOpen failed");
    std::vector<GifColorType> colours(256);
    for (int k = 0; k < 256; ++k) {
        colours[static_cast<size_t>(k)].Red = static_cast<GifByteType>(k);
        colours[static_cast<size_t>(k)].Green = static_cast<GifByteType>(255 - k);
        // Blue wraps in the byte (k = 40 gives 280, stored as 24), but red alone keeps all 256
        // entries distinct.
        colours[static_cast<size_t>(k)].Blue = static_cast<GifByteType>(k * 7);
    }
    ColorMapObject* map = GifMakeMapObject(256, colours.data());
    // The chain stops at the first failure, a null map included, and ok then also keeps the line
    // loop from running. The image has no colour map of its own (nullptr), so it uses the
    // screen's.
    bool ok = map != nullptr && EGifPutScreenDesc(gif, PictureWidth, PictureHeight, 8, 0, map) == GIF_OK &&
              EGifPutImageDesc(gif, 0, 0, PictureWidth, PictureHeight, false, nullptr) == GIF_OK;
    for (int y = 0; ok && y < PictureHeight; ++y) {
        ok = EGifPutLine(gif, const_cast<GifPixelType*>(pixels.data() + static_cast<size_t>(y) * PictureWidth),
                         PictureWidth) == GIF_OK;
    }
    // The screen descriptor holds its own copy of the map, so ours can go before the file is
    // closed.
    GifFreeMapObject(map);
    // The close comes first in the condition so that it runs even when ok is false: it writes the
    // GIF's trailer and frees the handle.
    if (EGifCloseFile(gif, &error) != GIF_OK || !ok)
        throw std::runtime_error("giflib could not write the fixture");
    return out;
}

// Holds the picture in three forms: raw indices to check against, GIF bytes for giflib and a file
// for our reader. The members are initialised in their declared order, and bytes is encoded from
// pixels, so pixels must stay declared first. The process id in the name keeps benches running
// side by side apart. Copying is deleted because each copy's destructor would remove the same
// file.
struct Fixture {
    Fixture()
        : pixels(MakePixels())
        , bytes(EncodeWithGiflib(pixels))
        , path((std::filesystem::temp_directory_path() / ("vorn-gifbench-" + std::to_string(getpid()) + ".gif")).string())
    {
        std::FILE* file = std::fopen(path.c_str(), "wb");
        if (file == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size())
            throw std::runtime_error("cannot write " + path);
        std::fclose(file);
    }
    ~Fixture() { std::remove(path.c_str()); }
    Fixture(const Fixture&) = delete;
    Fixture& operator=(const Fixture&) = delete;

    std::vector<uint8_t> pixels;
    std::string bytes;
    std::string path;
};

const Fixture& TheFixture()
{
    // Built on the first call and shared by the three benchmarks; the file is removed when the
    // static is destroyed at normal exit.
    static const Fixture fixture;
    return fixture;
}

std::unique_ptr<ImageLib::Image> DecodeOurs(const Fixture& fixture)
{
    ImageLoadRequest request(fixture.path, false);
    // The unique_ptr takes ownership of the returned image, so each decode's memory is freed
    // before the next one begins.
    std::unique_ptr<ImageLib::Image> image(ImageLib::LoadGIF(fixture.path, request));
    if (image == nullptr)
        throw std::runtime_error("our reader refused the fixture");
    return image;
}

struct MemoryReader {
    const std::string* bytes = nullptr;
    size_t at = 0;
};

// giflib's input callback. It hands out at most what is left: with 100 bytes remaining, a request
// for 255 copies 100, and the next one returns 0.
int ReadFromMemory(GifFileType* gif, GifByteType* dest, int count)
{
    auto* reader = static_cast<MemoryReader*>(gif->UserData);
    const size_t left = reader->bytes->size() - reader->at;
    const size_t taken = std::min(left, static_cast<size_t>(count));
    std::memcpy(dest, reader->bytes->data() + reader->at, taken);
    reader->at += taken;
    return static_cast<int>(taken);
}

// The decoded raster's first byte, so the work cannot be thrown away.
int DecodeGiflib(const Fixture& fixture)
{
    // A new reader for each decode, starting at byte 0. giflib keeps its address, so it must live
    // until DGifCloseFile.
    MemoryReader reader { &fixture.bytes, 0 };
    int error = 0;
    GifFileType* gif = DGifOpen(&reader, ReadFromMemory, &error);
    if (gif == nullptr)
        throw std::runtime_error("DGifOpen failed");
    const bool ok = DGifSlurp(gif) == GIF_OK && gif->ImageCount > 0;
    // Read before the close, which frees the saved images; -1 stands in when there is no raster to
    // read.
    const int first = ok ? gif->SavedImages[0].RasterBits[0] : -1;
    DGifCloseFile(gif, &error);
    if (!ok)
        throw std::runtime_error("giflib refused the fixture");
    return first;
}

// Once: both readers must give the encoded pixels, or the comparison means nothing.
void CheckBothDecode(const Fixture& fixture)
{
    // The static's initialiser runs once per process, whichever benchmark comes first. If it
    // throws, the static stays uninitialised and the next call tries again.
    static const bool checked = [&] {
        const auto image = DecodeOurs(fixture);
        // The size is compared first, since memcmp reads 1024 * 768 = 786432 bytes from the
        // decoded indices.
        if (image->width != PictureWidth || image->height != PictureHeight ||
            std::memcmp(image->indices, fixture.pixels.data(), fixture.pixels.size()) != 0)
            throw std::runtime_error("our reader decoded the fixture wrongly");
        static_cast<void>(DecodeGiflib(fixture));
        return true;
    }();
    static_cast<void>(checked);
}

void SetPixels(benchmark::State& state, const Fixture& fixture)
{
    // Items are pixels, so the rate reported is pixels per second; the label gives the encoded
    // size.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(fixture.pixels.size()));
    state.SetLabel(std::to_string(fixture.bytes.size()) + " bytes");
}

void BM_GifOurs(benchmark::State& state)
{
    const Fixture& fixture = TheFixture();
    CheckBothDecode(fixture);
    // The fixture and the check are done by now. Each iteration covers opening, reading and
    // decoding the file, and freeing the image.
    for (auto _ : state)
        benchmark::DoNotOptimize(DecodeOurs(fixture));
    SetPixels(state, fixture);
}
BENCHMARK(BM_GifOurs)->Unit(benchmark::kMillisecond);

void BM_GifGiflib(benchmark::State& state)
{
    const Fixture& fixture = TheFixture();
    CheckBothDecode(fixture);
    for (auto _ : state)
        benchmark::DoNotOptimize(DecodeGiflib(fixture));
    SetPixels(state, fixture);
}
BENCHMARK(BM_GifGiflib)->Unit(benchmark::kMillisecond);

// Ours and giflib in turn; the time is ours, and "giflib/ours" is giflib's time over ours.
void BM_GifOursVsGiflib(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    const Fixture& fixture = TheFixture();
    CheckBothDecode(fixture);
    double oursSeconds = 0.0;
    double giflibSeconds = 0.0;
    for (auto _ : state) {
        const auto start = Clock::now();
        benchmark::DoNotOptimize(DecodeOurs(fixture));
        // One time stamp ends our share and starts giflib's. Taking turns within an iteration lets
        // slow drifts of the machine fall on both alike.
        const auto middle = Clock::now();
        benchmark::DoNotOptimize(DecodeGiflib(fixture));
        const auto end = Clock::now();
        const double oursTime = std::chrono::duration<double>(middle - start).count();
        oursSeconds += oursTime;
        giflibSeconds += std::chrono::duration<double>(end - middle).count();
        // With UseManualTime only this value counts as the iteration's time, so giflib's share
        // stays out of the time and the pixel rate.
        state.SetIterationTime(oursTime);
    }
    // A ratio of the totals, not a mean of ratios: 12 ms for giflib over 8 ms for ours gives 1.5.
    state.counters["giflib/ours"] = oursSeconds > 0.0 ? giflibSeconds / oursSeconds : 0.0;
    SetPixels(state, fixture);
}
BENCHMARK(BM_GifOursVsGiflib)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
