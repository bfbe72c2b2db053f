// Frame cost of the engine core. Goal: under 20 ns per idle component per frame.
#include <benchmark/benchmark.h>

#include "platform/core/World.h"

namespace {

// The update does almost nothing, so the time measured is mostly the engine's cost of reaching
// each component.
struct Idle : rl::Component {
    int n = 0;
    void OnUpdate() override { ++n; }
};

struct Waiting : rl::Component {
    void LaterInvoke() {}
};

void BM_FrameIdleComponents(benchmark::State& state) {
    rl::World w;
    const int count = static_cast<int>(state.range(0));
    // Ten components per object: 10000 gives 1000 objects. A count that is not a multiple of 10
    // would create fewer components than the counter divides by.
    for (int i = 0; i < count / 10; ++i) {
        auto* o = w.CreateObject("o");
        for (int k = 0; k < 10; ++k) o->AddComponent<Idle>();
    }
    w.Step(1 / 60.f);
    for (auto _ : state) w.Step(1 / 60.f);
    // Inverted rate, so seconds per component update: 100 frames of 10000 components in 0.02 s
    // give 2e-8, or 20 ns.
    state.counters["ns_per_component"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * count, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameIdleComponents)->Arg(10000);

void BM_FramePendingTimers(benchmark::State& state) {
    rl::World w;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        auto* c = w.CreateObject("t")->AddComponent<Waiting>();
        // Due after a million simulated seconds, some 60 million steps, so the timers stay pending
        // while timed.
        c->Invoke(&Waiting::LaterInvoke, 1e6f + static_cast<float>(i));
    }
    w.Step(1 / 60.f);
    for (auto _ : state) w.Step(1 / 60.f);
}
BENCHMARK(BM_FramePendingTimers)->Arg(1000);

}  // namespace
