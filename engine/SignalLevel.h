#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>

// Root mean square over the first min(channels, channelLimit) channels and every sample,
// accumulated in double; 0 when there is nothing to measure.
float rmsLevel (const juce::AudioBuffer<float>& buffer, int channelLimit);

// 0 for NaN and ±infinity; above 1 and below -1 the sample bends smoothly towards ±2. Inline: it
// runs on every output sample.
inline float softClip (float x)
{
    if (! std::isfinite (x))
        return 0.0f;

    if (x > 1.0f)
        return 1.0f + std::tanh (x - 1.0f);

    if (x < -1.0f)
        return std::tanh (x + 1.0f) - 1.0f;

    return x;
}
