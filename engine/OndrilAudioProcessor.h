#pragma once

#include "engine/EngineParameters.h"
#include "engine/ScanPaths.h"
#include "engine/Vocabulary.h"
#include "engine/field/FieldSim.h"
#include "engine/stages/DelayLine.h"
#include "engine/stages/FrequencyShifter.h"
#include "engine/stages/GrainEngine.h"
#include "engine/stages/MorphFilter.h"
#include "engine/stages/StereoStage.h"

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
    static constexpr int edgeCurvePoints = 16;
    static constexpr double ticksPerSecond = 60.0;
    static constexpr int noPathBuffer = -1;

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

    // Scan-path edits, on the message thread or the host's state thread, never the audio thread.
    // An index outside 0..2 means the nearest valid one.
    void setScanPath (int index, const ScanPath& points);
    void clearScanPath (int index);
    void resampleScanPath (int index);

    // Whether the scan's published path is active (at least two points). Safe on any thread; an
    // index outside 0..2 means the nearest valid one.
    bool hasScanPath (int index) const noexcept;

    // The editor's copy of the field's V as the last tick published it.
    void copyDisplayGrid (std::vector<float>& out, int& width, int& height);

    // Saved-state text forms.
    juce::String scanPathToText (int index);
    void setScanPathFromText (int index, const juce::String& text);
    static std::vector<float> decodeFloatArray (const juce::String& text);

    // Factory presets, on the message thread. They are not host programs.
    int getNumFactoryPresets() const;
    juce::String getFactoryPresetName (int index) const;
    void loadFactoryPreset (int index);

    // Rerolls the patch, keeping the sections whose lock is set. Message thread only.
    void randomizePatch (bool lockField, bool lockRouting, bool lockEffects, bool lockMorph);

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

    // Held by every edit of the raw paths with its republication, and by every reader of the raw
    // paths outside the audio thread. The audio thread never takes it.
    juce::CriticalSection scanPathLock;
    std::array<ScanPath, numScans> rawScanPaths;

private:
    friend struct ProcessorTestAccess;

    struct MessageThreadHold;
    explicit OndrilAudioProcessor (const MessageThreadHold&);

    using ModulationSums = std::array<float, ModulationTarget::count>;

    // The effect chain, in the order the block runs it.
    MorphFilter filter;
    GrainEngine grains;
    FrequencyShifter shifter;
    DelayLine delayLine;
    StereoStage stereo;

    void cacheParameterPointers();

    // Every parameter back to its default, notifying the host; then the three scan paths emptied.
    void resetParametersToDefaults();
    void clearAllScanPaths();

    // The reroll with a given random source, so that its draws can be followed.
    void randomizePatch (juce::Random& random, bool lockField, bool lockRouting, bool lockEffects, bool lockMorph);

    // One block, in order.
    void clearSurplusChannels (juce::AudioBuffer<float>& buffer);
    void readHostTempo();
    void followEnvelope (const juce::AudioBuffer<float>& buffer);
    void takeRequests();
    void installLoadedSnapshots();
    void seedFromMidi (const juce::MidiBuffer& midi);
    void stampSeed (int noteNumber, int velocity, float amount);
    void runDueTicks (int numSamples);
    void sendSourceValues (juce::MidiBuffer& midi);
    void sendSourceCC (juce::MidiBuffer& midi, bool highRes, int channel, int source, float value);
    void processEffectChain (juce::AudioBuffer<float>& buffer);
    int copyDry (const juce::AudioBuffer<float>& buffer, int outputs);
    void smoothModulation();
    void processEffectStages (juce::AudioBuffer<float>& buffer);
    void processFilterStage (juce::AudioBuffer<float>& buffer);
    void processGrainStage (juce::AudioBuffer<float>& buffer);
    void processShiftStage (juce::AudioBuffer<float>& buffer);
    void processSpaceStage (juce::AudioBuffer<float>& buffer);
    void processStereoStage (juce::AudioBuffer<float>& buffer);
    float modulatedValue (const juce::RangedAudioParameter& parameter, int target) const noexcept;
    float modulatedPlainValue (const juce::RangedAudioParameter& parameter, int target) const noexcept;
    void matchLevel (juce::AudioBuffer<float>& buffer, int outputs, float inputRms);
    void mixDry (juce::AudioBuffer<float>& buffer, int outputs, int dryLength);

    // One modulation tick, in order.
    void runModulationTick();
    void advanceField();
    void readProbes (ModulationSums& sums);
    void readEdges (ModulationSums& sums);
    float readEdge (int edge, int link);
    void readScans (ModulationSums& sums);
    void readProximity (ModulationSums& sums);
    void publishDisplayGrid();
    juce::Point<float> probePosition (int probe) const noexcept;

    // The audio thread's side of a published scan path: marks the active buffer as in use and
    // returns it; no republication writes into a buffer in use.
    int beginReadingPath (int index) noexcept;
    void endReadingPath (int index) noexcept;

    juce::ValueTree snapshotsAsTree();

    // Hands arrays decoded from a saved state to the next block, from any thread.
    void handOverLoadedSnapshots (const std::array<std::vector<float>, FieldSim::numSnapshotSlots>& u,
                                  const std::array<std::vector<float>, FieldSim::numSnapshotSlots>& v);

    std::array<std::array<float, edgeCurvePoints>, numEdges> edgeHistory {};
    std::array<std::atomic<float>, ModulationTarget::count> modulationSums {};
    std::array<float, numProbes> probeSmoothing {};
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

    // Snapshots restored from a saved state, waiting for the next block. The loader fills them
    // under loadedSnapshotLock, which the audio thread only tries: when busy, the flag stays
    // raised and the next block takes it.
    std::array<std::vector<float>, FieldSim::numSnapshotSlots> loadedSnapshotU;
    std::array<std::vector<float>, FieldSim::numSnapshotSlots> loadedSnapshotV;
    std::atomic<bool> snapshotsLoaded { false };
    juce::SpinLock loadedSnapshotLock;

    // Held by the state writer while it copies the field's snapshot slots. The audio thread only
    // tries it before capturing, clearing or installing a slot; when busy, those requests wait
    // for the next block.
    juce::SpinLock snapshotLock;

    juce::SpinLock displayLock;
    std::vector<float> displayGrid;
    int displayWidth = 0;
    int displayHeight = 0;

    // The resampled form of each path, double-buffered: writers fill the buffer that is neither
    // active nor in use, then switch to it with one exchange.
    std::array<std::array<ResampledPath, 2>, numScans> resampledPaths {};
    std::array<std::array<std::atomic<int>, 2>, numScans> resampledCounts {};
    std::array<std::atomic<int>, numScans> activePathBuffer {};
    std::array<std::atomic<int>, numScans> pathBufferInUse { { { noPathBuffer }, { noPathBuffer }, { noPathBuffer } } };

    std::array<double, numScans> scanPhase {};

    float envelopeState = 0.0f;
    EngineParameters params { parameters };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OndrilAudioProcessor)
};
