// Our XML reader over generated data files (a resource manifest, a string table and a 15 MB
// level-like file), beside expat and pugixml on the same bytes, and the binary cache of the level
// file against our own parse of its text. Bytes are the XML text's, so every MB/s figure is over
// the same input; the ratio benchmarks run both sides in turn and report how many times the other
// side's time ours is (above 1: ours is faster).
//
// The fixtures are well-formed XML (quoted values, standard entities only) so that the outside
// parsers accept them. Ours reads its file through the file layer from a temporary folder (the
// page cache holds it); expat and pugixml are handed the bytes in memory. Expat only calls back
// with pointers into its buffer and pugixml builds a tree in place, while ours hands every
// element over as an owned record with its attributes, as its callers need.

#include "VornAppFramework/resources/XMLBinaryCache.h"
#include "VornAppFramework/resources/XMLElement.h"
#include "VornAppFramework/resources/XMLParser.h"

#include <benchmark/benchmark.h>
#include <expat.h>
#include <pugixml.hpp>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace Vorn;

// A small deterministic generator, so every run measures the same bytes.
class Lcg {
public:
    explicit Lcg(uint32_t seed) : state(seed) {}
    uint32_t Next(uint32_t bound)
    {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) % bound;
    }

private:
    uint32_t state = 0;
};

const char* const Words[] = {"customer", "station", "toaster", "pancake", "waffle",  "order",  "patience",
                             "topping",  "syrup",   "level",   "image",   "sound",   "serve",  "quickly",
                             "before",   "the",     "diner",   "closes",  "tips",    "counter"};
constexpr uint32_t WordCount = sizeof(Words) / sizeof(Words[0]);

std::string Sentence(Lcg& random, uint32_t words)
{
    std::string text;
    for (uint32_t i = 0; i < words; ++i) {
        if (i > 0)
            text += random.Next(12) == 0 ? " &amp; " : " ";
        text += Words[random.Next(WordCount)];
    }
    return text;
}

std::string Manifest()
{
    Lcg random(7);
    std::string text = "<?xml version=\"1.0\"?>\n<ResourceManifest>\n";
    for (int group = 0; group < 17; ++group) {
        text += "  <Resources id=\"Group" + std::to_string(group) + "\">\n";
        text += "    <SetDefaults path=\"images/group" + std::to_string(group) + "\" idprefix=\"IMAGE_\"/>\n";
        for (int i = 0; i < 120; ++i) {
            const std::string name = std::string(Words[random.Next(WordCount)]) + "_" + std::to_string(i);
            text += "    <Image id=\"" + name + "\" path=\"" + name + "\"";
            if (random.Next(3) == 0)
                text += " alphaimage=\"" + name + "_alpha\"";
            if (random.Next(4) == 0)
                text += " rows=\"" + std::to_string(1 + random.Next(8)) + "\" cols=\"" + std::to_string(1 + random.Next(8)) + "\"";
            text += "/>\n";
        }
        for (int i = 0; i < 20; ++i)
            text += "    <Sound id=\"SOUND_" + std::to_string(group * 20 + i) + "\" path=\"sounds/s" + std::to_string(i) + "\"/>\n";
        text += "  </Resources>\n";
    }
    text += "</ResourceManifest>\n";
    return text;
}

std::string StringTable()
{
    Lcg random(11);
    std::string text = "<?xml version=\"1.0\"?>\n<Strings>\n";
    for (int i = 0; i < 2000; ++i) {
        text += "  <s id=\"TEXT_" + std::to_string(i) + "\">" + Sentence(random, 6 + random.Next(20)) + "</s>\n";
        if (i % 100 == 0)
            text += "  <!-- group " + std::to_string(i / 100) + " -->\n";
    }
    text += "</Strings>\n";
    return text;
}

// Levels as the game lays them out: a layout of stations, customers with orders, hints as text.
std::string LevelFile(size_t targetBytes)
{
    Lcg random(3);
    std::string text = "<?xml version=\"1.0\"?>\n<Levels>\n";
    for (int level = 0; text.size() < targetBytes; ++level) {
        text += "  <Level id=\"" + std::to_string(level) + "\" name=\"Diner " + std::to_string(level % 40) +
                "\" duration=\"" + std::to_string(60000 + random.Next(120000)) + "\" goal=\"" +
                std::to_string(500 + random.Next(4000)) + "\">\n";
        text += "    <!-- layout of level " + std::to_string(level) + " -->\n    <Layout background=\"bg" +
                std::to_string(random.Next(9)) + "\">\n";
        for (int i = 0; i < 12; ++i) {
            text += "      <Station type=\"" + std::string(Words[random.Next(WordCount)]) + "\" x=\"" +
                    std::to_string(random.Next(800)) + "\" y=\"" + std::to_string(random.Next(600)) + "\" slots=\"" +
                    std::to_string(1 + random.Next(4)) + "\"/>\n";
        }
        text += "    </Layout>\n    <Customers>\n";
        for (int i = 0; i < 25; ++i) {
            text += "      <Customer kind=\"" + std::to_string(random.Next(12)) + "\" patience=\"" +
                    std::to_string(3000 + random.Next(5000)) + "\" arrive=\"" + std::to_string(random.Next(90000)) + "\">\n";
            const uint32_t orders = 1 + random.Next(3);
            for (uint32_t o = 0; o < orders; ++o) {
                text += "        <Order item=\"" + std::string(Words[random.Next(WordCount)]) + "\" count=\"" +
                        std::to_string(1 + random.Next(3)) + "\"/>\n";
            }
            text += "      </Customer>\n";
        }
        text += "    </Customers>\n    <Hint>\n      " + Sentence(random, 10 + random.Next(30)) + "\n    </Hint>\n  </Level>\n";
    }
    text += "</Levels>\n";
    return text;
}

void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream file(path, std::ios::binary);
    file << bytes;
    if (!file)
        throw std::runtime_error("cannot write " + path);
}

// The fixtures on disk for our reader, and in memory for the others; removed at exit.
struct Fixture {
    std::string path;
    std::string bytes;
};

class Fixtures {
public:
    Fixtures()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "vorn-xmlbench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot make a temp folder");
        folder = pattern + "/";
        Add(manifest, "manifest.xml", Manifest());
        Add(strings, "strings.xml", StringTable());
        Add(level, "level.xml", LevelFile(15 * 1024 * 1024));

        // The cache sits where its text does not, so that the reader takes it.
        std::vector<uint8_t> cache;
        std::string error;
        if (!WriteXMLBinaryCache(level.path, cache, error))
            throw std::runtime_error("cannot make the cache: " + error);
        std::filesystem::create_directory(folder + "cached");
        WriteFile(folder + "cached/level.xml.bin", std::string(cache.begin(), cache.end()));
        cachedLevelPath = folder + "cached/level.xml";
    }
    ~Fixtures()
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    Fixtures(const Fixtures&) = delete;
    Fixtures& operator=(const Fixtures&) = delete;

    const Fixture& ByIndex(int64_t index) const
    {
        return index == 0 ? manifest : index == 1 ? strings : level;
    }

    Fixture manifest;
    Fixture strings;
    Fixture level;
    std::string cachedLevelPath;

private:
    void Add(Fixture& fixture, const char* name, std::string bytes)
    {
        fixture.path = folder + name;
        fixture.bytes = std::move(bytes);
        WriteFile(fixture.path, fixture.bytes);
    }

    std::string folder;
};

const Fixtures& TheFixtures()
{
    static const Fixtures fixtures;
    return fixtures;
}

// Elements and attributes seen, so no parser's work can be thrown away.
struct Tally {
    int64_t elements = 0;
    int64_t attributes = 0;
};

Tally ParseOurs(const std::string& path, bool preferBinary)
{
    XMLParser parser;
    if (!parser.OpenFile(path, preferBinary))
        throw std::runtime_error(parser.GetErrorText().ToNarrowString());
    XMLElement element;
    Tally tally;
    while (parser.NextElement(element)) {
        ++tally.elements;
        tally.attributes += static_cast<int64_t>(element.attributes.size());
    }
    if (parser.HasFailed())
        throw std::runtime_error(parser.GetErrorText().ToNarrowString());
    return tally;
}

void XMLCALL ExpatStart(void* data, const XML_Char*, const XML_Char** attributes)
{
    auto* tally = static_cast<Tally*>(data);
    ++tally->elements;
    for (const XML_Char** attribute = attributes; *attribute != nullptr; attribute += 2)
        ++tally->attributes;
}

void XMLCALL ExpatEnd(void* data, const XML_Char*)
{
    ++static_cast<Tally*>(data)->elements;
}

void XMLCALL ExpatText(void* data, const XML_Char*, int)
{
    ++static_cast<Tally*>(data)->elements;
}

Tally ParseExpat(const std::string& bytes)
{
    Tally tally;
    XML_Parser parser = XML_ParserCreate(nullptr);
    XML_SetUserData(parser, &tally);
    XML_SetElementHandler(parser, ExpatStart, ExpatEnd);
    XML_SetCharacterDataHandler(parser, ExpatText);
    const XML_Status status = XML_Parse(parser, bytes.data(), static_cast<int>(bytes.size()), 1);
    XML_ParserFree(parser);
    if (status != XML_STATUS_OK)
        throw std::runtime_error("expat refused the fixture");
    return tally;
}

Tally ParsePugi(const std::string& bytes)
{
    pugi::xml_document document;
    const pugi::xml_parse_result result = document.load_buffer(bytes.data(), bytes.size());
    if (!result)
        throw std::runtime_error("pugixml refused the fixture");
    Tally tally;
    tally.elements = document.first_child() ? 1 : 0;
    return tally;
}

void SetBytes(benchmark::State& state, const Fixture& fixture)
{
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(fixture.bytes.size()));
    state.SetLabel(std::filesystem::path(fixture.path).filename().string());
}

void BM_XmlOurs(benchmark::State& state)
{
    const Fixture& fixture = TheFixtures().ByIndex(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(ParseOurs(fixture.path, false));
    SetBytes(state, fixture);
}
BENCHMARK(BM_XmlOurs)->ArgName("fixture")->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void BM_XmlExpat(benchmark::State& state)
{
    const Fixture& fixture = TheFixtures().ByIndex(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(ParseExpat(fixture.bytes));
    SetBytes(state, fixture);
}
BENCHMARK(BM_XmlExpat)->ArgName("fixture")->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void BM_XmlPugixml(benchmark::State& state)
{
    const Fixture& fixture = TheFixtures().ByIndex(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(ParsePugi(fixture.bytes));
    SetBytes(state, fixture);
}
BENCHMARK(BM_XmlPugixml)->ArgName("fixture")->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// The level file read from its binary cache; bytes counted are the text's, for comparison.
void BM_XmlBinaryCache(benchmark::State& state)
{
    const Fixtures& fixtures = TheFixtures();
    for (auto _ : state)
        benchmark::DoNotOptimize(ParseOurs(fixtures.cachedLevelPath, true));
    SetBytes(state, fixtures.level);
}
BENCHMARK(BM_XmlBinaryCache)->Unit(benchmark::kMillisecond);

// Ours and the other side in turn; the time is ours, and the counter is the other side's time
// over ours.
void RunAgainst(benchmark::State& state, const char* counter, const std::function<void()>& ours,
                const std::function<void()>& other)
{
    using Clock = std::chrono::steady_clock;
    double oursSeconds = 0.0;
    double otherSeconds = 0.0;
    for (auto _ : state) {
        const auto start = Clock::now();
        ours();
        const auto middle = Clock::now();
        other();
        const auto end = Clock::now();
        const double oursTime = std::chrono::duration<double>(middle - start).count();
        oursSeconds += oursTime;
        otherSeconds += std::chrono::duration<double>(end - middle).count();
        state.SetIterationTime(oursTime);
    }
    state.counters[counter] = oursSeconds > 0.0 ? otherSeconds / oursSeconds : 0.0;
}

void BM_RatioOursVsExpat(benchmark::State& state)
{
    const Fixture& fixture = TheFixtures().ByIndex(state.range(0));
    RunAgainst(
        state, "expat_time_per_ours", [&] { benchmark::DoNotOptimize(ParseOurs(fixture.path, false)); },
        [&] { benchmark::DoNotOptimize(ParseExpat(fixture.bytes)); });
    SetBytes(state, fixture);
}
BENCHMARK(BM_RatioOursVsExpat)->ArgName("fixture")->DenseRange(0, 2)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_RatioOursVsPugixml(benchmark::State& state)
{
    const Fixture& fixture = TheFixtures().ByIndex(state.range(0));
    RunAgainst(
        state, "pugixml_time_per_ours", [&] { benchmark::DoNotOptimize(ParseOurs(fixture.path, false)); },
        [&] { benchmark::DoNotOptimize(ParsePugi(fixture.bytes)); });
    SetBytes(state, fixture);
}
BENCHMARK(BM_RatioOursVsPugixml)->ArgName("fixture")->DenseRange(0, 2)->UseManualTime()->Unit(benchmark::kMillisecond);

// As RunAgainst, with each side's time the least it took in any iteration and the sides taking
// turns at going first: on a shared machine a parse that another program interrupted counts as
// much as one that ran undisturbed.
void RunLeastAgainst(benchmark::State& state, const char* counter, const std::function<void()>& ours,
                     const std::function<void()>& other)
{
    using Clock = std::chrono::steady_clock;
    const auto timed = [](const std::function<void()>& run) {
        const auto start = Clock::now();
        run();
        return std::chrono::duration<double>(Clock::now() - start).count();
    };
    double oursLeast = 1e9;
    double otherLeast = 1e9;
    bool oursFirst = true;
    for (auto _ : state) {
        double oursTime = 0.0;
        if (oursFirst) {
            oursTime = timed(ours);
            otherLeast = std::min(otherLeast, timed(other));
        } else {
            otherLeast = std::min(otherLeast, timed(other));
            oursTime = timed(ours);
        }
        oursLeast = std::min(oursLeast, oursTime);
        oursFirst = !oursFirst;
        state.SetIterationTime(oursTime);
    }
    state.counters[counter] = oursLeast < 1e9 ? otherLeast / oursLeast : 0.0;
}

void BM_RatioBinaryCacheVsXml(benchmark::State& state)
{
    const Fixtures& fixtures = TheFixtures();
    RunLeastAgainst(
        state, "xml_time_per_cache", [&] { benchmark::DoNotOptimize(ParseOurs(fixtures.cachedLevelPath, true)); },
        [&] { benchmark::DoNotOptimize(ParseOurs(fixtures.level.path, false)); });
    // The cache exists to save the parse: it should take at most a fifth of its time.
    state.counters["goal:xml_time_per_cache"] = 5.0;
    SetBytes(state, fixtures.level);
}
BENCHMARK(BM_RatioBinaryCacheVsXml)->UseManualTime()->Iterations(12)->Unit(benchmark::kMillisecond);

}  // namespace
