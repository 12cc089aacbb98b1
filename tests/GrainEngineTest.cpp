#include "engine/stages/GrainEngine.h"

#include "tests/TestSignals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

namespace
{
constexpr double fs = 48000.0;
constexpr int echoAt48k = 480; // 0.01 s: where every grain starts when spread is 0

GrainEngine preparedEngine (int channels, float sizeMs, float density, float spread, float mix, double sampleRate = fs)
{
    GrainEngine engine;
    engine.prepare (sampleRate, channels);
    engine.setSettings (sizeMs, density, spread, mix);
    return engine;
}


juce::AudioBuffer<float> bufferOf (const std::vector<std::vector<float>>& channels)
{
    juce::AudioBuffer<float> buffer (static_cast<int> (channels.size()), static_cast<int> (channels[0].size()));
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        buffer.copyFrom (ch, 0, channels[static_cast<size_t> (ch)].data(), buffer.getNumSamples());
    return buffer;
}

std::vector<float> impulseAt (int position, int samples)
{
    std::vector<float> x (static_cast<size_t> (samples), 0.0f);
    x[static_cast<size_t> (position)] = 1.0f;
    return x;
}

std::vector<float> ramp (int samples)
{
    std::vector<float> x (static_cast<size_t> (samples));
    for (size_t i = 0; i < x.size(); ++i)
        x[i] = static_cast<float> (i);
    return x;
}

int activeGrains (const GrainEngine& engine)
{
    return static_cast<int> (std::count_if (engine.slots.begin(), engine.slots.end(), [] (const auto& g) { return g.active; }));
}

struct SettingsCase
{
    double sampleRate;
    float sizeMs;
    float density;
    int grainLength;
    int spawnInterval;
    float normalisation;
};

const SettingsCase settingsCases[] = {
    { 48000.0, 10.0f, 0.0f, 480, 480, 2.0f },       // one grain at a time
    { 48000.0, 10.0f, 1.0f, 480, 120, 0.5f },       // four at a time
    { 48000.0, 200.0f, 0.5f, 9600, 3840, 0.8f },
    { 44100.0, 10.0f, 1.0f, 441, 110, 0.5f },       // 110.25 rounds down
    { 48000.0, 10.208333f, 1.0f, 490, 123, 0.5f },  // 122.5 rounds away from zero
    { 48000.0, 10.0f, -1.0f, 480, 480, 2.0f },      // density held to 0 .. 1
    { 48000.0, 10.0f, 3.0f, 480, 120, 0.5f },
    { 6000.0, 10.0f, 0.0f, 64, 64, 2.0f },          // 60 samples is too short
    { 6000.0, 10.0f, 1.0f, 64, 16, 0.5f },
    { 48000.0, 5000.0f, 0.0f, 48002, 48002, 2.0f }, // at most half the ring
};

TEST (GrainEngineSettings, SizeAndDensityGiveLengthIntervalAndNormalisation)
{
    for (const auto& c : settingsCases)
    {
        SCOPED_TRACE (testing::Message() << c.sizeMs << " ms, density " << c.density << " at " << c.sampleRate << " Hz");
        const auto engine = preparedEngine (1, c.sizeMs, c.density, 0.0f, 1.0f, c.sampleRate);
        EXPECT_EQ (engine.grainLength, c.grainLength);
        EXPECT_EQ (engine.spawnInterval, c.spawnInterval);
        EXPECT_FLOAT_EQ (engine.normalisation, c.normalisation);
    }
}

struct RingCase
{
    double sampleRate;
    int channels;
    int length;
};

const RingCase ringCases[] = { { 48000.0, 2, 96004 }, { 44100.0, 1, 88204 } };

TEST (GrainEngineRing, HoldsTwoSecondsAndFourSamplesPerChannel)
{
    for (const auto& c : ringCases)
    {
        SCOPED_TRACE (c.sampleRate);
        GrainEngine engine;
        engine.prepare (c.sampleRate, c.channels);
        EXPECT_EQ (engine.bufferLength, c.length);
        ASSERT_EQ (engine.buffers.size(), static_cast<size_t> (c.channels));
        for (const auto& ring : engine.buffers)
            EXPECT_EQ (ring.size(), static_cast<size_t> (c.length));
    }
}

TEST (GrainEngineRing, PrepareForgetsWhatWasRecorded)
{
    auto engine = preparedEngine (1, 50.0f, 0.5f, 1.0f, 1.0f);
    testSignals::processedMono (engine, testSignals::noise (engine.bufferLength + 4800)); // fills the whole ring

    engine.prepare (fs, 1);
    const auto output = testSignals::processedMono (engine, std::vector<float> (43200, 0.0f)); // 0.9 s: the furthest grains reach

    EXPECT_TRUE (std::all_of (output.begin(), output.end(), [] (float y) { return y == 0.0f; }));
}

TEST (GrainEngineMix, ZeroLeavesTheInputExactWhileItKeepsRecording)
{
    auto engine = preparedEngine (1, 10.0f, 1.0f, 0.0f, 0.0f);
    const auto input = testSignals::noise (4800);
    const auto dry = testSignals::processedMono (engine, input);

    for (size_t i = 0; i < input.size(); ++i)
        ASSERT_EQ (dry[i], input[i]) << "sample " << i;

    // The grains went on meanwhile: the next block, fully wet, replays the last 10 ms recorded.
    engine.setSettings (10.0f, 1.0f, 0.0f, 1.0f);
    const auto wet = testSignals::processedMono (engine, std::vector<float> (echoAt48k, 0.0f));
    const size_t replayStart = input.size() - echoAt48k;

    for (size_t i = 0; i < wet.size(); ++i)
        ASSERT_NEAR (wet[i], input[replayStart + i], 1.0e-5f) << "sample " << i;
}

// At density 1 four Hann windows a quarter apart sum to 2 and the normalisation halves that, so
// with spread 0 the wet path is the input delayed by 10 ms, blended with the dry input.
struct MixCase
{
    float mix;
    float wetShare;
};

const MixCase mixCases[] = { { 1.0f, 1.0f }, { 0.5f, 0.5f }, { 0.25f, 0.25f }, { 3.0f, 1.0f }, { -1.0f, 0.0f } };

TEST (GrainEngineMix, BlendsTheInputWithItsTenMillisecondEcho)
{
    const auto input = testSignals::noise (2400);

    for (const auto& c : mixCases)
    {
        SCOPED_TRACE (testing::Message() << "mix " << c.mix);
        auto engine = preparedEngine (1, 10.0f, 1.0f, 0.0f, c.mix);
        const auto output = testSignals::processedMono (engine, input);

        for (size_t i = echoAt48k; i < input.size(); ++i)
        {
            const float expected = c.wetShare * input[i - echoAt48k] + (1.0f - c.wetShare) * input[i];
            ASSERT_NEAR (output[i], expected, 1.0e-5f) << "sample " << i;
        }
    }
}

// Density 0: one grain of 10 ms every 10 ms, normalisation 2, and the first grain starts on the
// first sample after prepare. An impulse comes back 10 ms later scaled by twice the Hann window
// at the point of the grain it lands in (the window phase, summed in float, drifts by a few
// millionths; a grain start one sample off would move these values by 0.01).
struct EchoCase
{
    double sampleRate;
    int impulse;
    int delay;
    float echo;
    bool playedBeforePrepare;
};

const EchoCase echoCases[] = {
    { 48000.0, 60, 480, 0.29289322f, false },  // an eighth into the grain started at 480
    { 48000.0, 720, 480, 2.0f, false },        // the middle of the grain started at 960
    { 48000.0, 1320, 480, 1.0f, false },       // three quarters into the grain started at 1440
    { 48000.0, 1440, 480, 0.0f, false },       // the edge between two grains
    { 48000.0, 60, 480, 0.29289322f, true },
    { 44100.0, 220, 441, 1.9999746f, false },  // 220 of 441 into the grain started at 441
    { 44100.0, 992, 441, 0.99643811f, false }, // 110 of 441 into the grain started at 1323
};

TEST (GrainEngineTiming, WithoutSpreadAnImpulseReturnsTenMillisecondsLaterWindowed)
{
    for (const auto& c : echoCases)
    {
        SCOPED_TRACE (testing::Message() << "impulse at " << c.impulse << ", " << c.sampleRate << " Hz"
                                         << (c.playedBeforePrepare ? ", prepared again" : ""));
        auto engine = preparedEngine (1, 10.0f, 0.0f, 0.0f, 1.0f, c.sampleRate);
        if (c.playedBeforePrepare)
        {
            testSignals::processedMono (engine, testSignals::noise (1000));
            engine.prepare (c.sampleRate, 1);
        }

        const auto output = testSignals::processedMono (engine, impulseAt (c.impulse, 2600));

        for (size_t i = 0; i < output.size(); ++i)
        {
            const float expected = static_cast<int> (i) == c.impulse + c.delay ? c.echo : 0.0f;
            ASSERT_NEAR (output[i], expected, 1.0e-4f) << "sample " << i;
        }
    }
}

// With density 0 exactly one grain sounds at the middle of each grain period, and the input is a
// ramp, so the output there reads back the grain's read position and thus its start offset.
std::vector<double> offsetsOfGrains95To99 (GrainEngine& engine)
{
    constexpr int grainLength = 480;
    const auto output = testSignals::processedMono (engine, ramp (100 * grainLength));
    std::vector<double> offsets;

    for (int grain = 95; grain < 100; ++grain)
    {
        const int middle = grain * grainLength + grainLength / 2;
        offsets.push_back (middle - 0.5 * output[static_cast<size_t> (middle)]);
    }

    return offsets;
}

// Offsets lie between 480 (0.01 s) and 43200 samples (0.9 s) back, scaled by spread. The expected
// ones were worked out apart from the engine from the standard MT19937 sequence for seed 1234,
// each draw being the top 24 bits of one output: grains 95 to 99 after the first prepare use
// draws 95 to 99; after a second prepare, 100 grains later, draws 195 to 199.
struct OffsetCase
{
    float spread;
    bool playedBeforePrepare;
    std::vector<double> offsets;
};

const OffsetCase offsetCases[] = {
    { 1.0f, false, { 18856.065, 14563.434, 33140.752, 21966.743, 26100.499 } },
    { 0.5f, false, { 9668.033, 7521.717, 16810.376, 11223.371, 13290.250 } },
    { 4.0f, false, { 18856.065, 14563.434, 33140.752, 21966.743, 26100.499 } },
    { 1.0f, true, { 9632.970, 2919.979, 8065.235, 29077.696, 18818.230 } },
};

TEST (GrainEngineOffsets, FollowAFixedSequenceScaledBySpreadThatPrepareDoesNotRestart)
{
    for (const auto& c : offsetCases)
    {
        SCOPED_TRACE (testing::Message() << "spread " << c.spread << (c.playedBeforePrepare ? ", prepared again" : ""));
        auto engine = preparedEngine (1, 10.0f, 0.0f, c.spread, 1.0f);
        if (c.playedBeforePrepare)
        {
            testSignals::processedMono (engine, std::vector<float> (48000, 0.0f));
            engine.prepare (fs, 1);
        }

        const auto offsets = offsetsOfGrains95To99 (engine);

        for (size_t i = 0; i < offsets.size(); ++i)
            EXPECT_NEAR (offsets[i], c.offsets[i], 0.02) << "grain " << 95 + i;
    }
}

// A grain between two ring samples reads the straight line between them; past the ring's last
// sample comes its first, and the fraction survives the wrap.
struct ReadCase
{
    float position;
    float firstRead;
    float secondRead;
};

const ReadCase readCases[] = { { 10.5f, 10.5f, 11.5f }, { 2003.25f, 1502.25f, 0.25f } };

TEST (GrainEngineSlots, AGrainReadsBetweenRingSamplesAndWrapsAtTheEnd)
{
    constexpr double lowRate = 1000.0; // a ring of 2004 samples

    for (const auto& c : readCases)
    {
        SCOPED_TRACE (testing::Message() << "position " << c.position);
        auto engine = preparedEngine (1, 10.0f, 0.0f, 0.0f, 1.0f, lowRate); // normalisation 2
        std::iota (engine.buffers[0].begin(), engine.buffers[0].end(), 0.0f);
        engine.writePos = 1000;       // records away from the samples read
        engine.spawnCountdown = 1000; // no other grain
        engine.slots[0] = { true, c.position, 0.5f, 0.0001f }; // at the window's flat peak
        const auto output = testSignals::processedMono (engine, { 0.0f, 0.0f });
        EXPECT_NEAR (output[0], 2.0f * c.firstRead, 1.0e-3f);
        EXPECT_NEAR (output[1], 2.0f * c.secondRead, 1.0e-3f);
    }
}

// A grain whose start lies a hair before the write position: wrapped by adding the ring's length,
// the start rounds up to the length itself. Finds the spread that gives such a start for the next
// draw, and sets the write position to match.
void placeNextStartJustBelowZero (GrainEngine& engine)
{
    auto copy = engine;
    const float r = copy.drawOffsetFraction();
    const auto minOffset = static_cast<float> (0.01 * fs);
    const auto maxOffset = static_cast<float> (0.9 * fs);
    const auto length = static_cast<float> (engine.bufferLength);

    for (float spread = 1.0f; spread > 0.5f; spread = std::nextafter (spread, 0.0f))
    {
        const float offset = minOffset + (maxOffset - minOffset) * spread * r;
        const int writePos = static_cast<int> (std::floor (offset));
        const float start = static_cast<float> (writePos) - offset;

        if (start < 0.0f && start + length == length)
        {
            engine.spread = spread;
            engine.writePos = writePos;
            return;
        }
    }

    FAIL() << "no spread gives a start just below zero";
}

TEST (GrainEngineSlots, AStartJustBelowZeroWrapsIntoTheRing)
{
    auto engine = preparedEngine (1, 10.0f, 1.0f, 1.0f, 1.0f);
    placeNextStartJustBelowZero (engine);

    auto copy = engine;
    const float start = copy.startPosition (copy.drawOffsetFraction());
    EXPECT_GE (start, 0.0f);
    EXPECT_LT (start, static_cast<float> (engine.bufferLength));

    // The grain plays from there: reading past the ring's end is what the address sanitizer sees.
    const auto output = testSignals::processedMono (engine, std::vector<float> (8, 0.5f));
    EXPECT_EQ (activeGrains (engine), 1);
    for (const float y : output)
        EXPECT_TRUE (std::isfinite (y));
}

TEST (GrainEngineSlots, At24BusyGrainsFurtherStartsAreSkippedWithoutADraw)
{
    auto engine = preparedEngine (1, 10.0f, 1.0f, 1.0f, 1.0f);
    engine.spawnInterval = 1; // a start due on every sample, each grain lasting 480
    const auto input = testSignals::noise (400);

    for (const float x : input)
    {
        testSignals::processedMono (engine, { x });
        ASSERT_LE (activeGrains (engine), GrainEngine::numSlots);
    }

    EXPECT_EQ (activeGrains (engine), GrainEngine::numSlots);
    // Draws 0 to 23 went to the 24 grains; draw 24 of the seed-1234 sequence is next.
    EXPECT_EQ (engine.drawOffsetFraction(), 11466605.0f / 16777216.0f);
}

TEST (GrainEngineChannels, StereoGrainsSitWhereMonoOnesDoEachReadingItsOwnRing)
{
    const std::vector<std::vector<float>> inputs = { testSignals::noise (24000, 1), testSignals::sine (440.0, fs, 24000) };
    auto stereo = preparedEngine (2, 30.0f, 0.5f, 1.0f, 0.7f);
    auto buffer = bufferOf (inputs);
    stereo.process (buffer);

    for (int ch = 0; ch < 2; ++ch)
    {
        auto mono = preparedEngine (1, 30.0f, 0.5f, 1.0f, 0.7f);
        EXPECT_EQ (testSignals::channel (buffer, ch), testSignals::processedMono (mono, inputs[static_cast<size_t> (ch)])) << "channel " << ch;
    }
}

TEST (GrainEngineChannels, AThirdChannelGetsOnlyTheDryShareAndUnpreparedOnesPassThrough)
{
    const auto x = testSignals::noise (4800, 3);
    auto engine = preparedEngine (3, 10.0f, 1.0f, 0.0f, 0.25f);
    auto buffer = bufferOf ({ x, x, x, x });
    engine.process (buffer);

    EXPECT_NE (testSignals::channel (buffer, 0), x);
    for (size_t i = 0; i < x.size(); ++i)
        ASSERT_EQ (buffer.getSample (2, static_cast<int> (i)), 0.75f * x[i]) << "sample " << i;
    EXPECT_EQ (testSignals::channel (buffer, 3), x);
}
} // namespace
