#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <vector>

// Moves every frequency of the signal by the same number of hertz: two allpass chains split the
// input into a pair of signals roughly 90 degrees apart, and a quadrature oscillator recombines
// them into a single sideband. A positive frequency moves the spectrum down. The split is close
// to 90 degrees only at low frequencies, so higher up the other sideband comes through as well.
class FrequencyShifter
{
public:
    // One second-order allpass section: its last two inputs and last two outputs.
    struct AllpassState
    {
        float x1 = 0.0f, x2 = 0.0f, y1 = 0.0f, y2 = 0.0f;
    };

    static constexpr size_t stagesPerChain = 4;
    using ChainState = std::array<AllpassState, stagesPerChain>;

    // Chain B runs one sample behind chain A, hence the channel's previous input.
    struct ChannelState
    {
        ChainState chainA {};
        ChainState chainB {};
        float previousInput = 0.0f;
    };

    // Restarts the chains and the oscillator; the frequency and the mix are kept.
    void prepare (double newSampleRate, int numChannels);

    // The shift in hertz and the wet share, clamped to 0..1.
    void setSettings (double frequencyHz, float mix) noexcept;

    // In place on the channels that have a state; any further channel passes unchanged.
    void process (juce::AudioBuffer<float>& buffer) noexcept;

    std::vector<ChannelState> states;
    double sampleRate = 48000.0;
    double phase = 0.0; // oscillator phase in radians, kept in 0..2π
    double frequency = 0.0;
    float wetMix = 1.0f;

private:
    void advancePhase (double increment) noexcept;
};
