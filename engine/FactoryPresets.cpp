/*
 * Defines the factory presets. Each is a name, a list of parameter IDs with plain values, and an
 * optional path for each scan. Each list holds only what differs from the defaults. The presets
 * are built once into a static vector. Loading one resets every parameter, clears every scan path,
 * writes the listed values, then installs the non-empty paths.
 */
#include "engine/FactoryPresets.h"

#include "engine/OndrilAudioProcessor.h"

#include <cmath>

namespace
{
constexpr float twoPi = 6.2831855f;
constexpr int circlePoints = 48;
constexpr int zigzagPoints = 7;

// Plain values of switches and choices, as the presets write them.
constexpr float on = 1.0f;
// A choice parameter's plain value is its index, so these must stay in step with the order of the
// layout's choice lists.
constexpr float quarterNote = 3.0f; // "1/4"
constexpr float eighthNote = 5.0f;  // "1/8"
constexpr float scans1And2 = 1.0f;  // proximity pair "S1-S2"

// Turns a modulation target into the plain value a "…target" choice takes; choiceOf truncates it
// back to the same index.
constexpr float target (int modulationTarget)
{
    return static_cast<float> (modulationTarget);
}

using namespace ModulationTarget;

// The trailing {} leaves all three scan paths empty, so only the probes modulate here.
FactoryPreset driftFilter()
{
    return { "Drift Filter",
             { { "feed", 0.0545f }, { "kill", 0.062f }, { "flow", 0.18f },
               { "filterEnable", on }, { "filtCutoff", 700.0f }, { "filtReso", 0.25f }, { "filtMorph", 0.3f },
               { "p0x", 0.3f }, { "p0y", 0.5f }, { "p0target", target (filterCutoff) }, { "p0depth", 0.8f },
               { "p1x", 0.7f }, { "p1y", 0.4f }, { "p1target", target (filterMorph) }, { "p1depth", 0.5f } },
             {} };
}

// Scan rate is in cycles per second of phase, so s0rate 0.07 takes about 14.3 s to run once along
// the circle and back.
FactoryPreset tidalReverb()
{
    return { "Tidal Reverb",
             { { "feed", 0.014f }, { "kill", 0.045f }, { "flow", 0.12f },
               { "filterEnable", on }, { "filtCutoff", 2200.0f },
               { "spaceEnable", on }, { "reverbSize", 0.85f }, { "reverbMix", 0.4f },
               { "delayMix", 0.15f }, { "delayTime", 420.0f }, { "delayFeedback", 0.3f },
               { "p0x", 0.35f }, { "p0y", 0.45f }, { "p0target", target (filterCutoff) }, { "p0depth", 0.5f },
               { "s0target", target (reverbMix) }, { "s0depth", 0.7f }, { "s0rate", 0.07f } },
             { makeCirclePath (0.5f, 0.5f, 0.32f), {}, {} } };
}

FactoryPreset granularCloud()
{
    return { "Granular Cloud",
             { { "feed", 0.0545f }, { "kill", 0.062f }, { "flow", 0.3f },
               { "grainEnable", on }, { "grainSize", 90.0f }, { "grainDensity", 0.6f },
               { "grainSpread", 0.55f }, { "grainMix", 0.6f },
               { "spaceEnable", on }, { "reverbMix", 0.3f }, { "reverbSize", 0.6f },
               { "p0x", 0.3f }, { "p0y", 0.4f }, { "p0target", target (grainSize) }, { "p0depth", 0.7f },
               { "p1x", 0.66f }, { "p1y", 0.55f }, { "p1target", target (grainMix) }, { "p1depth", 0.5f } },
             {} };
}

// Both scans have target none, so they feed only the proximity reading. With proxRange 0.5, heads
// 0.3 apart give 1 − 0.3/0.5 = 0.4.
FactoryPreset proximityPulse()
{
    return { "Proximity Pulse",
             { { "feed", 0.0367f }, { "kill", 0.0649f }, { "flow", 0.4f },
               { "filterEnable", on }, { "filtCutoff", 1400.0f }, { "filtReso", 0.2f },
               { "s0target", target (none) }, { "s0sync", on }, { "s0div", quarterNote },
               { "s1target", target (none) }, { "s1sync", on }, { "s1div", eighthNote },
               { "proxPair", scans1And2 }, { "proxRange", 0.5f }, { "proxTarget", target (volume) }, { "proxDepth", 0.85f } },
             { makeCirclePath (0.35f, 0.5f, 0.16f), makeCirclePath (0.65f, 0.5f, 0.16f), {} } };
}

// shiftHz is 0, so any frequency shift comes only from scan 0's modulation of freqShift.
FactoryPreset shimmerShift()
{
    return { "Shimmer Shift",
             { { "feed", 0.0545f }, { "kill", 0.062f }, { "flow", 0.16f },
               { "filterEnable", on }, { "filtCutoff", 3000.0f },
               { "shiftEnable", on }, { "shiftHz", 0.0f }, { "shiftMix", 0.55f },
               { "spaceEnable", on }, { "reverbSize", 0.7f }, { "reverbMix", 0.35f },
               { "s0target", target (freqShift) }, { "s0depth", 0.6f }, { "s0rate", 0.09f } },
             { makeZigzagPath (0.15f, 0.85f, 0.35f, 0.65f), {}, {} } };
}

FactoryPreset stereoBloom()
{
    return { "Stereo Bloom",
             { { "feed", 0.058f }, { "kill", 0.065f }, { "flow", 0.18f },
               { "filterEnable", on }, { "filtCutoff", 2000.0f },
               { "stereoEnable", on }, { "stereoWidth", 1.25f },
               { "spaceEnable", on }, { "reverbMix", 0.25f },
               { "p0x", 0.32f }, { "p0y", 0.4f }, { "p0target", target (width) }, { "p0depth", 0.6f },
               { "p1x", 0.68f }, { "p1y", 0.6f }, { "p1target", target (pan) }, { "p1depth", 0.7f } },
             {} };
}

FactoryPreset spectralWash()
{
    return { "Spectral Wash",
             { { "feed", 0.014f }, { "kill", 0.045f }, { "flow", 0.1f },
               { "filterEnable", on }, { "filtCutoff", 1500.0f }, { "filtMorph", 0.2f },
               { "grainEnable", on }, { "grainSize", 130.0f }, { "grainSpread", 0.7f }, { "grainMix", 0.5f },
               { "spaceEnable", on }, { "reverbSize", 0.9f }, { "reverbMix", 0.45f },
               { "p0x", 0.3f }, { "p0y", 0.5f }, { "p0target", target (filterCutoff) }, { "p0depth", 0.5f },
               { "p1x", 0.7f }, { "p1y", 0.45f }, { "p1target", target (grainMix) }, { "p1depth", 0.5f },
               { "s0target", target (reverbSize) }, { "s0depth", 0.5f }, { "s0rate", 0.05f } },
             { makeCirclePath (0.5f, 0.5f, 0.28f), {}, {} } };
}

FactoryPreset mitosisStutter()
{
    return { "Mitosis Stutter",
             { { "feed", 0.0367f }, { "kill", 0.0649f }, { "flow", 0.65f },
               { "grainEnable", on }, { "grainSize", 28.0f }, { "grainDensity", 0.8f },
               { "grainSpread", 0.2f }, { "grainMix", 0.7f },
               { "filterEnable", on }, { "filtCutoff", 1800.0f },
               { "p0x", 0.4f }, { "p0y", 0.4f }, { "p0target", target (grainSize) }, { "p0depth", 0.8f },
               { "p1x", 0.6f }, { "p1y", 0.6f }, { "p1target", target (grainMix) }, { "p1depth", 0.5f } },
             {} };
}

// Returns null for an index outside the list, for example -1 or 8, and callers then do nothing.
const FactoryPreset* findPreset (int index)
{
    const auto& presets = getFactoryPresets();
    return juce::isPositiveAndBelow (index, presets.size()) ? &presets[static_cast<size_t> (index)] : nullptr;
}
} // namespace

// This order fixes each preset's index for the name and load calls.
std::vector<FactoryPreset> buildFactoryPresets()
{
    return { driftFilter(), tidalReverb(), granularCloud(), proximityPulse(),
             shimmerShift(), stereoBloom(), spectralWash(), mitosisStutter() };
}

const std::vector<FactoryPreset>& getFactoryPresets()
{
    // A function-local static is built on the first call; C++ makes a concurrent first call wait
    // for that build.
    static const auto presets = buildFactoryPresets();
    return presets;
}

ScanPath makeCirclePath (float cx, float cy, float r)
{
    ScanPath path;
    path.reserve (circlePoints);

    for (int i = 0; i < circlePoints; ++i)
    {
        // The step is 2π/48, or 7.5°; i = 12 gives (cx, cy + r). The last point lies 7.5° short of
        // the first. Scans run there and back, so they never cross from the last point to the
        // first.
        const float a = static_cast<float> (i) * twoPi / static_cast<float> (circlePoints);
        path.push_back ({ cx + r * std::cos (a), cy + r * std::sin (a) });
    }

    return path;
}

ScanPath makeZigzagPath (float x0, float x1, float yEven, float yOdd)
{
    ScanPath path;
    path.reserve (zigzagPoints);

    for (int i = 0; i < zigzagPoints; ++i)
    {
        // With x0 0.15 and x1 0.85, the step is 0.7/6 ≈ 0.117, and i = 3 lands at x 0.5 on yOdd.
        const float x = (x1 - x0) * static_cast<float> (i) / static_cast<float> (zigzagPoints - 1) + x0;
        path.push_back ({ x, i % 2 == 0 ? yEven : yOdd });
    }

    return path;
}

int OndrilAudioProcessor::getNumFactoryPresets() const
{
    return static_cast<int> (getFactoryPresets().size());
}

// An out-of-range index gives an empty name.
juce::String OndrilAudioProcessor::getFactoryPresetName (int index) const
{
    const auto* preset = findPreset (index);
    return preset != nullptr ? preset->name : juce::String();
}

void OndrilAudioProcessor::loadFactoryPreset (int index)
{
    const auto* preset = findPreset (index);

    // With a bad index nothing is reset, and the current patch stays as it is.
    if (preset == nullptr)
        return;

    // Resetting first returns every parameter the preset leaves out to its default. Clearing first
    // removes the old path from any scan the preset gives none.
    resetParametersToDefaults();
    clearAllScanPaths();

    // Values are applied in list order. setParameterValue clips each to its range and notifies the
    // host, and it skips an ID the store lacks.
    for (const auto& [id, value] : preset->values)
        setParameterValue (id, value);

    // An empty path leaves that scan without a path after the clear above, so it stays inactive.
    for (int i = 0; i < numScans; ++i)
        if (const auto& path = preset->paths[static_cast<size_t> (i)]; ! path.empty())
            setScanPath (i, path);
}
