#include "engine/stages/DelayLine.h"

#include "engine/Numeric.h"
#include "engine/Vocabulary.h"
#include "engine/stages/RingRead.h"

#include <algorithm>
#include <limits>

void DelayLine::prepare (double newSampleRate, int numChannels)
{
    sampleRate = newSampleRate;
    bufferLength = static_cast<int> (1.2 * sampleRate) + 4;
    buffers.assign (static_cast<size_t> (std::max (0, numChannels)),
                    std::vector<float> (static_cast<size_t> (bufferLength), 0.0f));
    writePos = 0;
    tone = { 0.0f, 0.0f };
    reverb.setSampleRate (sampleRate);
    reverb.reset();
}

void DelayLine::setSettings (float delayMs, float feedbackAmount, float mix) noexcept
{
    // Limited while still in double: a finite double beyond the float range has no float value.
    // For every other input this equals limiting the float.
    const double samples = static_cast<double> (delayMs) * sampleRate * 0.001;
    delaySamples = static_cast<float> (clamp (samples, 1.0, static_cast<double> (bufferLength - 2)));
    feedback = clamp (feedbackAmount, 0.0f, 0.95f);
    wetMix = clamp (mix, 0.0f, 1.0f);
}

void DelayLine::setReverbSettings (float roomSize, float wet) noexcept
{
    const float wetLevel = clamp (wet, 0.0f, 1.0f);

    juce::Reverb::Parameters parameters;
    parameters.roomSize = clamp (roomSize, 0.0f, 1.0f);
    parameters.damping = 0.4f;
    parameters.wetLevel = wetLevel;
    parameters.dryLevel = 1.0f - wetLevel;
    parameters.width = 1.0f;
    parameters.freezeMode = 0.0f;
    reverb.setParameters (parameters);
}

// The host's tempo arrives unchecked: it is brought into the float range before the conversion
// (a NaN tempo counts as the largest), and a tempo of 0 answers infinity without dividing by zero.
float DelayLine::syncedDelayMs (int division, double bpm) noexcept
{
    constexpr auto largest = static_cast<double> (std::numeric_limits<float>::max());
    const float beats = beatsPerDivision[static_cast<size_t> (clamp (division, 0, 7))];
    const auto tempo = static_cast<float> (clamp (bpm, -largest, largest));

    if (tempo == 0.0f)
        return std::numeric_limits<float>::infinity();

    return beats * 60000.0f / tempo;
}

void DelayLine::process (juce::AudioBuffer<float>& buffer) noexcept
{
    const int channels = std::min (buffer.getNumChannels(), static_cast<int> (buffers.size()));
    float* const* data = buffer.getArrayOfWritePointers();

    for (int i = 0; i < buffer.getNumSamples(); ++i)
    {
        for (int ch = 0; ch < channels; ++ch)
            data[ch][i] = processSample (buffers[static_cast<size_t> (ch)], tone[static_cast<size_t> (ch % 2)], data[ch][i]);

        if (++writePos >= bufferLength)
            writePos = 0;
    }

    processReverb (buffer, channels);
}

// Only the feedback goes through the low-pass; the output takes the delayed sample as read.
float DelayLine::processSample (std::vector<float>& ring, float& toneState, float x) noexcept
{
    const float delayed = readDelayed (ring);
    toneState += (delayed - toneState) * 0.3f;
    ring[static_cast<size_t> (writePos)] = x + toneState * feedback;
    return (1.0f - wetMix) * x + wetMix * delayed;
}

// Linear interpolation between the two ring entries around writePos - delaySamples.
float DelayLine::readDelayed (const std::vector<float>& ring) const noexcept
{
    const auto position = wrapRingPosition (static_cast<float> (writePos) - delaySamples, static_cast<float> (bufferLength));
    return readRingAt (ring, position);
}

void DelayLine::processReverb (juce::AudioBuffer<float>& buffer, int channels) noexcept
{
    if (channels >= 2)
        reverb.processStereo (buffer.getWritePointer (0), buffer.getWritePointer (1), buffer.getNumSamples());
    else if (channels == 1)
        reverb.processMono (buffer.getWritePointer (0), buffer.getNumSamples());
}
