// Ticks of a busy board without drawing, on a lunch level of the generated set with four seats:
// four seated customers waiting on their orders, the three soda machines, twenty items on the
// belt with the robot fetching the next, 300 particles and 50 floating texts. Between ticks,
// untimed, the scene is topped up: the customers' waits are held, the belt item nearest its end
// is taken off when twenty ride (so the robot keeps fetching), finished particles and texts are
// replaced. The belt's items ride closer together than the kitchen sets, so that its belt holds
// twenty.
//
// BM_BoardTickBusy: each iteration is one tick. Counters: mean_us and p99_us per tick;
// mean_budget_per_ours (100 µs over the mean) and p99_budget_per_ours (500 µs over the 99th
// percentile), each with the goal 1: a tick within those, so that a 100-tick fast-forward stays
// within a frame.
//
// BM_BoardTickSeated: the same level once its four customers are seated and its belt is full, with
// the waits held and nothing added between ticks: a running level in which no new customer or
// item appears. Each iteration is one tick; allocs_per_tick counts every allocation the ticks
// make (the goal is 0).

#include "game/board/Board.h"
#include "game/board/Customer.h"
#include "game/board/FloatingTextMgr.h"
#include "game/board/Particle.h"
#include "game/board/ParticleMgr.h"
#include "game/board/stations/ConveyorBelt.h"
#include "game/board/stations/ChefTron.h"
#include "tools/calibrate/LevelPlay.h"

#include "BenchSupport.h"
#include "tests/support/AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Vorn {

namespace {

constexpr double MeanBudgetMicros = 100.0;
constexpr double P99BudgetMicros = 500.0;
constexpr size_t BeltItems = 20;
constexpr size_t ParticleCount = 300;
constexpr size_t TextCount = 50;
constexpr int32_t SeatCount = 4;
// The expert campaign's second level of the fifth restaurant: a lunch with four seats and every
// lunch station of the restaurant.
constexpr calibrate::LevelRef BusyLevel { calibrate::LevelKind::Expert, 61 };
// A seated customer's wait is held here, in the middle of its patience.
constexpr int32_t HeldWait = 600;
constexpr int32_t MaxWarmUpTicks = 5000;

// Nobody runs out of patience while the ticks run.
void HoldWaits(const Board& board)
{
    for (const CustomerSlot& slot : board.GetSlots()) {
        if (slot.customer)
            slot.customer->wait = std::min(slot.customer->wait, HeldWait);
    }
}

class BusyTicks {
public:
    explicit BusyTicks(calibrate::LevelPlayground& playground)
    {
        board = playground.Start(BusyLevel, error);
        if (board == nullptr)
            return;
        belt = dynamic_cast<ConveyorBelt*>(board->GetBelt());
        // The kitchen's belt holds fewer items a spacing apart; closer together it holds twenty
        // and one more that the robot brings.
        if (belt != nullptr)
            SetBeltSpacing(std::max(belt->GetLength() / static_cast<int32_t>(BeltItems + 2), 1));
        for (const RefPtr<Station>& station : board->GetStations()) {
            if (station->id == "cola" || station->id == "orange" || station->id == "lemonlime")
                ++sodaMachines;
            if (auto* found = dynamic_cast<ChefTron*>(station.Get()))
                robot = found;
        }
        // Until every seat is taken and the belt is full.
        for (int32_t tick = 0; tick < MaxWarmUpTicks && !(SeatedCount() == SeatCount && BeltCount() >= BeltItems); ++tick) {
            TopUp();
            board->Tick();
        }
    }

    size_t SeatedCount() const
    {
        size_t seated = 0;
        for (const CustomerSlot& slot : board->GetSlots())
            seated += slot.customer ? 1u : 0u;
        return seated;
    }
    size_t BeltCount() const { return belt != nullptr ? belt->GetItems().size() : 0; }

    // Untimed, between ticks.
    void TopUp()
    {
        HoldWaits(*board);
        if (belt != nullptr && belt->GetItems().size() >= BeltItems)
            belt->RemoveItem(*belt->GetItems().back(), true);
        ParticleMgr& particles = board->GetParticles();
        while (particles.GetCount() < ParticleCount) {
            RefPtr<Particle> particle(new Particle(sequence.Next(2) == 0 ? Particle::Sparkle : Particle::Heart));
            particle->lifetime = 60 + sequence.Next(120);
            particle->x = static_cast<float>(sequence.Next(800));
            particle->y = static_cast<float>(sequence.Next(600));
            particle->vx = static_cast<float>(sequence.Next(5) - 2) * 0.5f;
            particle->vy = -1.0f;
            particles.AddParticle(*particle);
        }
        FloatingTextMgr& texts = board->GetFloatingTexts();
        while (texts.GetTexts().size() < TextCount) {
            RefPtr<FloatingText> text(new FloatingText());
            text->text = DualString("+" + std::to_string(10 + sequence.Next(90)));
            text->lifetime = 50 + sequence.Next(100);
            text->x = static_cast<float>(sequence.Next(800));
            text->y = static_cast<float>(sequence.Next(600));
            text->dy = -0.5f;
            texts.Add(*text);
        }
    }

    ~BusyTicks() { SetBeltSpacing(spacingBefore); }
    BusyTicks(const BusyTicks&) = delete;
    BusyTicks& operator=(const BusyTicks&) = delete;

    const int32_t spacingBefore = GetBeltSpacing();
    std::unique_ptr<Board> board;
    std::string error;
    ConveyorBelt* belt = nullptr;
    ChefTron* robot = nullptr;
    int32_t sodaMachines = 0;
    bench::FixedSequence sequence { 7 };
};

void BM_BoardTickBusy(benchmark::State& state)
{
    bench::SetGoal(state, "mean_budget_per_ours", 1.0);
    bench::SetGoal(state, "p99_budget_per_ours", 1.0);
    calibrate::LevelPlayground playground;
    if (!playground.GetError().empty()) {
        bench::SkipRow(state, playground.GetError());
        return;
    }
    BusyTicks busy(playground);
    if (busy.board == nullptr) {
        bench::SkipRow(state, busy.error);
        return;
    }
    Board& board = *busy.board;
    std::vector<double> micros;
    size_t fetching = 0;
    size_t leastParticles = ParticleCount;
    for (auto _ : state) {
        busy.TopUp();
        leastParticles = std::min(leastParticles, board.GetParticles().GetCount());
        fetching += busy.robot != nullptr && busy.robot->GetCarried() != nullptr ? 1u : 0u;
        const auto start = std::chrono::steady_clock::now();
        board.Tick();
        benchmark::ClobberMemory();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        micros.push_back(seconds * 1e6);
        if (!board.running) {
            bench::SkipRow(state, "the level ended during the measurement");
            return;
        }
    }
    if (micros.empty())
        return;
    double sum = 0.0;
    for (const double value : micros)
        sum += value;
    const double mean = sum / static_cast<double>(micros.size());
    std::sort(micros.begin(), micros.end());
    const double p99 = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
    state.counters["mean_us"] = mean;
    state.counters["p99_us"] = p99;
    state.counters["mean_budget_per_ours"] = MeanBudgetMicros / mean;
    state.counters["p99_budget_per_ours"] = P99BudgetMicros / p99;
    state.SetLabel("mean " + std::to_string(mean) + " us (goal 100), p99 " + std::to_string(p99) +
                   " us (goal 500); " + std::to_string(busy.SeatedCount()) + " seated, " +
                   std::to_string(busy.sodaMachines) + " soda machines, " + std::to_string(busy.BeltCount()) +
                   " belt items, robot fetching in " + std::to_string(fetching * 100 / micros.size()) +
                   " % of ticks, at least " + std::to_string(leastParticles) + " particles");
}
BENCHMARK(BM_BoardTickBusy)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(20000);

void BM_BoardTickSeated(benchmark::State& state)
{
    calibrate::LevelPlayground playground;
    if (!playground.GetError().empty()) {
        state.SkipWithError(playground.GetError().c_str());
        return;
    }
    std::string error;
    const std::unique_ptr<Board> board = playground.Start(BusyLevel, error);
    if (board == nullptr) {
        state.SkipWithError(error.c_str());
        return;
    }
    const auto seated = [&board] {
        int32_t count = 0;
        for (const CustomerSlot& slot : board->GetSlots())
            count += slot.customer && slot.customer->walkStep == 0 ? 1 : 0;
        return count;
    };
    // Until every seat is taken, then long enough for the robot to fill the belt.
    int32_t tick = 0;
    for (; tick < MaxWarmUpTicks && seated() < SeatCount; ++tick) {
        HoldWaits(*board);
        board->Tick();
    }
    for (int32_t more = 0; more < 1000; ++more) {
        HoldWaits(*board);
        board->Tick();
    }
    if (seated() < SeatCount) {
        state.SkipWithError("the customers did not all sit down");
        return;
    }
    size_t allocations = 0;
    for (auto _ : state) {
        HoldWaits(*board);
        test::StartCountingAllocations();
        board->Tick();
        allocations += test::StopCountingAllocations();
        if (!board->running) {
            state.SkipWithError("the level ended during the measurement");
            return;
        }
    }
    state.counters["allocs_per_tick"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    state.counters["seated"] = static_cast<double>(seated());
}
BENCHMARK(BM_BoardTickSeated)->Unit(benchmark::kMicrosecond)->Iterations(5000);

} // namespace

} // namespace Vorn
