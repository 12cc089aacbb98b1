#include "bench/PatchRun.h"

#include <benchmark/benchmark.h>

namespace
{
// One block of the whole plug-in, stereo: arguments are the patch (0 default, 1 heaviest), the
// sample rate and the block size. "x_realtime" is seconds of audio per second of processing.
void processBlock (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    const auto patch = state.range (0) == 0 ? Patch::standard : Patch::heaviest;
    PatchRun run (patch, static_cast<double> (state.range (1)), static_cast<int> (state.range (2)));
    state.SetLabel (patchName (patch));

    for (auto _ : state)
        run.processBlock();

    state.counters["x_realtime"] = benchmark::Counter (run.blockSeconds(), benchmark::Counter::kIsIterationInvariantRate);
}
} // namespace

BENCHMARK (processBlock)
    ->ArgsProduct ({ { 0, 1 }, { 44100, 48000, 96000 }, { 32, 256, 2048 } })
    ->ArgNames ({ "patch", "rate", "block" })
    ->Unit (benchmark::kMicrosecond);
