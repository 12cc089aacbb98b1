/*
 * Loads the built VST3 bundle through the shared host helpers and checks, from the host's side
 * only, what the plug-in reports and how it behaves: its description, tail, parameters, bus
 * layouts, audio pass-through, MIDI in and out, state round trips and robustness. The fixture
 * makes a fresh instance for each test and checks that the bundle path names a directory first, so
 * a missing build fails early with the path shown. Several tests make extra instances of their own
 * to compare a changed plug-in with an untouched one. The helpers fill buffers with a
 * deterministic sine, set parameters by ID, collect outgoing controller values and splice an
 * edited plug-in block into a host state.
 */
#include "ExpectedLayouts.h"
#include "ExpectedParameters.h"
#include "PluginHost.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
using Set = juce::AudioChannelSet;

// Each block carries on the same waveform: the sample index is counted across blocks, so with 256
// samples block 1 starts at n = 256 where block 0 ended.
void fillWithSine (juce::AudioBuffer<float>& buffer, int blockIndex)
{
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            const auto n = static_cast<float> (blockIndex * buffer.getNumSamples() + i);
            // Amplitude 0.5 with a one-radian phase offset per channel, so left and right differ
            // and a swap or mix of channels would show.
            buffer.setSample (ch, i, 0.5f * std::sin (0.031f * n + static_cast<float> (ch)));
        }
}

// Declared ahead so the tests above its definition can use it; the assertion inside returns only
// from this helper.
void setNormalised (juce::AudioPluginInstance& plugin, const char* id, float normalised);

class HostedPlugin : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The bundle path comes from the host helpers; a non-directory here means every later test
        // would fail for the same reason, so the message names the path.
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

// Delay, reverb and grains ring on after the input stops and the field keeps modulating, so a host
// must read a tail that never ends, whatever the rate, or it may stop calling on silence.
TEST_F (HostedPlugin, ReportsATailThatNeverEnds)
{
    for (const double sampleRate : { 44100.0, 48000.0, 96000.0 })
    {
        instance->prepareToPlay (sampleRate, 256);
        // Compared for exact equality with infinity at each rate; releaseResources between rates
        // lets the next prepareToPlay start fresh.
        EXPECT_EQ (instance->getTailLengthSeconds(), std::numeric_limits<double>::infinity()) << sampleRate;
        instance->releaseResources();
    }
}

// The host sees the layout's 123 parameters in order, then the wrapper's own bypass.
TEST_F (HostedPlugin, ExposesEveryParameterInOrderWithItsDefault)
{
    const auto& hosted = instance->getParameters();
    // One more than the expected list: the last entry is the wrapper's bypass, checked separately
    // below.
    ASSERT_EQ (hosted.size(), static_cast<int> (expected::parameters.size()) + 1);

    for (size_t index = 0; index < expected::parameters.size(); ++index)
    {
        const auto& want = expected::parameters[index];
        const auto* parameter = hosted[static_cast<int> (index)];
        // Names are compared at up to 100 characters, so a truncated name would show as a
        // mismatch.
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

        // Only enabled layouts are checked, and each must be accepted or refused exactly as the
        // expected case says.
        EXPECT_EQ (instance->checkBusesLayoutSupported (c.layout()), c.supported) << c.name;
    }
}

TEST_F (HostedPlugin, WithEveryStageOffPassesAudioThroughInMonoAndStereo)
{
    setNormalised (*instance, "filterEnable", 0.0f); // the only stage on by default

    for (const auto& set : { Set::stereo(), Set::mono() })
    {
        // A case with an empty name and the same set on input and output builds the layout to
        // apply; the layout must be accepted before audio is run.
        ASSERT_TRUE (instance->setBusesLayout (expected::BusLayoutCase { "", set, set, true }.layout()));
        instance->prepareToPlay (48000.0, 256);

        juce::AudioBuffer<float> buffer (set.size(), 256);
        for (int block = 0; block < 8; ++block)
        {
            fillWithSine (buffer, block);
            // A copy taken before processing, so the output can be compared sample for sample with
            // what went in.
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
    // An empty state would make the restore below prove nothing.
    ASSERT_GT (state.getSize(), 0u);

    auto restored = PluginHost::createInstance();
    ASSERT_NE (restored, nullptr);
    // The second instance is never prepared or processed, so its values can only have come from
    // the state.
    restored->setStateInformation (state.getData(), static_cast<int> (state.getSize()));

    const auto& copy = restored->getParameters();
    for (const auto& [index, value] : changes)
        EXPECT_NEAR (copy[index]->getValue(), value, 1.0e-4) << expected::parameters[static_cast<size_t> (index)].id;

    juce::MemoryBlock restoredState;
    restored->getStateInformation (restoredState);
    // The restored instance must save the very same bytes, so nothing is lost or reordered in a
    // round trip.
    EXPECT_EQ (restoredState, state);
}
// Probe 1 sits at (0.3, 0.34) by default: note 54 and velocity 43 seed right under it.
constexpr int noteUnderFirstProbe = 54;
constexpr int velocityUnderFirstProbe = 43;

// The controller values that leave an instance over a few blocks with probe 1 sent as a 7-bit
// controller, after an optional note-on in the first block.
std::vector<int> firstProbeControllerValues (juce::AudioPluginInstance& plugin, bool seed)
{
    // Prepared on each call and released at the end, so the same instance could be measured again.
    plugin.prepareToPlay (48000.0, 512);
    std::vector<int> values;
    juce::AudioBuffer<float> buffer (2, 512);

    for (int block = 0; block < 6; ++block)
    {
        buffer.clear();
        juce::MidiBuffer midi;
        // The note-on goes in only at sample 0 of the first block; the five blocks after let its
        // effect show in the outgoing controller.
        if (seed && block == 0)
            midi.addEvent (juce::MidiMessage::noteOn (1, noteUnderFirstProbe, static_cast<juce::uint8> (velocityUnderFirstProbe)), 0);

        plugin.processBlock (buffer, midi);

        // The buffer now holds what the plug-in sent out, since processBlock replaces the incoming
        // MIDI with its output.
        for (const auto event : midi)
        {
            const auto message = event.getMessage();
            // Only controller 20 is collected; other outgoing controllers are ignored.
            if (message.isController() && message.getControllerNumber() == 20)
                values.push_back (message.getControllerValue());
        }
    }

    plugin.releaseResources();
    return values;
}

// The field is only seen from outside through what it modulates: a note-on under a probe raises
// that probe's value, which leaves as a MIDI controller.
TEST_F (HostedPlugin, NoteOnsSeedTheFieldUnderTheProbes)
{
    auto unseeded = PluginHost::createInstance();
    ASSERT_NE (unseeded, nullptr);

    // Both instances get the same settings, so the note-on is the only difference between them.
    for (auto* plugin : { instance.get(), unseeded.get() })
        for (const auto* id : { "midiOutEnable", "mo0en", "brimAmount" })
        {
            auto* parameter = PluginHost::parameterWithId (*plugin, id);
            ASSERT_NE (parameter, nullptr) << id;
            parameter->setValueNotifyingHost (1.0f);
        }

    const auto seeded = firstProbeControllerValues (*instance, true);
    const auto still = firstProbeControllerValues (*unseeded, false);
    ASSERT_FALSE (seeded.empty());
    ASSERT_FALSE (still.empty());
    // The last values are compared, after the field has had six blocks to respond; the seeded one
    // must lie more than 20 above.
    EXPECT_GT (seeded.back(), still.back() + 20) << "the seed raises V under the probe";
}

TEST_F (HostedPlugin, NoIncomingMidiComesBackOut)
{
    instance->prepareToPlay (48000.0, 256);
    juce::AudioBuffer<float> buffer (2, 256);

    for (int block = 0; block < 4; ++block)
    {
        fillWithSine (buffer, block);
        juce::MidiBuffer midi;
        // Notes, a controller on another channel and note-offs at different sample positions, so
        // any kind of pass-through would leave something in the buffer.
        midi.addEvent (juce::MidiMessage::noteOn (1, 60 + block, 0.8f), 0);
        midi.addEvent (juce::MidiMessage::controllerEvent (2, 20, 64), 10);
        midi.addEvent (juce::MidiMessage::noteOff (1, 60 + block), 200);

        instance->processBlock (buffer, midi);
        // The plug-in is expected to clear every incoming event, not just the ones it understands.
        EXPECT_TRUE (midi.isEmpty()) << "block " << block;
    }
}
void setNormalised (juce::AudioPluginInstance& plugin, const char* id, float normalised)
{
    auto* parameter = PluginHost::parameterWithId (plugin, id);
    ASSERT_NE (parameter, nullptr) << id;
    parameter->setValueNotifyingHost (normalised);
}

// The envelope leaves as controller 32, and in 14-bit mode its least significant part on 64.
TEST_F (HostedPlugin, ControllersReachTheHostInSevenAndFourteenBits)
{
    for (const bool highRes : { false, true })
    {
        auto plugin = PluginHost::createInstance();
        ASSERT_NE (plugin, nullptr);
        setNormalised (*plugin, "midiOutEnable", 1.0f);
        setNormalised (*plugin, "mo12en", 1.0f);
        // Only the resolution differs between the two runs; every other output slot stays at its
        // default.
        setNormalised (*plugin, "midiOutHighRes", highRes ? 1.0f : 0.0f);
        plugin->prepareToPlay (48000.0, 256);

        juce::AudioBuffer<float> buffer (2, 256);
        fillWithSine (buffer, 0);
        juce::MidiBuffer midi;
        plugin->processBlock (buffer, midi);

        std::vector<int> controllers;
        for (const auto event : midi)
        {
            const auto message = event.getMessage();
            // Every event must be a controller on channel 1; a stray note or other channel fails
            // here.
            EXPECT_TRUE (message.isController());
            EXPECT_EQ (message.getChannel(), 1);
            controllers.push_back (message.getControllerNumber());
        }
        const std::vector<int> expected = highRes ? std::vector<int> { 32, 64 } : std::vector<int> { 32 };
        // Compared as an ordered list, so the least significant part must follow the main
        // controller and nothing else may be sent in the block.
        EXPECT_EQ (controllers, expected);
    }
}

// Long runs, in a suite of their own so that they run beside the quick ones.
class HostedPluginEndurance : public HostedPlugin
{
};

// Every stage on, modulation routed to their targets, full-scale noise: nothing escapes the clip.
TEST_F (HostedPluginEndurance, EveryStageOnKeepsAMinuteOfNoiseFiniteAndBounded)
{
    for (const double sampleRate : { 44100.0, 48000.0, 96000.0 })
    {
        auto plugin = PluginHost::createInstance (sampleRate, 512);
        ASSERT_NE (plugin, nullptr);

        for (const auto* id : { "filterEnable", "grainEnable", "grainMix", "shiftEnable", "spaceEnable",
                                "delayFeedback", "reverbMix", "stereoEnable", "flow", "filtReso" })
            setNormalised (*plugin, id, 1.0f);

        for (const auto* id : { "p0target", "p1target", "p2target", "p3target", "envTarget" })
            setNormalised (*plugin, id, 0.85f); // the later targets: delay, pan, width, volume, shift
        setNormalised (*plugin, "envDepth", 1.0f);

        plugin->prepareToPlay (sampleRate, 512);
        juce::AudioBuffer<float> buffer (2, 512);
        // A fixed seed keeps the noise, and so any failure, the same from run to run.
        juce::Random random (5);
        float peak = 0.0f;

        // One minute of blocks, truncated: 60 × 48000 / 512 gives 5625 blocks, and at 44100 Hz
        // 5167.97 becomes 5167.
        for (int block = 0; block < static_cast<int> (60.0 * sampleRate / 512.0); ++block)
        {
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < 512; ++i)
                    buffer.setSample (ch, i, 2.0f * random.nextFloat() - 1.0f);

            juce::MidiBuffer midi;
            plugin->processBlock (buffer, midi);

            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < 512; ++i)
                {
                    const float x = buffer.getSample (ch, i);
                    // Asserted per sample so that the first non-finite value stops the run at that
                    // rate and names the block.
                    ASSERT_TRUE (std::isfinite (x)) << sampleRate << " Hz, block " << block;
                    peak = std::max (peak, std::abs (x));
                }
        }

        // With full-scale input, a peak from 2.0 upward means the output was not held in.
        EXPECT_LT (peak, 2.0f) << sampleRate;
        // A peak near zero would mean the chain went silent, which would also pass the bound
        // above.
        EXPECT_GT (peak, 0.01f) << sampleRate << ": the chain still makes sound";
    }
}
using PluginHost::hostXmlOf;
using PluginHost::pluginBlockOf;
using PluginHost::pluginXmlOf;
using PluginHost::stateOf;

// The host state with the plug-in's own block replaced, the wrapper's private data kept.
juce::MemoryBlock withPluginBlock (const juce::MemoryBlock& hostState, const juce::MemoryBlock& pluginBlock)
{
    const auto inner = pluginBlockOf (hostState);
    // The plug-in's own part is taken as 9 plus the little-endian integer stored at its byte 4;
    // whatever follows it in the inner block is kept.
    const auto ownSize = 9 + juce::ByteOrder::littleEndianInt (static_cast<const char*> (inner.getData()) + 4);
    auto rebuilt = pluginBlock;
    // The replacement block comes first, then the kept trailing bytes, so only the plug-in's part
    // changes.
    rebuilt.append (static_cast<const char*> (inner.getData()) + ownSize, inner.getSize() - ownSize);

    auto host = hostXmlOf (hostState);
    auto* component = host->getChildByName ("IComponent");
    // The IComponent element's text is replaced by the base64 of the rebuilt block, and the host
    // XML is then written back to binary.
    component->deleteAllTextElements();
    component->addTextElement (rebuilt.toBase64Encoding());

    juce::MemoryBlock result;
    juce::AudioProcessor::copyXmlToBinary (*host, result);
    return result;
}

// Scan paths reach a plug-in only through its editor or a saved state; here a state carries them in.
TEST_F (HostedPlugin, StateCarriesScanPathsThroughTheHost)
{
    // A non-default parameter is set too, so the test also shows that loading an edited block
    // keeps the parameters it holds.
    setNormalised (*instance, "flow", 0.75f);
    const auto original = stateOf (*instance);
    auto xml = pluginXmlOf (original);
    ASSERT_NE (xml, nullptr);
    ASSERT_NE (xml->getChildByName ("scanPaths"), nullptr);
    // Three points of the path, written with the four decimals the restored state is compared
    // against below.
    xml->getChildByName ("scanPaths")->setAttribute ("s1", "0.1000,0.2000;0.5000,0.6000;0.9000,0.2000");
    juce::MemoryBlock edited;
    juce::AudioProcessor::copyXmlToBinary (*xml, edited);
    instance->setStateInformation (withPluginBlock (original, edited).getData(), static_cast<int> (withPluginBlock (original, edited).getSize()));

    instance->prepareToPlay (48000.0, 256);
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    fillWithSine (buffer, 0);
    // One block is processed before saving, so the path must survive a running instance and not
    // only a load followed by a save.
    instance->processBlock (buffer, midi);
    const auto saved = stateOf (*instance);

    auto restored = PluginHost::createInstance();
    ASSERT_NE (restored, nullptr);
    restored->setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));
    const auto restoredXml = pluginXmlOf (stateOf (*restored));
    ASSERT_NE (restoredXml, nullptr);
    // Read back from a third state, saved by an instance that only ever received the saved state.
    EXPECT_EQ (restoredXml->getChildByName ("scanPaths")->getStringAttribute ("s1"), "0.1000,0.2000;0.5000,0.6000;0.9000,0.2000");
    EXPECT_NEAR (PluginHost::parameterWithId (*restored, "flow")->getValue(), 0.75f, 1.0e-4f);
}

TEST_F (HostedPlugin, DamagedPluginStateChangesNothing)
{
    setNormalised (*instance, "feed", 0.25f);
    const auto before = stateOf (*instance);
    const auto own = pluginBlockOf (before);
    // More than 9 bytes are needed so that cutting the block to its first 9 bytes leaves it
    // incomplete.
    ASSERT_GT (own.getSize(), 9u);

    // The damaged blocks: the first 9 bytes only, an empty block, 4096 random bytes with seed 3,
    // and the real block with every seventh byte from byte 8 on replaced by '<'.
    std::vector<juce::MemoryBlock> damaged { juce::MemoryBlock (own.getData(), 9), juce::MemoryBlock() };
    juce::MemoryBlock noise (4096);
    juce::Random (3).fillBitsRandomly (noise.getData(), noise.getSize());
    damaged.push_back (noise);
    auto garbledText = own;
    for (size_t i = 8; i < garbledText.getSize(); i += 7)
        static_cast<char*> (garbledText.getData())[i] = '<';
    damaged.push_back (garbledText);

    for (const auto& block : damaged)
    {
        const auto hostState = withPluginBlock (before, block);
        instance->setStateInformation (hostState.getData(), static_cast<int> (hostState.getSize()));
        // Each damaged load must leave the saved state byte for byte as it was before, so a bad
        // block changes no parameter.
        EXPECT_EQ (stateOf (*instance), before) << block.getSize() << " bytes";
    }
}
} // namespace
