#pragma once

#include "engine/PatchValues.h"
#include "engine/ScanPaths.h"
#include "engine/Vocabulary.h"

#include <juce_core/juce_core.h>

#include <array>
#include <vector>

// A whole patch: the parameters it sets, applied in order over the defaults, and a path for each
// scan (an empty path leaves that scan without one).
struct FactoryPreset
{
    juce::String name;
    std::vector<ParameterValue> values;
    std::array<ScanPath, numScans> paths;
};

// The factory presets, built on the first call (safely under concurrent first calls) and read-only
// from then on.
const std::vector<FactoryPreset>& getFactoryPresets();
std::vector<FactoryPreset> buildFactoryPresets();

// 48 points around (cx, cy), starting at (cx + r, cy) and turning from +x towards +y; the first
// point is not repeated at the end.
ScanPath makeCirclePath (float cx, float cy, float r);

// 7 points evenly across x0..x1, alternating between yEven and yOdd.
ScanPath makeZigzagPath (float x0, float x1, float yEven, float yOdd);
