/*
 * Helpers the host tests share for finding, loading and inspecting the built VST3 plug-in. The
 * bundle path comes from the environment, and each later step builds on it: path to module file,
 * module to plug-in description, description to a running instance. Further helpers reach into
 * that instance: parameters by id, saved state and the XML inside it, and the VST3 component with
 * its program lists.
 */
#include "PluginHost.h"

#include "ExpectedParameters.h"

#define JUCE_VST3HEADERS_INCLUDE_HEADERS_ONLY 1
#include <juce_audio_processors/format_types/juce_VST3Headers.h>

namespace PluginHost
{
juce::String bundlePath()
{
    // Empty when ONDRIL_VST3 is unset, so every later lookup then finds nothing.
    return juce::SystemStats::getEnvironmentVariable ("ONDRIL_VST3", {});
}

juce::String modulePath()
{
    const juce::File bundle (bundlePath());
   #if JUCE_WINDOWS
    // JUCE's Windows VST3 hosting loads a single DLL file, so a scanner there looks inside the
    // bundle for the module of its own architecture.
    const auto dll = bundle.getChildFile ("Contents/x86_64-win").getChildFile (bundle.getFileName());
    // When no such DLL exists, the bundle directory itself is handed to the format.
    if (dll.existsAsFile())
        return dll.getFullPathName();
   #endif
    return bundle.getFullPathName();
}

juce::PluginDescription describe()
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, modulePath());
    // Takes the first class the module describes; with none, an empty description makes instance
    // creation fail.
    return found.isEmpty() ? juce::PluginDescription {} : *found.getFirst();
}

std::unique_ptr<juce::AudioPluginInstance> createInstance (double sampleRate, int blockSize)
{
    juce::VST3PluginFormat format;
    juce::String error;
    // The error text is dropped, so callers see only a null pointer.
    return format.createInstanceFromDescription (describe(), sampleRate, blockSize, error);
}

juce::AudioProcessorParameter* parameterWithId (juce::AudioPluginInstance& instance, const juce::String& id)
{
    // The index in the expected parameter list is taken as the index in the instance, so the
    // plug-in must keep that order; an unlisted id gives null.
    for (size_t index = 0; index < expected::parameters.size(); ++index)
        if (id == expected::parameters[index].id)
            return instance.getParameters()[static_cast<int> (index)];
    return nullptr;
}

juce::MemoryBlock stateOf (juce::AudioPluginInstance& instance)
{
    juce::MemoryBlock block;
    instance.getStateInformation (block);
    return block;
}

std::unique_ptr<juce::XmlElement> hostXmlOf (const juce::MemoryBlock& hostState)
{
    return juce::AudioProcessor::getXmlFromBinary (hostState.getData(), static_cast<int> (hostState.getSize()));
}

juce::MemoryBlock pluginBlockOf (const juce::MemoryBlock& hostState)
{
    juce::MemoryBlock inner;
    // Any missing step (not binary XML, no IComponent child) leaves the block empty.
    if (const auto host = hostXmlOf (hostState))
        if (const auto* component = host->getChildByName ("IComponent"))
            inner.fromBase64Encoding (component->getAllSubText());
    return inner;
}

std::unique_ptr<juce::XmlElement> pluginXmlOf (const juce::MemoryBlock& hostState)
{
    const auto inner = pluginBlockOf (hostState);
    // Null unless the component's own state is itself binary XML.
    return juce::AudioProcessor::getXmlFromBinary (inner.getData(), static_cast<int> (inner.getSize()));
}

Steinberg::Vst::IComponent* componentOf (juce::AudioPluginInstance& instance)
{
    struct ComponentFinder final : juce::ExtensionsVisitor
    {
        void visitVST3Client (const VST3Client& client) override { component = client.getIComponentPtr(); }
        Steinberg::Vst::IComponent* component = nullptr;
    };

    ComponentFinder finder;
    instance.getExtensions (finder);
    // Stays null for an instance that is not a VST3 one.
    return finder.component;
}

juce::StringArray programListNames (juce::AudioPluginInstance& instance)
{
    juce::StringArray names;
    auto* component = componentOf (instance);
    Steinberg::Vst::IUnitInfo* unitInfo = nullptr;

    if (component == nullptr
        || component->queryInterface (Steinberg::Vst::IUnitInfo::iid, reinterpret_cast<void**> (&unitInfo))
               != Steinberg::kResultOk)
        return names;

    for (Steinberg::int32 list = 0; list < unitInfo->getProgramListCount(); ++list)
    {
        Steinberg::Vst::ProgramListInfo info {};
        if (unitInfo->getProgramListInfo (list, info) != Steinberg::kResultOk)
            continue;

        for (Steinberg::int32 program = 0; program < info.programCount; ++program)
        {
            Steinberg::Vst::String128 name {};
            unitInfo->getProgramName (info.id, program, name);
            // The names of all program lists are joined into one array, list after list.
            names.add (juce::String (juce::CharPointer_UTF16 (reinterpret_cast<const juce::CharPointer_UTF16::CharType*> (name))));
        }
    }

    unitInfo->release();
    return names;
}
} // namespace PluginHost
