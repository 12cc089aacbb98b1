/*
 * Clamps width, pan and volume in setSettings, which process then applies: stereo buffers go
 * through the mid/side and pan path on channels 0 and 1, while a mono buffer is only scaled by
 * volume.
 */
#include "engine/stages/StereoStage.h"

#include "engine/Numeric.h"

#include <cmath>

void StereoStage::setSettings (float newWidth, float newPan, float newVolume) noexcept
{
    width = clamp (newWidth, 0.0f, 2.0f);
    pan = clamp (newPan, -1.0f, 1.0f);
    volume = clamp (newVolume, 0.0f, 2.0f);
}

void StereoStage::process (juce::AudioBuffer<float>& buffer) noexcept
{
    if (buffer.getNumChannels() >= 2)
        processStereo (buffer.getWritePointer (0), buffer.getWritePointer (1), buffer.getNumSamples());
    else if (buffer.getNumChannels() == 1)
        juce::FloatVectorOperations::multiply (buffer.getWritePointer (0), volume, buffer.getNumSamples());
}

void StereoStage::processStereo (float* left, float* right, int samples) const noexcept
{
    constexpr float pi = 3.1415927f;
    constexpr float sqrt2 = 1.4142135f; // makes both gains 1 at centre

    // Pan -1 gives θ = 0 (left √2, right 0), pan 0 gives π/4 (both 1) and pan 1 gives π/2 (left 0,
    // right √2).
    const float theta = (pan + 1.0f) * 0.25f * pi;
    const float gainLeft = std::cos (theta) * sqrt2;
    const float gainRight = std::sin (theta) * sqrt2;

    for (int i = 0; i < samples; ++i)
    {
        const float mid = (left[i] + right[i]) * 0.5f;
        // Width 0 leaves only the mid (mono), 1 gives back the original left and right, and 2
        // doubles the side.
        const float side = (left[i] - right[i]) * 0.5f * width;
        left[i] = (mid + side) * gainLeft * volume;
        right[i] = (mid - side) * gainRight * volume;
    }
}
