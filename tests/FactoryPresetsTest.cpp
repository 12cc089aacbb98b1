/*
 * Checks the factory preset table and what loading a preset does to the processor. The circle and
 * zigzag path builders are tested directly. The fixture first pushes every parameter away from its
 * default and draws a path on every scan. It then loads a preset and compares normalised parameter
 * values and raw scan paths, copied under the processor's scan path lock. Loading must set the
 * listed values, return the rest to their defaults and replace every path. It must also give the
 * same state when repeated and ignore indices outside the table. A final test runs noise through
 * each preset and bounds the output level.
 */
#include "ProcessorTestAccess.h"
#include "TestSignals.h"

#include "engine/FactoryPresets.h"
#include "engine/OndrilAudioProcessor.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using ScanPaths = std::array<ScanPath, numScans>;

// Looks a parameter up by its ID; a failed lookup is reported together with the ID that was asked
// for.
juce::RangedAudioParameter& parameter (OndrilAudioProcessor& processor, const juce::String& id)
{
    auto* found = processor.parameters.getParameter (id);
    EXPECT_NE (found, nullptr) << id;
    return *found;
}

float plainValue (const juce::RangedAudioParameter& p)
{
    // getValue is normalised to 0..1, and convertFrom0to1 maps it back into the parameter's own
    // range, so preset values can be compared in their listed units.
    return p.convertFrom0to1 (p.getValue());
}

class FactoryPresets : public ::testing::Test
{
protected:
    // Every parameter off its default and a drawn path on every scan, so that whatever a load
    // leaves behind shows.
    void disturbEverything()
    {
        for (auto* p : ranged())
            p->setValueNotifyingHost (p->getDefaultValue() < 0.5f ? 0.9f : 0.1f);

        for (int i = 0; i < numScans; ++i)
            processor.setScanPath (i, { { 0.1f, 0.2f }, { 0.3f, 0.4f }, { 0.5f, 0.6f } });
    }

    std::vector<juce::RangedAudioParameter*> ranged()
    {
        std::vector<juce::RangedAudioParameter*> all;
        for (auto* p : processor.getParameters())
            all.push_back (dynamic_cast<juce::RangedAudioParameter*> (p));
        return all;
    }

    std::vector<float> normalisedValues()
    {
        std::vector<float> values;
        for (const auto* p : ranged())
            values.push_back (p->getValue());
        return values;
    }

    ScanPaths rawPaths()
    {
        // rawScanPaths is copied while holding scanPathLock.
        const juce::ScopedLock lock (processor.scanPathLock);
        return processor.rawScanPaths;
    }

    float plain (const juce::String& id) { return plainValue (parameter (processor, id)); }

    juce::String choiceName (const juce::String& id)
    {
        return dynamic_cast<juce::AudioParameterChoice&> (parameter (processor, id)).getCurrentChoiceName();
    }

    OndrilAudioProcessor processor;
};

TEST (FactoryPresetPaths, CircleStartsRightOfItsCentreAndTurnsTowardsPositiveY)
{
    // Centre (0.5, 0.5), radius 0.32: the first point is at x = 0.5 + 0.32 = 0.82 on the centre's
    // height, and the next point has a larger y.
    const auto circle = makeCirclePath (0.5f, 0.5f, 0.32f);

    ASSERT_EQ (circle.size(), 48u);
    EXPECT_FLOAT_EQ (circle.front().x, 0.82f);
    EXPECT_FLOAT_EQ (circle.front().y, 0.5f);
    EXPECT_GT (circle[1].y, 0.5f);
    EXPECT_LT (circle.back().y, 0.5f) << "the last point lies one step before the first";

    for (const auto& point : circle)
        EXPECT_NEAR (point.getDistanceFrom ({ 0.5f, 0.5f }), 0.32f, 1.0e-6f);
}

TEST (FactoryPresetPaths, ZigzagCrossesInSixEqualStepsAlternatingItsHeights)
{
    // Seven points from x = 0.15 to 0.85 give six steps of 0.7 / 6 ≈ 0.1167; even indices take the
    // first height (0.35) and odd ones the second, so the last point, index 6, is back at 0.35.
    const auto zigzag = makeZigzagPath (0.15f, 0.85f, 0.35f, 0.65f);

    ASSERT_EQ (zigzag.size(), 7u);
    EXPECT_FLOAT_EQ (zigzag.front().x, 0.15f);
    EXPECT_FLOAT_EQ (zigzag.back().x, 0.85f);
    EXPECT_FLOAT_EQ (zigzag.back().y, 0.35f);

    for (size_t i = 0; i < zigzag.size(); ++i)
    {
        EXPECT_NEAR (zigzag[i].x, 0.15f + 0.7f * static_cast<float> (i) / 6.0f, 1.0e-6f) << i;
        EXPECT_EQ (zigzag[i].y, i % 2 == 0 ? 0.35f : 0.65f) << i;
    }
}

// For each preset, the table gives its name, how many values it lists and how many points its path
// has on each scan; every preset lists feed, kill and flow first.
TEST_F (FactoryPresets, TableHoldsTheEightPresetsInOrderWithTheirPathsPerScan)
{
    const struct
    {
        const char* name;
        size_t values;
        std::array<size_t, numScans> pathPoints;
    } expected[] = {
        { "Drift Filter", 15, { 0, 0, 0 } },    { "Tidal Reverb", 18, { 48, 0, 0 } },
        { "Granular Cloud", 19, { 0, 0, 0 } },  { "Proximity Pulse", 16, { 48, 48, 0 } },
        { "Shimmer Shift", 14, { 7, 0, 0 } },   { "Stereo Bloom", 17, { 0, 0, 0 } },
        { "Spectral Wash", 24, { 48, 0, 0 } },  { "Mitosis Stutter", 18, { 0, 0, 0 } },
    };

    const auto& presets = getFactoryPresets();
    ASSERT_EQ (processor.getNumFactoryPresets(), 8);
    ASSERT_EQ (presets.size(), 8u);
    // A second call returning the same address shows the table is built once and kept.
    EXPECT_EQ (&presets, &getFactoryPresets()) << "built once";

    for (size_t i = 0; i < presets.size(); ++i)
    {
        const auto& preset = presets[i];
        EXPECT_EQ (preset.name, expected[i].name);
        EXPECT_EQ (processor.getFactoryPresetName (static_cast<int> (i)), expected[i].name);
        ASSERT_EQ (preset.values.size(), expected[i].values) << preset.name;
        EXPECT_EQ (preset.values[0].id, "feed") << preset.name;
        EXPECT_EQ (preset.values[1].id, "kill") << preset.name;
        EXPECT_EQ (preset.values[2].id, "flow") << preset.name;

        for (size_t s = 0; s < numScans; ++s)
            EXPECT_EQ (preset.paths[s].size(), expected[i].pathPoints[s]) << preset.name << " scan " << s;
    }
}

TEST_F (FactoryPresets, IndicesOutsideTheTableHaveNoNameAndChangeNothing)
{
    disturbEverything();
    const auto values = normalisedValues();
    const auto paths = rawPaths();

    // -1 lies below the table and 8 is one past its last entry; both must leave the disturbed
    // values and paths exactly as they were.
    for (const int index : { -1, 8 })
    {
        EXPECT_TRUE (processor.getFactoryPresetName (index).isEmpty()) << index;
        processor.loadFactoryPreset (index);
        EXPECT_EQ (normalisedValues(), values) << index;
        EXPECT_EQ (rawPaths(), paths) << index;
    }
}

TEST_F (FactoryPresets, EveryListedValueReadsBackInItsOwnUnits)
{
    for (int index = 0; index < processor.getNumFactoryPresets(); ++index)
    {
        processor.loadFactoryPreset (index);

        for (const auto& [id, value] : getFactoryPresets()[static_cast<size_t> (index)].values)
        {
            const auto& p = parameter (processor, id);
            // Compared within snapTolerance for that parameter rather than exactly, since a value
            // read back through the parameter need not equal the listed float bit for bit.
            EXPECT_NEAR (plainValue (p), value, snapTolerance (p)) << processor.getFactoryPresetName (index) << ": " << id;
        }
    }
}

// Drawn paths give way to the preset's own, or to none (as "Drift Filter" has none).
TEST_F (FactoryPresets, EverythingUnlistedEndsAtItsDefaultAndThePathsAreThePresetsOwn)
{
    for (int index = 0; index < processor.getNumFactoryPresets(); ++index)
    {
        const auto& preset = getFactoryPresets()[static_cast<size_t> (index)];
        disturbEverything();
        processor.loadFactoryPreset (index);

        for (const auto* p : ranged())
        {
            const auto listed = std::any_of (preset.values.begin(), preset.values.end(),
                                             [p] (const ParameterValue& v) { return v.id == p->getParameterID(); });
            if (! listed)
            {
                // Unlisted parameters must match their default exactly in normalised form, not
                // merely come near it.
                EXPECT_EQ (p->getValue(), p->getDefaultValue()) << preset.name << ": " << p->getParameterID();
            }
        }

        // These four are checked in plain units after every load: output gain 0, mix 1, bypass off
        // and MIDI out off.
        EXPECT_EQ (plain ("outputGain"), 0.0f) << preset.name;
        EXPECT_EQ (plain ("mix"), 1.0f) << preset.name;
        EXPECT_EQ (plain ("bypass"), 0.0f) << preset.name;
        EXPECT_EQ (plain ("midiOutEnable"), 0.0f) << preset.name;

        // The whole array is compared, so a scan the preset gives no path must come back empty,
        // and hasScanPath must agree scan by scan.
        EXPECT_EQ (rawPaths(), preset.paths) << preset.name;
        for (int s = 0; s < numScans; ++s)
            EXPECT_EQ (processor.hasScanPath (s), ! preset.paths[static_cast<size_t> (s)].empty()) << preset.name << " scan " << s;
    }
}

TEST_F (FactoryPresets, ProximityPulseCirclesTwoSyncedScansAndDrivesVolumeByTheirDistance)
{
    ASSERT_EQ (processor.getFactoryPresetName (3), "Proximity Pulse");
    disturbEverything();
    // Index 3 is Proximity Pulse, as the assertion above confirms before loading.
    processor.loadFactoryPreset (3);

    const auto paths = rawPaths();
    const juce::Point<float> centres[] = { { 0.35f, 0.5f }, { 0.65f, 0.5f } };

    for (size_t s = 0; s < 2; ++s)
    {
        ASSERT_EQ (paths[s].size(), 48u) << "scan " << s + 1;
        // Each circle has radius 0.16, so the first points sit at x = 0.35 + 0.16 = 0.51 and 0.65
        // + 0.16 = 0.81.
        EXPECT_FLOAT_EQ (paths[s].front().x, centres[s].x + 0.16f);
        for (const auto& point : paths[s])
            EXPECT_NEAR (point.getDistanceFrom (centres[s]), 0.16f, 1.0e-6f) << "scan " << s + 1;
    }

    EXPECT_TRUE (paths[2].empty());
    EXPECT_FALSE (processor.hasScanPath (2));

    EXPECT_EQ (plain ("s0sync"), 1.0f);
    EXPECT_EQ (plain ("s1sync"), 1.0f);
    EXPECT_EQ (choiceName ("s0div"), "1/4");
    EXPECT_EQ (choiceName ("s1div"), "1/8");
    EXPECT_EQ (choiceName ("proxPair"), "S1-S2");
    EXPECT_EQ (choiceName ("proxTarget"), "Volume");
    EXPECT_NEAR (plain ("proxDepth"), 0.85f, 1.0e-6f);
}

TEST_F (FactoryPresets, LoadingTwiceLeavesWhatLoadingOnceLeaves)
{
    for (int index = 0; index < processor.getNumFactoryPresets(); ++index)
    {
        disturbEverything();
        processor.loadFactoryPreset (index);
        const auto values = normalisedValues();
        const auto paths = rawPaths();

        // A second load over the state the first one left must change nothing.
        processor.loadFactoryPreset (index);
        EXPECT_EQ (normalisedValues(), values) << processor.getFactoryPresetName (index);
        EXPECT_EQ (rawPaths(), paths) << processor.getFactoryPresetName (index);
    }
}

// White noise at -20 dBFS RMS through each preset: the output must stay finite and at a level a
// listener would expect from an effect, neither vanished nor blown up.
TEST (FactoryPresetSound, NoiseThroughEveryPresetStaysFiniteAndWithinALevelWindow)
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;
    // 188 blocks of 512 samples are 96256 samples, just over two seconds at 48 kHz.
    constexpr int blocks = 188; // two seconds
    // Only blocks 94 to 187 are measured, so the level reflects the state after the first second.
    constexpr int measuredBlocks = 94; // the last second
    // Uniform noise in -a..a has RMS a / sqrt 3, so a = 0.1 × sqrt 3 ≈ 0.173 gives RMS 0.1, which
    // is -20 dBFS.
    const float amplitude = 0.1f * std::sqrt (3.0f); // uniform noise of RMS 0.1

    for (int index = 0; index < static_cast<int> (getFactoryPresets().size()); ++index)
    {
        OndrilAudioProcessor processor;
        processor.prepareToPlay (sampleRate, blockSize);
        processor.loadFactoryPreset (index);

        // The two channels use different seeds, so left and right carry different noise.
        const auto left = testSignals::noise (blocks * blockSize, 1, amplitude);
        const auto right = testSignals::noise (blocks * blockSize, 2, amplitude);
        std::vector<float> output;
        bool finite = true;
        juce::MidiBuffer midi;

        for (int b = 0; b < blocks; ++b)
        {
            // A fresh buffer for each block, filled from the next slice of each noise signal.
            juce::AudioBuffer<float> buffer (2, blockSize);
            buffer.copyFrom (0, 0, left.data() + b * blockSize, blockSize);
            buffer.copyFrom (1, 0, right.data() + b * blockSize, blockSize);
            processor.processBlock (buffer, midi);
            // Cleared after each block so that whatever processBlock left in it does not reach the
            // next block.
            midi.clear();

            for (int ch = 0; ch < 2; ++ch)
                for (const float x : testSignals::channel (buffer, ch))
                    finite = finite && std::isfinite (x);

            if (b >= blocks - measuredBlocks)
                for (int ch = 0; ch < 2; ++ch)
                {
                    const auto samples = testSignals::channel (buffer, ch);
                    output.insert (output.end(), samples.begin(), samples.end());
                }
        }

        const auto name = processor.getFactoryPresetName (index);
        // One RMS over both channels' samples from the last second; the level must lie between -60
        // dB and +6 dB.
        const double level = testSignals::decibels (testSignals::rms (output));
        EXPECT_TRUE (finite) << name;
        EXPECT_GT (level, -60.0) << name;
        EXPECT_LT (level, 6.0) << name;
    }
}
} // namespace
