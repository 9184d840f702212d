// Reading every compressed entry of a pak into a buffer kept from entry to entry, beside zlib's
// uncompress and libdeflate's one-call inflate of the same stored bytes into the same buffer. Two
// archives: the game's own pak, the one its data generator writes, and 1,000 text entries of 2 to
// 32 KB, written into a pak in a temporary folder, where the pak's own cost per entry weighs the
// most. The pak is read two ways: PakOpen and one whole read, where the entry is inflated at its
// open into a memory file and copied out by the read; and PakReadWhole, which inflates the entry
// straight into the buffer. The pak's cost over raw inflating is finding the entry, reaching its
// stored bytes and, when opened, the memory file.

#include "VornAppFramework/resources/FileLayer.h"
#include "VornAppFramework/resources/PFILE.h"
#include "VornAppFramework/resources/PakInterface.h"
#include "VornAppFramework/resources/PakWriter.h"
#include "VornAppFramework/resources/VornFileTablePak.h"
#include "host/fs/Fs.h"

#include "BenchSupport.h"

#include <benchmark/benchmark.h>
#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <cstdint>
#include <memory>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace Vorn;

// The compressed entries of a pak, in the archive's order, with their stored bytes held in memory
// for the sides that inflate from memory. Stored entries are windows of the archive, with nothing
// to inflate, and are left out.
struct PakFixture {
    explicit PakFixture(const std::string& archivePath) : path(archivePath)
    {
        if (!table.Load(path, 0) || !table.extended) {
            error = "cannot load the pak " + path;
            return;
        }
        host::ReadOnlyFile archive;
        if (!archive.Open(path)) {
            error = "cannot open the pak " + path;
            return;
        }
        for (const auto& [name, info] : table.entries) {
            if (!info.inPak || info.uncompressedSize == 0)
                continue;
            const uint64_t offset = static_cast<uint64_t>(table.tableSize) + static_cast<uint64_t>(info.offset);
            std::vector<uint8_t> stored(static_cast<size_t>(info.storedSize));
            if (!archive.ReadAt(offset, stored.data(), stored.size())) {
                error = "cannot read " + name;
                return;
            }
            names.push_back(name);
            compressed.push_back(std::move(stored));
            sizes.push_back(info.uncompressedSize);
            offsets.push_back(offset);
            totalBytes += info.uncompressedSize;
            largest = std::max<size_t>(largest, info.uncompressedSize);
        }
        if (names.empty())
            error = "the pak " + path + " holds no compressed entry";
    }

    std::string path;
    std::string error;
    VornFileTable table;
    std::vector<std::string> names;
    std::vector<std::vector<uint8_t>> compressed;
    std::vector<uint32_t> sizes;
    // Where each entry's stored bytes start in the archive.
    std::vector<uint64_t> offsets;
    size_t totalBytes = 0;
    size_t largest = 0;
};

PakFixture& GamePak()
{
    static PakFixture fixture = [] {
        PakFixture loaded(VORN_GAME_PAK);
        if (!loaded.error.empty())
            loaded.error += "; build quorvane2_data first";
        return loaded;
    }();
    return fixture;
}

constexpr int TextEntryCount = 1000;
constexpr int SmallestTextEntry = 2 * 1024;
constexpr int LargestTextEntry = 32 * 1024;

// Lines of prose from a few hundred words, as a text file of the data reads: it compresses about
// as well as the game's texts do.
std::vector<uint8_t> TextEntry(bench::FixedSequence& sequence, size_t size)
{
    static const char* const words[] = {
        "the", "kitchen", "opens", "at", "dawn", "and", "every", "customer", "wants", "pancakes", "with",
        "syrup", "before", "noon", "a", "waffle", "order", "waits", "on", "the", "counter", "while",
        "toaster", "hums", "tips", "grow", "when", "service", "is", "quick", "lunch", "rush", "brings",
        "sandwiches", "soda", "fries", "ice", "cream", "for", "children", "patience", "runs", "out",
        "slowly", "restaurant", "chef", "robot", "belt", "carries", "plates", "to", "table", "four"};
    constexpr int wordCount = static_cast<int>(sizeof(words) / sizeof(words[0]));
    std::string text;
    text.reserve(size + 32);
    int inLine = 0;
    while (text.size() < size) {
        text += words[sequence.Next(wordCount)];
        if (++inLine >= 8 + sequence.Next(6)) {
            text += sequence.Next(3) == 0 ? ".\n" : ",\n";
            inLine = 0;
        } else {
            text += ' ';
        }
    }
    text.resize(size);
    return std::vector<uint8_t>(text.begin(), text.end());
}

// The text pak, written once into a temporary folder that is removed at exit.
class TextPak {
public:
    TextPak()
    {
        if (folder.path.empty()) {
            error = "cannot make a temp folder";
            return;
        }
        path = folder.path + "texts.pak";
        bench::FixedSequence sequence(11);
        PakWriter writer;
        for (int i = 0; i < TextEntryCount; ++i) {
            const auto size = static_cast<size_t>(
                SmallestTextEntry + sequence.Next(LargestTextEntry - SmallestTextEntry + 1));
            char name[64];
            std::snprintf(name, sizeof(name), "texts/chapter%02d/page%04d.txt", i / 50, i);
            writer.AddFile(name, TextEntry(sequence, size), 0);
        }
        if (!writer.WriteFileTablePak(path, error))
            error = "cannot write the text pak: " + error;
    }

    bench::TempFolder folder {"vorn-pakbench"};
    std::string path;
    std::string error;
};

PakFixture& TextEntries()
{
    static const TextPak pak;
    static PakFixture fixture(pak.path);
    if (!pak.error.empty())
        fixture.error = pak.error;
    return fixture;
}

struct DecompressorDeleter {
    void operator()(libdeflate_decompressor* decompressor) const { libdeflate_free_decompressor(decompressor); }
};
using Decompressor = std::unique_ptr<libdeflate_decompressor, DecompressorDeleter>;

// Entries begin .. end - 1 of the fixture.
struct EntryRange {
    size_t begin = 0;
    size_t end = 0;
};

EntryRange AllEntries(const PakFixture& fixture)
{
    return {0, fixture.names.size()};
}

// Each entry opened, read whole with one read into the caller's buffer and closed, as a reader
// that wants a file's bytes in its own buffer does. The count of entries read short.
int OpenEntries(const PakFixture& fixture, EntryRange range, std::vector<uint8_t>& buffer)
{
    int shortReads = 0;
    for (size_t i = range.begin; i < range.end; ++i) {
        PFILE* file = PakOpen(fixture.names[i], "rb");
        const int32_t read = PakRead(buffer.data(), 1, static_cast<int32_t>(buffer.size()), file);
        shortReads += read != static_cast<int32_t>(fixture.sizes[i]) ? 1 : 0;
        PakClose(file);
    }
    return shortReads;
}

// Each entry read whole with PakReadWhole into the caller's buffer. The count of entries read short.
int ReadWholeEntries(const PakFixture& fixture, EntryRange range, std::vector<uint8_t>& buffer)
{
    int shortReads = 0;
    for (size_t i = range.begin; i < range.end; ++i) {
        const int64_t read = PakReadWhole(fixture.names[i], buffer.data(), buffer.size());
        shortReads += read != static_cast<int64_t>(fixture.sizes[i]) ? 1 : 0;
    }
    return shortReads;
}

void UncompressEntries(const PakFixture& fixture, EntryRange range, std::vector<uint8_t>& buffer)
{
    for (size_t i = range.begin; i < range.end; ++i) {
        uLongf length = buffer.size();
        const int result = uncompress(buffer.data(), &length, fixture.compressed[i].data(),
                                      static_cast<uLong>(fixture.compressed[i].size()));
        benchmark::DoNotOptimize(result);
    }
}

// One decompressor for every entry, as a reader that keeps one per thread has it.
void LibdeflateEntries(const PakFixture& fixture, EntryRange range, libdeflate_decompressor* decompressor,
                       std::vector<uint8_t>& buffer)
{
    for (size_t i = range.begin; i < range.end; ++i) {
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
void ReadAndLibdeflateEntries(const PakFixture& fixture, EntryRange range, const host::ReadOnlyFile& archive,
                              libdeflate_decompressor* decompressor, std::vector<uint8_t>& stored,
                              std::vector<uint8_t>& buffer)
{
    for (size_t i = range.begin; i < range.end; ++i) {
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

// Every side must make the same bytes, or the timings compare different work.
bool EverySideReadsTheSameBytes(const PakFixture& fixture, libdeflate_decompressor* decompressor)
{
    std::vector<uint8_t> opened(fixture.largest);
    std::vector<uint8_t> whole(fixture.largest);
    std::vector<uint8_t> theirs(fixture.largest);
    for (size_t i = 0; i < fixture.names.size(); ++i) {
        PFILE* file = PakOpen(fixture.names[i], "rb");
        const int32_t read = PakRead(opened.data(), 1, static_cast<int32_t>(opened.size()), file);
        PakClose(file);
        const int64_t wholeRead = PakReadWhole(fixture.names[i], whole.data(), whole.size());
        size_t made = 0;
        if (libdeflate_zlib_decompress(decompressor, fixture.compressed[i].data(), fixture.compressed[i].size(),
                                       theirs.data(), fixture.sizes[i], &made)
                != LIBDEFLATE_SUCCESS
            || read != static_cast<int32_t>(made) || wholeRead != static_cast<int64_t>(made)
            || !std::equal(opened.begin(), opened.begin() + read, theirs.begin())
            || !std::equal(whole.begin(), whole.begin() + read, theirs.begin()))
            return false;
    }
    return true;
}

void BM_PakOpenEveryEntry(benchmark::State& state)
{
    PakFixture& fixture = GamePak();
    if (!fixture.error.empty()) {
        state.SkipWithError(fixture.error.c_str());
        return;
    }
    SetPakInterface(VornFileTablePak::Create(fixture.table, fixture.path, 0));
    std::vector<uint8_t> buffer(fixture.largest);
    for (auto _ : state)
        benchmark::DoNotOptimize(OpenEntries(fixture, AllEntries(fixture), buffer));
    SetPakInterface(nullptr);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(fixture.totalBytes));
}
BENCHMARK(BM_PakOpenEveryEntry)->Unit(benchmark::kMillisecond);

void BM_ZlibUncompressEveryEntry(benchmark::State& state)
{
    PakFixture& fixture = GamePak();
    if (!fixture.error.empty()) {
        state.SkipWithError(fixture.error.c_str());
        return;
    }
    std::vector<uint8_t> buffer(fixture.largest);
    for (auto _ : state)
        UncompressEntries(fixture, AllEntries(fixture), buffer);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(fixture.totalBytes));
}
BENCHMARK(BM_ZlibUncompressEveryEntry)->Unit(benchmark::kMillisecond);

// Our two ways and each reference in turn on one run of entries, run after run, every side
// inflating into the same buffer; the time is PakOpen's, each ratio how many entries one of our
// ways reads in the time the reference takes for one (above 1: faster). Turns of a few entries,
// not of all of them, so that a burst of load on a shared machine falls on every side alike, and
// the sides take turns at going first. open_* is PakOpen and one read, whole_* PakReadWhole;
// *_per_zlib and *_per_libdeflate inflate the entries from memory, *_per_libdeflate_read reads
// them from the archive first, as the pak must.
void RatioPakVsInflating(benchmark::State& state, PakFixture& fixture)
{
    bench::SetGoal(state, "whole_per_zlib", 1.5);
    // What the pak may cost over the library it inflates with.
    bench::SetGoal(state, "whole_per_libdeflate", 0.95);
    bench::SetGoal(state, "whole_per_libdeflate_read", 0.95);
    if (!fixture.error.empty()) {
        bench::SkipRow(state, fixture.error);
        return;
    }
    SetPakInterface(VornFileTablePak::Create(fixture.table, fixture.path, 0));
    std::vector<uint8_t> buffer(fixture.largest);
    const Decompressor decompressor(libdeflate_alloc_decompressor());
    host::ReadOnlyFile archive;
    if (!archive.Open(fixture.path) || !EverySideReadsTheSameBytes(fixture, decompressor.get())) {
        SetPakInterface(nullptr);
        bench::SkipRow(state, "the pak's entries do not read as libdeflate inflates them");
        return;
    }
    std::vector<uint8_t> stored;
    int shortReads = 0;
    using Side = std::function<void(EntryRange)>;
    const std::vector<std::pair<std::string, Side>> ours = {
        {"open", [&](EntryRange range) { shortReads += OpenEntries(fixture, range, buffer); }},
        {"whole", [&](EntryRange range) { shortReads += ReadWholeEntries(fixture, range, buffer); }}};
    const std::vector<std::pair<std::string, Side>> references = {
        {"zlib", [&](EntryRange range) { UncompressEntries(fixture, range, buffer); }},
        {"libdeflate", [&](EntryRange range) { LibdeflateEntries(fixture, range, decompressor.get(), buffer); }},
        {"libdeflate_read", [&](EntryRange range) {
             ReadAndLibdeflateEntries(fixture, range, archive, decompressor.get(), stored, buffer);
         }}};
    std::vector<const Side*> sides;
    for (const auto& side : ours)
        sides.push_back(&side.second);
    for (const auto& side : references)
        sides.push_back(&side.second);
    // Each side's time for a turn is the least it took in any iteration: a turn that the machine
    // interrupted counts as much as one that ran undisturbed.
    constexpr size_t EntriesPerTurn = 8;
    const size_t turns = (fixture.names.size() + EntriesPerTurn - 1) / EntriesPerTurn;
    using Clock = std::chrono::steady_clock;
    const auto timed = [](const Side& run, EntryRange range) {
        const auto start = Clock::now();
        run(range);
        benchmark::ClobberMemory();
        return std::chrono::duration<double>(Clock::now() - start).count();
    };
    std::vector<std::vector<double>> least(sides.size(), std::vector<double>(turns, 1e9));
    size_t first = 0;
    for (auto _ : state) {
        double iterationSeconds = 0.0;
        for (size_t turn = 0; turn < turns; ++turn) {
            const size_t begin = turn * EntriesPerTurn;
            const EntryRange range {begin, std::min(begin + EntriesPerTurn, fixture.names.size())};
            for (size_t step = 0; step < sides.size(); ++step) {
                const size_t side = (first + step) % sides.size();
                const double seconds = timed(*sides[side], range);
                least[side][turn] = std::min(least[side][turn], seconds);
                if (side == 0)
                    iterationSeconds += seconds;
            }
            first = (first + 1) % sides.size();
        }
        state.SetIterationTime(iterationSeconds);
    }
    const auto total = [&](size_t side) { return std::accumulate(least[side].begin(), least[side].end(), 0.0); };
    for (size_t i = 0; i < ours.size(); ++i) {
        const double oursSeconds = total(i);
        for (size_t j = 0; j < references.size(); ++j) {
            const double referenceSeconds = total(ours.size() + j);
            state.counters[ours[i].first + "_per_" + references[j].first] =
                oursSeconds > 0.0 ? referenceSeconds / oursSeconds : 0.0;
        }
    }
    SetPakInterface(nullptr);
    if (shortReads != 0)
        bench::SkipRow(state, "an entry read short");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(fixture.totalBytes));
    state.counters["entries"] = static_cast<double>(fixture.names.size());
}

// On the game's own pak.
void BM_RatioPakOpenVsZlibUncompress(benchmark::State& state)
{
    RatioPakVsInflating(state, GamePak());
}
BENCHMARK(BM_RatioPakOpenVsZlibUncompress)->Unit(benchmark::kMillisecond)->UseManualTime();

// On the 1,000 text entries of 2 to 32 KB.
void BM_RatioPakSmallTextEntries(benchmark::State& state)
{
    RatioPakVsInflating(state, TextEntries());
}
BENCHMARK(BM_RatioPakSmallTextEntries)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
