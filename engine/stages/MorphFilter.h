#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

// Trapezoidal (zero-delay-feedback) state-variable filter whose output morphs continuously from
// low-pass (0) through band-pass (0.5) to high-pass (1), 12 dB per octave. Works in place; each
// prepared channel keeps its own integrator states, and channels beyond them pass through.
struct MorphFilter
{
    struct State
    {
        float s1 = 0.0f;
        float s2 = 0.0f;
    };

    // Zeroes one state pair per channel and restores the default 1500 Hz, Q 0.7 low-pass.
    void prepare (double sampleRate, int numChannels);

    // The cutoff is held to 20 Hz .. 0.49 × sampleRate, Q to 0.5 .. 12 and the morph to 0 .. 1.
    void setCoefficients (float cutoffHz, float q, float morph, double sampleRate);

    void process (juce::AudioBuffer<float>& buffer) noexcept;

    std::vector<State> states;
    float g = 0.0f;
    float k = 1.0f;
    float a1 = 0.0f;
    float a2 = 0.0f;
    float a3 = 0.0f;
    float outputMorph = 0.0f;

private:
    struct Coefficients
    {
        float a1, a2, a3, k, outputMorph;
    };

    // The state and coefficients come in as copies of their own, which no store to the samples can
    // change, so that they stay in registers across the block.
    static float processSample (const Coefficients& c, State& state, float x) noexcept;
};
