#pragma once

#include "engine/OndrilAudioProcessor.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

// The two patches the timings are taken with: the processor as constructed, and the heaviest the
// engine can be given.
enum class Patch
{
    standard,
    heaviest
};

const char* patchName (Patch patch);

// Every stage on, the field at full flow (six steps a tick), all four probes, four edges in each
// read mode, three scans on paths, proximity and the envelope routed to targets, the dry mix and
// the level matching in use, and 14-bit MIDI out on every source.
void applyHeaviestPatch (OndrilAudioProcessor& processor);

// A processor playing one stereo format and patch, fed with steady noise as a host feeds it: a
// fresh input block and an empty MIDI buffer for every call.
class PatchRun
{
public:
    PatchRun (Patch patch, double sampleRate, int blockSize);

    void processBlock();

    double blockSeconds() const noexcept { return static_cast<double> (buffer.getNumSamples()) / sampleRate; }
    int blocksPerSecond() const noexcept { return static_cast<int> (sampleRate) / buffer.getNumSamples(); }

private:
    static constexpr int channels = 2;

    void fillInput();

    OndrilAudioProcessor processor;
    double sampleRate;
    juce::AudioBuffer<float> buffer;
    juce::MidiBuffer midi;
    juce::AudioBuffer<float> noise; // one second, played in a loop
    int noisePosition = 0;
};
