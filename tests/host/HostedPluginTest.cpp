#include "ExpectedLayouts.h"
#include "ExpectedParameters.h"
#include "PluginHost.h"

#include <gtest/gtest.h>

namespace
{
using Set = juce::AudioChannelSet;

void fillWithSine (juce::AudioBuffer<float>& buffer, int blockIndex)
{
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            const auto n = static_cast<float> (blockIndex * buffer.getNumSamples() + i);
            buffer.setSample (ch, i, 0.5f * std::sin (0.031f * n + static_cast<float> (ch)));
        }
}

class HostedPlugin : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (juce::File (PluginHost::bundlePath()).isDirectory())
            << "ONDRIL_VST3 must name the built bundle, not '" << PluginHost::bundlePath() << "'";
        instance = PluginHost::createInstance();
        ASSERT_NE (instance, nullptr);
    }

    std::unique_ptr<juce::AudioPluginInstance> instance;
};

TEST_F (HostedPlugin, ScannerSeesOneStereoAudioEffect)
{
    const auto description = PluginHost::describe();
    EXPECT_EQ (description.name, "Ondril");
    EXPECT_EQ (description.manufacturerName, "Brimlow Audio");
    EXPECT_EQ (description.version, "1.30.0");
    EXPECT_EQ (description.pluginFormatName, "VST3");
    EXPECT_TRUE (description.category.contains ("Fx")) << description.category;
    EXPECT_FALSE (description.isInstrument);
    EXPECT_EQ (description.numInputChannels, 2);
    EXPECT_EQ (description.numOutputChannels, 2);

    EXPECT_EQ (instance->getName(), "Ondril");
    EXPECT_TRUE (instance->acceptsMidi());
    EXPECT_TRUE (instance->producesMidi());
    EXPECT_TRUE (instance->hasEditor());
    EXPECT_EQ (PluginHost::programListNames (*instance), juce::StringArray { "Default" });
}

// The host sees the layout's 123 parameters in order, then the wrapper's own bypass.
TEST_F (HostedPlugin, ExposesEveryParameterInOrderWithItsDefault)
{
    const auto& hosted = instance->getParameters();
    ASSERT_EQ (hosted.size(), static_cast<int> (expected::parameters.size()) + 1);

    for (size_t index = 0; index < expected::parameters.size(); ++index)
    {
        const auto& want = expected::parameters[index];
        const auto* parameter = hosted[static_cast<int> (index)];
        EXPECT_EQ (parameter->getName (100), want.name) << index;
        EXPECT_NEAR (parameter->getDefaultValue(), expected::normalisedDefault (want), 1.0e-6) << want.id;
        EXPECT_NEAR (parameter->getValue(), expected::normalisedDefault (want), 1.0e-6) << want.id;
        EXPECT_TRUE (parameter->isAutomatable()) << want.id;
    }

    EXPECT_EQ (instance->getBypassParameter(), hosted.getLast());
}

TEST_F (HostedPlugin, AcceptsMonoAndStereoOnlyWithMatchingInputAndOutput)
{
    for (const auto& c : expected::busLayoutCases())
    {
        // A VST3 host may switch buses off as it likes and the wrapper then feeds silence, so only
        // the arrangements of enabled buses reach the plug-in's own check.
        if (c.input.isDisabled() || c.output.isDisabled())
            continue;

        EXPECT_EQ (instance->checkBusesLayoutSupported (c.layout()), c.supported) << c.name;
    }
}

TEST_F (HostedPlugin, PassesAudioThroughInMonoAndStereo)
{
    for (const auto& set : { Set::stereo(), Set::mono() })
    {
        ASSERT_TRUE (instance->setBusesLayout (expected::BusLayoutCase { "", set, set, true }.layout()));
        instance->prepareToPlay (48000.0, 256);

        juce::AudioBuffer<float> buffer (set.size(), 256);
        for (int block = 0; block < 8; ++block)
        {
            fillWithSine (buffer, block);
            const juce::AudioBuffer<float> input (buffer);
            juce::MidiBuffer midi;

            instance->processBlock (buffer, midi);

            for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
                for (int i = 0; i < buffer.getNumSamples(); ++i)
                    ASSERT_EQ (buffer.getSample (ch, i), input.getSample (ch, i)) << set.getDescription();
        }

        instance->releaseResources();
    }
}

TEST_F (HostedPlugin, StateSavedFromOneInstanceRestoresIntoAnother)
{
    instance->prepareToPlay (48000.0, 256);

    // Values the parameters can hold exactly: feed 0.03, probe 1 target "Reverb Mix", filter cutoff
    // 1269 Hz, MIDI channel 16, envelope controller 99, bypass on.
    const std::pair<int, float> changes[] = { { 0, 0.25f },  { 7, 7.0f / 13.0f },  { 42, 0.5f },
                                              { 92, 1.0f },  { 118, 99.0f / 127.0f }, { 122, 1.0f } };
    for (const auto& [index, value] : changes)
        instance->getParameters()[index]->setValueNotifyingHost (value);

    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    fillWithSine (buffer, 0);
    instance->processBlock (buffer, midi);

    juce::MemoryBlock state;
    instance->getStateInformation (state);
    ASSERT_GT (state.getSize(), 0u);

    auto restored = PluginHost::createInstance();
    ASSERT_NE (restored, nullptr);
    restored->setStateInformation (state.getData(), static_cast<int> (state.getSize()));

    const auto& copy = restored->getParameters();
    for (const auto& [index, value] : changes)
        EXPECT_NEAR (copy[index]->getValue(), value, 1.0e-4) << expected::parameters[static_cast<size_t> (index)].id;

    juce::MemoryBlock restoredState;
    restored->getStateInformation (restoredState);
    EXPECT_EQ (restoredState, state);
}
} // namespace
