#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// Mid/side width, an equal-power pan scaled to unity at centre, and an overall gain, on channels
// 0 and 1. A mono buffer gets only the gain; channels from 2 on are left alone.
class StereoStage
{
public:
    // Width clamped to 0..2, pan to -1..1, volume to 0..2.
    void setSettings (float newWidth, float newPan, float newVolume) noexcept;

    void process (juce::AudioBuffer<float>& buffer) noexcept;

    float width = 1.0f;
    float pan = 0.0f;
    float volume = 1.0f;

private:
    void processStereo (float* left, float* right, int samples) const noexcept;
};
