#include "engine/FieldSim.h"

#include <benchmark/benchmark.h>

namespace
{
// One modulation tick's worth of field steps; reports cell updates per second.
void fieldStep (benchmark::State& state)
{
    FieldSim field;
    const auto iterations = static_cast<int> (state.range (0));

    for (auto _ : state)
    {
        field.step (iterations);
        benchmark::DoNotOptimize (field.v.data());
        benchmark::ClobberMemory();
    }

    const auto cellUpdates = static_cast<double> (field.width * field.height) * iterations;
    state.counters["cell_updates"] = benchmark::Counter (cellUpdates, benchmark::Counter::kIsIterationInvariantRate);
}
} // namespace

BENCHMARK (fieldStep)->Arg (1)->Arg (6)->Unit (benchmark::kMicrosecond);
