/*
 * A trapezoidal state-variable filter: setCoefficients turns cutoff, Q and morph into the member
 * coefficients, and process copies them into a local Coefficients once per block before running
 * each channel's saved state through processSample. Channels are filtered in pairs and then any
 * odd one alone, and each state is written back after its block. Before prepare there are no
 * states, so process changes nothing.
 */
#include "engine/stages/MorphFilter.h"

#include "engine/Numeric.h"

#include <algorithm>
#include <cmath>

void MorphFilter::prepare (double sampleRate, int numChannels)
{
    states.assign (static_cast<size_t> (std::max (0, numChannels)), State {});
    setCoefficients (1500.0f, 0.7f, 0.0f, sampleRate);
}

void MorphFilter::setCoefficients (float cutoffHz, float q, float morph, double sampleRate)
{
    // tan(π·fc/fs) grows without bound as fc nears fs / 2; the cap keeps g finite.
    const float nyquistGuard = static_cast<float> (0.49 * sampleRate);
    const float fc = clamp (cutoffHz, 20.0f, nyquistGuard);
    // Prewarped integrator gain: 1500 Hz at 48 kHz gives tan(0.0982), about 0.0985.
    g = std::tan (fc * 3.1415927f / static_cast<float> (sampleRate));
    // k is the damping 1/Q, e.g. about 1.43 at Q 0.7.
    k = 1.0f / clamp (q, 0.5f, 12.0f);
    a1 = 1.0f / (1.0f + g * (g + k));
    a2 = g * a1;
    a3 = g * a2;
    outputMorph = clamp (morph, 0.0f, 1.0f);
}

void MorphFilter::process (juce::AudioBuffer<float>& buffer) noexcept
{
    const int channels = std::min (buffer.getNumChannels(), static_cast<int> (states.size()));
    const int samples = buffer.getNumSamples();
    // Coefficients are read once per block, so a setCoefficients call takes effect from the next
    // block.
    const Coefficients c { a1, a2, a3, k, outputMorph };
    float* const* data = buffer.getArrayOfWritePointers();
    int ch = 0;

    // Two channels side by side: each sample waits on the one before it, but the two channels'
    // recursions are independent, so the CPU overlaps them.
    for (; ch + 1 < channels; ch += 2)
    {
        const auto first = static_cast<size_t> (ch);
        State a = states[first];
        State b = states[first + 1];

        for (int i = 0; i < samples; ++i)
        {
            data[ch][i] = processSample (c, a, data[ch][i]);
            data[ch + 1][i] = processSample (c, b, data[ch + 1][i]);
        }

        states[first] = a;
        states[first + 1] = b;
    }

    // The odd channel left over after the pairs, e.g. the third of three.
    for (; ch < channels; ++ch)
    {
        State state = states[static_cast<size_t> (ch)];

        for (int i = 0; i < samples; ++i)
            data[ch][i] = processSample (c, state, data[ch][i]);

        states[static_cast<size_t> (ch)] = state;
    }
}

float MorphFilter::processSample (const Coefficients& c, State& state, float x) noexcept
{
    const float d = x - state.s2;
    const float band = c.a1 * state.s1 + c.a2 * d;
    const float low = state.s2 + c.a2 * state.s1 + c.a3 * d;
    // Each integrator state moves to twice its output minus its old value, the trapezoidal update.
    state.s1 = 2.0f * band - state.s1;
    state.s2 = 2.0f * low - state.s2;
    const float high = x - c.k * band - low;

    // Morph 0.25 lies halfway between low-pass and band-pass, and 0.75 lies halfway between
    // band-pass and high-pass; at exactly 0.5 both branches give pure band-pass.
    if (c.outputMorph < 0.5f)
        return low + (band - low) * (2.0f * c.outputMorph);

    return band + (high - band) * (2.0f * (c.outputMorph - 0.5f));
}
