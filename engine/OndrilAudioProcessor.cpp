#include "engine/OndrilAudioProcessor.h"

#include "editor/OndrilAudioProcessorEditor.h"
#include "engine/ParameterLayout.h"

#include <cmath>
#include <limits>
#include <optional>

namespace
{
bool isSnapshotSlot (int slot)
{
    return slot >= 0 && slot < FieldSim::numSnapshotSlots;
}
} // namespace

// Keeps the message thread waiting while it lives, when the caller is another thread. On Linux and
// BSD only, where the framework's wrapper runs a message thread of its own and takes the same lock
// when it builds or releases its objects off that thread. On Windows the wrapper takes none: it
// makes the first thread that builds an instance the message thread, and a hold there would hang a
// host that builds on a second thread once that first thread has ended, or while it waits for the
// build.
struct OndrilAudioProcessor::MessageThreadHold
{
#if JUCE_LINUX || JUCE_BSD
    MessageThreadHold()
    {
        if (juce::MessageManager::getInstanceWithoutCreating() != nullptr)
            lock.emplace();
    }

    std::optional<juce::MessageManagerLock> lock;
#endif
};

// A host may build the plug-in on a thread of its own while the message thread runs: the
// framework's Linux wrapper runs a message thread of its own until the host lends it a run loop.
// The parameter store starts its timer before it holds its parameters, and a tick that came in the
// middle of the build would mark them written while they had no place in the state yet, so that
// they would be saved without a value. There the message thread waits for the whole build.
OndrilAudioProcessor::OndrilAudioProcessor() : OndrilAudioProcessor (MessageThreadHold {}) {}

OndrilAudioProcessor::OndrilAudioProcessor (const MessageThreadHold&)
    : AudioProcessor (BusesProperties()
                          .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                          .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      parameters (*this, nullptr, "OndrilState", createParameterLayout())
{
    displayGrid = field.v;
    displayWidth = field.width;
    displayHeight = field.height;

    cacheParameterPointers();
    lastSentCC.fill (-1); // nothing sent yet
}

OndrilAudioProcessor::~OndrilAudioProcessor() = default;

// The audio thread reaches every parameter it reads through pointers resolved here, once.
void OndrilAudioProcessor::cacheParameterPointers()
{
    filtCutoffParam = parameters.getParameter ("filtCutoff");
    filtResoParam = parameters.getParameter ("filtReso");
    filtMorphParam = parameters.getParameter ("filtMorph");
    grainSizeParam = parameters.getParameter ("grainSize");
    grainMixParam = parameters.getParameter ("grainMix");
    delayFeedbackParam = parameters.getParameter ("delayFeedback");
    reverbSizeParam = parameters.getParameter ("reverbSize");
    reverbMixParam = parameters.getParameter ("reverbMix");
    stereoWidthParam = parameters.getParameter ("stereoWidth");
    stereoPanParam = parameters.getParameter ("stereoPan");
    shiftHzParam = parameters.getParameter ("shiftHz");

    midiOutEnableRaw = parameters.getRawParameterValue ("midiOutEnable");
    midiOutHighResRaw = parameters.getRawParameterValue ("midiOutHighRes");
    midiOutChanRaw = parameters.getRawParameterValue ("midiOutChan");

    for (size_t k = 0; k < ModulationSource::count; ++k)
    {
        sourceOutEnableRaw[k] = parameters.getRawParameterValue (indexedParameterId ("mo", static_cast<int> (k), "en"));
        sourceOutCCRaw[k] = parameters.getRawParameterValue (indexedParameterId ("mo", static_cast<int> (k), "cc"));
    }
}

const juce::String OndrilAudioProcessor::getName() const
{
    return "Ondril";
}

void OndrilAudioProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    currentSampleRate = sampleRate;

    const int stageChannels = std::max (1, getTotalNumOutputChannels());
    filter.prepare (sampleRate, stageChannels);
    grains.prepare (sampleRate, stageChannels);
    shifter.prepare (sampleRate, stageChannels);
    delayLine.prepare (sampleRate, stageChannels);

    dryBuffer.setSize (getTotalNumOutputChannels(), maximumExpectedSamplesPerBlock, false, false, true);

    smoothedModulation.fill (0.0f);
    tickInterval = std::max (1, static_cast<int> (std::lround (sampleRate / ticksPerSecond)));
    tickCounter = 0;
    autoGainFactor = 1.0f;
    envelopeState = 0.0f;
    lastSentCC.fill (-1);
}

void OndrilAudioProcessor::releaseResources()
{
}

// The delay's feedback, the reverb and the grains replaying the last two seconds ring on after the
// input stops, and the living field keeps sending control changes: none of it ends by itself, so
// hosts must not stop processing on silence.
double OndrilAudioProcessor::getTailLengthSeconds() const
{
    return std::numeric_limits<double>::infinity();
}

bool OndrilAudioProcessor::acceptsMidi() const
{
    return true;
}

bool OndrilAudioProcessor::producesMidi() const
{
    return true;
}

juce::AudioProcessorEditor* OndrilAudioProcessor::createEditor()
{
    return new OndrilAudioProcessorEditor (*this);
}

bool OndrilAudioProcessor::hasEditor() const
{
    return true;
}

int OndrilAudioProcessor::getNumPrograms()
{
    return 1;
}

int OndrilAudioProcessor::getCurrentProgram()
{
    return 0;
}

void OndrilAudioProcessor::setCurrentProgram (int)
{
}

// Hosts list the single program by name, and a VST3 program list may not hold an unnamed entry.
const juce::String OndrilAudioProcessor::getProgramName (int)
{
    return "Default";
}

void OndrilAudioProcessor::changeProgramName (int, const juce::String&)
{
}

bool OndrilAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto output = layouts.getMainOutputChannelSet();
    const bool monoOrStereo = output == juce::AudioChannelSet::mono() || output == juce::AudioChannelSet::stereo();
    return monoOrStereo && layouts.getMainInputChannelSet() == output;
}

void OndrilAudioProcessor::requestReseed()
{
    requestedSeed.exchange (static_cast<std::uint32_t> (rng()));
    reseedRequested.exchange (true);
}

void OndrilAudioProcessor::requestSnapshotCapture (int slot)
{
    if (isSnapshotSlot (slot))
        captureRequested[static_cast<size_t> (slot)].exchange (true);
}

void OndrilAudioProcessor::requestSnapshotClear (int slot)
{
    if (isSnapshotSlot (slot))
        clearRequested[static_cast<size_t> (slot)].exchange (true);
}

void OndrilAudioProcessor::setParameterValue (const juce::String& parameterID, float plainValue)
{
    if (auto* parameter = parameters.getParameter (parameterID))
    {
        // Clamped to the range first: the framework's conversion clamps too, but asserts on the way.
        const auto& range = parameter->getNormalisableRange();
        parameter->setValueNotifyingHost (range.convertTo0to1 (range.getRange().clipValue (plainValue)));
    }
}

void OndrilAudioProcessor::resetParametersToDefaults()
{
    for (auto* parameter : getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            ranged->setValueNotifyingHost (ranged->getDefaultValue());
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new OndrilAudioProcessor();
}
