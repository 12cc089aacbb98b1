#include "engine/SignalLevel.h"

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
