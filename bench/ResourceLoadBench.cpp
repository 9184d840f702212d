// Loading every group of a generated manifest of 900 small images from a file-table pak, beside
// the sum of the raw decode times of the same pictures (ImageLib through the same pak). The
// manager's cost over decoding is the shared-image table, the display image, the record options
// and one call per record.

#include "VornAppFramework/app/VornAppBase.h"
#include "VornAppFramework/base/Paths.h"
#include "VornAppFramework/loading/ResourceManager.h"
#include "VornAppFramework/resources/FileLayer.h"
#include "VornAppFramework/resources/ImageLib.h"
#include "VornAppFramework/resources/PakInterface.h"
#include "VornAppFramework/resources/PakWriter.h"
#include "VornAppFramework/resources/VornFileTablePak.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace Vorn;

constexpr int GroupCount = 9;
constexpr int ImagesPerGroup = 100;

// A small sprite of varying size whose pixels vary, so that PNG has real work to do.
std::vector<uint8_t> GeneratedPng(const std::string& scratchPath, int index)
{
    const int width = 12 + index % 21;
    const int height = 10 + (index * 7) % 23;
    ImageLib::Image picture(width, height, false);
    uint32_t state = static_cast<uint32_t>(index) * 2654435761u + 1u;
    for (int i = 0; i < width * height; ++i) {
        state = state * 1664525u + 1013904223u;
        // Runs of equal pixels, as sprites have, with a soft alpha edge.
        picture.bits[i] = (i % 5 == 0 ? state : picture.bits[i > 0 ? i - 1 : 0]) | (i % width == 0 ? 0x80000000u : 0xFF000000u);
    }
    if (!ImageLib::WritePNG(scratchPath, picture))
        throw std::runtime_error("cannot write " + scratchPath);
    std::ifstream file(scratchPath, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

struct LoadFixture {
    LoadFixture()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "vorn-resloadbench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot make a temp folder");
        folder = pattern + "/";

        PakWriter writer;
        std::string manifest = "<ResourceManifest>\n";
        for (int group = 0; group < GroupCount; ++group) {
            groupNames.push_back("Group" + std::to_string(group));
            manifest += "<Resources id=\"" + groupNames.back() + "\">\n";
            for (int i = 0; i < ImagesPerGroup; ++i) {
                const int index = group * ImagesPerGroup + i;
                const std::string name = "images/sprite" + std::to_string(index);
                writer.AddFile(name + ".png", GeneratedPng(folder + "scratch.png", index), 0);
                imageNames.push_back(name);
                manifest += "  <Image id=\"sprite" + std::to_string(index) + "\" path=\"" + name + "\"/>\n";
            }
            manifest += "</Resources>\n";
        }
        manifest += "</ResourceManifest>\n";
        writer.AddFile("properties/resources.xml", std::vector<uint8_t>(manifest.begin(), manifest.end()), 0);
        std::string error;
        if (!writer.WriteFileTablePak(folder + "bench.pak", error) || !table.Load(folder + "bench.pak", 0))
            throw std::runtime_error("cannot build the archive: " + error);

        // Names in the pak are relative: the data folder is the archive's root.
        SetDataFolder("");
        SetPakInterface(VornFileTablePak::Create(table, folder + "bench.pak", 0));
        app = std::make_unique<VornAppBase>();
        if (!app->resourceManager->LoadResourcesFile("properties/resources.xml"))
            throw std::runtime_error("manifest: " + app->resourceManager->GetErrorText().ToNarrowString());
    }
    ~LoadFixture()
    {
        app.reset();
        SetPakInterface(nullptr);
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    // Frees every record and drops the table entries, so that the next load decodes again.
    void FreeAll()
    {
        app->resourceManager->DeleteResources("");
        app->CleanSharedImages();
    }

    std::string folder;
    VornFileTable table;
    std::vector<std::string> groupNames;
    std::vector<std::string> imageNames;
    std::unique_ptr<VornAppBase> app;
};

LoadFixture& Fixture()
{
    static LoadFixture fixture;
    return fixture;
}

double DecodeEveryImage(const LoadFixture& fixture)
{
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    for (const std::string& name : fixture.imageNames) {
        ImageLoadRequest request(name, true);
        std::unique_ptr<ImageLib::Image> picture(ImageLib::GetImage(request));
        if (picture == nullptr)
            throw std::runtime_error("cannot decode " + name);
        benchmark::DoNotOptimize(picture->bits);
    }
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The time is the group loading; raw_decode_ms is the sum of the raw decodes of the same images
// and load_over_decode how much longer loading takes (1.0: no overhead).
void BM_LoadEveryGroupFromPak(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    LoadFixture& fixture = Fixture();
    ResourceManager& manager = *fixture.app->resourceManager;
    double loadSeconds = 0.0;
    double decodeSeconds = 0.0;
    for (auto _ : state) {
        fixture.FreeAll();
        const auto start = Clock::now();
        for (const std::string& group : fixture.groupNames) {
            if (!manager.LoadResources(group)) {
                state.SkipWithError(manager.GetErrorText().ToNarrowString().c_str());
                return;
            }
        }
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        loadSeconds += seconds;
        state.SetIterationTime(seconds);
        decodeSeconds += DecodeEveryImage(fixture);
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * GroupCount * ImagesPerGroup);
    state.counters["total_ms"] = loadSeconds * 1000.0 / iterations;
    state.counters["raw_decode_ms"] = decodeSeconds * 1000.0 / iterations;
    state.counters["load_over_decode"] = decodeSeconds > 0.0 ? loadSeconds / decodeSeconds : 0.0;
}
BENCHMARK(BM_LoadEveryGroupFromPak)->Unit(benchmark::kMillisecond)->UseManualTime();

// One record at a time, as the loading thread walks its groups.
void BM_LoadNextResourceEveryGroup(benchmark::State& state)
{
    LoadFixture& fixture = Fixture();
    ResourceManager& manager = *fixture.app->resourceManager;
    for (auto _ : state) {
        state.PauseTiming();
        fixture.FreeAll();
        state.ResumeTiming();
        int loaded = 0;
        for (const std::string& group : fixture.groupNames) {
            manager.StartLoadResources(group);
            while (manager.LoadNextResource())
                ++loaded;
        }
        benchmark::DoNotOptimize(loaded);
    }
    state.SetItemsProcessed(state.iterations() * GroupCount * ImagesPerGroup);
}
BENCHMARK(BM_LoadNextResourceEveryGroup)->Unit(benchmark::kMillisecond);

} // namespace
