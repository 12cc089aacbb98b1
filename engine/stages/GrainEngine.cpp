/*
 * Records every input sample into one ring per channel, starts a grain on a countdown in the first
 * free slot, sums the windowed reads of the active grains for the first two channels and blends
 * that sum with the dry sample, all in place. prepare must run first: until it sizes the rings,
 * bufferLength is 0 and process returns at once. setSettings derives grainLength, spawnInterval
 * and normalisation from the knob values, and spawnIfDue, startGrain and process read them on
 * every sample. Grains advance one ring entry per sample, the same rate as the write position, so
 * a grain started in the past stays that far behind.
 */
#include "engine/stages/GrainEngine.h"

#include "engine/Numeric.h"
#include "engine/stages/RingRead.h"

#include <algorithm>
#include <cmath>

void GrainEngine::prepare (double newSampleRate, int numChannels)
{
    sampleRate = newSampleRate;
    // Two seconds plus four spare entries, e.g. 96004 at 48 kHz; this length also caps grainLength
    // at half of it in setSettings.
    bufferLength = static_cast<int> (2.0 * newSampleRate) + 4;
    buffers.assign (static_cast<size_t> (std::max (0, numChannels)),
                    std::vector<float> (static_cast<size_t> (bufferLength), 0.0f));
    writePos = 0;
    // With the countdown at 0, the first spawnIfDue decrements it to -1 and spawns at once.
    spawnCountdown = 0;
    slots.fill (Grain {});
}

void GrainEngine::setSettings (float sizeMs, float density, float spreadAmount, float mix) noexcept
{
    // Bounded while still a double, so that no size, not even a non-finite one, reaches the
    // conversion to int out of range.
    const double lengthInSamples = std::round (static_cast<double> (sizeMs) * sampleRate * 0.001);
    // For example, 50 ms at 48 kHz rounds to 2400 samples; the bounds are 64 and bufferLength / 2,
    // i.e. 48002 at 48 kHz.
    grainLength = static_cast<int> (clamp (lengthInSamples, 64.0, static_cast<double> (bufferLength / 2)));

    // Density 0 gives overlap 1 and density 1 gives 4; 0.5 gives 2.5.
    overlap = 1.0f + 3.0f * clamp (density, 0.0f, 1.0f);
    spread = clamp (spreadAmount, 0.0f, 1.0f);
    wetMix = clamp (mix, 0.0f, 1.0f);
    // The spacing between grain starts: grainLength 2400 at overlap 2.5 gives 960 samples; it
    // never drops below 1.
    spawnInterval = std::max (1, static_cast<int> (std::lround (static_cast<float> (grainLength) / overlap)));
    // A Hann window averages 0.5, so about overlap grains at once sum to about overlap / 2; 2 /
    // overlap brings that back to roughly unity.
    normalisation = 2.0f / overlap;
}

void GrainEngine::process (juce::AudioBuffer<float>& buffer) noexcept
{
    if (bufferLength <= 0) // not prepared yet: no ring to record into or read from
        return;

    // Only channels that have both buffer data and a ring are touched; any further buffer channel
    // is left exactly as it came in.
    const int channels = std::min (buffer.getNumChannels(), static_cast<int> (buffers.size()));
    const int samples = buffer.getNumSamples();
    float* const* data = buffer.getArrayOfWritePointers();

    for (int i = 0; i < samples; ++i)
    {
        for (int ch = 0; ch < channels; ++ch)
            buffers[static_cast<size_t> (ch)][static_cast<size_t> (writePos)] = data[ch][i];

        // Spawning after the write means writePos already holds the newest sample when
        // startPosition measures the offset back from it.
        spawnIfDue();

        float wet[2] = { 0.0f, 0.0f };
        // The wet sum only has room for two channels.
        playGrains (wet, std::min (channels, 2));

        for (int ch = 0; ch < channels; ++ch)
        {
            // Channels from 2 on get no grains, so they are only scaled by the dry share 1 -
            // wetMix.
            const float grains = ch < 2 ? wet[ch] : 0.0f;
            data[ch][i] = grains * normalisation * wetMix + (1.0f - wetMix) * data[ch][i];
        }

        if (++writePos == bufferLength)
            writePos = 0;
    }
}

// Written out rather than left to std::uniform_real_distribution, whose algorithm each standard
// library chooses: this way the offsets are the same wherever the plug-in is built.
float GrainEngine::drawOffsetFraction() noexcept
{
    constexpr float twoToTheMinus24 = 1.0f / 16777216.0f;
    // The top 24 bits of the 32-bit draw, each representable exactly in float; the largest result
    // is (2^24 - 1) / 2^24, so 1 is never reached.
    return static_cast<float> (offsetRng() >> 8) * twoToTheMinus24;
}

void GrainEngine::spawnIfDue() noexcept
{
    if (--spawnCountdown > 0)
        return;

    const auto isFree = [] (const Grain& grain) { return ! grain.active; };
    const auto freeSlot = std::find_if (slots.begin(), slots.end(), isFree);

    // When all 24 slots are busy the grain is skipped, but the countdown still restarts below.
    if (freeSlot != slots.end())
        startGrain (*freeSlot);

    spawnCountdown = spawnInterval;
}

void GrainEngine::startGrain (Grain& grain) noexcept
{
    // The increment is fixed here, so a later setSettings changes only the grains that start after
    // it.
    grain = { true, startPosition (drawOffsetFraction()), 0.0f, 1.0f / static_cast<float> (grainLength) };
}

float GrainEngine::startPosition (float offsetFraction) const noexcept
{
    const auto minOffset = static_cast<float> (0.01 * sampleRate);
    const auto maxOffset = static_cast<float> (0.9 * sampleRate);
    // At 48 kHz the offset runs from 480 samples (spread 0, or fraction 0) to just under 43200
    // (spread 1).
    const float offset = minOffset + (maxOffset - minOffset) * spread * offsetFraction;
    return wrapRingPosition (static_cast<float> (writePos) - offset, static_cast<float> (bufferLength));
}

void GrainEngine::playGrains (float* wet, int channels) noexcept
{
    for (auto& grain : slots)
    {
        if (! grain.active)
            continue;

        // Hann window: 0 at phase 0, 1 at phase 0.5 and falling back towards 0 as phase nears 1.
        const float window = 0.5f - 0.5f * std::cos (6.2831855f * grain.phase);

        for (int ch = 0; ch < channels; ++ch)
            wet[ch] += readRingAt (buffers[static_cast<size_t> (ch)], grain.position) * window;

        advance (grain);
    }
}

void GrainEngine::advance (Grain& grain) const noexcept
{
    grain.position += 1.0f;

    // One subtraction is enough, because the position starts inside the ring and grows by 1 per
    // sample.
    if (grain.position >= static_cast<float> (bufferLength))
        grain.position -= static_cast<float> (bufferLength);

    grain.phase += grain.phaseIncrement;

    // The grain ends after about grainLength samples; phase 1 itself is never played, so it ends
    // near the window's zero.
    if (grain.phase >= 1.0f)
        grain.active = false;
}
