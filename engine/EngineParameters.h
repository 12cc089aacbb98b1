#pragma once

#include "engine/Vocabulary.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>

// Whether every one of the parameter pointers given was found in the store: what reads a missing
// parameter stays off.
template <typename... Parameters>
constexpr bool allPresent (const Parameters*... parameters) noexcept
{
    return ((parameters != nullptr) && ...);
}

// The plain values of every parameter the engine reads, resolved from the parameter store once, so
// that the audio thread never looks a parameter up by its ID.
struct EngineParameters
{
    using Value = const std::atomic<float>*;

    struct Probe
    {
        Value x, y, target, depth;
    };

    struct Edge
    {
        Value link, read, bend, target, depth;
    };

    struct Scan
    {
        Value rate, target, depth, sync, division;
    };

    explicit EngineParameters (juce::AudioProcessorValueTreeState& store);

    Value feed, kill, flow, morphEnable, morph;
    std::array<Probe, numProbes> probes;
    std::array<Edge, numEdges> edges;
    std::array<Scan, numScans> scans;
    Value proxPair, proxRange, proxTarget, proxDepth;
    Value envSense, envAttack, envRelease, envTarget, envDepth;
    Value brimEnable, brimAmount;
    Value filterEnable, grainEnable, shiftEnable, spaceEnable, stereoEnable;
    Value grainDensity, grainSpread, shiftMix, delayTime, delaySync, delayDivision, delayMix;
    Value mix, outputGain, autoGain, bypass;
};

inline float valueOf (EngineParameters::Value value) noexcept
{
    return value->load (std::memory_order_relaxed);
}

// A switch counts as on above 0.5.
inline bool isOn (EngineParameters::Value value) noexcept
{
    return valueOf (value) > 0.5f;
}

// A choice's index: its plain value truncated toward zero.
inline int choiceOf (EngineParameters::Value value) noexcept
{
    return static_cast<int> (valueOf (value));
}
