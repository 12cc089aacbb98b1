#include "bench/FieldStepForms.h"
#include "engine/field/FieldSim.h"

#include <benchmark/benchmark.h>
#include <juce_audio_basics/juce_audio_basics.h>

namespace
{
void countCellUpdates (benchmark::State& state, const FieldSim& field, int steps)
{
    const auto cellUpdates = static_cast<double> (field.width * field.height) * steps;
    state.counters["cell_updates"] = benchmark::Counter (cellUpdates, benchmark::Counter::kIsIterationInvariantRate);
}

// Both run with denormals flushed to zero, as processBlock runs the step.

// One modulation tick's worth of field steps through FieldSim::step, which picks the fastest form.
void fieldStep (benchmark::State& state)
{
    const juce::ScopedNoDenormals noDenormals;
    FieldSim field;
    const auto iterations = static_cast<int> (state.range (0));

    for (auto _ : state)
    {
        field.step (iterations);
        benchmark::DoNotOptimize (field.v.data());
        benchmark::ClobberMemory();
    }

    countCellUpdates (state, field, iterations);
}

// One step of one form: 0 the scalar reference, 1 SSE2, 2 AVX2, 3 AVX-512.
void fieldStepForm (benchmark::State& state)
{
    const auto form = fieldStepForms()[static_cast<size_t> (state.range (0))];
    state.SetLabel (form.name);

    if (! form.runsHere)
    {
        state.SkipWithError ("not available on this CPU");
        return;
    }

    const juce::ScopedNoDenormals noDenormals;
    FieldSim field;

    for (auto _ : state)
    {
        stepFieldWith (field, form);
        benchmark::DoNotOptimize (field.v.data());
        benchmark::ClobberMemory();
    }

    countCellUpdates (state, field, 1);
}
} // namespace

BENCHMARK (fieldStep)->Arg (1)->Arg (6)->Unit (benchmark::kMicrosecond);
BENCHMARK (fieldStepForm)->DenseRange (0, 3)->Unit (benchmark::kMicrosecond);
