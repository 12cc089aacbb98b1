/*
 * Builds seed files for three fuzz targets from a real processor. main prepares a processor and
 * saves its fresh state. It then loads each factory preset, saving the whole state of the first
 * statesFromPresets presets and the text of every non-empty scan path. Finally it runs blocks,
 * requests a morph snapshot capture, saves that state and pulls the snapshot's v0 attribute out of
 * the state's XML as float-array text. Each target's files go in a subdirectory named after it.
 */
#include "engine/OndrilAudioProcessor.h"

#include <iostream>

// Writes the fuzz targets' seed corpora from what the plug-in itself produces: saved states (a
// fresh one, factory presets with their scan paths, one with a captured morph snapshot), every
// preset's path texts, and a snapshot grid's float-array text.
namespace
{
// Only presets 0, 1 and 2 have their whole state saved; path texts are written for every preset.
constexpr int statesFromPresets = 3;

void write (const juce::File& directory, const juce::String& name, const void* data, size_t size)
{
    directory.createDirectory();
    directory.getChildFile (name).replaceWithData (data, size);
}

void writeText (const juce::File& directory, const juce::String& name, const juce::String& text)
{
    write (directory, name, text.toRawUTF8(), text.getNumBytesAsUTF8());
}

juce::MemoryBlock savedState (OndrilAudioProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}

void runBlocks (OndrilAudioProcessor& processor, int count)
{
    // Each call runs count blocks of 512 silent stereo samples, clearing the buffer before every
    // block, with no MIDI.
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;

    for (int block = 0; block < count; ++block)
    {
        buffer.clear();
        processor.processBlock (buffer, midi);
    }
}
} // namespace

int main (int argc, char** argv)
{
    // A wrong argument count prints the usage line and exits with 2.
    if (argc != 2)
    {
        std::cerr << "usage: OndrilFuzzSeeds <corpus-dir>\n";
        return 2;
    }

    const juce::ScopedJuceInitialiser_GUI framework;
    // A relative corpus path is resolved against the current working directory.
    const juce::File corpus (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    const auto states = corpus.getChildFile ("StateFuzzer");
    const auto pathTexts = corpus.getChildFile ("ScanPathTextFuzzer");
    const auto floatArrays = corpus.getChildFile ("FloatArrayFuzzer");

    OndrilAudioProcessor processor;
    processor.prepareToPlay (48000.0, 512);
    const auto fresh = savedState (processor);
    write (states, "fresh", fresh.getData(), fresh.getSize());

    for (int preset = 0; preset < processor.getNumFactoryPresets(); ++preset)
    {
        processor.loadFactoryPreset (preset);

        if (preset < statesFromPresets)
        {
            const auto state = savedState (processor);
            write (states, "preset-" + juce::String (preset), state.getData(), state.getSize());
        }

        for (int path = 0; path < numScans; ++path)
            if (const auto text = processor.scanPathToText (path); text.isNotEmpty())
                writeText (pathTexts, "preset-" + juce::String (preset) + "-path-" + juce::String (path), text);
    }

    // Forty blocks of 512 samples at 48 kHz, about 0.43 s, run before the capture request, and one
    // more block runs after it before the state is saved.
    runBlocks (processor, 40);
    processor.requestSnapshotCapture (0);
    runBlocks (processor, 1);
    const auto withSnapshot = savedState (processor);
    write (states, "snapshot", withSnapshot.getData(), withSnapshot.getSize());

    const auto xml = juce::AudioProcessor::getXmlFromBinary (withSnapshot.getData(), static_cast<int> (withSnapshot.getSize()));
    // The float-array seed is the v0 attribute of the morph element in the snapshot state's XML.
    writeText (floatArrays, "snapshot-v0", xml->getChildByName ("morph")->getStringAttribute ("v0"));
    return 0;
}
