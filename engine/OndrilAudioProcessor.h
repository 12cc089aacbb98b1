#pragma once

#include "engine/FieldSim.h"
#include "engine/Vocabulary.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <random>
#include <vector>

// The plug-in instance: owns the parameters, the field, the modulation state, the values published
// for the editor and the requests the editor raises.
class OndrilAudioProcessor final : public juce::AudioProcessor
{
public:
    OndrilAudioProcessor();
    ~OndrilAudioProcessor() override;

    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using AudioProcessor::processBlock;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

    // Requests the editor raises on the message thread; the next block takes them.
    void requestReseed();
    void requestSnapshotCapture (int slot);
    void requestSnapshotClear (int slot);

    // Sets a parameter from a value in its own units, notifying the host. Unknown IDs do nothing.
    void setParameterValue (const juce::String& parameterID, float plainValue);

    juce::AudioProcessorValueTreeState parameters;
    FieldSim field;

    // Written by the audio thread, read by the editor without a lock.
    std::array<std::atomic<float>, numProbes> probeOutputs {};
    std::array<std::atomic<float>, numEdges> edgeOutputs {};
    std::array<std::atomic<float>, numScans> scanOutputs {};
    std::array<std::atomic<float>, numScans> scanHeadX {};
    std::array<std::atomic<float>, numScans> scanHeadY {};
    std::atomic<float> proximityOutput { 0.0f };
    std::atomic<float> envelopeLevel { 0.0f };
    std::atomic<float> lastSeedX { 0.5f };
    std::atomic<float> lastSeedY { 0.5f };
    std::atomic<int> seedCounter { 0 };

private:
    friend struct ProcessorTestAccess;

    void cacheParameterPointers();

    std::array<std::atomic<float>, ModulationTarget::count> modulationSums {};
    std::array<float, ModulationTarget::count> smoothedModulation {};

    // Parameters whose normalised value takes modulation.
    juce::RangedAudioParameter* filtCutoffParam = nullptr;
    juce::RangedAudioParameter* filtResoParam = nullptr;
    juce::RangedAudioParameter* filtMorphParam = nullptr;
    juce::RangedAudioParameter* grainSizeParam = nullptr;
    juce::RangedAudioParameter* grainMixParam = nullptr;
    juce::RangedAudioParameter* delayFeedbackParam = nullptr;
    juce::RangedAudioParameter* reverbSizeParam = nullptr;
    juce::RangedAudioParameter* reverbMixParam = nullptr;
    juce::RangedAudioParameter* stereoWidthParam = nullptr;
    juce::RangedAudioParameter* stereoPanParam = nullptr;
    juce::RangedAudioParameter* shiftHzParam = nullptr;

    // Plain values of the MIDI-output switches and controller numbers.
    std::atomic<float>* midiOutEnableRaw = nullptr;
    std::atomic<float>* midiOutHighResRaw = nullptr;
    std::atomic<float>* midiOutChanRaw = nullptr;
    std::array<std::atomic<float>*, ModulationSource::count> sourceOutEnableRaw {};
    std::array<std::atomic<float>*, ModulationSource::count> sourceOutCCRaw {};
    std::array<int, ModulationSource::count> lastSentCC {};

    std::mt19937 rng { std::random_device {}() };

    double currentSampleRate = 48000.0;
    double hostBpm = 120.0;
    float autoGainFactor = 1.0f;
    juce::AudioBuffer<float> dryBuffer;
    int tickInterval = 800;
    int tickCounter = 0;

    std::atomic<bool> reseedRequested { false };
    std::atomic<std::uint32_t> requestedSeed { 1 };
    std::array<std::atomic<bool>, FieldSim::numSnapshotSlots> captureRequested {};
    std::array<std::atomic<bool>, FieldSim::numSnapshotSlots> clearRequested {};

    juce::SpinLock displayLock;
    std::vector<float> displayGrid;
    int displayWidth = 0;
    int displayHeight = 0;

    float envelopeState = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OndrilAudioProcessor)
};
