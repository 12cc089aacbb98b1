/*
 * Tests the frequency shifter, which splits the signal into two allpass chains and mixes the
 * shifted result with the dry input. A positive shift moves a tone down. Most tests build a fresh
 * shifter per call, process a sine or noise and measure amplitudes only after the chains have
 * settled. Others check how the mix blends dry and shifted signal, that each prepared channel is
 * processed alike and extra channels pass unchanged, and that the oscillator phase stays wrapped.
 * A last test checks that state carries across blocks until prepare resets it.
 */
#include "TestSignals.h"

#include "engine/stages/FrequencyShifter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace
{
using namespace testSignals;

constexpr double rate = 48000.0;
constexpr int length = 24000;
// 8000 samples at 48 kHz is one sixth of a second.
constexpr int settled = 8000; // the slowest allpass section has long decayed by then
constexpr float amplitude = 0.5f;

// Each call prepares a new shifter, so results never depend on earlier calls.
juce::AudioBuffer<float> shift (const std::vector<float>& input, double hz, float mix, int channels = 1)
{
    FrequencyShifter shifter;
    shifter.prepare (rate, channels);
    shifter.setSettings (hz, mix);
    auto buffer = toBuffer (input, channels);
    shifter.process (buffer);
    return buffer;
}

std::vector<float> settledOutput (double inputHz, double shiftHz, float mix)
{
    // Only the output from sample settled onward is kept for measuring.
    return channel (shift (sine (inputHz, rate, length, amplitude), shiftHz, mix), 0, settled);
}

// The split between the chains is 90 degrees minus e; the unwanted sideband then sits
// cot (e / 2) below the wanted one. Splits: about 88 degrees at 200 Hz (the 29 dB), 71 at 1 kHz,
// 37 at 3 kHz, and less still at 5 kHz.
struct SidebandCase
{
    double inputHz, shiftHz;
    double mainHz, otherHz;
    double ratioDb;
};

const SidebandCase sidebandCases[] = {
    { 200.0, 50.0, 150.0, 250.0, 29.0 },
    { 200.0, -50.0, 250.0, 150.0, 29.0 },
    { 1000.0, 100.0, 900.0, 1100.0, 15.5 },
    { 3000.0, 100.0, 2900.0, 3100.0, 6.0 },
    { 5000.0, 100.0, 4900.0, 5100.0, 0.0 },
};

TEST (FrequencyShifterSidebands, PositiveShiftLowersAndTheOtherSidebandGrowsWithFrequency)
{
    for (const auto& c : sidebandCases)
    {
        SCOPED_TRACE (testing::Message() << c.inputHz << " Hz shifted by " << c.shiftHz << " Hz");
        const auto out = settledOutput (c.inputHz, c.shiftHz, 1.0f);
        const double main = amplitudeAt (out, c.mainHz, rate);
        const double other = amplitudeAt (out, c.otherHz, rate);

        EXPECT_NEAR (decibels (main / other), c.ratioDb, 1.5);
        // The input frequency itself must be all but gone, under 0.001 in amplitude.
        EXPECT_LT (amplitudeAt (out, c.inputHz, rate), 0.001);
        // Between them the two sidebands carry all of the input's power.
        EXPECT_NEAR (main * main + other * other, amplitude * amplitude, 0.01 * amplitude * amplitude);
    }
}

TEST (FrequencyShifter, ZeroShiftRightAfterPrepareIsAnAllpassCopy)
{
    for (const double hz : { 50.0, 1000.0, 10000.0, 20000.0 })
    {
        SCOPED_TRACE (testing::Message() << hz << " Hz");
        const auto input = sine (hz, rate, length, amplitude);
        const auto out = channel (shift (input, 0.0, 1.0f), 0);

        const std::vector<float> settledIn (input.begin() + settled, input.end());
        const std::vector<float> settledOut (out.begin() + settled, out.end());
        // RMS must match within 0.5 %, while the waveform must differ by more than 0.01 somewhere,
        // as the chains move the phase without changing the level.
        EXPECT_NEAR (rms (settledOut), rms (settledIn), 0.005 * rms (settledIn));

        double largestDifference = 0.0;
        for (size_t i = 0; i < settledIn.size(); ++i)
            largestDifference = std::max (largestDifference, std::abs (static_cast<double> (settledOut[i] - settledIn[i])));
        EXPECT_GT (largestDifference, 0.01) << "the phase must have moved";
    }
}

// Mixes outside 0..1 act as their nearest end.
TEST (FrequencyShifter, MixBlendsDryAndShifted)
{
    const struct
    {
        float mix;
        double dry, shifted;
    } cases[] = { { 0.0f, 0.5, 0.0 }, { 0.5f, 0.25, 0.25 }, { 1.0f, 0.0, 0.5 }, { 1.5f, 0.0, 0.5 }, { -1.0f, 0.5, 0.0 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "mix " << c.mix);
        const auto out = settledOutput (200.0, 50.0, c.mix);
        // An input of 0.5 splits as dry × (1 - mix) and shifted × mix, so mix 0.5 leaves 0.25 in
        // each.
        EXPECT_NEAR (amplitudeAt (out, 200.0, rate), c.dry, 0.005);
        EXPECT_NEAR (amplitudeAt (out, 150.0, rate), c.shifted, 0.005);
    }
}

TEST (FrequencyShifter, MixZeroGivesTheDryInputExactly)
{
    const auto input = noise (4096);
    const auto out = channel (shift (input, 321.0, 0.0f), 0);
    // With mix 0 the output must equal the input sample for sample, not just come close.
    EXPECT_EQ (out, input);
}

TEST (FrequencyShifter, ChannelsAreShiftedAlikeWithOneOscillator)
{
    const auto left = sine (300.0, rate, 4096);
    const auto right = noise (4096);

    FrequencyShifter shifter;
    shifter.prepare (rate, 2);
    shifter.setSettings (-120.0, 0.8f);
    // Three channels are given to a shifter prepared for two, so the third has no state of its
    // own.
    juce::AudioBuffer<float> stereo (3, 4096);
    stereo.copyFrom (0, 0, left.data(), 4096);
    stereo.copyFrom (1, 0, right.data(), 4096);
    stereo.copyFrom (2, 0, right.data(), 4096);
    shifter.process (stereo);

    // Each prepared channel must equal a mono run of the same input, so channels neither share
    // chain state nor disturb each other.
    EXPECT_EQ (channel (stereo, 0), channel (shift (left, -120.0, 0.8f), 0));
    EXPECT_EQ (channel (stereo, 1), channel (shift (right, -120.0, 0.8f), 0));
    EXPECT_EQ (channel (stereo, 2), right) << "a channel without a state passes unchanged";
}

TEST (FrequencyShifter, PhaseStaysWithinOneTurn)
{
    for (const double hz : { 500.0, -500.0 })
    {
        for (const double sampleRate : { 48000.0, 1100.0 })
        {
            FrequencyShifter shifter;
            shifter.prepare (sampleRate, 1);
            shifter.setSettings (hz, 1.0f);
            juce::AudioBuffer<float> oneSample (1, 1);

            for (int i = 0; i < 2000; ++i)
            {
                shifter.process (oneSample);
                // At 1100 Hz a 500 Hz shift advances the phase by 2π × 500 / 1100 ≈ 2.86 rad per
                // sample; negative shifts move it downward, and both must stay within 0..2π.
                ASSERT_GE (shifter.phase, 0.0) << hz << " Hz at " << sampleRate << " Hz, sample " << i;
                ASSERT_LT (shifter.phase, juce::MathConstants<double>::twoPi) << hz << " Hz at " << sampleRate << " Hz, sample " << i;
            }
        }
    }
}

// prepare clears the chains and the oscillator but keeps the shift and the mix.
TEST (FrequencyShifter, CarriesStateAcrossBlocksUntilPrepared)
{
    const auto input = noise (3000);
    const auto expected = channel (shift (input, 75.0, 0.7f), 0);

    FrequencyShifter shifter;
    // Settings are set once before the first prepare, and both runs must still produce the
    // expected output.
    shifter.setSettings (75.0, 0.7f);

    for (int run = 0; run < 2; ++run)
    {
        shifter.prepare (rate, 1);
        auto buffer = toBuffer (input, 1);

        for (int start = 0; start < buffer.getNumSamples(); start += 256)
        {
            // A view onto the same samples, 256 long; 3000 = 11 × 256 + 184, so the last block
            // holds 184.
            juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), 1, start,
                                            std::min (256, buffer.getNumSamples() - start));
            shifter.process (block);
        }

        EXPECT_EQ (channel (buffer, 0), expected) << "run " << run;
    }
}
} // namespace
