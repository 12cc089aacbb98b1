/*
 * Checks with a RealTimeWatch that the processor's audio callback takes no heap memory and no
 * blocking lock. The first test proves that the watch itself notices malloc, operator new and a
 * mutex lock. The other tests build a processor, route every source through routeEverything, and
 * queue MIDI, reseeds and snapshot requests before any watch exists. They then watch only the
 * processBlock call, so only the engine's own work inside a block is counted. Each test skips
 * itself when RealTimeWatch::isSupported reports that the build cannot watch.
 */
#include "ProcessorTestAccess.h"
#include "RealTimeWatch.h"

#include "engine/ParameterLayout.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <vector>

namespace
{
// A host's play head with a steady tempo.
struct SteadyPlayHead final : juce::AudioPlayHead
{
    // Only the tempo is filled in; every other position field is left empty.
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (132.0);
        return info;
    }
};

// Every source routed, every source sent as 14-bit controllers, paths on every scan.
void routeEverything (OndrilAudioProcessor& processor, bool synced)
{
    // Target values start at 1 for probes, 5 for edges and 9 for scans, so each kind of source is
    // pointed somewhere instead of left unrouted.
    for (int i = 0; i < numProbes; ++i)
        processor.setParameterValue (indexedParameterId ("p", i, "target"), static_cast<float> (i + 1));

    for (int i = 0; i < numEdges; ++i)
    {
        processor.setParameterValue (indexedParameterId ("e", i, "conn"), static_cast<float> (i + 1));
        // i % 3 cycles the edges through read values 0, 1 and 2, so edges 0, 3, 6 share one read
        // value, edges 1, 4, 7 another, and so on.
        processor.setParameterValue (indexedParameterId ("e", i, "read"), static_cast<float> (i % 3));
        processor.setParameterValue (indexedParameterId ("e", i, "target"), static_cast<float> (i + 5));
    }

    for (int i = 0; i < numScans; ++i)
    {
        processor.setParameterValue (indexedParameterId ("s", i, "target"), static_cast<float> (i + 9));
        // With synced set, each scan follows the play head's tempo division below; otherwise it
        // runs free.
        processor.setParameterValue (indexedParameterId ("s", i, "sync"), synced ? 1.0f : 0.0f);
        processor.setParameterValue (indexedParameterId ("s", i, "div"), static_cast<float> (i + 5));
        // Baselines step by 0.3: scan 0 at y 0.2, scan 1 at 0.5, scan 2 at 0.8. Each path is three
        // points whose middle rises 0.1 above its baseline.
        const float y = 0.2f + 0.3f * static_cast<float> (i);
        processor.setScanPath (i, { { 0.1f, y }, { 0.5f, y + 0.1f }, { 0.9f, y } });
    }

    for (int k = 0; k < ModulationSource::count; ++k)
        processor.setParameterValue (indexedParameterId ("mo", k, "en"), 1.0f);

    for (const auto* id : { "flow", "midiOutEnable", "midiOutHighRes", "autoGain", "filterEnable", "grainEnable",
                            "shiftEnable", "spaceEnable", "stereoEnable" })
        processor.setParameterValue (id, 1.0f);

    processor.setParameterValue ("proxPair", 1.0f);
    processor.setParameterValue ("proxTarget", 13.0f);
    processor.setParameterValue ("envTarget", 12.0f);
    processor.setParameterValue ("mix", 0.5f);
}

// Uniform noise in [-0.5, 0.5) on every channel, drawn from the caller's Random so a fixed seed
// repeats the same signal.
void fillWithNoise (juce::AudioBuffer<float>& buffer, juce::Random& random)
{
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (ch, i, random.nextFloat() - 0.5f);
}

// One test setup: the layout used for both input and output, whether morphing is on, and whether
// scans follow the tempo.
struct Configuration
{
    juce::AudioChannelSet channels;
    bool morph;
    bool synced;
};

// The allocator is called through pointers that the optimiser cannot see through, so it can
// neither drop an allocation whose memory goes unused nor move one out of the watch's lifetime.
// The counts are read before any expectation, whose failure report would take locks of its own.
TEST (RealTimeSafety, TheWatchSeesAllocationsAndLocks)
{
    if (! RealTimeWatch::isSupported())
        GTEST_SKIP() << "no allocator to watch in this build";

    void* (*volatile allocate) (std::size_t) = std::malloc;
    void (*volatile release) (void*) = std::free;
    void* (*volatile allocateObject) (std::size_t) = &::operator new;
    void (*volatile releaseObject) (void*) noexcept = &::operator delete;
    juce::CriticalSection lock;

    int allocations = 0;
    int locks = 0;
    {
        RealTimeWatch watch;
        // Each pair counts twice, once for the allocation and once for the free. The operator new
        // pair reaches the same counters through the C allocator.
        release (allocate (100));
        releaseObject (allocateObject (100));
        {
            const juce::ScopedLock scoped (lock);
        }
        allocations = watch.allocations();
        locks = watch.locks();
    }

    // 4 = malloc + free + operator new + operator delete.
    EXPECT_EQ (allocations, 4) << "two allocations and two frees";
    // The scoped lock is expected to reach pthread_mutex_lock exactly once, on entering.
    EXPECT_EQ (locks, 1);
}

// Many blocks of every size a host may send, in every layout and mode, with MIDI seeds, requests
// and restored snapshots: processBlock never touches the heap and never takes a lock that waits.
TEST (RealTimeSafety, ProcessBlockNeitherAllocatesNorLocks)
{
    if (! RealTimeWatch::isSupported())
        GTEST_SKIP() << "no allocator to watch in this build";

    // The sizes cover an empty block, one sample, an odd size, a typical size, exactly the
    // prepared size, and 3 × 4096 = 12288 samples, which is larger than prepareToPlay announced.
    constexpr int preparedBlockSize = 4096;
    const int blockSizes[] = { 0, 1, 31, 512, 4096, 3 * preparedBlockSize };
    // Each layout runs once with morph on and once with it off, and once synced and once free.
    const Configuration configurations[] = { { juce::AudioChannelSet::stereo(), false, false },
                                             { juce::AudioChannelSet::stereo(), true, true },
                                             { juce::AudioChannelSet::mono(), false, true },
                                             { juce::AudioChannelSet::mono(), true, false } };
    // A fixed seed so every run feeds the same noise.
    juce::Random random (7);

    for (const auto& configuration : configurations)
    {
        // A fresh processor per configuration, so no state carries over between them.
        OndrilAudioProcessor processor;
        ProcessorTestAccess engine { processor };
        SteadyPlayHead playHead;
        // The play head is declared after the processor and is destroyed first, which is why it is
        // detached again before the loop body ends.
        processor.setPlayHead (&playHead);
        ASSERT_TRUE (processor.setBusesLayout ({ { configuration.channels }, { configuration.channels } }));
        processor.prepareToPlay (48000.0, preparedBlockSize);
        routeEverything (processor, configuration.synced);
        processor.setParameterValue ("morphEnable", configuration.morph ? 1.0f : 0.0f);

        // 12288 cells of 0.25 for u and v of both slots. The first watched block installs them, so
        // their installation is checked too.
        const std::vector<float> grid (12288, 0.25f);
        engine.handOverLoadedSnapshots ({ grid, grid }, { grid, grid });

        // Allocated once at the largest size. setSize with avoidReallocating then only changes the
        // visible length within that memory.
        juce::AudioBuffer<float> buffer (configuration.channels.size(), 3 * preparedBlockSize);
        juce::MidiBuffer midi;
        midi.ensureSize (2048); // as the framework's VST3 wrapper does

        for (int round = 0; round < 3; ++round)
        {
            for (const int size : blockSizes)
            {
                buffer.setSize (buffer.getNumChannels(), size, false, false, true);
                fillWithNoise (buffer, random);
                midi.clear();
                // The note number follows the block size, for example 40 + 512 % 50 = 52. The
                // second note sits on the last sample, or on sample 0 for an empty block.
                midi.addEvent (juce::MidiMessage::noteOn (1, 40 + size % 50, 0.8f), 0);
                midi.addEvent (juce::MidiMessage::noteOn (2, 90, 0.3f), std::max (0, size - 1));
                const juce::uint8 sysex[] = { 0x7d, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 };
                midi.addEvent (juce::MidiMessage::createSysExMessage (sysex, static_cast<int> (sizeof (sysex))), 0);
                processor.requestReseed();
                // Rounds alternate: round 0 captures slot 0 and clears slot 1, round 1 does the
                // reverse.
                processor.requestSnapshotCapture (round % 2);
                processor.requestSnapshotClear (1 - round % 2);

                // Created just before the call, so the requests and buffer set-up above are not
                // counted.
                RealTimeWatch watch;
                processor.processBlock (buffer, midi);
                EXPECT_EQ (watch.allocations(), 0) << "block of " << size << " samples";
                EXPECT_EQ (watch.locks(), 0) << "block of " << size << " samples";
            }
        }

        processor.setPlayHead (nullptr);
    }
}
} // namespace

namespace
{
// A saved state may carry snapshot arrays of any length; installing them, and capturing into the
// slots afterwards, still takes nothing from the heap.
TEST (RealTimeSafety, RestoredSnapshotsOfAnyLengthInstallWithoutAllocating)
{
    if (! RealTimeWatch::isSupported())
        GTEST_SKIP() << "no allocator to watch in this build";

    OndrilAudioProcessor processor;
    ProcessorTestAccess engine { processor };
    processor.prepareToPlay (48000.0, 64);
    juce::AudioBuffer<float> buffer (2, 64);
    juce::MidiBuffer midi;

    // Shorter than a grid, longer than a grid, and exactly one grid of 12288 cells.
    for (const size_t length : { size_t { 100 }, size_t { 20000 }, size_t { 12288 } })
    {
        const std::vector<float> values (length, 0.5f);
        engine.handOverLoadedSnapshots ({ values, values }, { values, values });
        buffer.clear();

        {
            RealTimeWatch watch;
            processor.processBlock (buffer, midi);
            // Requested between the two blocks, so the second block carries out the capture while
            // the watch is still live.
            processor.requestSnapshotCapture (0);
            processor.processBlock (buffer, midi);
            EXPECT_EQ (watch.allocations(), 0) << length;
        }

        // Slot 1 keeps whatever length was restored, while the captured slot 0 ends up grid-sized
        // for every restored length.
        EXPECT_EQ (processor.field.snapshotU[1].size(), length);
        EXPECT_EQ (processor.field.snapshotU[0].size(), 12288u);
    }
}
} // namespace
