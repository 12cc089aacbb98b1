#pragma once

#include "engine/Vocabulary.h"

#include <juce_core/juce_core.h>

#include <array>

// Identity of the parameters in the indexed families: prefix, 0-based index in plain decimal,
// member suffix ("p0x", "e3bend", "s1div", "mo12en").
juce::String indexedParameterId (juce::StringRef prefix, int index, juce::StringRef suffix);

// The default controller number of each modulation source's MIDI output.
inline constexpr std::array<int, ModulationSource::count> defaultControllerNumbers {
    20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32 };

constexpr int numParameters = 123;
