/*
 * Tests DelayLine through its settings and its exposed internals (reverb, bufferLength, buffers,
 * feedback): delay time and its limits, ring size, tempo-synced times, feedback decay and colour,
 * channel independence, the built-in reverb, and state across block splits and prepare. Most time
 * and feedback checks send a unit impulse through a one-channel line set up by
 * prepareWithoutReverb, so the output is the delay alone. That output is compared sample by sample
 * with a sparse list of expected taps. The reverb and state tests use noise instead and demand
 * bit-exact agreement, either with the framework's reverb or with a second line configured the
 * same way.
 */
#include "TestSignals.h"

#include "engine/stages/DelayLine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numeric>
#include <utility>

namespace
{
using namespace testSignals;

constexpr double rate = 48000.0;
// At 48 kHz the ring holds 57,604 samples (1.2 s is 57,600, plus 4). The furthest an impulse can
// return is two short of that, which is where over-long, too-slow synced and NaN delay times land
// in the tap table.
constexpr int longestDelay = 57602; // the ring at 48 kHz less 2

// Converts a delay in samples to the milliseconds setSettings takes at 48 kHz: 100 samples give
// about 2.083 ms and 10.25 samples about 0.2135 ms.
float msFor (double samples)
{
    return static_cast<float> (samples * 1000.0 / rate);
}

// The framework's reverb doubles its dry level, so dry 0.5 with no wet passes the delay's output
// through unchanged. Set before prepare, the gains start there instead of ramping.
void prepareWithoutReverb (DelayLine& line, double sampleRate, int channels)
{
    // Only wet and dry are changed; room size, damping, width and freeze keep the struct's
    // defaults.
    juce::Reverb::Parameters passThrough;
    passThrough.wetLevel = 0.0f;
    passThrough.dryLevel = 0.5f;
    line.reverb.setParameters (passThrough);
    line.prepare (sampleRate, channels);
}

// Sends a one-channel buffer, 1 at sample 0 and silent after, through the line in a single process
// call and returns that channel. The line must already be prepared and set.
std::vector<float> impulseResponse (DelayLine& line, int samples)
{
    juce::AudioBuffer<float> buffer (1, samples);
    buffer.clear();
    buffer.setSample (0, 0, 1.0f);
    line.process (buffer);
    return channel (buffer, 0);
}

using Taps = std::vector<std::pair<int, float>>;

// Builds the expected response as zeros with each tap's value at its index, so energy anywhere
// outside the taps also fails. Every tap index must lie inside the response, and ASSERT stops at
// the first sample off by more than 1e-6.
void expectTaps (const std::vector<float>& response, const Taps& taps)
{
    std::vector<float> expected (response.size(), 0.0f);
    for (const auto& [index, value] : taps)
        expected[static_cast<size_t> (index)] = value;

    for (size_t i = 0; i < response.size(); ++i)
        ASSERT_NEAR (response[i], expected[i], 1.0e-6f) << "at sample " << i;
}

// One row of the impulse table: the delay and mix passed to setSettings with feedback 0, and the
// (sample, value) taps expected, ordered so the last tap is the furthest.
struct TapCase
{
    const char* name;
    float delayMs;
    float mix;
    Taps taps;
};

const TapCase tapCases[] = {
    { "one second", 1000.0f, 1.0f, { { 48000, 1.0f } } },
    { "a quarter past ten samples", msFor (10.25), 1.0f, { { 10, 0.75f }, { 11, 0.25f } } },
    { "half past twenty samples", msFor (20.5), 1.0f, { { 20, 0.5f }, { 21, 0.5f } } },
    { "half wet", msFor (100.0), 0.5f, { { 0, 0.5f }, { 100, 0.5f } } },
    { "dry", msFor (100.0), 0.0f, { { 0, 1.0f } } },
    { "below one sample", msFor (0.25), 1.0f, { { 1, 1.0f } } },
    { "zero", 0.0f, 1.0f, { { 1, 1.0f } } },
    { "negative", -5.0f, 1.0f, { { 1, 1.0f } } },
    { "beyond the ring", 5000.0f, 1.0f, { { longestDelay, 1.0f } } },
    { "1/1 at 60 BPM", DelayLine::syncedDelayMs (0, 60.0), 1.0f, { { longestDelay, 1.0f } } },
    { "1/1 at tempo 0", DelayLine::syncedDelayMs (0, 0.0), 1.0f, { { longestDelay, 1.0f } } },
    { "1/1 at a negative tempo", DelayLine::syncedDelayMs (0, -120.0), 1.0f, { { 1, 1.0f } } },
    { "1/1 at a tempo beyond float", DelayLine::syncedDelayMs (0, 1.0e300), 1.0f, { { 1, 1.0f } } },
    { "1/1 at a tempo that is not a number", DelayLine::syncedDelayMs (0, std::nan ("")), 1.0f, { { 1, 1.0f } } },
    { "not a number", std::numeric_limits<float>::quiet_NaN(), 1.0f, { { longestDelay, 1.0f } } },
};

TEST (DelayLineTime, ImpulseReturnsAfterTheDelayInterpolatedAndLimited)
{
    for (const auto& c : tapCases)
    {
        SCOPED_TRACE (c.name);
        DelayLine line;
        prepareWithoutReverb (line, rate, 1);
        line.setSettings (c.delayMs, 0.0f, c.mix);
        // The response runs 8 samples past the furthest tap, so a late or repeated echo just after
        // it is caught as well.
        expectTaps (impulseResponse (line, c.taps.back().first + 8), c.taps);
    }
}

TEST (DelayLineTime, RingHoldsOnePointTwoSecondsWhichBoundTheDelay)
{
    // The ring is 1.2 s of samples plus 4, one per prepared channel: 57,600 + 4 at 48 kHz and
    // 52,920 + 4 at 44.1 kHz.
    for (const auto& [sampleRate, ringLength] : { std::pair { 48000.0, 57604 }, std::pair { 44100.0, 52924 } })
    {
        SCOPED_TRACE (testing::Message() << sampleRate << " Hz");
        DelayLine line;
        prepareWithoutReverb (line, sampleRate, 2);
        ASSERT_EQ (line.bufferLength, ringLength);
        ASSERT_EQ (line.buffers.size(), 2u);
        EXPECT_EQ (line.buffers[1], std::vector<float> (static_cast<size_t> (ringLength), 0.0f));

        // 10 s asks far beyond the ring, so the impulse must come back at the clamp, ring length
        // less 2, which is the last sample but one of a response exactly as long as the ring.
        line.setSettings (10000.0f, 0.0f, 1.0f);
        expectTaps (impulseResponse (line, ringLength), { { ringLength - 2, 1.0f } });
    }
}

TEST (DelayLineTime, SyncedDivisionsLastTheirBeatsAtTheTempo)
{
    // Division 0 lasts four beats (4,000 ms at 60 BPM) and division 7 a sixth of a beat (500 / 6 ≈
    // 83.33 ms at 120 BPM). Division -2 gives the 2,000 ms of four beats at 120 BPM and 12 gives
    // the same as 7, so divisions outside 0 to 7 are held at the ends. A tempo of 0 gives
    // infinity, which setSettings then clamps.
    const struct
    {
        int division;
        double bpm;
        float ms;
    } cases[] = {
        { 3, 120.0, 500.0f },  { 7, 120.0, 83.333336f }, { 2, 90.0, 1000.0f }, { 0, 60.0, 4000.0f },
        { -2, 120.0, 2000.0f }, { 12, 120.0, 83.333336f }, { 0, 0.0, std::numeric_limits<float>::infinity() },
    };

    for (const auto& c : cases)
        EXPECT_FLOAT_EQ (DelayLine::syncedDelayMs (c.division, c.bpm), c.ms) << "division " << c.division << " at " << c.bpm;
}

// Echo k of an impulse starts k delays in. The first is the bare delayed sample; each later one has
// been through the feedback's one-pole once more, so it keeps its sum but spreads out.
TEST (DelayLineFeedback, RepeatsDecayByTheFeedbackAndDarken)
{
    // With a 100-sample delay, echo k fills samples 100k to 100k + 99, and four such windows fit
    // the 400-sample response.
    constexpr int delay = 100;

    // Requested and expected feedback: values are held to 0 to 0.95, and NaN is taken as 0.95.
    for (const auto& [amount, effective] : { std::pair { 0.5f, 0.5f }, std::pair { 0.95f, 0.95f }, std::pair { 2.0f, 0.95f },
                                             std::pair { -1.0f, 0.0f },
                                             std::pair { std::numeric_limits<float>::quiet_NaN(), 0.95f } })
    {
        SCOPED_TRACE (testing::Message() << "feedback " << amount);
        DelayLine line;
        prepareWithoutReverb (line, rate, 1);
        line.setSettings (msFor (delay), amount, 1.0f);
        const auto response = impulseResponse (line, 4 * delay);

        // Sums echo k's window in double. The feedback filter keeps each echo's sum, so only the
        // feedback scales it: 1, then 0.5, then 0.25 for feedback 0.5.
        const auto echoSum = [&] (int k)
        { return std::accumulate (response.begin() + k * delay, response.begin() + (k + 1) * delay, 0.0); };
        EXPECT_NEAR (echoSum (1), 1.0, 1.0e-6);
        EXPECT_NEAR (echoSum (2), effective, 1.0e-4);
        EXPECT_NEAR (echoSum (3), effective * effective, 1.0e-4);

        // The first echo is the raw delayed impulse, so the sample after it is exactly zero.
        EXPECT_EQ (response[delay + 1], 0.0f) << "the output is not filtered";
        // The second echo matches a one-pole whose impulse response is 0.3 · 0.7^n, times the
        // feedback: for feedback 0.5, the samples from 200 on are 0.15, 0.105, 0.0735 and so on.
        for (int n = 0; n < 6; ++n)
            EXPECT_NEAR (response[static_cast<size_t> (2 * delay + n)], effective * 0.3 * std::pow (0.7, n), 1.0e-6) << n;
    }
}

TEST (DelayLineFeedback, LeftAndRightKeepTheirOwnFeedbackPaths)
{
    // Both lines get the same settings. The stereo line's left output must equal the mono response
    // bit for bit and its right must stay silent, so no echo crosses from one channel's ring to
    // the other's.
    DelayLine mono, stereo;
    prepareWithoutReverb (mono, rate, 1);
    prepareWithoutReverb (stereo, rate, 2);
    mono.setSettings (msFor (30.0), 0.8f, 1.0f);
    stereo.setSettings (msFor (30.0), 0.8f, 1.0f);

    juce::AudioBuffer<float> impulseOnLeft (2, 200);
    impulseOnLeft.clear();
    impulseOnLeft.setSample (0, 0, 1.0f);
    stereo.process (impulseOnLeft);

    EXPECT_EQ (channel (impulseOnLeft, 0), impulseResponse (mono, 200));
    EXPECT_EQ (impulseOnLeft.getMagnitude (1, 0, 200), 0.0f);
}

juce::AudioBuffer<float> noiseBuffer (int channels, int samples)
{
    juce::AudioBuffer<float> buffer (channels, samples);
    for (int ch = 0; ch < channels; ++ch)
        buffer.copyFrom (ch, 0, noise (samples, ch + 1).data(), samples);
    return buffer;
}

// With the delay dry, what the line does to the block is the reverb alone: compared with the
// framework's reverb run directly, mono when only one channel has a ring, stereo from two.
TEST (DelayLineReverb, RunsMonoOrStereoOnTheChannelsThatHaveRings)
{
    // prepared is the number of rings, channels the buffer's width, and reverbChannels how the
    // reference reverb runs: stereo on the first two channels, mono on the first, or not at all.
    // Channels beyond the rings stay as they came in, and with no rings the block passes
    // untouched.
    const struct
    {
        int prepared, channels, reverbChannels;
    } cases[] = { { 1, 1, 1 }, { 2, 2, 2 }, { 2, 3, 2 }, { 1, 2, 1 }, { 0, 2, 0 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.channels << " channels, " << c.prepared << " prepared");
        DelayLine line;
        // Reverb settings go in before prepare, and mix 0 makes the delay dry, so the block sees
        // only the reverb.
        line.setReverbSettings (0.7f, 0.6f);
        line.prepare (rate, c.prepared);
        line.setSettings (msFor (50.0), 0.5f, 0.0f);

        // A fresh framework reverb with the same parameters, rate and reset state. EXPECT_EQ on
        // whole channels demands that the line's reverb produce identical samples.
        juce::Reverb reference;
        reference.setParameters (line.reverb.getParameters());
        reference.setSampleRate (rate);
        reference.reset();

        const auto input = noiseBuffer (c.channels, 2048);
        auto expected = input;
        if (c.reverbChannels == 2)
            reference.processStereo (expected.getWritePointer (0), expected.getWritePointer (1), 2048);
        else if (c.reverbChannels == 1)
            reference.processMono (expected.getWritePointer (0), 2048);

        auto out = input;
        line.process (out);
        for (int ch = 0; ch < c.channels; ++ch)
            EXPECT_EQ (channel (out, ch), channel (expected, ch)) << "channel " << ch;
    }
}

TEST (DelayLineReverb, MixSplitsWetAndDryLevels)
{
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    // Room size and mix are both held to 0 to 1, with wet taking the mix and dry the rest. NaN for
    // both gives room 1, wet 1 and dry 0, while damping 0.4, width 1 and no freeze are fixed
    // whatever is passed.
    const struct
    {
        float roomSize, mix;
        float expectedRoomSize, wet, dry;
    } cases[] = {
        { 0.5f, 0.0f, 0.5f, 0.0f, 1.0f },   { 0.5f, 1.0f, 0.5f, 1.0f, 0.0f }, { 0.3f, 0.25f, 0.3f, 0.25f, 0.75f },
        { 1.5f, -0.5f, 1.0f, 0.0f, 1.0f },  { -1.0f, 2.0f, 0.0f, 1.0f, 0.0f }, { nan, nan, 1.0f, 1.0f, 0.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "room " << c.roomSize << ", mix " << c.mix);
        DelayLine line;
        line.setReverbSettings (c.roomSize, c.mix);
        const auto& p = line.reverb.getParameters();
        EXPECT_EQ (p.roomSize, c.expectedRoomSize);
        EXPECT_EQ (p.wetLevel, c.wet);
        EXPECT_EQ (p.dryLevel, c.dry);
        EXPECT_EQ (p.damping, 0.4f);
        EXPECT_EQ (p.width, 1.0f);
        EXPECT_EQ (p.freezeMode, 0.0f);
    }
}

// Shared setup for the state tests: reverb at half mix, two rings, and a fractional 37.5-sample
// delay with feedback 0.9 and half mix, so rings, interpolation, feedback and reverb all carry
// state.
void configure (DelayLine& line)
{
    line.setReverbSettings (0.8f, 0.5f);
    line.prepare (rate, 2);
    line.setSettings (msFor (37.5), 0.9f, 0.5f);
}

TEST (DelayLineState, CarriesAcrossBlocks)
{
    DelayLine whole, split;
    configure (whole);
    configure (split);

    auto expected = noiseBuffer (2, 3000);
    auto out = expected;
    whole.process (expected);

    // Feeds the same noise in 128-sample blocks, 23 full ones and a last one of 56 (3,000 −
    // 2,944). Each block refers into out's channels at start, so the split line writes in place,
    // and exact equality means nothing depends on where blocks begin.
    for (int start = 0; start < out.getNumSamples(); start += 128)
    {
        juce::AudioBuffer<float> block (out.getArrayOfWritePointers(), 2, start, std::min (128, out.getNumSamples() - start));
        split.process (block);
    }

    for (int ch = 0; ch < 2; ++ch)
        EXPECT_EQ (channel (out, ch), channel (expected, ch)) << "channel " << ch;
}

TEST (DelayLineState, PrepareEmptiesTheRingsAndTheReverbTail)
{
    DelayLine line;
    configure (line);
    auto loud = noiseBuffer (2, 3000);
    line.process (loud);

    // A second prepare after a loud run must leave no echo or reverb tail: silence in gives
    // exactly zero out on both channels.
    line.prepare (rate, 2);
    juce::AudioBuffer<float> silence (2, 3000);
    silence.clear();
    line.process (silence);

    EXPECT_EQ (silence.getMagnitude (0, 3000), 0.0f);
    EXPECT_EQ (line.feedback, 0.9f) << "the settings outlive prepare";
}
} // namespace
