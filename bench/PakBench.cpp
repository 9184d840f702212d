// Reading every entry of a 1,000-entry file-table pak through PakOpen, beside plain zlib
// uncompress of the same compressed entries from memory: the pak's cost over raw inflating is
// opening the archive window, reading the stored bytes and the memory file around the result.

#include "VornAppFramework/resources/FileLayer.h"
#include "VornAppFramework/resources/PFILE.h"
#include "VornAppFramework/resources/PakInterface.h"
#include "VornAppFramework/resources/PakWriter.h"
#include "VornAppFramework/resources/VornFileTablePak.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace Vorn;

constexpr int EntryCount = 1000;

// XML-like text of data files: repeated element shapes with varying names and numbers, so that
// it compresses about as well as the game's data does.
std::vector<uint8_t> GeneratedFile(uint32_t seed, size_t size)
{
    static const char* const words[] = {"customer", "station", "toaster", "pancake", "waffle", "order",
                                        "patience", "topping", "syrup", "level", "image", "sound"};
    std::string text = "<data>\n";
    uint32_t state = seed * 2654435761u + 1;
    while (text.size() < size) {
        state = state * 1664525u + 1013904223u;
        const char* word = words[(state >> 8) % 12];
        text += "  <" + std::string(word) + " id=\"" + std::to_string(state % 100000) + "\" x=\"" +
                std::to_string((state >> 12) % 800) + "\" y=\"" + std::to_string((state >> 20) % 600) + "\"/>\n";
    }
    text.resize(size);
    return std::vector<uint8_t>(text.begin(), text.end());
}

struct PakFixture {
    PakFixture()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "vorn-pakbench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot make a temp folder");
        folder = pattern + "/";

        PakWriter writer;
        for (int i = 0; i < EntryCount; ++i) {
            const size_t size = 2048 + (static_cast<size_t>(i) * 7919) % 30720;
            std::vector<uint8_t> bytes = GeneratedFile(static_cast<uint32_t>(i), size);
            totalBytes += bytes.size();
            names.push_back("levels/file" + std::to_string(i) + ".xml");
            writer.AddFile(names.back(), std::move(bytes), 0);
        }
        std::string error;
        if (!writer.WriteFileTablePak(folder + "bench.pak", error) || !table.Load(folder + "bench.pak", 0))
            throw std::runtime_error("cannot build the archive: " + error);

        // The same compressed bytes, held in memory for the raw zlib side.
        FILE* archive = std::fopen((folder + "bench.pak").c_str(), "rb");
        for (const std::string& name : names) {
            const VornFileTableInfo* info = table.Find(name);
            std::vector<uint8_t> stored(static_cast<size_t>(info->storedSize));
            std::fseek(archive, table.tableSize + info->offset, SEEK_SET);
            if (info->uncompressedSize == 0 || std::fread(stored.data(), 1, stored.size(), archive) != stored.size())
                throw std::runtime_error("an entry was not compressed: " + name);
            compressed.push_back(std::move(stored));
            sizes.push_back(info->uncompressedSize);
        }
        std::fclose(archive);
    }
    ~PakFixture()
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    std::string folder;
    VornFileTable table;
    std::vector<std::string> names;
    std::vector<std::vector<uint8_t>> compressed;
    std::vector<uint32_t> sizes;
    size_t totalBytes = 0;
};

PakFixture& Fixture()
{
    static PakFixture fixture;
    return fixture;
}

void OpenEveryEntry(const PakFixture& fixture, std::vector<uint8_t>& buffer)
{
    for (const std::string& name : fixture.names) {
        PFILE* file = PakOpen(name, "rb");
        const int32_t read = PakRead(buffer.data(), 1, static_cast<int32_t>(buffer.size()), file);
        benchmark::DoNotOptimize(read);
        PakClose(file);
    }
}

void UncompressEveryEntry(const PakFixture& fixture, std::vector<uint8_t>& buffer)
{
    for (size_t i = 0; i < fixture.compressed.size(); ++i) {
        uLongf length = buffer.size();
        const int result = uncompress(buffer.data(), &length, fixture.compressed[i].data(),
                                      static_cast<uLong>(fixture.compressed[i].size()));
        benchmark::DoNotOptimize(result);
    }
}

void BM_PakOpenEveryEntry(benchmark::State& state)
{
    PakFixture& fixture = Fixture();
    SetPakInterface(VornFileTablePak::Create(fixture.table, fixture.folder + "bench.pak", 0));
    std::vector<uint8_t> buffer(64 * 1024);
    for (auto _ : state)
        OpenEveryEntry(fixture, buffer);
    SetPakInterface(nullptr);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(fixture.totalBytes));
}
BENCHMARK(BM_PakOpenEveryEntry)->Unit(benchmark::kMillisecond);

void BM_ZlibUncompressEveryEntry(benchmark::State& state)
{
    PakFixture& fixture = Fixture();
    std::vector<uint8_t> buffer(64 * 1024);
    for (auto _ : state)
        UncompressEveryEntry(fixture, buffer);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(fixture.totalBytes));
}
BENCHMARK(BM_ZlibUncompressEveryEntry)->Unit(benchmark::kMillisecond);

// Both in turn in one loop; the time is ours, ours_per_zlib how many entries we read in the
// time zlib inflates one from memory (above 1: faster).
void BM_RatioPakOpenVsZlibUncompress(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    PakFixture& fixture = Fixture();
    SetPakInterface(VornFileTablePak::Create(fixture.table, fixture.folder + "bench.pak", 0));
    std::vector<uint8_t> buffer(64 * 1024);
    double oursSeconds = 0.0;
    double zlibSeconds = 0.0;
    for (auto _ : state) {
        auto start = Clock::now();
        OpenEveryEntry(fixture, buffer);
        const double oursTime = std::chrono::duration<double>(Clock::now() - start).count();
        start = Clock::now();
        UncompressEveryEntry(fixture, buffer);
        zlibSeconds += std::chrono::duration<double>(Clock::now() - start).count();
        oursSeconds += oursTime;
        state.SetIterationTime(oursTime);
    }
    SetPakInterface(nullptr);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(fixture.totalBytes));
    state.counters["ours_per_zlib"] = oursSeconds > 0.0 ? zlibSeconds / oursSeconds : 0.0;
    state.counters["goal"] = 1.5;
}
BENCHMARK(BM_RatioPakOpenVsZlibUncompress)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
