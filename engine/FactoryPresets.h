#pragma once

#include "engine/ScanPaths.h"
#include "engine/Vocabulary.h"

#include <juce_core/juce_core.h>

#include <array>
#include <vector>

// A parameter's value in its own units: Hz, milliseconds, 1 for a switch that is on, the index of
// a choice.
struct ParameterValue
{
    juce::String id;
    float value;
};

// A whole patch: the parameters it sets, applied in order over the defaults, and a path for each
// scan (an empty path leaves that scan without one).
struct FactoryPreset
{
    juce::String name;
    std::vector<ParameterValue> values;
    std::array<ScanPath, numScans> paths;
};

// A named pair of plain values for the parameters "feed" and "kill".
struct FieldPattern
{
    juce::String name;
    float feedRate;
    float killRate;
};

inline const std::array<FieldPattern, 6> fieldPatterns { {
    { "Spots", 0.0367f, 0.0649f },
    { "Coral", 0.0545f, 0.062f },
    { "Stripes", 0.058f, 0.065f },
    { "Cells", 0.039f, 0.058f },
    { "Pulse", 0.025f, 0.06f },
    { "Drift", 0.014f, 0.045f },
} };

// The factory presets, built on the first call (safely under concurrent first calls) and read-only
// from then on.
const std::vector<FactoryPreset>& getFactoryPresets();
std::vector<FactoryPreset> buildFactoryPresets();

// 48 points around (cx, cy), starting at (cx + r, cy) and turning from +x towards +y; the first
// point is not repeated at the end.
ScanPath makeCirclePath (float cx, float cy, float r);

// 7 points evenly across x0..x1, alternating between yEven and yOdd.
ScanPath makeZigzagPath (float x0, float x1, float yEven, float yOdd);
