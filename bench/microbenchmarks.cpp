#include <cstdio>

#include <benchmark/benchmark.h>

#include "base/crypto/digest.h"
#include "base/crypto/md5_lanes.h"
#include "base/crypto/md5_stream.h"
#include "engine/engine.h"
#include "engine/loop/console.h"
#include "engine/loop/loop.h"
#include "engine/loop/time.h"
#include "engine/scene/scene_object.h"
#include "framework/events/event_center.h"
#include "framework/log/zorv_log.h"
#include "framework/register_types.h"
#include "framework/timing/invocation.h"
#include "patch/records/manifest_text.h"
#include "patch/records/progress_data.h"

namespace lumbra {
namespace {

/// What the caller pays for an entry like those that a download writes for each file.
void LogCall(benchmark::State& state) {
    const std::string name = "bundles/0123456789abcdef0123456789abcdef.bundle";
    const std::string url = "http://127.0.0.1/cdn/Linux/Patches/12/" + name;
    for (auto _ : state) {
        ZORVLog::Info("Resource_DownloadAttempt",
                      {{"resource", name}, {"url", url}, {"attempt", 1}, {"queue", 7}, {"size", 16384}});
    }
    ZORVLog::Flush();
}
// A fixed count, or the entries would pile up in memory faster than they are written.
BENCHMARK(LogCall)->Iterations(50'000);

/// The same entries, made and written to the file a hundred at a time: the caller's part and the writer's.
void LogCallsWritten(benchmark::State& state) {
    const std::string name = "bundles/0123456789abcdef0123456789abcdef.bundle";
    const std::string url = "http://127.0.0.1/cdn/Linux/Patches/12/" + name;
    for (auto _ : state) {
        for (int entry = 0; entry < 100; ++entry) {
            ZORVLog::Info("Resource_DownloadAttempt",
                          {{"resource", name}, {"url", url}, {"attempt", 1}, {"queue", 7}, {"size", 16384}});
        }
        ZORVLog::Flush();
    }
}
BENCHMARK(LogCallsWritten)->Iterations(2000);

void EventDispatch(benchmark::State& state) {
    constexpr uint32_t kEvent = 1;
    int64_t sum = 0;
    EventCenter::Observe(kEvent, base::Callback<void(const IntArray&)>([&](const IntArray& args) { sum += args[0]; }));
    for (auto _ : state) EventCenter::Dispatch(kEvent, IntArray{1, 2});
    EventCenter::Ignore(kEvent);
    if (sum != state.iterations()) state.SkipWithError("The observer missed a dispatch.");
}
BENCHMARK(EventDispatch);

/// A whole frame, in which every timer is due.
void TimerTick(benchmark::State& state) {
    const int64_t timers = state.range(0);
    int64_t calls = 0;
    for (int64_t timer = 0; timer < timers; ++timer) Invocation::InvokeRepeating([&] { ++calls; }, 0, 0.5F);
    for (auto _ : state) {
        engine::Time::AdvanceManualClock(1);
        engine::Loop::RunFrame();
    }
    Invocation::Cancel();
    if (calls != timers * state.iterations()) state.SkipWithError("A timer missed a frame.");
}
BENCHMARK(TimerTick)->Arg(0)->Arg(1)->Arg(1000);

void ParseManifest(benchmark::State& state) {
    std::vector<PatchDownloader::ResourceInfo> entries(state.range(0));
    for (size_t index = 0; index < entries.size(); ++index) {
        const std::string hash = base::Md5Hex(std::to_string(index));
        entries[index].name = hash + ".bundle";
        entries[index].hash = hash;
        entries[index].length = 16384;
        entries[index].patchVer = 12;
    }
    const std::string text = PatchDownloader::ManifestText(entries);
    for (auto _ : state) {
        if (PatchDownloader::ParseManifestText(text).size() != entries.size())
            state.SkipWithError("Entries were lost.");
    }
}
BENCHMARK(ParseManifest)->Arg(100'000);

/// The progress file's text, as it is written after every tenth file, from the names of the finished files.
void ProgressRecord(benchmark::State& state) {
    PatchDownloader::NameSet finished;
    for (int64_t index = 0; index < state.range(0); ++index) {
        finished.Add("set/" + base::Md5Hex(std::to_string(index)) + ".bundle");
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(PatchDownloader::ProgressData::JsonOf(finished.Names(), 102, "Android"));
}
BENCHMARK(ProgressRecord)->Arg(10'000);

/// MD5 of as many bodies of 1 MiB as the argument, one after the other as before.
void Md5OneBodyAtATime(benchmark::State& state) {
    const std::string body(1 << 20, 'x');
    for (auto _ : state) {
        for (int64_t i = 0; i < state.range(0); ++i) benchmark::DoNotOptimize(base::Md5Hex(body));
    }
}
BENCHMARK(Md5OneBodyAtATime)->Arg(1)->Arg(16);

/// The same bodies side by side, each in a lane of its own.
void Md5BodiesInLanes(benchmark::State& state) {
    const std::string body(1 << 20, 'x');
    std::vector<base::Md5State> states(state.range(0));
    std::vector<base::Md5Lane> lanes;
    for (auto _ : state) {
        lanes.clear();
        for (base::Md5State& lane : states) {
            lanes.push_back({&lane, reinterpret_cast<const unsigned char*>(body.data()), body.size() / 64});
        }
        base::AdvanceMd5(lanes);
        benchmark::DoNotOptimize(states.data());
    }
}
BENCHMARK(Md5BodiesInLanes)->Arg(1)->Arg(2)->Arg(3)->Arg(4)->Arg(5)->Arg(8)->Arg(16);

/// Ten bodies of 1 MiB as transfers give them, in turns, in pieces of half a MiB that wait to share passes: copies,
/// waits and passes.
void Md5StreamsOfTenTransfers(benchmark::State& state) {
    const std::string piece(512 * 1024, 'x');
    for (auto _ : state) {
        std::vector<std::unique_ptr<base::Md5Stream>> streams;
        for (int i = 0; i < 10; ++i) streams.push_back(std::make_unique<base::Md5Stream>());
        for (int round = 0; round < 2; ++round) {
            for (auto& stream : streams) stream->Add(piece);
        }
        for (auto& stream : streams) benchmark::DoNotOptimize(stream->Finish());
    }
}
BENCHMARK(Md5StreamsOfTenTransfers);

}  // namespace
}  // namespace lumbra

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (argc != 2) {
        std::fputs("Usage: microbenchmarks FOLDER [--benchmark_...]\nThe folder gets the log.\n", stderr);
        return 2;
    }
    // As in the player: the console's line is made, but not printed.
    engine::Console::SetSink([](engine::LogType, std::string_view) {});
    const engine::Engine engine({.builtinFolder = argv[1], .dataFolder = argv[1], .manualClock = true});
    lumbra::RegisterFrameworkTypes();
    engine::SceneObject::Create("Timers")->AddComponent<lumbra::Invocation>();
    engine::Loop::RunFrame();
    benchmark::RunSpecifiedBenchmarks();
}
