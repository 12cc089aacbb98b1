/*
 * Tests `StereoStage`, which takes width, pan and volume through `setSettings` and then rewrites
 * an audio buffer in place with `process`. A table of cases gives the expected left and right
 * outputs as functions of each input pair, including settings past both ends of their ranges.
 * Other tests cover a mono buffer, channels beyond the first two, an empty buffer, and NaN
 * settings.
 */
#include "TestSignals.h"

#include "engine/stages/StereoStage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
using namespace testSignals;

// A short input pair, with a zero on the left in the last sample.
const std::vector<float> left { 0.6f, -0.3f, 0.0f };
const std::vector<float> right { -0.2f, 0.5f, 0.4f };
const double sqrt2 = std::sqrt (2.0);

juce::AudioBuffer<float> stereoInput (int channels = 2)
{
    // The buffer is cleared first, so any channel past the first two stays silent.
    juce::AudioBuffer<float> buffer (channels, 3);
    buffer.clear();
    buffer.copyFrom (0, 0, left.data(), 3);
    buffer.copyFrom (1, 0, right.data(), 3);
    return buffer;
}

StereoStage stageWith (float width, float pan, float volume)
{
    StereoStage stage;
    stage.setSettings (width, pan, volume);
    return stage;
}

// Expected outputs as functions of one input pair; settings outside their ranges act as the
// nearest end.
struct StereoCase
{
    const char* name;
    float width, pan, volume;
    double (*expectedLeft) (double l, double r);
    double (*expectedRight) (double l, double r);
};

// Widths follow mid (l+r)/2 plus width times side (l-r)/2; width 2 gives (l+r)/2 + (l-r) =
// (3l-r)/2. A hard pan moves all the power to one side, scaling it by √2. "beyond every end"
// clamps to width 2, pan -1 and volume 2, which gives √2·(3l-r)/2·2.
const StereoCase stereoCases[] = {
    { "centre, full width", 1.0f, 0.0f, 1.0f, [] (double l, double) { return l; }, [] (double, double r) { return r; } },
    { "mono", 0.0f, 0.0f, 1.0f, [] (double l, double r) { return (l + r) / 2; }, [] (double l, double r) { return (l + r) / 2; } },
    { "double width", 2.0f, 0.0f, 1.0f, [] (double l, double r) { return (3 * l - r) / 2; },
      [] (double l, double r) { return (3 * r - l) / 2; } },
    { "hard left", 1.0f, -1.0f, 1.0f, [] (double l, double) { return sqrt2 * l; }, [] (double, double) { return 0.0; } },
    { "hard right", 1.0f, 1.0f, 1.0f, [] (double, double) { return 0.0; }, [] (double, double r) { return sqrt2 * r; } },
    { "half volume", 1.0f, 0.0f, 0.5f, [] (double l, double) { return l / 2; }, [] (double, double r) { return r / 2; } },
    { "silent", 1.0f, 0.0f, 0.0f, [] (double, double) { return 0.0; }, [] (double, double) { return 0.0; } },
    { "beyond every end", 5.0f, -3.0f, 9.0f, [] (double l, double r) { return sqrt2 * (3 * l - r); },
      [] (double, double) { return 0.0; } },
    { "below every end", -1.0f, 0.0f, -1.0f, [] (double, double) { return 0.0; }, [] (double, double) { return 0.0; } },
};

TEST (StereoStage, WidthPanAndVolumeShapeThePair)
{
    for (const auto& c : stereoCases)
    {
        SCOPED_TRACE (c.name);
        auto buffer = stereoInput();
        stageWith (c.width, c.pan, c.volume).process (buffer);

        for (int i = 0; i < 3; ++i)
        {
            const auto l = static_cast<double> (left[static_cast<size_t> (i)]);
            const auto r = static_cast<double> (right[static_cast<size_t> (i)]);
            EXPECT_NEAR (buffer.getSample (0, i), c.expectedLeft (l, r), 1.0e-6) << "left " << i;
            EXPECT_NEAR (buffer.getSample (1, i), c.expectedRight (l, r), 1.0e-6) << "right " << i;
        }
    }
}

TEST (StereoStage, MonoTakesOnlyTheVolume)
{
    const auto input = noise (64);
    auto buffer = toBuffer (input, 1);
    // With one channel, width and pan play no part, and the result must equal input × 0.5 exactly.
    stageWith (0.0f, 1.0f, 0.5f).process (buffer);

    for (int i = 0; i < 64; ++i)
        EXPECT_EQ (buffer.getSample (0, i), input[static_cast<size_t> (i)] * 0.5f);
}

TEST (StereoStage, LeavesChannelsBeyondThePairAlone)
{
    auto buffer = stereoInput (3);
    buffer.copyFrom (2, 0, left.data(), 3);
    stageWith (0.3f, 0.6f, 1.7f).process (buffer);
    // The third channel must come out exactly as it went in.
    EXPECT_EQ (channel (buffer, 2), left);

    juce::AudioBuffer<float> none; // nothing to do, and nothing to trip over
    stageWith (1.0f, 0.0f, 2.0f).process (none);
}

TEST (StereoStage, NotANumberSettingsLandAtTheTopOfTheirRanges)
{
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    const auto stage = stageWith (nan, nan, nan);
    // The settings are read back from the stage's fields; each NaN ends at the top of its range:
    // width 2, pan 1, volume 2.
    EXPECT_EQ (stage.width, 2.0f);
    EXPECT_EQ (stage.pan, 1.0f);
    EXPECT_EQ (stage.volume, 2.0f);
}
} // namespace
