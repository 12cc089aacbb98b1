/*
 * Shifts each channel's spectrum by a fixed number of hertz. Two chains of four allpass sections
 * per channel give an in-phase and a quadrature signal, which are multiplied by the cosine and
 * sine of one oscillator phase, subtracted, and then blended with the dry input. prepare sizes the
 * per-channel states and resets the phase before process runs. setSettings may change the shift
 * and mix between blocks, and all channels share the phase.
 */
#include "engine/stages/FrequencyShifter.h"

#include "engine/Numeric.h"

#include <algorithm>
#include <cmath>

namespace
{
using Coefficients = std::array<float, FrequencyShifter::stagesPerChain>;

constexpr Coefficients chainACoefficients { 0.6923878f, 0.9360654f, 0.9882295f, 0.9987488f };
constexpr Coefficients chainBCoefficients { 0.4021921f, 0.8561711f, 0.9722909f, 0.9952885f };

// Four sections y = a (u + y2) - x2 in series; returns the last section's output.
float runChain (const Coefficients& coefficients, FrequencyShifter::ChainState& chain, float input) noexcept
{
    float u = input;

    for (size_t i = 0; i < coefficients.size(); ++i)
    {
        auto& s = chain[i];
        // Each section keeps two samples of its input and output history, shifted along after y is
        // computed.
        const float y = coefficients[i] * (u + s.y2) - s.x2;
        s.x2 = s.x1;
        s.x1 = u;
        s.y2 = s.y1;
        s.y1 = y;
        u = y;
    }

    return u;
}
} // namespace

void FrequencyShifter::prepare (double newSampleRate, int numChannels)
{
    sampleRate = newSampleRate;
    states.assign (static_cast<size_t> (std::max (0, numChannels)), ChannelState {});
    phase = 0.0;
}

void FrequencyShifter::setSettings (double frequencyHz, float mix) noexcept
{
    frequency = frequencyHz;
    wetMix = clamp (mix, 0.0f, 1.0f);
}

void FrequencyShifter::process (juce::AudioBuffer<float>& buffer) noexcept
{
    const int channels = std::min (buffer.getNumChannels(), static_cast<int> (states.size()));
    // Radians per sample: 100 Hz at 48 kHz gives 2π × 100 / 48000 ≈ 0.0131. A negative shift gives
    // a negative step, which advancePhase wraps upward.
    const double increment = juce::MathConstants<double>::twoPi * frequency / sampleRate;
    float* const* data = buffer.getArrayOfWritePointers();

    for (int i = 0; i < buffer.getNumSamples(); ++i)
    {
        const auto co = static_cast<float> (std::cos (phase));
        const auto si = static_cast<float> (std::sin (phase));

        for (int ch = 0; ch < channels; ++ch)
        {
            auto& state = states[static_cast<size_t> (ch)];
            const float x = data[ch][i];
            const float inPhase = runChain (chainACoefficients, state.chainA, x);
            // Chain B is fed the input one sample late, and previousInput carries that sample
            // across blocks.
            const float quadrature = runChain (chainBCoefficients, state.chainB, state.previousInput);
            state.previousInput = x;

            const float shifted = inPhase * co - quadrature * si;
            data[ch][i] = (1.0f - wetMix) * x + wetMix * shifted;
        }

        advancePhase (increment);
    }
}

// One correction per sample keeps the phase in 0..2π for any shift below the sample rate.
void FrequencyShifter::advancePhase (double increment) noexcept
{
    constexpr double twoPi = juce::MathConstants<double>::twoPi;
    phase += increment;

    if (phase >= twoPi)
        phase -= twoPi;
    else if (phase < 0.0)
        phase += twoPi;
}
