/*
 * Sets up the patches the timings run and drives a processor the way a host would.
 * applyHeaviestPatch sets parameters through four helpers, and the PatchRun constructor calls it
 * before preparing the processor. Each processBlock call copies the next stretch of a one-second
 * looping noise buffer into the input and clears the MIDI buffer, then hands both to the
 * processor.
 */
#include "bench/PatchRun.h"

#include "engine/ParameterLayout.h"

namespace
{
// Targets 1..12 spread over the sources; 13 (the morph amount) is read only while morph replaces
// the model's steps, which the heaviest patch keeps running.
int targetFor (int source)
{
    // The modulo keeps every result in 1 .. count - 2, so target 0 and the last target are never
    // picked. Sources past count - 3 wrap back to target 1.
    return 1 + source % (ModulationTarget::count - 2);
}

void switchStagesOn (OndrilAudioProcessor& p)
{
    for (const auto* id : { "filterEnable", "grainEnable", "shiftEnable", "spaceEnable", "stereoEnable", "autoGain" })
        p.setParameterValue (id, 1.0f);

    p.setParameterValue ("grainMix", 0.5f);
    p.setParameterValue ("shiftHz", 120.0f);
    p.setParameterValue ("mix", 0.7f);
    p.setParameterValue ("flow", 1.0f);
}

void routeProbesAndEdges (OndrilAudioProcessor& p)
{
    for (int i = 0; i < numProbes; ++i)
    {
        p.setParameterValue (indexedParameterId ("p", i, "target"), static_cast<float> (targetFor (i)));
        p.setParameterValue (indexedParameterId ("p", i, "depth"), 0.3f);
    }

    for (int i = 0; i < numEdges; ++i)
    {
        p.setParameterValue (indexedParameterId ("e", i, "conn"), static_cast<float> (i + 1));
        // i % 3 cycles the read value through 0, 1 and 2, so the fourth edge comes back to read 0.
        p.setParameterValue (indexedParameterId ("e", i, "read"), static_cast<float> (i % 3));
        p.setParameterValue (indexedParameterId ("e", i, "bend"), 0.4f);
        p.setParameterValue (indexedParameterId ("e", i, "target"), static_cast<float> (targetFor (ModulationSource::firstEdge + i)));
    }
}

void routeScans (OndrilAudioProcessor& p)
{
    for (int j = 0; j < numScans; ++j)
    {
        const auto offset = 0.3f * static_cast<float> (j);
        // The first three points of each path move down 0.3 per scan, while the fourth point is
        // the same for every scan.
        p.setScanPath (j, { { 0.1f, 0.1f + offset }, { 0.5f, 0.3f + offset }, { 0.9f, 0.15f + offset }, { 0.6f, 0.5f } });
        p.setParameterValue (indexedParameterId ("s", j, "target"), static_cast<float> (targetFor (ModulationSource::firstScan + j)));
        p.setParameterValue (indexedParameterId ("s", j, "rate"), 0.8f);
    }

    p.setParameterValue ("proxPair", 1.0f);
    p.setParameterValue ("proxTarget", static_cast<float> (targetFor (ModulationSource::proximity)));
    p.setParameterValue ("envTarget", static_cast<float> (targetFor (ModulationSource::envelope)));
}

void sendEverySourceAsMidi (OndrilAudioProcessor& p)
{
    p.setParameterValue ("midiOutEnable", 1.0f);
    p.setParameterValue ("midiOutHighRes", 1.0f);

    // Enables MIDI out for every modulation source index, from 0 to ModulationSource::count - 1.
    for (int k = 0; k < ModulationSource::count; ++k)
        p.setParameterValue (indexedParameterId ("mo", k, "en"), 1.0f);
}
} // namespace

const char* patchName (Patch patch)
{
    return patch == Patch::heaviest ? "heaviest" : "default";
}

void applyHeaviestPatch (OndrilAudioProcessor& processor)
{
    switchStagesOn (processor);
    routeProbesAndEdges (processor);
    routeScans (processor);
    sendEverySourceAsMidi (processor);
}

PatchRun::PatchRun (Patch patch, double rate, int blockSize)
    : sampleRate (rate), buffer (channels, blockSize), noise (channels, static_cast<int> (rate))
{
    // The patch goes in before prepareToPlay, so the processor is prepared with these values
    // already set.
    if (patch == Patch::heaviest)
        applyHeaviestPatch (processor);

    processor.prepareToPlay (rate, blockSize);

    // A fixed seed gives the same noise on every run. nextFloat's [0, 1) is mapped to [-1, 1) and
    // then halved, so samples lie in [-0.5, 0.5).
    juce::Random random (42);

    for (int ch = 0; ch < channels; ++ch)
        for (int i = 0; i < noise.getNumSamples(); ++i)
            noise.setSample (ch, i, 0.5f * (random.nextFloat() * 2.0f - 1.0f));

    // Reserves 4096 bytes of MIDI storage before any block runs, so the timed blocks start with
    // that space in place.
    midi.ensureSize (4096);
}

void PatchRun::processBlock()
{
    fillInput();
    // Clearing drops whatever MIDI the previous call produced, so every block starts with an empty
    // buffer, as it would from a host.
    midi.clear();
    processor.processBlock (buffer, midi);
}

void PatchRun::fillInput()
{
    const int samples = buffer.getNumSamples();

    // Wraps to the start when the rest of the loop is shorter than a block, so a block never runs
    // past the end. At 48 kHz with 2048-sample blocks, the block at 47104 would end at 49152 >
    // 48000. It restarts at 0 instead, and samples 47104..47999 are never played.
    if (noisePosition + samples > noise.getNumSamples())
        noisePosition = 0;

    for (int ch = 0; ch < channels; ++ch)
        buffer.copyFrom (ch, 0, noise, ch, noisePosition, samples);

    noisePosition += samples;
}
