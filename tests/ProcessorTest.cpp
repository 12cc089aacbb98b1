#include "ExpectedLayouts.h"
#include "ProcessorTestAccess.h"
#include "TestSignals.h"

#include "engine/ParameterLayout.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <limits>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#if JUCE_LINUX
#include <csignal>
#include <ctime>
#include <unistd.h>

// One turn of the framework's message loop, the step that its own dispatch loops repeat. Built
// without modal loops, as a plug-in is, the framework offers no loop that returns without stopping
// the message loop for the rest of the process.
namespace juce
{
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}
#endif

namespace
{
class Processor : public ::testing::Test
{
protected:
    OndrilAudioProcessor processor;
    ProcessorTestAccess engine { processor };
};

TEST_F (Processor, AnswersTheFrameworkQueries)
{
    EXPECT_EQ (processor.getName(), "Ondril");
    EXPECT_TRUE (processor.acceptsMidi());
    EXPECT_TRUE (processor.producesMidi());
    EXPECT_FALSE (processor.isMidiEffect());
    EXPECT_TRUE (processor.hasEditor());
    EXPECT_EQ (processor.getTailLengthSeconds(), std::numeric_limits<double>::infinity());
    EXPECT_EQ (processor.getNumPrograms(), 1);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_EQ (processor.getProgramName (0), "Default");
    EXPECT_EQ (processor.getBypassParameter(), nullptr);
    EXPECT_FALSE (processor.supportsDoublePrecisionProcessing());
}

TEST_F (Processor, DeclaresStereoBusesNamedInputAndOutput)
{
    ASSERT_EQ (processor.getBusCount (true), 1);
    ASSERT_EQ (processor.getBusCount (false), 1);
    EXPECT_EQ (processor.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (processor.getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (processor.getMainBusNumInputChannels(), 2);
    EXPECT_EQ (processor.getMainBusNumOutputChannels(), 2);
}

TEST_F (Processor, AcceptsOnlyMonoOrStereoWithInputEqualToOutput)
{
    for (const auto& c : expected::busLayoutCases())
        EXPECT_EQ (processor.checkBusesLayoutSupported (c.layout()), c.supported) << c.name;

    EXPECT_FALSE (processor.checkBusesLayoutSupported ({})) << "missing buses";
}

TEST_F (Processor, StartsWithTheFieldOfSeedOneAsItsDisplayGrid)
{
    const FieldSim seedOne;
    EXPECT_EQ (processor.field.v, seedOne.v);
    EXPECT_EQ (processor.field.u, seedOne.u);
    EXPECT_EQ (engine.displayGrid(), seedOne.v);
    EXPECT_EQ (engine.displayWidth(), 128);
    EXPECT_EQ (engine.displayHeight(), 96);
    EXPECT_EQ (engine.tickInterval(), 800);
    EXPECT_EQ (engine.currentSampleRate(), 48000.0);
    EXPECT_EQ (engine.dryBuffer().getNumChannels(), 0);
}

TEST_F (Processor, CachesThePointersOfTheParametersTheAudioThreadReads)
{
    for (const auto& [id, pointer] : engine.modulatedParameters())
        EXPECT_EQ (pointer, processor.parameters.getParameter (id)) << id;

    for (const auto& [id, pointer] : engine.midiOutSwitches())
        EXPECT_EQ (pointer, processor.parameters.getRawParameterValue (id)) << id;

    for (int k = 0; k < ModulationSource::count; ++k)
    {
        const auto slot = static_cast<size_t> (k);
        EXPECT_EQ (engine.sourceOutEnableRaw()[slot], processor.parameters.getRawParameterValue ("mo" + juce::String (k) + "en"));
        EXPECT_EQ (engine.sourceOutCCRaw()[slot], processor.parameters.getRawParameterValue ("mo" + juce::String (k) + "cc"));
        EXPECT_NE (engine.sourceOutCCRaw()[slot], nullptr);
        EXPECT_EQ (engine.lastSentCC()[slot], -1);
    }
}

// A parameter missing from the store leaves its cached pointer empty: the stage that reads it then
// stays off, exactly as if its switch were off, and the MIDI sender that reads it sends nothing.
struct StageCase
{
    const char* parameterId;
    const char* stageSwitch;
};

const StageCase stageCases[] = {
    { "filtCutoff", "filterEnable" },  { "filtReso", "filterEnable" },     { "filtMorph", "filterEnable" },
    { "grainSize", "grainEnable" },    { "grainMix", "grainEnable" },      { "shiftHz", "shiftEnable" },
    { "delayFeedback", "spaceEnable" }, { "reverbSize", "spaceEnable" },    { "reverbMix", "spaceEnable" },
    { "stereoWidth", "stereoEnable" }, { "stereoPan", "stereoEnable" },
};

// Half a second of noise through a processor with every stage on but the one given.
std::vector<float> outputWithStagesOn (OndrilAudioProcessor& processor, const char* switchedOff = nullptr)
{
    for (const juce::String stage : { "filterEnable", "grainEnable", "shiftEnable", "spaceEnable", "stereoEnable" })
        processor.setParameterValue (stage, stage == juce::String (switchedOff) ? 0.0f : 1.0f);
    processor.setParameterValue ("grainMix", 0.8f);
    processor.prepareToPlay (48000.0, 256);

    std::vector<float> output;
    juce::MidiBuffer midi;
    juce::Random random (7);
    juce::AudioBuffer<float> buffer (2, 256);

    for (int block = 0; block < 94; ++block)
    {
        testSignals::fillWithNoise (buffer, random, 0.5f);
        processor.processBlock (buffer, midi);
        for (int ch = 0; ch < 2; ++ch)
            output.insert (output.end(), buffer.getReadPointer (ch), buffer.getReadPointer (ch) + 256);
    }

    return output;
}

TEST_F (Processor, AModulatedParameterMissingFromTheStoreLeavesItsStageOff)
{
    for (const auto& c : stageCases)
    {
        SCOPED_TRACE (c.parameterId);
        OndrilAudioProcessor missing;
        for (const auto& [id, slot] : ProcessorTestAccess (missing).modulatedParameterSlots())
            if (juce::String (id) == c.parameterId)
                *slot = nullptr;

        OndrilAudioProcessor switchedOff;
        EXPECT_EQ (outputWithStagesOn (missing), outputWithStagesOn (switchedOff, c.stageSwitch));
    }
}

TEST_F (Processor, AMidiOutParameterMissingFromTheStoreSilencesWhatReadsIt)
{
    processor.prepareToPlay (48000.0, 64);
    for (const auto* id : { "midiOutEnable", "mo0en", "mo12en" })
        processor.setParameterValue (id, 1.0f);

    // Probe 1 goes out on controller 20, the envelope on 32.
    const auto controllersSent = [this]
    {
        engine.lastSentCC().fill (-1);
        juce::AudioBuffer<float> buffer (2, 64);
        buffer.clear();
        juce::MidiBuffer midi;
        processor.processBlock (buffer, midi);
        std::vector<int> controllers;
        for (const auto event : midi)
            controllers.push_back (event.getMessage().getControllerNumber());
        return controllers;
    };
    ASSERT_EQ (controllersSent(), (std::vector<int> { 20, 32 }));

    for (const auto& [id, slot] : engine.midiOutSwitchSlots())
    {
        const auto kept = std::exchange (*slot, nullptr);
        EXPECT_EQ (controllersSent(), std::vector<int> {}) << id;
        *slot = kept;
    }

    for (auto* pointers : { &engine.sourceOutEnableRaw(), &engine.sourceOutCCRaw() })
    {
        const auto kept = std::exchange ((*pointers)[ModulationSource::envelope], nullptr);
        EXPECT_EQ (controllersSent(), std::vector<int> { 20 });
        (*pointers)[ModulationSource::envelope] = kept;
    }
}

TEST_F (Processor, TickIntervalIsTheNearestWholeSampleCountToASixtiethOfASecond)
{
    const std::pair<double, int> cases[] = {
        { 44100.0, 735 }, { 48000.0, 800 }, { 22050.0, 368 }, { 96000.0, 1600 }, { 192000.0, 3200 },
        { 30.0, 1 },      { 89.0, 1 },      { 1.0, 1 },
    };

    for (const auto& [sampleRate, interval] : cases)
    {
        processor.prepareToPlay (sampleRate, 256);
        EXPECT_EQ (engine.tickInterval(), interval) << sampleRate;
        EXPECT_EQ (engine.currentSampleRate(), sampleRate);
    }
}

TEST_F (Processor, PrepareResetsBlockStateButKeepsTheFieldAndModulation)
{
    engine.modulationSums()[ModulationTarget::filterCutoff] = 0.7f;
    engine.smoothedModulation().fill (0.3f);
    engine.lastSentCC().fill (64);
    engine.tickCounter() = 99;
    engine.autoGainFactor() = 0.5f;
    engine.envelopeState() = 0.8f;
    processor.field.step (3);
    const auto v = processor.field.v;

    processor.prepareToPlay (44100.0, 512);

    EXPECT_EQ (engine.modulationSums()[ModulationTarget::filterCutoff].load(), 0.7f);
    EXPECT_EQ (processor.field.v, v);
    for (float s : engine.smoothedModulation())
        EXPECT_EQ (s, 0.0f);
    for (int sent : engine.lastSentCC())
        EXPECT_EQ (sent, -1);
    EXPECT_EQ (engine.tickCounter(), 0);
    EXPECT_EQ (engine.autoGainFactor(), 1.0f);
    EXPECT_EQ (engine.envelopeState(), 0.0f);
    EXPECT_EQ (engine.dryBuffer().getNumChannels(), 2);
    EXPECT_EQ (engine.dryBuffer().getNumSamples(), 512);
}

TEST_F (Processor, DryBufferFollowsTheOutputChannelsAndLargestBlock)
{
    juce::AudioProcessor::BusesLayout mono;
    mono.inputBuses.add (juce::AudioChannelSet::mono());
    mono.outputBuses.add (juce::AudioChannelSet::mono());
    ASSERT_TRUE (processor.setBusesLayout (mono));

    processor.prepareToPlay (48000.0, 1024);
    EXPECT_EQ (engine.dryBuffer().getNumChannels(), 1);
    EXPECT_EQ (engine.dryBuffer().getNumSamples(), 1024);
}

TEST_F (Processor, SnapshotRequestsRaiseOnlyTheirOwnSlot)
{
    processor.requestSnapshotCapture (2);
    processor.requestSnapshotClear (-1);
    processor.requestSnapshotCapture (-1);
    processor.requestSnapshotClear (2);

    for (size_t slot = 0; slot < 2; ++slot)
    {
        EXPECT_FALSE (engine.captureRequested()[slot].load());
        EXPECT_FALSE (engine.clearRequested()[slot].load());
    }

    processor.requestSnapshotCapture (1);
    processor.requestSnapshotClear (0);
    EXPECT_FALSE (engine.captureRequested()[0].load());
    EXPECT_TRUE (engine.captureRequested()[1].load());
    EXPECT_TRUE (engine.clearRequested()[0].load());
    EXPECT_FALSE (engine.clearRequested()[1].load());
}

TEST_F (Processor, ReseedRequestCarriesAFreshSeedAndTheNewestWins)
{
    EXPECT_FALSE (engine.reseedRequested().load());
    EXPECT_EQ (engine.requestedSeed().load(), 1u);

    processor.requestReseed();
    const auto first = engine.requestedSeed().load();
    processor.requestReseed();
    const auto second = engine.requestedSeed().load();

    EXPECT_TRUE (engine.reseedRequested().load());
    EXPECT_NE (first, second);
}

// Records what the processor tells the host about parameter changes.
struct HostNotifications final : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
    {
        changes.emplace_back (index, value);
    }

    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    std::vector<std::pair<int, float>> changes;
};

TEST_F (Processor, SetParameterValueHandsTheHostTheNormalisedValue)
{
    HostNotifications host;
    processor.addListener (&host);

    processor.setParameterValue ("feed", 0.0367f);
    processor.setParameterValue ("nonsense", 0.5f);
    processor.setParameterValue ("kill", 1.0f);
    processor.setParameterValue ("filtCutoff", 20000.0f);

    processor.removeListener (&host);

    ASSERT_EQ (host.changes.size(), 3u);
    EXPECT_EQ (host.changes[0].first, 0);
    EXPECT_NEAR (host.changes[0].second, (0.0367f - 0.01f) / 0.08f, 1.0e-6f);
    EXPECT_EQ (host.changes[1], std::make_pair (1, 1.0f));
    EXPECT_EQ (host.changes[2].first, 42);
    EXPECT_FLOAT_EQ (host.changes[2].second, 1.0f);
    EXPECT_NEAR (processor.parameters.getRawParameterValue ("feed")->load(), 0.0367f, 1.0e-6f);
}

TEST_F (Processor, WithEveryStageOffPassesAudioThroughUntouched)
{
    processor.setParameterValue ("filterEnable", 0.0f); // the only stage on by default
    processor.prepareToPlay (48000.0, 64);

    juce::AudioBuffer<float> buffer (2, 64);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 64; ++i)
            buffer.setSample (ch, i, std::sin (0.1f * static_cast<float> (i + 7 * ch)));
    const juce::AudioBuffer<float> input (buffer);

    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 64; ++i)
            ASSERT_EQ (buffer.getSample (ch, i), input.getSample (ch, i));
}

TEST_F (Processor, StateRestoresEveryParameterIntoAnotherInstance)
{
    processor.setParameterValue ("feed", 0.03f);
    processor.setParameterValue ("p2target", 7.0f);
    processor.setParameterValue ("mo12cc", 99.0f);
    processor.setParameterValue ("bypass", 1.0f);

    juce::MemoryBlock state;
    processor.getStateInformation (state);
    ASSERT_GT (state.getSize(), 8u);
    EXPECT_EQ (juce::String (static_cast<const char*> (state.getData()), 4), "VC2!");

    OndrilAudioProcessor restored;
    restored.setStateInformation (state.getData(), static_cast<int> (state.getSize()));

    EXPECT_EQ (parameterValues (restored), parameterValues (processor));

    EXPECT_EQ (restored.parameters.getRawParameterValue ("mo12cc")->load(), 99.0f);
}

#if JUCE_LINUX
// Stops the thread that makes it once, for longer than the parameter store's first timer tick takes
// to come, at the given time from now: what a busy machine may do to a host's thread. A timer of
// the thread's own raises a signal whose handler sleeps.
class OneStall
{
public:
    explicit OneStall (std::chrono::nanoseconds after)
    {
        struct sigaction action {};
        action.sa_handler = [] (int)
        {
            const timespec stall { 0, 150'000'000 };
            nanosleep (&stall, nullptr);
        };
        action.sa_flags = SA_RESTART;
        sigaction (SIGRTMIN, &action, nullptr);

        sigevent event {};
        event.sigev_notify = SIGEV_THREAD_ID;
        event.sigev_signo = SIGRTMIN;
        event._sigev_un._tid = gettid(); // this C library does not name the field yet
        EXPECT_EQ (timer_create (CLOCK_MONOTONIC, &event, &timer), 0) << "no timer: the build would not be stopped";

        const auto seconds = std::chrono::duration_cast<std::chrono::seconds> (after);
        itimerspec when {};
        when.it_value.tv_sec = static_cast<time_t> (seconds.count());
        when.it_value.tv_nsec = std::max<long> (1, static_cast<long> ((after - seconds).count()));
        EXPECT_EQ (timer_settime (timer, 0, &when, nullptr), 0) << "the timer was not set: the build would not be stopped";
    }

    ~OneStall() { timer_delete (timer); }

private:
    timer_t timer {};
};

// Dispatches messages on the message thread until `done` is set, leaving the loop free to run again.
void dispatchMessagesUntil (const std::atomic<bool>& done)
{
    while (! done.load())
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
}

// The IDs of the parameters whose saved state holds no value.
juce::StringArray parametersSavedWithoutAValue (OndrilAudioProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    const auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), static_cast<int> (block.getSize()));

    juce::StringArray ids;
    for (const auto* child : xml->getChildWithTagNameIterator ("PARAM"))
        if (! child->hasAttribute ("value"))
            ids.add (child->getStringAttribute ("id"));
    return ids;
}

// A host may build the plug-in on a thread of its own while the message thread runs, and a busy
// machine may stop that thread anywhere in the build for longer than a tick of the parameter
// store's timer. Stopped at points spread over a whole build, every build still saves a value for
// every parameter.
TEST (ProcessorBuiltOnAHostThread, SavesAValueForEveryParameterWhereverTheBuildIsStopped)
{
    static constexpr int unstoppedBuilds = 3, stoppedBuilds = 24;
    std::vector<std::unique_ptr<OndrilAudioProcessor>> built;
    std::atomic<bool> buildsDone { false };

    std::thread host ([&built, &buildsDone]
    {
        auto buildTime = std::chrono::nanoseconds::max();
        for (int i = 0; i < unstoppedBuilds; ++i)
        {
            const auto start = std::chrono::steady_clock::now();
            built.push_back (std::make_unique<OndrilAudioProcessor>());
            buildTime = std::min (buildTime, std::chrono::nanoseconds (std::chrono::steady_clock::now() - start));
        }

        for (int i = 0; i < stoppedBuilds; ++i)
        {
            const OneStall stall (buildTime * i / stoppedBuilds);
            built.push_back (std::make_unique<OndrilAudioProcessor>());
        }

        buildsDone = true;
    });

    dispatchMessagesUntil (buildsDone);
    host.join();

    for (size_t i = unstoppedBuilds; i < built.size(); ++i)
    {
        const auto missing = parametersSavedWithoutAValue (*built[i]);
        EXPECT_TRUE (missing.isEmpty()) << "build stopped at " << i - unstoppedBuilds << "/" << stoppedBuilds << " of its time: "
                                        << missing.size() << " parameters saved without a value, from " << missing[0];
    }
}
#endif

#if ! (JUCE_LINUX || JUCE_BSD)
// A host may build the plug-in on a thread of its own while its message thread waits for that
// build, as a host that loads a project's tracks in parallel does. The build must not wait for the
// message thread in turn. A build that hangs is left to itself, so that it fails the test rather
// than stalling the run.
TEST (ProcessorBuiltOnAHostThread, IsBuiltWhileTheMessageThreadWaitsForTheBuild)
{
    using Built = std::promise<std::unique_ptr<OndrilAudioProcessor>>;
    const auto built = std::make_shared<Built>();
    auto processor = built->get_future();

    std::thread ([built] { built->set_value (std::make_unique<OndrilAudioProcessor>()); }).detach();

    ASSERT_TRUE (processor.wait_for (std::chrono::seconds (10)) == std::future_status::ready)
        << "the build on the host's thread waits for the message thread, which waits for the build";
    EXPECT_NE (processor.get(), nullptr);
}
#endif
} // namespace
