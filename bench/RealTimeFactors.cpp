// Prints the figures a host and a user judge the plug-in by, each the median of several runs on
// one thread: the field's model step in cell updates per second beside the scalar reference,
// processBlock as "x real-time" (seconds of audio per second of processing) for both patches at
// three sample rates and three block sizes, and the slowest single 32-sample block at 48 kHz
// over ten seconds of the heaviest patch, as a share of the block's own duration.
#include "bench/FieldStepForms.h"
#include "bench/PatchRun.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace
{
constexpr int repetitions = 7;
constexpr int secondsOfAudio = 10;
constexpr int stepsPerRun = 2000;

using Clock = std::chrono::steady_clock;

template <typename Work>
double secondsTaken (Work&& work)
{
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double> (Clock::now() - start).count();
}

double median (std::vector<double> values)
{
    std::sort (values.begin(), values.end());
    return values[values.size() / 2];
}

template <typename Measure>
double medianOfRuns (Measure&& measure)
{
    std::vector<double> results;

    for (int r = 0; r < repetitions; ++r)
        results.push_back (measure());

    return median (results);
}

double cellUpdatesPerSecond (const FieldStepForm& form)
{
    FieldSim field;
    const double cells = static_cast<double> (field.width * field.height) * stepsPerRun;
    return medianOfRuns ([&]
    {
        return cells / secondsTaken ([&] {
            for (int i = 0; i < stepsPerRun; ++i)
                stepFieldWith (field, form);
        });
    });
}

void printFieldStep()
{
    std::printf ("Field step, 128 x 96 cells, one thread (median of %d runs of %d steps)\n", repetitions, stepsPerRun);
    double reference = 0.0;

    for (const auto& form : fieldStepForms())
    {
        if (! form.runsHere)
        {
            std::printf ("  %-17s  not available on this CPU\n", form.name);
            continue;
        }

        const double rate = cellUpdatesPerSecond (form);
        reference = reference > 0.0 ? reference : rate;
        std::printf ("  %-17s %8.1f M cell updates/s  %5.2f x the scalar reference\n", form.name, rate * 1.0e-6, rate / reference);
    }

    FieldSim field;
    const FieldStepForm chosen { "FieldSim::step", [] (const FieldStepGrids& g) { stepField (g); }, true };
    const double rate = cellUpdatesPerSecond (chosen);
    std::printf ("  %-17s %8.1f M cell updates/s  %5.2f x the scalar reference\n\n", chosen.name, rate * 1.0e-6, rate / reference);
}

// Seconds of audio per second of processing over ten seconds of audio, after one second to settle.
double realTimeFactor (Patch patch, double sampleRate, int blockSize)
{
    return medianOfRuns ([&]
    {
        PatchRun run (patch, sampleRate, blockSize);

        for (int b = 0; b < run.blocksPerSecond(); ++b)
            run.processBlock();

        const int blocks = run.blocksPerSecond() * secondsOfAudio;
        const double taken = secondsTaken ([&] {
            for (int b = 0; b < blocks; ++b)
                run.processBlock();
        });
        return blocks * run.blockSeconds() / taken;
    });
}

void printRealTimeFactors()
{
    std::printf ("processBlock, stereo, x real-time (median of %d runs of %d s of audio)\n", repetitions, secondsOfAudio);
    std::printf ("  %-9s %8s %7s %7s %7s\n", "patch", "rate", "32", "256", "2048");

    for (const auto patch : { Patch::standard, Patch::heaviest })
    {
        for (const double rate : { 44100.0, 48000.0, 96000.0 })
        {
            std::printf ("  %-9s %8.0f", patchName (patch), rate);

            for (const int block : { 32, 256, 2048 })
                std::printf (" %7.0f", realTimeFactor (patch, rate, block));

            std::printf ("\n");
        }
    }

    std::printf ("\n");
}

// The slowest block of ten seconds of audio, as a share of the block's duration.
double worstBlockShare()
{
    PatchRun run (Patch::heaviest, 48000.0, 32);
    double worst = 0.0;

    for (int b = 0; b < run.blocksPerSecond() * secondsOfAudio; ++b)
        worst = std::max (worst, secondsTaken ([&] { run.processBlock(); }));

    return worst / run.blockSeconds();
}

void printWorstBlock()
{
    std::vector<double> shares;

    for (int r = 0; r < repetitions; ++r)
        shares.push_back (worstBlockShare());

    std::printf ("Worst 32-sample block at 48 kHz over %d s, heaviest patch, share of its 667 us\n", secondsOfAudio);
    std::printf ("  median of %d runs %5.1f %%, worst run %5.1f %%\n", repetitions, 100.0 * median (shares),
                 100.0 * *std::max_element (shares.begin(), shares.end()));
}
} // namespace

int main()
{
    const juce::ScopedJuceInitialiser_GUI juce;
    printFieldStep();
    printRealTimeFactors();
    printWorstBlock();
    return 0;
}
