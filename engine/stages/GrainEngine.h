#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <random>
#include <vector>

// Granular stage: records the input into a ring of two seconds per channel and replays
// overlapping Hann-windowed grains that start between 0.01 s and 0.9 s in the past. One set of
// grains serves every channel (the first two hear them, each reading its own ring), so stereo
// grains sit at the same positions on both sides. Works in place.
struct GrainEngine
{
    static constexpr int numSlots = 24;

    struct Grain
    {
        bool active = false;
        float position = 0.0f;       // read index into the ring, fractional
        float phase = 0.0f;          // 0..1 through the window
        float phaseIncrement = 0.0f; // 1 / grainLength
    };

    // Sizes and clears the rings and frees every slot; the next sample processed starts a grain.
    // Keeps the grain settings and the offset sequence.
    void prepare (double sampleRate, int numChannels);

    // sizeMs is already mapped into the grain-size range; density, spread and mix are 0..1.
    void setSettings (float sizeMs, float density, float spread, float mix) noexcept;

    void process (juce::AudioBuffer<float>& buffer) noexcept;

    // The next start-offset fraction, uniform in [0, 1) in steps of 2^-24.
    float drawOffsetFraction() noexcept;

    // The ring position a grain starts reading at for an offset fraction: that fraction of the
    // spread's range back from the write position, wrapped into the ring.
    float startPosition (float offsetFraction) const noexcept;

    std::vector<std::vector<float>> buffers;
    std::array<Grain, numSlots> slots {};
    int bufferLength = 0;
    int writePos = 0;
    int grainLength = 2048;
    int spawnInterval = 512;
    int spawnCountdown = 0;
    float overlap = 2.0f;
    float spread = 0.3f;
    float wetMix = 0.0f;
    float normalisation = 1.0f;
    double sampleRate = 48000.0;
    std::mt19937 offsetRng { 1234 }; // never reseeded, so every instance plays the same offsets

private:
    void spawnIfDue() noexcept;
    void startGrain (Grain& grain) noexcept;
    void playGrains (float* wet, int channels) noexcept;
    void advance (Grain& grain) const noexcept;
};
