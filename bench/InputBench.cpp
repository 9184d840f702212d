#include "VornAppFramework/app/VornAppBase.h"
#include "VornAppFramework/base/Paths.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

using Vorn::InputEventType::MouseMove;

class BenchApp : public Vorn::VornAppBase {
public:
    BenchApp() { versionString = "bench"; }
};

// 10,000 mouse moves posted at once, then dispatched until the queue is empty.
void BM_InputQueueDrain(benchmark::State& state)
{
    BenchApp app;
    for (auto _ : state) {
        for (int32_t i = 0; i < 10000; ++i)
            app.PostInputEvent(MouseMove, 0, i % 800, i % 600, nullptr);
        while (app.ProcessInputQueue(true)) {
        }
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_InputQueueDrain)->Unit(benchmark::kMillisecond);

// One hour at 100 updates a second, a mouse move in most updates: small steps that make short
// records, and now and then a jump that makes an absolute one.
void RecordHour(Vorn::VornAppBase& app)
{
    for (int32_t update = 0; update < 360000; ++update) {
        app.updateCount = update;
        if (update % 10 == 9)
            continue;
        const int32_t x = (update * 3) % 1024;
        const int32_t y = (update / 7) % 768;
        app.PostInputEvent(MouseMove, 0, x, y, nullptr);
        app.ProcessInputQueue(false);
    }
    app.updateCount = 360000;
}

void BM_DemoRecordHour(benchmark::State& state)
{
    int64_t bytes = 0;
    for (auto _ : state) {
        BenchApp app;
        app.recordingDemo = true;
        RecordHour(app);
        bytes = app.demoBuffer.GetDataLen();
        // Only the recording is measured: the file is not written when the application goes.
        app.recordingDemo = false;
    }
    state.counters["stream_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_DemoRecordHour)->Unit(benchmark::kMillisecond);

// Fast-forward playback of the recorded hour: the replay alone, update after update.
void BM_DemoFastForward(benchmark::State& state)
{
    const std::string folder = (std::filesystem::temp_directory_path() / "vorn-input-bench/").string();
    Vorn::SetAppDataFolder(folder);
    {
        BenchApp recorder;
        recorder.recordingDemo = true;
        RecordHour(recorder);
        recorder.WriteDemoFile();
    }
    std::error_code sizeError;
    const auto fileBytes = std::filesystem::file_size(folder + "demos/vornapp.dmo", sizeError);
    state.counters["file_bytes"] = sizeError ? 0.0 : static_cast<double>(fileBytes);
    for (auto _ : state) {
        state.PauseTiming();
        BenchApp app;
        app.playingDemo = true;
        std::string error;
        if (!app.OpenDemo(error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        state.ResumeTiming();
        for (int32_t update = 0; update < 360000; ++update) {
            app.updateCount = update;
            app.ProcessDemo();
        }
    }
    state.SetItemsProcessed(state.iterations() * 360000);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    Vorn::SetAppDataFolder("");
}
BENCHMARK(BM_DemoFastForward)->Unit(benchmark::kMillisecond);

} // namespace
