#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <vector>

// A fractional delay line with a darkened feedback path and its own dry/wet, followed by a reverb
// over the whole block. The rings hold 1.2 seconds, which bounds the delay time.
class DelayLine
{
public:
    // Allocates one empty ring per channel and clears the reverb's tail.
    void prepare (double newSampleRate, int numChannels);

    // The delay time in milliseconds, free or synced; the feedback amount, clamped to 0..0.95;
    // the wet share, clamped to 0..1. The time is limited to 1 sample .. bufferLength - 2.
    void setSettings (float delayMs, float feedbackAmount, float mix) noexcept;

    // Room size and wet level, both clamped to 0..1; the dry level makes up the rest.
    void setReverbSettings (float roomSize, float wet) noexcept;

    // The delay on every channel that has a ring, then the reverb: stereo on channels 0 and 1,
    // mono when only one channel has a ring.
    void process (juce::AudioBuffer<float>& buffer) noexcept;

    // The length of a note division (0..7, clamped) in milliseconds at the given tempo. A tempo
    // of 0 gives infinity, which setSettings limits like any other long time.
    static float syncedDelayMs (int division, double bpm) noexcept;

    juce::Reverb reverb;
    std::vector<std::vector<float>> buffers;
    int bufferLength = 0;
    int writePos = 0;
    float delaySamples = 4800.0f;
    float feedback = 0.3f;
    float wetMix = 0.0f;
    std::array<float, 2> tone { 0.0f, 0.0f }; // feedback low-pass states; channel c uses c mod 2
    double sampleRate = 48000.0;

private:
    float readDelayed (const std::vector<float>& ring) const noexcept;
    float processSample (std::vector<float>& ring, float& toneState, float x) noexcept;
    void processReverb (juce::AudioBuffer<float>& buffer, int channels) noexcept;
};
