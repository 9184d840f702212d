#include "game/items/dishes/ItemCombiner.h"
#include "game/items/dishes/ItemHelpers.h"

#include "VornAppFramework/base/TwisterRandom.h"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

using Vorn::Item;
using Vorn::RefPtr;

// The ingredients a kitchen hands out across the meal periods; most pairs of them start no dish.
constexpr int32_t Ingredients[] = {
    0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 12, 13, 15, 17, 21, 29, 30, 31, 32,  33,  34,  35,  38,  43,
    44, 47, 48, 49, 50, 52, 54, 55, 56, 57, 58, 59, 63, 64, 65, 66, 79, 81, 82, 89, 100, 118, 130, 132, 137,
    138, 140, 142, 143, 145, 149, 150};

void InitCombiner()
{
    static const bool ready = [] {
        Vorn::GetItemCombiner().Init();
        return true;
    }();
    static_cast<void>(ready);
}

RefPtr<Item> Dish(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e)
{
    RefPtr<Item> dish;
    Vorn::CombineItemTypes(dish, a, b, c, d, e);
    return dish;
}

// Dishes of the sizes customers order: a five-part sandwich, a salad, a dinner plate with gravy,
// a breakfast plate and a pizza.
std::vector<RefPtr<Item>> OrderSizedDishes()
{
    return {
        Dish(0, 1, 3, 4, 7),      Dish(57, 4, 5, 10, 9),   Dish(58, 149, 143, 35, 59),
        Dish(58, 43, 43, 44, 44), Dish(81, 63, 64, 82, 153),
    };
}

std::vector<RefPtr<Item>> RandomItems(size_t count, uint32_t seed)
{
    Vorn::TwisterRandom random;
    random.SRand(seed);
    std::vector<RefPtr<Item>> items;
    for (size_t i = 0; i < count; ++i) {
        const auto pick = static_cast<size_t>(random.Next()) % std::size(Ingredients);
        items.emplace_back(Vorn::CreateItem(Ingredients[pick]));
    }
    return items;
}

// One drop of a random ingredient on another: the first dish class that takes both is made, or
// nothing when none does.
void BM_CombineRandomPair(benchmark::State& state)
{
    InitCombiner();
    const std::vector<RefPtr<Item>> offered = RandomItems(1024, 11);
    const std::vector<RefPtr<Item>> there = RandomItems(1024, 29);
    size_t i = 0;
    int64_t made = 0;
    for (auto _ : state) {
        RefPtr<Item> result;
        made += Vorn::CombineItems(*offered[i], *there[i], false, result) ? 1 : 0;
        benchmark::DoNotOptimize(result.Get());
        i = (i + 1) % offered.size();
    }
    state.counters["combined"] = benchmark::Counter(static_cast<double>(made) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_CombineRandomPair);

// The check a station makes before it takes a drop: a random ingredient offered to a dish of
// order size, which takes it, or else the prototypes are asked.
void BM_CombineCheckOntoDish(benchmark::State& state)
{
    InitCombiner();
    const std::vector<RefPtr<Item>> dishes = OrderSizedDishes();
    const std::vector<RefPtr<Item>> offered = RandomItems(1024, 47);
    size_t i = 0;
    for (auto _ : state) {
        RefPtr<Item> result;
        benchmark::DoNotOptimize(
            Vorn::CombineItems(*offered[i % offered.size()], *dishes[i % dishes.size()], true, result));
        ++i;
    }
}
BENCHMARK(BM_CombineCheckOntoDish);

// A customer comparing a served dish with its order: equal dishes built in another order, and
// dishes that differ in one part.
void BM_MatchesOrder(benchmark::State& state)
{
    InitCombiner();
    const std::vector<RefPtr<Item>> served = OrderSizedDishes();
    const std::vector<RefPtr<Item>> orders = {
        Dish(0, 7, 4, 3, 1),      Dish(57, 9, 10, 5, 4),   Dish(58, 59, 143, 149, 35),
        Dish(58, 44, 43, 44, 43), Dish(81, 64, 63, 9, 153),
    };
    size_t i = 0;
    for (auto _ : state) {
        const size_t k = i % served.size();
        benchmark::DoNotOptimize(served[k]->Matches(*orders[k]));
        ++i;
    }
}
BENCHMARK(BM_MatchesOrder);

} // namespace
