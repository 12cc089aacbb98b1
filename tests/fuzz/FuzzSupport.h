#pragma once

#include "engine/OndrilAudioProcessor.h"

#include <cstddef>
#include <cstdint>

// What the fuzz targets share: one live, prepared processor for the whole run, and the checks
// that end the run with a crash (which libFuzzer reports with the input) when a property fails.
namespace fuzzSupport
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 256;

// Created on first use, prepared, and destroyed at exit before the framework shuts down.
OndrilAudioProcessor& liveProcessor();

// The input as text, or false when it is not UTF-8: the state reader hands the path reader no text
// that is not, and makes the rest of a state valid before any string holds it.
bool textFromBytes (const std::uint8_t* data, std::size_t size, juce::String& text);

// Aborts with a message when the condition does not hold.
void require (bool condition, const char* what);
} // namespace fuzzSupport
