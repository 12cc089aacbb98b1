#include "PluginHost.h"

#include <gtest/gtest.h>

#if JUCE_LINUX

#define JUCE_VST3HEADERS_INCLUDE_HEADERS_ONLY 1
#include <juce_audio_processors/format_types/juce_VST3Headers.h>

#include <dlfcn.h>
#include <elf.h>

#include <cstring>
#include <set>
#include <string>

// The Linux module as a host's loader meets it, without the framework's hosting in between (which
// keeps every module it opens until the application quits): what it exports, and whether a
// dlclose after the last use really unloads it, the module's threads included.
namespace
{
using Symbols = std::set<std::string>;

juce::File moduleFile()
{
    const auto modules = juce::File (PluginHost::bundlePath()).getChildFile ("Contents").findChildFiles (juce::File::findFiles, true, "*.so");
    return modules.isEmpty() ? juce::File() : modules.getFirst();
}

// The names of the symbols the module defines in its dynamic symbol table: those a host, or any
// other module of the process, can bind to.
Symbols definedDynamicSymbols (const juce::File& module)
{
    juce::MemoryBlock image;
    if (! module.loadFileAsData (image) || image.getSize() < sizeof (Elf64_Ehdr))
        return {};

    const auto* bytes = static_cast<const char*> (image.getData());
    const auto* header = reinterpret_cast<const Elf64_Ehdr*> (bytes);
    if (std::memcmp (header->e_ident, ELFMAG, SELFMAG) != 0 || header->e_ident[EI_CLASS] != ELFCLASS64)
        return {};

    const auto* sections = reinterpret_cast<const Elf64_Shdr*> (bytes + header->e_shoff);
    Symbols names;

    for (int s = 0; s < header->e_shnum; ++s)
    {
        if (sections[s].sh_type != SHT_DYNSYM)
            continue;

        const auto* symbols = reinterpret_cast<const Elf64_Sym*> (bytes + sections[s].sh_offset);
        const auto* strings = bytes + sections[sections[s].sh_link].sh_offset;

        for (size_t i = 1; i < sections[s].sh_size / sizeof (Elf64_Sym); ++i)
            if (symbols[i].st_shndx != SHN_UNDEF && ELF64_ST_BIND (symbols[i].st_info) != STB_LOCAL)
                names.insert (strings + symbols[i].st_name);
    }

    return names;
}

bool isMapped (const juce::File& module)
{
    return juce::File ("/proc/self/maps").loadFileAsString().contains (module.getFullPathName());
}

int numThreads()
{
    return juce::File ("/proc/self/task").getNumberOfChildFiles (juce::File::findDirectories);
}

// A thread that has finished may linger for a moment before the system lets it go.
bool threadsReturnTo (int count)
{
    for (int attempt = 0; attempt < 100 && numThreads() != count; ++attempt)
        juce::Thread::sleep (10);
    return numThreads() == count;
}

template <typename Function>
Function entryPoint (void* handle, const char* name)
{
    return reinterpret_cast<Function> (dlsym (handle, name));
}

// Creates the plug-in's audio component through the module's factory, as a host does before it
// plays: the framework starts its threads for the instance here.
void useOnce (Steinberg::IPluginFactory& factory)
{
    for (Steinberg::int32 i = 0; i < factory.countClasses(); ++i)
    {
        Steinberg::PClassInfo info;
        if (factory.getClassInfo (i, &info) != Steinberg::kResultOk || std::strcmp (info.category, kVstAudioEffectClass) != 0)
            continue;

        Steinberg::Vst::IComponent* component = nullptr;
        ASSERT_EQ (factory.createInstance (info.cid, Steinberg::Vst::IComponent::iid, reinterpret_cast<void**> (&component)),
                   Steinberg::kResultOk);
        ASSERT_NE (component, nullptr);
        EXPECT_EQ (component->initialize (nullptr), Steinberg::kResultOk);
        EXPECT_EQ (component->terminate(), Steinberg::kResultOk);
        component->release();
        return;
    }

    FAIL() << "the factory has no audio-effect class";
}

TEST (ModuleUnload, TheModuleExportsOnlyItsEntryPoints)
{
    const auto module = moduleFile();
    ASSERT_TRUE (module.existsAsFile()) << "no module in " << PluginHost::bundlePath();

    EXPECT_EQ (definedDynamicSymbols (module), (Symbols { "GetPluginFactory", "ModuleEntry", "ModuleExit" }));
}

TEST (ModuleUnload, ADlcloseAfterTheLastUseUnloadsTheModuleAndLeavesNoThreadOfIt)
{
    const auto module = moduleFile();
    ASSERT_TRUE (module.existsAsFile()) << "no module in " << PluginHost::bundlePath();
    ASSERT_FALSE (isMapped (module));
    const auto threadsBefore = numThreads();

    auto* handle = dlopen (module.getFullPathName().toRawUTF8(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE (handle, nullptr) << dlerror();
    const auto moduleEntry = entryPoint<bool (*) (void*)> (handle, "ModuleEntry");
    const auto moduleExit = entryPoint<bool (*)()> (handle, "ModuleExit");
    const auto getPluginFactory = entryPoint<Steinberg::IPluginFactory* (*)()> (handle, "GetPluginFactory");
    ASSERT_TRUE (moduleEntry != nullptr && moduleExit != nullptr && getPluginFactory != nullptr);

    ASSERT_TRUE (moduleEntry (handle));
    auto* factory = getPluginFactory();
    ASSERT_NE (factory, nullptr);
    useOnce (*factory);
    factory->release();
    EXPECT_TRUE (moduleExit());
    ASSERT_EQ (dlclose (handle), 0) << dlerror();

    EXPECT_FALSE (isMapped (module)) << "the module stays loaded after dlclose";
    EXPECT_TRUE (threadsReturnTo (threadsBefore)) << numThreads() << " threads, " << threadsBefore << " before";
}
} // namespace

#endif
