#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace Steinberg::Vst
{
class IComponent;
}

// Loads the built Ondril.vst3 bundle the way a VST3 host does. The bundle's path comes from the
// environment variable ONDRIL_VST3, which the test runner sets.
namespace PluginHost
{
juce::String bundlePath();

// The file of the bundle that JUCE's VST3 hosting opens: the bundle itself, or on Windows the
// module DLL inside it.
juce::String modulePath();

// The description the host's scanner reads from the bundle.
juce::PluginDescription describe();

// A new plug-in instance, created for the given sample rate and block size but not yet prepared.
std::unique_ptr<juce::AudioPluginInstance> createInstance (double sampleRate = 48000.0, int blockSize = 512);

// The hosted parameter with the layout's ID `id`, or nullptr. A VST3 host knows parameters by
// number; the layout's order tells which is which.
juce::AudioProcessorParameter* parameterWithId (juce::AudioPluginInstance& instance, const juce::String& id);

// The state the host saves for the plug-in.
juce::MemoryBlock stateOf (juce::AudioPluginInstance& instance);

// A host keeps the plug-in's own state block, base64-encoded, inside a wrapper of its own; the
// framework's VST3 wrapper appends its private data after the block.
std::unique_ptr<juce::XmlElement> hostXmlOf (const juce::MemoryBlock& hostState);
juce::MemoryBlock pluginBlockOf (const juce::MemoryBlock& hostState);
std::unique_ptr<juce::XmlElement> pluginXmlOf (const juce::MemoryBlock& hostState);

// The plug-in's VST3 component, as a host that talks to it directly holds it; nullptr for another
// format.
Steinberg::Vst::IComponent* componentOf (juce::AudioPluginInstance& instance);

// The names of the programs in the plug-in's VST3 program lists, read through its unit
// information as the VST3 validator reads them.
juce::StringArray programListNames (juce::AudioPluginInstance& instance);
} // namespace PluginHost
