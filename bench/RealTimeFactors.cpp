// Prints the figures a host and a user judge the plug-in by, each the median of several runs on
// one thread: the field's model step in cell updates per second beside the scalar reference,
// processBlock as "x real-time" (seconds of audio per second of processing) for both patches at
// three sample rates and three block sizes, and the slowest single 32-sample block at 48 kHz
// over ten seconds of the heaviest patch, as a share of the block's own duration, on a thread at the
// real-time priority a host gives its audio thread when the system grants it.
#include "bench/FieldStepForms.h"
#include "bench/PatchRun.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>
#include <juce_events/juce_events.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace
{
constexpr int repetitions = 7;
constexpr int secondsOfAudio = 10;
constexpr int settlingSeconds = 60;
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

void printStepRate (const char* name, double rate, double reference)
{
    std::printf ("  %-17s %8.1f M cell updates/s  %5.2f x the scalar reference\n", name, rate * 1.0e-6, rate / reference);
}

void printFieldStep()
{
    const juce::ScopedNoDenormals noDenormals; // as processBlock runs the step
    std::printf ("Field step, 128 x 96 cells, one thread, denormals flushed (median of %d runs of %d steps)\n",
                 repetitions, stepsPerRun);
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
        printStepRate (form.name, rate, reference);
    }

    // The form the field picks for itself on this CPU.
    const FieldStepForm chosen { "FieldSim::step", [] (const FieldStepGrids& g) { stepField (g); }, true };
    printStepRate (chosen.name, cellUpdatesPerSecond (chosen), reference);
    std::printf ("\n");
}

// Seconds of audio per second of processing, over runs of ten seconds of audio one after another,
// after a minute for the patch to settle: the field's patterns, and with them the modulation and
// the number of grains playing, take that long to grow from the seed.
double realTimeFactor (Patch patch, double sampleRate, int blockSize)
{
    PatchRun run (patch, sampleRate, blockSize);

    for (int b = 0; b < run.blocksPerSecond() * settlingSeconds; ++b)
        run.processBlock();

    return medianOfRuns ([&]
    {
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
    std::printf ("processBlock, stereo, x real-time (median of %d runs of %d s of audio, after %d s to settle)\n",
                 repetitions, secondsOfAudio, settlingSeconds);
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

struct WorstBlock
{
    double firstShare = 0.0;  // the very first block after preparation, caches cold
    double steadyShare = 0.0; // the slowest of ten seconds once the patch has settled
};

// One run of the heaviest patch in 32-sample blocks at 48 kHz, block times as shares of the
// block's duration. The patch settles at normal priority; the ten measured seconds run on a thread
// at real-time priority, or on the calling thread when the system refuses it. Each run is short
// and the runs are apart, so that the system's cap on real-time threads never cuts in.
class WorstBlockRun final : public juce::Thread
{
public:
    WorstBlockRun() : juce::Thread ("worst block")
    {
        result.firstShare = blockShare();

        for (int b = 1; b < patch.blocksPerSecond() * settlingSeconds; ++b)
            patch.processBlock();
    }

    WorstBlock measure()
    {
        if (startRealtimeThread (RealtimeOptions {}))
            waitForThreadToExit (-1);
        else
            run();

        juce::Thread::sleep (300);
        return result;
    }

private:
    double blockShare()
    {
        return secondsTaken ([this] { patch.processBlock(); }) / patch.blockSeconds();
    }

    void run() override
    {
        for (int b = 0; b < patch.blocksPerSecond() * secondsOfAudio; ++b)
            result.steadyShare = std::max (result.steadyShare, blockShare());
    }

    PatchRun patch { Patch::heaviest, 48000.0, 32 };
    WorstBlock result;
};

void printWorstBlock()
{
    std::vector<double> first, steady;

    for (int r = 0; r < repetitions; ++r)
    {
        const auto worst = WorstBlockRun().measure();
        first.push_back (worst.firstShare);
        steady.push_back (worst.steadyShare);
    }

    std::printf ("Worst 32-sample block at 48 kHz, heaviest patch, share of its 667 us (median of %d runs)\n", repetitions);
    std::printf ("  slowest of %d s after %d s to settle  %5.1f %% (worst run %5.1f %%)\n", secondsOfAudio, settlingSeconds,
                 100.0 * median (steady), 100.0 * *std::max_element (steady.begin(), steady.end()));
    std::printf ("  first block after preparation        %5.1f %%\n", 100.0 * median (first));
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
