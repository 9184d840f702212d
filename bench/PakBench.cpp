// Reading every entry of a 1,000-entry file-table pak through PakOpen, beside plain zlib
// uncompress and libdeflate's one-call inflate of the same compressed entries from memory: the
// pak's cost over raw inflating is finding the entry, reading the stored bytes and the memory
// file around the result.

#include "VornAppFramework/resources/FileLayer.h"
#include "VornAppFramework/resources/PFILE.h"
#include "VornAppFramework/resources/PakInterface.h"
#include "VornAppFramework/resources/PakWriter.h"
#include "VornAppFramework/resources/VornFileTablePak.h"
#include "host/fs/Fs.h"

#include "bench/BenchSupport.h"

#include <benchmark/benchmark.h>
#include <libdeflate.h>
#include <zlib.h>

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
            offsets.push_back(static_cast<uint64_t>(table.tableSize) + static_cast<uint64_t>(info->offset));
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
    // Where each entry's stored bytes start in the archive.
    std::vector<uint64_t> offsets;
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

struct DecompressorDeleter {
    void operator()(libdeflate_decompressor* decompressor) const { libdeflate_free_decompressor(decompressor); }
};

// One decompressor for every entry, as a reader that keeps one per thread has it.
void LibdeflateEveryEntry(const PakFixture& fixture, libdeflate_decompressor* decompressor,
                          std::vector<uint8_t>& buffer)
{
    for (size_t i = 0; i < fixture.compressed.size(); ++i) {
        size_t made = 0;
        const libdeflate_result result =
            libdeflate_zlib_decompress(decompressor, fixture.compressed[i].data(), fixture.compressed[i].size(),
                                       buffer.data(), fixture.sizes[i], &made);
        benchmark::DoNotOptimize(result);
    }
}

// The stored bytes of every entry read from the archive with one positioned read each, into a
// buffer kept from entry to entry, and inflated by libdeflate: what reading the pak's entries
// takes without the pak's own layer.
void ReadAndLibdeflateEveryEntry(const PakFixture& fixture, const host::ReadOnlyFile& archive,
                                 libdeflate_decompressor* decompressor, std::vector<uint8_t>& stored,
                                 std::vector<uint8_t>& buffer)
{
    for (size_t i = 0; i < fixture.compressed.size(); ++i) {
        const size_t storedSize = fixture.compressed[i].size();
        if (stored.size() < storedSize)
            stored.resize(storedSize);
        size_t made = 0;
        if (archive.ReadAt(fixture.offsets[i], stored.data(), storedSize)) {
            const libdeflate_result result = libdeflate_zlib_decompress(decompressor, stored.data(), storedSize,
                                                                        buffer.data(), fixture.sizes[i], &made);
            benchmark::DoNotOptimize(result);
        }
    }
}

// All in turn in one loop; the time is ours, each ratio how many entries we read in the time the
// reference takes for one (above 1: faster). ours_per_zlib and ours_per_libdeflate inflate the
// entries from memory; ours_per_libdeflate_read reads them from the archive first, as the pak must.

void BM_RatioPakOpenVsZlibUncompress(benchmark::State& state)
{
    PakFixture& fixture = Fixture();
    SetPakInterface(VornFileTablePak::Create(fixture.table, fixture.folder + "bench.pak", 0));
    std::vector<uint8_t> buffer(64 * 1024);
    const std::unique_ptr<libdeflate_decompressor, DecompressorDeleter> decompressor(libdeflate_alloc_decompressor());
    host::ReadOnlyFile archive;
    if (!archive.Open(fixture.folder + "bench.pak")) {
        state.SkipWithError("cannot open the archive");
        return;
    }
    std::vector<uint8_t> stored;
    bench::RunInterleaved(
        state, [&] { OpenEveryEntry(fixture, buffer); },
        {{"ours_per_zlib", [&] { UncompressEveryEntry(fixture, buffer); }},
         {"ours_per_libdeflate", [&] { LibdeflateEveryEntry(fixture, decompressor.get(), buffer); }},
         {"ours_per_libdeflate_read",
          [&] { ReadAndLibdeflateEveryEntry(fixture, archive, decompressor.get(), stored, buffer); }}});
    SetPakInterface(nullptr);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(fixture.totalBytes));
    state.counters["goal:ours_per_zlib"] = 1.5;
    // What the pak may cost over the library it inflates with.
    state.counters["goal:ours_per_libdeflate"] = 0.95;
    state.counters["goal:ours_per_libdeflate_read"] = 0.95;
}
BENCHMARK(BM_RatioPakOpenVsZlibUncompress)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
