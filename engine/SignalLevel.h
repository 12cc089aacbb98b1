#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// Root mean square over the first min(channels, channelLimit) channels and every sample,
// accumulated in double; 0 when there is nothing to measure.
float rmsLevel (const juce::AudioBuffer<float>& buffer, int channelLimit);

// 0 for NaN and ±infinity; above 1 and below -1 the sample bends smoothly towards ±2.
float softClip (float x);
