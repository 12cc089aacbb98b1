#pragma once

#include "engine/OndrilAudioProcessor.h"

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

    // The cached pointer of each parameter whose normalised value takes modulation, by ID.
    std::vector<std::pair<const char*, juce::RangedAudioParameter*>> modulatedParameters() const
    {
        return { { "filtCutoff", processor.filtCutoffParam },
                 { "filtReso", processor.filtResoParam },
                 { "filtMorph", processor.filtMorphParam },
                 { "grainSize", processor.grainSizeParam },
                 { "grainMix", processor.grainMixParam },
                 { "delayFeedback", processor.delayFeedbackParam },
                 { "reverbSize", processor.reverbSizeParam },
                 { "reverbMix", processor.reverbMixParam },
                 { "stereoWidth", processor.stereoWidthParam },
                 { "stereoPan", processor.stereoPanParam },
                 { "shiftHz", processor.shiftHzParam } };
    }

    std::vector<std::pair<const char*, std::atomic<float>*>> midiOutSwitches() const
    {
        return { { "midiOutEnable", processor.midiOutEnableRaw },
                 { "midiOutHighRes", processor.midiOutHighResRaw },
                 { "midiOutChan", processor.midiOutChanRaw } };
    }

    OndrilAudioProcessor& processor;
};
