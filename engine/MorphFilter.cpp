/*
 * Implements a two-integrator state-variable filter whose output fades from lowpass through
 * bandpass to highpass. setCoefficients computes the shared coefficients once per block. process
 * then runs each channel through its own pair of integrator states. prepare must come first,
 * because channels without a state pass through untouched.
 */
#include "engine/MorphFilter.h"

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
    // Keeping the cutoff between 20 Hz and 0.49 × the sample rate keeps tan() finite, since it
    // diverges at half the sample rate.
    const float nyquistGuard = static_cast<float> (0.49 * sampleRate);
    const float fc = clamp (cutoffHz, 20.0f, nyquistGuard);
    g = std::tan (fc * 3.1415927f / static_cast<float> (sampleRate));
    // Damping is 1/Q, so the clamp keeps k between 2 and about 0.083.
    k = 1.0f / clamp (q, 0.5f, 12.0f);
    a1 = 1.0f / (1.0f + g * (g + k));
    a2 = g * a1;
    a3 = g * a2;
    outputMorph = clamp (morph, 0.0f, 1.0f);
}

void MorphFilter::process (juce::AudioBuffer<float>& buffer) noexcept
{
    // Only as many channels as prepare made states for are filtered.
    const int channels = std::min (buffer.getNumChannels(), static_cast<int> (states.size()));
    const int samples = buffer.getNumSamples();

    for (int ch = 0; ch < channels; ++ch)
    {
        float* data = buffer.getWritePointer (ch);
        State& state = states[static_cast<size_t> (ch)];

        for (int i = 0; i < samples; ++i)
            data[i] = processSample (state, data[i]);
    }
}

float MorphFilter::processSample (State& state, float x) const noexcept
{
    const float d = x - state.s2;
    const float band = a1 * state.s1 + a2 * d;
    const float low = state.s2 + a2 * state.s1 + a3 * d;
    state.s1 = 2.0f * band - state.s1;
    state.s2 = 2.0f * low - state.s2;
    const float high = x - k * band - low;

    // Morph 0 gives lowpass, 0.5 bandpass and 1 highpass. At 0.25 the output is half lowpass and
    // half bandpass.
    if (outputMorph < 0.5f)
        return low + (band - low) * (2.0f * outputMorph);

    return band + (high - band) * (2.0f * (outputMorph - 0.5f));
}
