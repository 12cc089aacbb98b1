#include "PluginHost.h"
#include "TestSignals.h"

#define JUCE_VST3HEADERS_INCLUDE_HEADERS_ONLY 1
#include <juce_audio_processors/format_types/juce_VST3Headers.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <limits>
#include <thread>

// A host at its worst, through the built VST3: odd block sizes, sample rates changed on the fly,
// samples no signal should hold, automation from another thread and states, whole and damaged,
// set from a background thread while the plug-in processes.
namespace
{
constexpr double defaultRate = 48000.0;
constexpr int maximumBlockSize = 512;
constexpr int automationInterval = 32; // samples between automation points

// The samples a broken source or an earlier plug-in may hand over.
constexpr float hostileSamples[] = { std::numeric_limits<float>::quiet_NaN(),
                                     std::numeric_limits<float>::infinity(),
                                     -std::numeric_limits<float>::infinity(),
                                     1.0e-40f,  // denormal
                                     -1.0e-42f, // denormal
                                     1.0e30f,
                                     -1.0e30f };

// Noise with a few hostile samples at random places.
void fillHostile (juce::AudioBuffer<float>& buffer, juce::Random& random)
{
    testSignals::fillWithNoise (buffer, random, 0.5f);

    if (buffer.getNumSamples() == 0)
        return;

    for (int n = 0; n < 4; ++n)
        buffer.setSample (random.nextInt (buffer.getNumChannels()), random.nextInt (buffer.getNumSamples()),
                          hostileSamples[random.nextInt (static_cast<int> (std::size (hostileSamples)))]);
}

// Every stage on and driven hard, with modulation routed: every piece that keeps state is in play.
void turnEverythingOn (juce::AudioPluginInstance& plugin)
{
    for (const auto* id : { "filterEnable", "grainEnable", "grainMix", "shiftEnable", "spaceEnable", "delayFeedback",
                            "reverbMix", "reverbSize", "stereoEnable", "autoGain", "flow", "filtReso", "envDepth",
                            "midiOutEnable", "mo0en", "mo12en" })
        PluginHost::parameterWithId (plugin, id)->setValueNotifyingHost (1.0f);

    for (const auto* id : { "p0target", "p1target", "p2target", "p3target", "envTarget" })
        PluginHost::parameterWithId (plugin, id)->setValueNotifyingHost (0.85f);
}

juce::MemoryBlock componentState (Steinberg::Vst::IComponent& component)
{
    Steinberg::MemoryStream stream;
    component.getState (&stream);
    return { stream.getData(), static_cast<size_t> (stream.getSize()) };
}

// IComponent::setState, called straight on the component: JUCE's hosting would lock the message
// thread for it, where a careless host does not.
void setComponentState (Steinberg::Vst::IComponent& component, juce::MemoryBlock block)
{
    Steinberg::MemoryStream stream (block.getData(), static_cast<Steinberg::TSize> (block.getSize()));
    component.setState (&stream);
}

class HostileHost : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (juce::File (PluginHost::bundlePath()).isDirectory())
            << "ONDRIL_VST3 must name the built bundle, not '" << PluginHost::bundlePath() << "'";
        plugin = PluginHost::createInstance (defaultRate, maximumBlockSize);
        ASSERT_NE (plugin, nullptr);
        turnEverythingOn (*plugin);
    }

    // Processes the buffer in place; every sample that leaves must be finite and within [-2, 2].
    void processChecked (juce::AudioBuffer<float>& buffer, const std::string& where)
    {
        juce::MidiBuffer midi;
        if (buffer.getNumSamples() > 0)
            midi.addEvent (juce::MidiMessage::noteOn (1, 40 + blocks % 50, static_cast<juce::uint8> (100)), 0);

        plugin->processBlock (buffer, midi);
        ++blocks;

        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                ASSERT_TRUE (std::isfinite (buffer.getSample (ch, i)) && std::abs (buffer.getSample (ch, i)) <= 2.0f)
                    << where << ", channel " << ch << ", sample " << i << ": " << buffer.getSample (ch, i);
    }

    std::unique_ptr<juce::AudioPluginInstance> plugin;
    juce::Random random { 7 };
    int blocks = 0;
};

TEST_F (HostileHost, OddBlockSizesAndSampleRateChangesKeepTheOutputFiniteAndBounded)
{
    constexpr int blockSizes[] = { 0, 1, 2, 3, 7, 31, 127, 257, 509, 0, maximumBlockSize, 1 };
    constexpr double sampleRates[] = { 22050.0, 44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0, 32000.0 };

    // The host prepares again at each new rate without releasing in between.
    for (const double sampleRate : sampleRates)
    {
        plugin->prepareToPlay (sampleRate, maximumBlockSize);

        for (int round = 0; round < 4; ++round)
            for (const int size : blockSizes)
            {
                juce::AudioBuffer<float> buffer (2, size);
                fillHostile (buffer, random);
                processChecked (buffer, std::to_string (sampleRate) + " Hz, " + std::to_string (size) + " samples");
                if (HasFatalFailure())
                    return;
            }
    }
}

// A host that announces twice its first maximum, without releasing in between, then uses it all.
// (Blocks beyond the announced maximum a VST3 host must not send: JUCE's VST3 wrapper copies them
// into buffers of the announced size before the plug-in sees them.)
TEST_F (HostileHost, BlocksOfTwiceTheFirstMaximumKeepTheOutputFiniteAndBounded)
{
    for (const int maximum : { maximumBlockSize, 2 * maximumBlockSize })
    {
        plugin->prepareToPlay (defaultRate, maximum);

        for (int round = 0; round < 20; ++round)
        {
            juce::AudioBuffer<float> buffer (2, maximum);
            fillHostile (buffer, random);
            processChecked (buffer, std::to_string (maximum) + " samples, block " + std::to_string (round));
            if (HasFatalFailure())
                return;
        }
    }
}

// Runs a job on a thread of its own, round after round, until the object goes.
class BackgroundLoop
{
public:
    template <typename Job>
    explicit BackgroundLoop (Job job)
        : thread ([this, job]() mutable { while (! stop.load()) job(); })
    {
    }

    ~BackgroundLoop()
    {
        stop.store (true);
        thread.join();
    }

private:
    std::atomic<bool> stop { false };
    std::thread thread;
};

// Host automation: every 32 samples the host processes, the next parameter takes a random value.
// The bypass switches are left alone: a bypassed plug-in passes its input on as it came.
class Automation
{
public:
    explicit Automation (juce::AudioPluginInstance& pluginToAutomate)
        : plugin (pluginToAutomate),
          bypass (PluginHost::parameterWithId (pluginToAutomate, "bypass")),
          loop ([this] { automateOnce(); })
    {
    }

    void samplesProcessed (int count) { processed.fetch_add (count); }

    int points() const { return pointsSent.load(); }

private:
    void automateOnce()
    {
        if (processed.load() - lastPoint < automationInterval)
        {
            std::this_thread::yield();
            return;
        }

        lastPoint += automationInterval;
        const auto& parameters = plugin.getParameters();
        auto* parameter = parameters[next++ % parameters.size()];

        if (parameter != bypass && parameter != plugin.getBypassParameter())
            parameter->setValueNotifyingHost (random.nextFloat());

        ++pointsSent;
    }

    juce::AudioPluginInstance& plugin;
    juce::AudioProcessorParameter* const bypass;
    std::atomic<int> processed { 0 };
    std::atomic<int> pointsSent { 0 };
    int lastPoint = 0;
    int next = 0;
    juce::Random random { 19 };
    BackgroundLoop loop; // last: it starts once everything it uses is there
};

// States the host may hand over: whole ones, cut short, and noise.
std::vector<juce::MemoryBlock> wholeAndDamagedStates (Steinberg::Vst::IComponent& component, juce::AudioPluginInstance& plugin)
{
    const auto whole = componentState (component);
    PluginHost::parameterWithId (plugin, "feed")->setValueNotifyingHost (0.2f);
    PluginHost::parameterWithId (plugin, "morphEnable")->setValueNotifyingHost (1.0f);
    juce::AudioBuffer<float> buffer (2, 64);
    juce::MidiBuffer midi;
    buffer.clear();
    plugin.processBlock (buffer, midi); // the host hands the new values over with a block
    const auto other = componentState (component);

    std::vector<juce::MemoryBlock> states { whole, other, {} };
    for (const size_t length : { size_t { 3 }, size_t { 9 }, whole.getSize() / 2, whole.getSize() - 1 })
        states.emplace_back (whole.getData(), length);

    juce::MemoryBlock noise (2048);
    juce::Random (3).fillBitsRandomly (noise.getData(), noise.getSize());
    states.push_back (noise);
    return states;
}

TEST_F (HostileHost, HostileSamplesWithAutomationAndStatesFromOtherThreads)
{
    plugin->prepareToPlay (defaultRate, maximumBlockSize);
    auto* component = PluginHost::componentOf (*plugin);
    ASSERT_NE (component, nullptr);
    const auto states = wholeAndDamagedStates (*component, *plugin);

    std::atomic<int> statesSet { 0 };
    {
        Automation automation (*plugin);
        BackgroundLoop stateThread ([&]
        {
            setComponentState (*component, states[static_cast<size_t> (statesSet.load()) % states.size()]);
            ++statesSet;
        });

        for (int round = 0; round < 600; ++round)
        {
            juce::AudioBuffer<float> buffer (2, 1 + (round * 97) % maximumBlockSize);
            fillHostile (buffer, random);
            processChecked (buffer, "round " + std::to_string (round));
            automation.samplesProcessed (buffer.getNumSamples());
            if (HasFatalFailure())
                return;
        }

        EXPECT_GT (automation.points(), 100);
        RecordProperty ("automationPoints", automation.points());
    }

    EXPECT_GT (statesSet.load(), 0);
    RecordProperty ("statesSetWhileProcessing", statesSet.load());

    // Afterwards the plug-in still takes a whole state as it was saved.
    juce::AudioBuffer<float> buffer (2, 64);
    fillHostile (buffer, random);
    processChecked (buffer, "after");
    setComponentState (*component, states.front());
    EXPECT_EQ (componentState (*component), states.front());
}

// Median time per block over a run of blocks.
double medianBlockSeconds (juce::AudioPluginInstance& plugin, int count, const std::function<void (juce::AudioBuffer<float>&)>& fill)
{
    std::vector<double> seconds;
    juce::AudioBuffer<float> buffer (2, maximumBlockSize);
    juce::MidiBuffer midi;

    for (int block = 0; block < count; ++block)
    {
        fill (buffer);
        const auto start = std::chrono::steady_clock::now();
        plugin.processBlock (buffer, midi);
        seconds.push_back (std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count());
        midi.clear();
    }

    std::nth_element (seconds.begin(), seconds.begin() + count / 2, seconds.end());
    return seconds[static_cast<size_t> (count / 2)];
}

// Tails of the filter, the delay and the reverb decay through the denormal range in silence;
// processing them must cost no more than processing sound. Compared by medians and tried again
// when a busy machine spoils a run.
TEST_F (HostileHost, TenSecondsOfSilenceAfterNoiseCostNoMoreThanTheNoise)
{
    constexpr int measuredBlocks = 150;
    const int tenSeconds = static_cast<int> (10.0 * defaultRate / maximumBlockSize);
    const auto silence = [] (juce::AudioBuffer<float>& buffer) { buffer.clear(); };
    const auto noise = [this] (juce::AudioBuffer<float>& buffer) { testSignals::fillWithNoise (buffer, random, 1.0f); };
    plugin->prepareToPlay (defaultRate, maximumBlockSize);

    double ratio = 0.0;
    for (int attempt = 0; attempt < 3; ++attempt)
    {
        const double withNoise = medianBlockSeconds (*plugin, measuredBlocks, noise);
        medianBlockSeconds (*plugin, tenSeconds - measuredBlocks, silence);
        const double afterSilence = medianBlockSeconds (*plugin, measuredBlocks, silence);
        ratio = afterSilence / withNoise;

        if (ratio <= 1.5)
            break;
    }

    RecordProperty ("silenceToNoiseTimeRatio", juce::String (ratio, 3).toStdString());
    EXPECT_LE (ratio, 1.5) << "time per block after ten seconds of silence, relative to noise";
}
} // namespace
