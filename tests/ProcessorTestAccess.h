#pragma once

#include "engine/OndrilAudioProcessor.h"

#include <string>
#include <utility>
#include <vector>

// How far a stored value may sit from the one written: half a step of the parameter's interval.
inline float snapTolerance (const juce::RangedAudioParameter& p)
{
    return 0.5f * p.getNormalisableRange().interval + 1.0e-6f;
}

// Every parameter's plain value by ID, in layout order.
inline std::vector<std::pair<std::string, float>> parameterValues (OndrilAudioProcessor& processor)
{
    std::vector<std::pair<std::string, float>> values;
    for (auto* parameter : processor.getParameters())
    {
        const auto id = dynamic_cast<juce::RangedAudioParameter*> (parameter)->getParameterID();
        values.emplace_back (id.toStdString(), processor.parameters.getRawParameterValue (id)->load());
    }
    return values;
}

// Lets tests look at the processor's private engine state.
struct ProcessorTestAccess
{
    explicit ProcessorTestAccess (OndrilAudioProcessor& p) : processor (p) {}

    auto& modulationSums() { return processor.modulationSums; }
    auto& smoothedModulation() { return processor.smoothedModulation; }
    auto& lastSentCC() { return processor.lastSentCC; }
    auto& sourceOutEnableRaw() { return processor.sourceOutEnableRaw; }
    auto& sourceOutCCRaw() { return processor.sourceOutCCRaw; }
    auto& dryBuffer() { return processor.dryBuffer; }
    auto& tickInterval() { return processor.tickInterval; }
    auto& tickCounter() { return processor.tickCounter; }
    auto& autoGainFactor() { return processor.autoGainFactor; }
    auto& envelopeState() { return processor.envelopeState; }
    auto& currentSampleRate() { return processor.currentSampleRate; }
    auto& reseedRequested() { return processor.reseedRequested; }
    auto& requestedSeed() { return processor.requestedSeed; }
    auto& captureRequested() { return processor.captureRequested; }
    auto& clearRequested() { return processor.clearRequested; }
    auto& displayGrid() { return processor.displayGrid; }
    int displayWidth() const { return processor.displayWidth; }
    int displayHeight() const { return processor.displayHeight; }
    auto& displayLock() { return processor.displayLock; }

    auto& probeSmoothing() { return processor.probeSmoothing; }
    auto& edgeHistory() { return processor.edgeHistory; }
    auto& scanPhase() { return processor.scanPhase; }
    auto& hostBpm() { return processor.hostBpm; }
    void runModulationTick() { processor.runModulationTick(); }

    auto& resampledPaths() { return processor.resampledPaths; }
    auto& resampledCounts() { return processor.resampledCounts; }
    auto& activePathBuffer() { return processor.activePathBuffer; }

    // Copies the published form of a path the way the audio thread reads it; returns its count.
    int readPublishedPath (int index, ResampledPath& out)
    {
        return readPublishedPathStalling (index, out, [] {});
    }

    using SnapshotArrays = std::array<std::vector<float>, FieldSim::numSnapshotSlots>;
    void handOverLoadedSnapshots (const SnapshotArrays& u, const SnapshotArrays& v) { processor.handOverLoadedSnapshots (u, v); }
    auto& loadedSnapshotLock() { return processor.loadedSnapshotLock; }
    auto& snapshotsLoaded() { return processor.snapshotsLoaded; }
    auto& snapshotLock() { return processor.snapshotLock; }

    void sendSourceCC (juce::MidiBuffer& midi, bool highRes, int channel, int source, float value)
    {
        processor.sendSourceCC (midi, highRes, channel, source, value);
    }
    void matchLevel (juce::AudioBuffer<float>& buffer, int outputs, float inputRms) { processor.matchLevel (buffer, outputs, inputRms); }
    void mixDry (juce::AudioBuffer<float>& buffer, int outputs, int dryLength) { processor.mixDry (buffer, outputs, dryLength); }

    // Where the processor keeps the cached pointer of each parameter whose normalised value takes
    // modulation, by ID: a test can take a pointer away, as an ID missing from the store would.
    std::vector<std::pair<const char*, juce::RangedAudioParameter**>> modulatedParameterSlots() const
    {
        return { { "filtCutoff", &processor.filtCutoffParam },
                 { "filtReso", &processor.filtResoParam },
                 { "filtMorph", &processor.filtMorphParam },
                 { "grainSize", &processor.grainSizeParam },
                 { "grainMix", &processor.grainMixParam },
                 { "delayFeedback", &processor.delayFeedbackParam },
                 { "reverbSize", &processor.reverbSizeParam },
                 { "reverbMix", &processor.reverbMixParam },
                 { "stereoWidth", &processor.stereoWidthParam },
                 { "stereoPan", &processor.stereoPanParam },
                 { "shiftHz", &processor.shiftHzParam } };
    }

    std::vector<std::pair<const char*, std::atomic<float>**>> midiOutSwitchSlots() const
    {
        return { { "midiOutEnable", &processor.midiOutEnableRaw },
                 { "midiOutHighRes", &processor.midiOutHighResRaw },
                 { "midiOutChan", &processor.midiOutChanRaw } };
    }

    auto modulatedParameters() const { return pointersIn (modulatedParameterSlots()); }
    auto midiOutSwitches() const { return pointersIn (midiOutSwitchSlots()); }

    template <typename Pointer>
    static std::vector<std::pair<const char*, Pointer*>> pointersIn (const std::vector<std::pair<const char*, Pointer**>>& slots)
    {
        std::vector<std::pair<const char*, Pointer*>> pointers;
        for (const auto& [id, slot] : slots)
            pointers.emplace_back (id, *slot);
        return pointers;
    }

    float modulatedPlainValue (const juce::RangedAudioParameter& parameter, int target) const
    {
        return processor.modulatedPlainValue (parameter, target);
    }

    // As readPublishedPath, but calls `midway` halfway through the copy, as a reader pre-empted in
    // the middle of its read would stall: a writer that does not respect the read has time to
    // overwrite the buffer.
    template <typename Midway>
    int readPublishedPathStalling (int index, ResampledPath& out, Midway&& midway)
    {
        const int buffer = processor.beginReadingPath (index);
        const auto path = static_cast<size_t> (index);
        const auto& source = processor.resampledPaths[path][static_cast<size_t> (buffer)];
        const auto half = static_cast<std::ptrdiff_t> (source.size() / 2);
        std::copy (source.begin(), source.begin() + half, out.begin());
        midway();
        std::copy (source.begin() + half, source.end(), out.begin() + half);
        const int count = processor.resampledCounts[path][static_cast<size_t> (buffer)];
        processor.endReadingPath (index);
        return count;
    }

    // The reroll with a seeded source, so that tests can repeat its draws.
    void randomizePatch (juce::Random& random, bool lockField, bool lockRouting, bool lockEffects, bool lockMorph)
    {
        processor.randomizePatch (random, lockField, lockRouting, lockEffects, lockMorph);
    }

    OndrilAudioProcessor& processor;

    // Publishes a display grid of any shape, as the tick would under the display lock.
    void publishDisplayGrid (std::vector<float> grid, int width, int height)
    {
        const juce::SpinLock::ScopedLockType lock (processor.displayLock);
        processor.displayGrid = std::move (grid);
        processor.displayWidth = width;
        processor.displayHeight = height;
    }
};
