#include "engine/SignalLevel.h"

#include <algorithm>
#include <cmath>

float rmsLevel (const juce::AudioBuffer<float>& buffer, int channelLimit)
{
    const int channels = std::min (buffer.getNumChannels(), channelLimit);
    const int samples = buffer.getNumSamples();

    if (samples <= 0 || channels <= 0)
        return 0.0f;

    double sumOfSquares = 0.0;

    for (int ch = 0; ch < channels; ++ch)
    {
        const float* data = buffer.getReadPointer (ch);

        for (int i = 0; i < samples; ++i)
            sumOfSquares += static_cast<double> (data[i]) * static_cast<double> (data[i]);
    }

    return static_cast<float> (std::sqrt (sumOfSquares / (static_cast<double> (samples) * channels)));
}

float softClip (float x)
{
    if (! std::isfinite (x))
        return 0.0f;

    // In float, tanh reaches 1 for arguments past about 9, which would land the peak on ±2 itself:
    // the bend approaches ±2 and stays inside.
    constexpr float largestBelowTwo = 1.99999988f;

    if (x > 1.0f)
        return std::min (1.0f + std::tanh (x - 1.0f), largestBelowTwo);

    if (x < -1.0f)
        return std::max (std::tanh (x + 1.0f) - 1.0f, -largestBelowTwo);

    return x;
}
