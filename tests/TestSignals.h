#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>
#include <vector>

// Known signals and the measurements that tests of the effect stages make on them.
namespace testSignals
{
inline std::vector<float> sine (double frequency, double sampleRate, int samples, float amplitude = 0.5f)
{
    std::vector<float> out (static_cast<size_t> (samples));
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = amplitude * static_cast<float> (std::sin (juce::MathConstants<double>::twoPi * frequency * static_cast<double> (i) / sampleRate));
    return out;
}

inline std::vector<float> noise (int samples, juce::int64 seed = 1, float amplitude = 0.5f)
{
    juce::Random random (seed);
    std::vector<float> out (static_cast<size_t> (samples));
    for (auto& x : out)
        x = amplitude * (2.0f * random.nextFloat() - 1.0f);
    return out;
}

// Fills every channel of `buffer` with uniform noise of the given peak, drawn from `random`.
inline void fillWithNoise (juce::AudioBuffer<float>& buffer, juce::Random& random, float amplitude)
{
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (ch, i, amplitude * (2.0f * random.nextFloat() - 1.0f));
}

// A buffer with the same signal on every channel.
inline juce::AudioBuffer<float> toBuffer (const std::vector<float>& signal, int channels)
{
    juce::AudioBuffer<float> buffer (channels, static_cast<int> (signal.size()));
    for (int ch = 0; ch < channels; ++ch)
        buffer.copyFrom (ch, 0, signal.data(), static_cast<int> (signal.size()));
    return buffer;
}

inline std::vector<float> channel (const juce::AudioBuffer<float>& buffer, int ch, int start = 0)
{
    const float* data = buffer.getReadPointer (ch);
    return { data + start, data + buffer.getNumSamples() };
}

// The signal as a stage leaves it, run through once as a mono block.
template <typename Stage>
std::vector<float> processedMono (Stage& stage, const std::vector<float>& input)
{
    auto buffer = toBuffer (input, 1);
    stage.process (buffer);
    return channel (buffer, 0);
}

inline double rms (const std::vector<float>& x)
{
    double sum = 0.0;
    for (const float v : x)
        sum += static_cast<double> (v) * static_cast<double> (v);
    return x.empty() ? 0.0 : std::sqrt (sum / static_cast<double> (x.size()));
}

inline double decibels (double ratio)
{
    return 20.0 * std::log10 (ratio);
}

// The amplitude of one frequency in the signal: a single-bin DFT with a Hann window, scaled so
// that a sine of amplitude A reads A when the analysis spans many of its periods.
inline double amplitudeAt (const std::vector<float>& x, double frequency, double sampleRate)
{
    double re = 0.0, im = 0.0, windowSum = 0.0;
    const auto n = static_cast<double> (x.size());
    for (size_t i = 0; i < x.size(); ++i)
    {
        const double t = static_cast<double> (i);
        const double w = 0.5 - 0.5 * std::cos (juce::MathConstants<double>::twoPi * t / n);
        const double angle = juce::MathConstants<double>::twoPi * frequency * t / sampleRate;
        re += w * x[i] * std::cos (angle);
        im -= w * x[i] * std::sin (angle);
        windowSum += w;
    }
    return 2.0 * std::sqrt (re * re + im * im) / windowSum;
}
} // namespace testSignals
