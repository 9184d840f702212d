#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/graphics/MemoryImage.h"
#include "VornAppFramework/graphics/SysFont.h"
#include "VornAppFramework/widgets/EditListener.h"
#include "VornAppFramework/widgets/EditWidget.h"
#include "VornAppFramework/widgets/ListWidget.h"
#include "bench/BenchSupport.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

// A list of 10,000 lines (sorted insertion, sorting, one page drawn) and typing into a field
// with a pixel limit, whose every key measures the text again. Items are lines inserted, lines
// sorted, lines drawn and keys typed. The per-key benchmark fits its time against the length
// of the text: a linear fit (O(N)) shows the measuring stays one pass over the text per key, so
// typing a whole text never costs the square of its length per key.

namespace {

using Vorn::DualString;
using Vorn::EditWidget;
using Vorn::ListWidget;
using Vorn::SysFont;

constexpr int ListLines = 10000;

SysFont& BenchFont()
{
    static SysFont font("DejaVu Sans", 10);
    return font;
}

// False, with the row skipped, when the shipped fonts cannot be set up.
bool ShippedFontsReady(benchmark::State& state)
{
    static const bool configured = Vorn::bench::UseShippedFonts();
    if (!configured)
        state.SkipWithError("the shipped fonts or the font configuration are missing (VORN_SOURCE_ROOT)");
    return configured;
}

// Lines "Order 12345 table 7" in a scattered order, the same every run.
std::vector<DualString> ScatteredLines(int count)
{
    std::vector<DualString> lines;
    uint32_t state = 12345;
    for (int i = 0; i < count; ++i) {
        state = state * 1103515245u + 12345u;
        const uint32_t number = (state >> 8) % 100000u;
        lines.emplace_back(("Order " + std::to_string(number) + " table " + std::to_string(i % 40)).c_str());
    }
    return lines;
}

void BM_ListSortedInsert10k(benchmark::State& state)
{
    if (!ShippedFontsReady(state))
        return;
    const std::vector<DualString> lines = ScatteredLines(ListLines);
    for (auto _ : state) {
        ListWidget list(1, &BenchFont(), nullptr);
        for (const DualString& line : lines)
            list.AddLine(line, true);
        benchmark::DoNotOptimize(list.lines.data());
    }
    state.SetItemsProcessed(state.iterations() * ListLines);
}
BENCHMARK(BM_ListSortedInsert10k)->Unit(benchmark::kMillisecond);

void BM_ListSort10k(benchmark::State& state)
{
    if (!ShippedFontsReady(state))
        return;
    const std::vector<DualString> lines = ScatteredLines(ListLines);
    ListWidget list(1, &BenchFont(), nullptr);
    for (auto _ : state) {
        state.PauseTiming();
        list.RemoveAll();
        for (const DualString& line : lines)
            list.AddLine(line, false);
        list.SetSelect(1234);
        state.ResumeTiming();
        list.Sort(true);
        benchmark::DoNotOptimize(list.selected);
    }
    state.SetItemsProcessed(state.iterations() * ListLines);
}
BENCHMARK(BM_ListSort10k)->Unit(benchmark::kMillisecond);

void BM_ListDrawOnePageOf10k(benchmark::State& state)
{
    if (!ShippedFontsReady(state))
        return;
    ListWidget list(1, &BenchFont(), nullptr);
    for (const DualString& line : ScatteredLines(ListLines))
        list.AddLine(line, false);
    list.Resize(0, 0, 300, 400);
    list.ScrollToLine(5000.0f, false);
    list.SetSelect(5003);
    list.SetHilite(5005, false);
    Vorn::MemoryImage canvas;
    canvas.Create(300, 400);
    for (auto _ : state) {
        Vorn::Graphics g(&canvas);
        list.Draw(g);
        benchmark::DoNotOptimize(canvas.GetBits());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(list.pageSize + 1.0));
}
BENCHMARK(BM_ListDrawOnePageOf10k)->Unit(benchmark::kMicrosecond);

// Agrees to every key, as a plain field's owner does.
class PlainListener final : public Vorn::EditListener {};

constexpr int BackspaceKey = 8;
// Far wider than 1,000 characters of the font: every key is measured and none is refused.
constexpr int FieldPixelLimit = 1000000;

// One character typed and taken back at the end of a text of N characters.
void BM_EditKeyAtLength(benchmark::State& state)
{
    if (!ShippedFontsReady(state))
        return;
    const auto length = static_cast<int>(state.range(0));
    PlainListener listener;
    EditWidget field(1, &listener);
    field.SetFont(&BenchFont());
    field.Resize(0, 0, 200, 20);
    field.maxWidth = FieldPixelLimit;
    field.SetText(DualString(std::string(static_cast<size_t>(length), 'w').c_str()), false);
    for (auto _ : state) {
        field.KeyChar(u'x');
        field.KeyDown(BackspaceKey);
    }
    if (field.text.Length() != length)
        state.SkipWithError("the field refused a key");
    state.SetItemsProcessed(state.iterations() * 2);
    state.SetComplexityN(length);
}
BENCHMARK(BM_EditKeyAtLength)->Arg(125)->Arg(250)->Arg(500)->Arg(1000)->Complexity();

// 1,000 characters typed into an empty field.
void BM_EditType1000(benchmark::State& state)
{
    if (!ShippedFontsReady(state))
        return;
    PlainListener listener;
    for (auto _ : state) {
        EditWidget field(1, &listener);
        field.SetFont(&BenchFont());
        field.Resize(0, 0, 200, 20);
        field.maxWidth = FieldPixelLimit;
        for (int i = 0; i < 1000; ++i)
            field.KeyChar(static_cast<char16_t>(u'a' + i % 26));
        if (field.text.Length() != 1000)
            state.SkipWithError("the field refused a key");
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_EditType1000)->Unit(benchmark::kMillisecond);

} // namespace
