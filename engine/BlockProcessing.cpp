#include "engine/Numeric.h"
#include "engine/OndrilAudioProcessor.h"
#include "engine/SignalLevel.h"

#include <cmath>

namespace
{
constexpr int lowestSeedNote = 36;     // seeds at the left edge
constexpr float seedNoteSpan = 60.0f;  // note 96 seeds at the right edge
constexpr float smoothingPerBlock = 0.25f;
constexpr float fullyWet = 0.999f;

bool isNoteOnWithVelocity (const juce::uint8* data, int numBytes)
{
    return numBytes >= 3 && (data[0] & 0xf0) == 0x90 && data[2] > 0;
}

template <typename Transform>
void transformEverySample (juce::AudioBuffer<float>& buffer, Transform&& transform)
{
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
    {
        float* data = buffer.getWritePointer (ch);

        for (int i = 0; i < buffer.getNumSamples(); ++i)
            data[i] = transform (data[i]);
    }
}

// Non-finite input becomes silence before anything measures or keeps it.
float finiteOrSilent (float x)
{
    return std::isfinite (x) ? x : 0.0f;
}
} // namespace

void OndrilAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    const juce::ScopedNoDenormals noDenormals;

    clearSurplusChannels (buffer);
    readHostTempo();
    followEnvelope (buffer);
    takeRequests();
    seedFromMidi (midi);
    midi.clear(); // no incoming event ever leaves
    runDueTicks (buffer.getNumSamples());
    sendSourceValues (midi);

    if (isOn (params.bypass))
        return;

    processEffectChain (buffer);
}

void OndrilAudioProcessor::clearSurplusChannels (juce::AudioBuffer<float>& buffer)
{
    for (int ch = getTotalNumInputChannels(); ch < getTotalNumOutputChannels(); ++ch)
        buffer.clear (ch, 0, buffer.getNumSamples());
}

// The last tempo the host reported stays until it reports another.
void OndrilAudioProcessor::readHostTempo()
{
    if (auto* hostPlayHead = getPlayHead())
        if (const auto position = hostPlayHead->getPosition())
            if (const auto bpm = position->getBpm(); bpm.hasValue() && std::isfinite (*bpm))
                hostBpm = *bpm;
}

void OndrilAudioProcessor::followEnvelope (const juce::AudioBuffer<float>& buffer)
{
    const int channels = std::min (buffer.getNumChannels(), getTotalNumOutputChannels());
    const int samples = buffer.getNumSamples();
    float peak = 0.0f;

    for (int ch = 0; ch < channels; ++ch)
    {
        const float* data = buffer.getReadPointer (ch);

        for (int i = 0; i < samples; ++i)
            if (const float magnitude = std::abs (data[i]); magnitude > peak && std::isfinite (magnitude))
                peak = magnitude;
    }

    const float target = clamp (peak * valueOf (params.envSense), 0.0f, 1.0f);
    const float dt = static_cast<float> (samples / currentSampleRate);
    const float attack = 1.0f - std::exp (-dt / std::max (valueOf (params.envAttack) * 0.001f, 0.0001f));
    const float release = 1.0f - std::exp (-dt / std::max (valueOf (params.envRelease) * 0.001f, 0.0001f));
    const float coefficient = target > envelopeState ? attack : release;

    envelopeState += (target - envelopeState) * coefficient;
    envelopeLevel.store (envelopeState);
}

// Each flag is taken once; a request raised several times before a block counts once.
void OndrilAudioProcessor::takeRequests()
{
    if (reseedRequested.exchange (false))
        field.reseed (requestedSeed.load());

    // While the state writer copies the snapshot slots, the slot requests wait for the next block.
    const juce::SpinLock::ScopedTryLockType slotsFree (snapshotLock);

    if (! slotsFree.isLocked())
        return;

    for (int slot = 0; slot < FieldSim::numSnapshotSlots; ++slot)
        if (captureRequested[static_cast<size_t> (slot)].exchange (false))
            field.captureSnapshot (slot);

    for (int slot = 0; slot < FieldSim::numSnapshotSlots; ++slot)
        if (clearRequested[static_cast<size_t> (slot)].exchange (false))
            field.clearSnapshot (slot);

    installLoadedSnapshots();
}

// Only tried: while a loader is filling the arrays, the flag stays raised for the next block.
void OndrilAudioProcessor::installLoadedSnapshots()
{
    if (! snapshotsLoaded.load())
        return;

    const juce::SpinLock::ScopedTryLockType lock (loadedSnapshotLock);

    if (! lock.isLocked() || ! snapshotsLoaded.exchange (false))
        return;

    for (int slot = 0; slot < FieldSim::numSnapshotSlots; ++slot)
        field.exchangeSnapshot (slot, loadedSnapshotU[static_cast<size_t> (slot)], loadedSnapshotV[static_cast<size_t> (slot)]);
}

// The arrays keep room for a whole grid whatever their length: they become the field's slots, and
// a later capture into a slot must find the room it needs.
void OndrilAudioProcessor::handOverLoadedSnapshots (const std::array<std::vector<float>, FieldSim::numSnapshotSlots>& u,
                                                    const std::array<std::vector<float>, FieldSim::numSnapshotSlots>& v)
{
    const juce::SpinLock::ScopedLockType lock (loadedSnapshotLock);
    const auto gridCells = static_cast<size_t> (field.width * field.height);
    const auto fill = [gridCells] (std::vector<float>& pending, const std::vector<float>& values)
    {
        pending.reserve (std::max (values.size(), gridCells));
        pending.assign (values.begin(), values.end());
    };

    for (size_t slot = 0; slot < u.size(); ++slot)
    {
        fill (loadedSnapshotU[slot], u[slot]);
        fill (loadedSnapshotV[slot], v[slot]);
    }

    snapshotsLoaded.exchange (true);
}

// Every note-on stamps a soft disc into the field: the note picks the column, the velocity the row.
void OndrilAudioProcessor::seedFromMidi (const juce::MidiBuffer& midi)
{
    if (! isOn (params.brimEnable))
        return;

    const float amount = clamp (valueOf (params.brimAmount), 0.0f, 1.0f);

    for (const auto event : midi)
        if (isNoteOnWithVelocity (event.data, event.numBytes))
            stampSeed (event.data[1], event.data[2], amount);
}

void OndrilAudioProcessor::stampSeed (int noteNumber, int velocity, float amount)
{
    const float x = clamp (static_cast<float> (noteNumber - lowestSeedNote) / seedNoteSpan, 0.0f, 1.0f);
    const float y = clamp (static_cast<float> (velocity) / 127.0f, 0.0f, 1.0f);
    const int width = field.width;
    const int height = field.height;

    if (width > 0 && height > 0)
    {
        const int radius = static_cast<int> (std::round (2.0f + 6.0f * amount));
        const float strength = 0.35f + 0.5f * amount;
        const int cx = static_cast<int> (std::round (static_cast<float> (width - 1) * x));
        const int cy = static_cast<int> (std::round (static_cast<float> (height - 1) * y));
        const float inverseRadius = 1.0f / static_cast<float> (radius);

        for (int dy = -radius; dy <= radius; ++dy)
        {
            for (int dx = -radius; dx <= radius; ++dx)
            {
                const float d = std::sqrt (static_cast<float> (dx * dx + dy * dy));

                if (d > static_cast<float> (radius))
                    continue;

                const float w = 1.0f - d * inverseRadius;
                const auto cell = static_cast<size_t> (wrap (cy + dy, height) * width + wrap (cx + dx, width));
                field.v[cell] = clamp (field.v[cell] + strength * w, 0.0f, 1.0f);
                field.u[cell] = clamp (field.u[cell] - 0.5f * strength * w, 0.0f, 1.0f);
            }
        }
    }

    lastSeedX.store (x);
    lastSeedY.store (y);
    ++seedCounter;
}

// The remainder carries over, so ticks fall every tickInterval samples however blocks are cut.
void OndrilAudioProcessor::runDueTicks (int numSamples)
{
    tickCounter += numSamples;

    while (tickCounter >= tickInterval)
    {
        tickCounter -= tickInterval;
        runModulationTick();
    }
}

void OndrilAudioProcessor::sendSourceValues (juce::MidiBuffer& midi)
{
    if (! allPresent (midiOutEnableRaw, midiOutHighResRaw, midiOutChanRaw) || midiOutEnableRaw->load() <= 0.5f)
        return;

    const bool highRes = midiOutHighResRaw->load() > 0.5f;
    const int channel = clamp (static_cast<int> (midiOutChanRaw->load()), 1, 16);
    std::array<float, ModulationSource::count> values {};

    for (size_t i = 0; i < numProbes; ++i)
        values[ModulationSource::firstProbe + i] = probeOutputs[i].load();

    for (size_t i = 0; i < numEdges; ++i)
        values[ModulationSource::firstEdge + i] = edgeOutputs[i].load();

    for (size_t i = 0; i < numScans; ++i)
        values[ModulationSource::firstScan + i] = scanOutputs[i].load();

    values[ModulationSource::proximity] = proximityOutput.load();
    values[ModulationSource::envelope] = envelopeLevel.load();

    for (size_t i = 0; i < values.size(); ++i)
        sendSourceCC (midi, highRes, channel, static_cast<int> (i), values[i]);
}

// Sends a source's value when it differs from the last one sent: 7-bit on one controller, or
// 14-bit with the most significant part first and the least significant part on controller + 32.
void OndrilAudioProcessor::sendSourceCC (juce::MidiBuffer& midi, bool highRes, int channel, int source, float value)
{
    const auto i = static_cast<size_t> (source);

    if (! allPresent (sourceOutEnableRaw[i], sourceOutCCRaw[i]) || sourceOutEnableRaw[i]->load() < 0.5f)
        return;

    const int controller = clamp (static_cast<int> (sourceOutCCRaw[i]->load()), 0, 127);
    const float v = clamp (value, 0.0f, 1.0f);
    const int maximum = highRes ? 16383 : 127;
    const int d = clamp (static_cast<int> (std::round (v * static_cast<float> (maximum))), 0, maximum);

    if (d == lastSentCC[i])
        return;

    lastSentCC[i] = d;

    if (! highRes)
    {
        midi.addEvent (juce::MidiMessage::controllerEvent (channel, controller, d), 0);
        return;
    }

    midi.addEvent (juce::MidiMessage::controllerEvent (channel, controller, d >> 7), 0);

    if (controller + 32 <= 127)
        midi.addEvent (juce::MidiMessage::controllerEvent (channel, controller + 32, d & 127), 0);
}

// Level in, dry copy, smoothing, the stages, level matching, dry/wet, gain, then the final clip.
void OndrilAudioProcessor::processEffectChain (juce::AudioBuffer<float>& buffer)
{
    const int outputs = getTotalNumOutputChannels();
    transformEverySample (buffer, finiteOrSilent);

    const bool autoGainOn = isOn (params.autoGain);
    const float inputRms = autoGainOn ? rmsLevel (buffer, outputs) : 0.0f;
    const int dryLength = copyDry (buffer, outputs);

    smoothModulation();
    processEffectStages (buffer);

    if (autoGainOn)
        matchLevel (buffer, outputs, inputRms);

    mixDry (buffer, outputs, dryLength);
    buffer.applyGain (juce::Decibels::decibelsToGain (valueOf (params.outputGain)));
    transformEverySample (buffer, softClip);
}

// Returns the number of samples copied: a block longer than prepared keeps its tail fully wet.
int OndrilAudioProcessor::copyDry (const juce::AudioBuffer<float>& buffer, int outputs)
{
    const int length = std::min (dryBuffer.getNumSamples(), buffer.getNumSamples());

    for (int ch = 0; ch < std::min (outputs, dryBuffer.getNumChannels()); ++ch)
        dryBuffer.copyFrom (ch, 0, buffer, ch, 0, length);

    return length;
}

void OndrilAudioProcessor::smoothModulation()
{
    for (size_t i = 0; i < smoothedModulation.size(); ++i)
        smoothedModulation[i] += (modulationSums[i].load() - smoothedModulation[i]) * smoothingPerBlock;
}

// A stage that is off leaves the audio and its own state untouched.
void OndrilAudioProcessor::processEffectStages (juce::AudioBuffer<float>& buffer)
{
    if (isOn (params.filterEnable))
        processFilterStage (buffer);

    if (isOn (params.grainEnable))
        processGrainStage (buffer);

    if (isOn (params.shiftEnable))
        processShiftStage (buffer);

    if (isOn (params.spaceEnable))
        processSpaceStage (buffer);

    if (isOn (params.stereoEnable))
        processStereoStage (buffer);
}


// Follows the input's level with a smoothed gain, unless either side is nearly silent.
void OndrilAudioProcessor::matchLevel (juce::AudioBuffer<float>& buffer, int outputs, float inputRms)
{
    const float outputRms = rmsLevel (buffer, outputs);

    if (inputRms > 0.0001f && outputRms > 0.000001f)
    {
        const float ratio = clamp (inputRms / outputRms, 0.125f, 8.0f);
        autoGainFactor += (ratio - autoGainFactor) * 0.1f;
    }

    buffer.applyGain (autoGainFactor);
}

void OndrilAudioProcessor::mixDry (juce::AudioBuffer<float>& buffer, int outputs, int dryLength)
{
    const float wet = valueOf (params.mix);

    if (wet >= fullyWet)
        return;

    for (int ch = 0; ch < std::min (outputs, dryBuffer.getNumChannels()); ++ch)
    {
        float* out = buffer.getWritePointer (ch);
        const float* dry = dryBuffer.getReadPointer (ch);

        for (int i = 0; i < dryLength; ++i)
            out[i] = (1.0f - wet) * dry[i] + wet * out[i];
    }
}
