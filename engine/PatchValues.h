#pragma once

#include <juce_core/juce_core.h>

#include <array>

// The plain values a patch is written in, shared by the factory presets, the randomiser and the
// editor's pattern menu.

// A parameter's value in its own units: Hz, milliseconds, 1 for a switch that is on, the index of
// a choice.
struct ParameterValue
{
    juce::String id;
    float value;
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
