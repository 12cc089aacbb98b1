/*
 * Checks the morphing filter by driving mono instances with test sine and noise signals and
 * comparing their output against expected gains or against other instances. The helpers build a
 * filter and measure settled sine gain. Table-driven tests then cover the low-, band- and
 * high-pass ends, resonance, blending between morph values, cutoff clamping, per-channel state,
 * and what prepare resets. Most tests compare whole output vectors exactly, so two settings pass
 * only if they produce identical samples.
 */
#include "engine/stages/MorphFilter.h"

#include "tests/TestSignals.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace
{
constexpr double fs = 48000.0;
constexpr float butterworthQ = 0.70710677f;
// 4800 samples is 0.1 s at 48 kHz, long enough for the transient to die before measuring.
constexpr int settleSamples = 4800;
constexpr int measuredSamples = 4800;

// Coefficients are set after prepare because prepare restores the default 1500 Hz low-pass (see
// the last test), which would discard any settings made earlier.
MorphFilter monoFilter (float cutoffHz, float q, float morph, double sampleRate = fs)
{
    MorphFilter filter;
    filter.prepare (sampleRate, 1);
    filter.setCoefficients (cutoffHz, q, morph, sampleRate);
    return filter;
}


// Steady-state gain of a sine, measured after the filter has settled.
double gainDb (MorphFilter& filter, double frequency)
{
    constexpr float amplitude = 0.5f;
    const auto input = testSignals::sine (frequency, fs, settleSamples + measuredSamples, amplitude);
    const auto output = testSignals::processedMono (filter, input);
    // Only the last measuredSamples are kept, so the start-up transient does not skew the
    // amplitude estimate.
    const std::vector<float> settled (output.begin() + settleSamples, output.end());
    // Dividing by the input amplitude gives linear gain: an output of 0.25 at that frequency
    // yields 0.5, about -6.02 dB.
    return testSignals::decibels (testSignals::amplitudeAt (settled, frequency, fs) / amplitude);
}

// Expected gains are those of the bilinear-transformed second-order sections with the cutoff
// pre-warped: 12 dB per octave, so a decade away from the cutoff lies about 40 dB down.
struct ResponseCase
{
    float morph;
    double frequency;
    double expectedDb;
};

// At the 1 kHz cutoff every morph gives -3.01 dB, which is 20 log10 of the Butterworth Q.
const ResponseCase responseCases[] = {
    { 0.0f, 100.0, 0.0 },     { 0.0f, 1000.0, -3.01 },  { 0.0f, 10000.0, -42.74 }, // low-pass
    { 0.5f, 100.0, -20.01 },  { 0.5f, 1000.0, -3.01 },  { 0.5f, 10000.0, -21.37 }, // band-pass
    { 1.0f, 100.0, -40.03 },  { 1.0f, 1000.0, -3.01 },  { 1.0f, 10000.0, 0.0 },    // high-pass
};

TEST (MorphFilterResponse, MorphZeroHalfAndOneGiveLowBandAndHighPass)
{
    for (const auto& c : responseCases)
    {
        SCOPED_TRACE (testing::Message() << "morph " << c.morph << " at " << c.frequency << " Hz");
        // A fresh filter per case keeps state from an earlier frequency out of the measurement.
        auto filter = monoFilter (1000.0f, butterworthQ, c.morph);
        EXPECT_NEAR (gainDb (filter, c.frequency), c.expectedDb, 0.1);
    }
}

// At the cutoff the low-pass gain is Q: 20 log10 Q dB, with Q held to 0.5 .. 12.
struct ResonanceCase
{
    float q;
    double expectedDb;
};

// Out-of-range Q values show the clamping: 0.1 is held at 0.5 (-6.02 dB), and 40 is held at 12 (20
// log10 12 = 21.58 dB).
const ResonanceCase resonanceCases[] = {
    { 0.1f, -6.02 }, { 0.5f, -6.02 }, { 2.0f, 6.02 }, { 10.0f, 20.0 }, { 40.0f, 21.58 },
};

TEST (MorphFilterResponse, QSetsTheLowPassGainAtTheCutoff)
{
    for (const auto& c : resonanceCases)
    {
        SCOPED_TRACE (testing::Message() << "Q " << c.q);
        auto filter = monoFilter (1000.0f, c.q, 0.0f);
        EXPECT_NEAR (gainDb (filter, 1000.0), c.expectedDb, 0.1);
    }
}

// A morph between two pure responses is their average; outside 0..1 it is held at the ends.
struct BlendCase
{
    float morph;
    float lowerMorph;
    float upperMorph;
};

const BlendCase blendCases[] = {
    { 0.25f, 0.0f, 0.5f }, { 0.75f, 0.5f, 1.0f }, { -1.0f, 0.0f, 0.0f }, { 2.0f, 1.0f, 1.0f },
};

TEST (MorphFilterMorph, InBetweenValuesAverageTheNeighbouringResponses)
{
    const auto input = testSignals::noise (2048);

    for (const auto& c : blendCases)
    {
        SCOPED_TRACE (testing::Message() << "morph " << c.morph);
        // Q 2 gives a resonant peak, so the blended and pure responses differ clearly and an
        // averaging error would show.
        auto blended = monoFilter (1000.0f, 2.0f, c.morph);
        auto lower = monoFilter (1000.0f, 2.0f, c.lowerMorph);
        auto upper = monoFilter (1000.0f, 2.0f, c.upperMorph);
        const auto y = testSignals::processedMono (blended, input);
        const auto a = testSignals::processedMono (lower, input);
        const auto b = testSignals::processedMono (upper, input);

        for (size_t i = 0; i < y.size(); ++i)
            ASSERT_NEAR (y[i], 0.5f * (a[i] + b[i]), 1.0e-6f) << "sample " << i;
    }
}

// The cutoff is held to 20 Hz .. 0.49 × sample rate: a request outside behaves exactly like the
// limit it meets.
struct CutoffLimitCase
{
    double sampleRate;
    float requestedHz;
    float equivalentHz;
};

// The upper limit is 0.49 × rate: 15680 Hz at 32 kHz and 23520 Hz at 48 kHz. A NaN request ends up
// at the upper limit.
const CutoffLimitCase cutoffLimitCases[] = {
    { 32000.0, 20000.0f, 15680.0f },
    { 32000.0, 1.0e6f, 15680.0f },
    { 48000.0, 30000.0f, 23520.0f },
    { 48000.0, std::numeric_limits<float>::quiet_NaN(), 23520.0f },
    { 48000.0, 5.0f, 20.0f },
    { 48000.0, -100.0f, 20.0f },
};

TEST (MorphFilterCutoff, IsHeldBetween20HzAndJustBelowHalfTheSampleRate)
{
    const auto input = testSignals::noise (2048);

    for (const auto& c : cutoffLimitCases)
    {
        SCOPED_TRACE (testing::Message() << c.requestedHz << " Hz at " << c.sampleRate << " Hz");
        auto requested = monoFilter (c.requestedHz, 2.0f, 0.5f, c.sampleRate);
        auto equivalent = monoFilter (c.equivalentHz, 2.0f, 0.5f, c.sampleRate);
        // Exact equality means clamping must give bit-identical coefficients, not merely close
        // ones.
        EXPECT_EQ (testSignals::processedMono (requested, input), testSignals::processedMono (equivalent, input));
    }
}

TEST (MorphFilterChannels, EachPreparedChannelHasItsOwnStateAndTheRestPassThrough)
{
    const std::vector<std::vector<float>> inputs = { testSignals::noise (1024, 1), testSignals::noise (1024, 2),
                                                     testSignals::noise (1024, 3) };
    // Three channels with distinct noise seeds, while the filter is prepared for only two, so the
    // third should come out untouched.
    juce::AudioBuffer<float> buffer (3, 1024);
    for (int ch = 0; ch < 3; ++ch)
        buffer.copyFrom (ch, 0, inputs[static_cast<size_t> (ch)].data(), 1024);

    MorphFilter stereo;
    stereo.prepare (fs, 2);
    stereo.setCoefficients (800.0f, 3.0f, 0.3f, fs);
    stereo.process (buffer);

    for (int ch = 0; ch < 2; ++ch)
    {
        // Each channel must match a separate mono filter run on that channel alone, which fails if
        // channels shared state.
        auto alone = monoFilter (800.0f, 3.0f, 0.3f);
        EXPECT_EQ (testSignals::channel (buffer, ch), testSignals::processedMono (alone, inputs[static_cast<size_t> (ch)])) << "channel " << ch;
    }

    EXPECT_EQ (testSignals::channel (buffer, 2), inputs[2]);
}

TEST (MorphFilterPrepare, ClearsTheStatesAndRestoresTheDefault1500HzLowPass)
{
    const auto input = testSignals::noise (1024, 7);

    // Gives the filter different coefficients and non-zero state so the next prepare has something
    // to reset.
    MorphFilter used = monoFilter (5000.0f, 8.0f, 1.0f);
    testSignals::processedMono (used, testSignals::noise (1024, 8));
    used.prepare (fs, 1);

    MorphFilter fresh;
    fresh.prepare (fs, 1);
    EXPECT_EQ (testSignals::processedMono (used, input), testSignals::processedMono (fresh, input));

    // The default is Q 0.7: 20 log10 0.7 dB at the cutoff.
    for (const auto& [frequency, expectedDb] : { std::pair { 150.0, 0.0 }, { 1500.0, -3.10 }, { 15000.0, -47.27 } })
    {
        // Re-preparing before each frequency clears the state left by the previous sine.
        fresh.prepare (fs, 1);
        EXPECT_NEAR (gainDb (fresh, frequency), expectedDb, 0.1) << frequency << " Hz";
    }
}
} // namespace
