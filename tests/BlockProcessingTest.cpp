/*
 * Google Test cases for the processor's block handling, plus two cases for the soft clip and RMS
 * helpers. The fixture prepares a processor at 48 kHz with 512-sample blocks and reaches its
 * internal engine state through ProcessorTestAccess. Incoming MIDI is queued in the fixture's own
 * buffer and consumed by the next process call, and output MIDI lands back in that same buffer.
 */
#include "ProcessorTestAccess.h"

#include "engine/ParameterLayout.h"
#include "engine/SignalLevel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float infinity = std::numeric_limits<float>::infinity();

// A play head whose position can be missing altogether or can come without a tempo.
struct TempoPlayHead final : juce::AudioPlayHead
{
    juce::Optional<PositionInfo> getPosition() const override
    {
        // An empty Optional plays a host that reports no position at all.
        if (! hasPosition)
            return {};

        PositionInfo info;
        if (bpm.hasValue())
            info.setBpm (*bpm);
        return info;
    }

    bool hasPosition = true;
    juce::Optional<double> bpm;
};

class BlockProcessing : public ::testing::Test
{
protected:
    // The frame around the stages is measured with every stage off (the filter is on by default).
    void SetUp() override
    {
        set ("filterEnable", 0.0f);
        processor.prepareToPlay (48000.0, 512);
    }

    // Values are given in the parameter's own units, as the tests pass them: decibels, hertz, 0/1
    // switches.
    void set (const char* id, float plainValue) { processor.setParameterValue (id, plainValue); }

    // One block of a constant level on both channels; returns the block as it left.
    juce::AudioBuffer<float> process (int samples, float level = 0.0f)
    {
        juce::AudioBuffer<float> buffer (2, samples);
        for (int ch = 0; ch < 2; ++ch)
            juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), level, samples);
        // The fixture's midi buffer goes in, so notes queued with noteOn are used here and
        // whatever the processor sends comes back in it.
        processor.processBlock (buffer, midi);
        return buffer;
    }

    // Queued at sample 0 on channel 1; it takes effect at the next process call.
    void noteOn (int note, int velocity) { midi.addEvent (juce::MidiMessage::noteOn (1, note, static_cast<juce::uint8> (velocity)), 0); }

    // With U at 1 and V at 0 everywhere, any V above 0 afterwards comes from a seed.
    void clearField()
    {
        std::fill (processor.field.u.begin(), processor.field.u.end(), 1.0f);
        std::fill (processor.field.v.begin(), processor.field.v.end(), 0.0f);
    }

    // The field is stored row by row: index y × width + x.
    float v (int x, int y) const { return processor.field.v[static_cast<size_t> (y * processor.field.width + x)]; }
    float u (int x, int y) const { return processor.field.u[static_cast<size_t> (y * processor.field.width + x)]; }

    // Ticks counted through a free scan at 0.25 cycles per second: its phase moves 1/240 a tick.
    void countTicksWithAScan()
    {
        // A straight path across the middle; it serves only to count ticks.
        processor.setScanPath (0, { { 0.1f, 0.5f }, { 0.9f, 0.5f } });
        set ("s0rate", 0.25f);
    }
    // Every tick moves the phase by 1/240, so phase × 240 rounded is the tick count.
    int ticksSoFar() { return static_cast<int> (std::lround (engine.scanPhase()[0] * 240.0)); }

    OndrilAudioProcessor processor;
    ProcessorTestAccess engine { processor };
    juce::MidiBuffer midi;
};

TEST (SignalLevel, SoftClipBendsPeaksTowardsTwoAndSilencesNonFiniteSamples)
{
    // Input and expected output: unchanged up to ±1, bent beyond it towards ±2, and 0 for any
    // non-finite input.
    const std::pair<float, float> cases[] = { { 0.0f, 0.0f },      { 0.5f, 0.5f },     { 1.0f, 1.0f },
                                              { -1.0f, -1.0f },    { 1.5f, 1.4621f },  { -3.0f, -1.9640f },
                                              { 1.0e30f, 2.0f },   { nan, 0.0f },      { infinity, 0.0f },
                                              { -infinity, 0.0f } };
    for (const auto& [in, out] : cases)
        EXPECT_NEAR (softClip (in), out, 1.0e-4f) << in;

    // In float, tanh rounds to 1 for arguments past about 9: the peak reaches ±2 and goes no further.
    for (const float huge : { 10.0f, 1.0e30f, std::numeric_limits<float>::max() })
    {
        EXPECT_LE (softClip (huge), 2.0f) << huge;
        EXPECT_GE (softClip (-huge), -2.0f) << huge;
    }
}

TEST (SignalLevel, RmsCoversTheFirstChannelsUpToTheLimit)
{
    juce::AudioBuffer<float> buffer (2, 4);
    buffer.clear();
    juce::FloatVectorOperations::fill (buffer.getWritePointer (0), 0.5f, 4);
    juce::FloatVectorOperations::fill (buffer.getWritePointer (1), -1.0f, 4);

    // Limit 1 counts only channel 0 (0.5); limit 2 gives the square root of (0.25 + 1) / 2; limit
    // 8 counts just the two channels there are; no channels or no samples give 0.
    EXPECT_FLOAT_EQ (rmsLevel (buffer, 1), 0.5f);
    EXPECT_FLOAT_EQ (rmsLevel (buffer, 2), std::sqrt (0.625f));
    EXPECT_FLOAT_EQ (rmsLevel (buffer, 8), std::sqrt (0.625f));
    EXPECT_EQ (rmsLevel (buffer, 0), 0.0f);
    EXPECT_EQ (rmsLevel (juce::AudioBuffer<float> (2, 0), 2), 0.0f);
}

// 512-sample blocks against an 800-sample tick: the remainder carries from block to block.
TEST_F (BlockProcessing, TicksFallEveryIntervalAcrossBlocks)
{
    countTicksWithAScan();
    // The tick count is floor(512n / 800) after block n: 512 → 0, 1024 → 1, 1536 → 1, 2048 → 2,
    // and so on up to 4096 → 5.
    const int ticksAfterBlock[] = { 0, 1, 1, 2, 3, 3, 4, 5 };

    for (const int expected : ticksAfterBlock)
    {
        process (512);
        EXPECT_EQ (ticksSoFar(), expected);
    }

    // 8192 samples in all by now, and floor(8192 / 800) = 10.
    process (4096); // 5 or 6 ticks a block of this size
    EXPECT_EQ (ticksSoFar(), 5 + 5);
    process (0);
    EXPECT_EQ (ticksSoFar(), 10);
}

TEST_F (BlockProcessing, FollowsThePeakWithTheAttackAndReleaseTimes)
{
    set ("envSense", 2.0f);
    set ("envAttack", 10.0f);
    set ("envRelease", 100.0f);

    // The target is |−0.25| × envSense 2; 480 samples are 10 ms at 48 kHz, so the follower reaches
    // 1 − e⁻¹ of it.
    process (480, -0.25f); // target 0.5, one attack time
    const float attacked = 0.5f * (1.0f - std::exp (-1.0f));
    EXPECT_NEAR (engine.envelopeState(), attacked, 1.0e-6f);
    // The level published for other threads equals the internal state after the block.
    EXPECT_EQ (processor.envelopeLevel.load(), engine.envelopeState());

    process (480, 0.0f); // a tenth of the release time
    // 10 ms of a 100 ms release decays the level by e^-0.1.
    EXPECT_NEAR (engine.envelopeState(), attacked * std::exp (-0.1f), 1.0e-6f);

    process (0, 1.0f);
    EXPECT_NEAR (engine.envelopeState(), attacked * std::exp (-0.1f), 1.0e-6f) << "no time passes in an empty block";
}

TEST_F (BlockProcessing, EnvelopeIgnoresSamplesThatAreNotFinite)
{
    set ("envSense", 1.0f);
    for (const float hostile : { nan, infinity, -infinity })
    {
        juce::AudioBuffer<float> buffer (2, 64);
        buffer.clear();
        buffer.setSample (0, 10, 0.125f);
        buffer.setSample (1, 20, hostile);
        processor.processBlock (buffer, midi);

        EXPECT_TRUE (std::isfinite (engine.envelopeState()));
        // The one finite peak, 0.125 × envSense 1, is the most the envelope may hold, so the
        // non-finite sample added nothing.
        EXPECT_LE (engine.envelopeState(), 0.125f);
        for (int i = 0; i < 64; ++i)
            EXPECT_TRUE (std::isfinite (buffer.getSample (1, i)));
    }
}

// Amount 0.5: radius 5 and strength 0.6, so the centre gains 0.6 in V and loses 0.3 in U.
TEST_F (BlockProcessing, NoteOnStampsASoftDiscAtTheNoteAndVelocity)
{
    clearField();
    noteOn (66, 127); // column round(127 × 0.5) = 64, row 95
    process (16);

    const int cx = 64, cy = 95;
    EXPECT_FLOAT_EQ (v (cx, cy), 0.6f);
    EXPECT_FLOAT_EQ (u (cx, cy), 0.7f);
    // The weight falls linearly with distance: 1 − 3/5 = 0.4.
    EXPECT_FLOAT_EQ (v (cx + 3, cy), 0.6f * 0.4f) << "three cells out";
    // Row 95 + 3 wraps to row 2.
    EXPECT_FLOAT_EQ (v (cx, (cy + 3) % 96), 0.6f * 0.4f) << "wraps from the bottom row to the top";
    EXPECT_EQ (v (cx + 5, cy), 0.0f) << "on the rim the weight is 0";
    EXPECT_EQ (v (cx + 4, (cy + 3) % 96), 0.0f);

    int touched = 0;
    for (size_t i = 0; i < processor.field.v.size(); ++i)
        touched += processor.field.v[i] > 0.0f ? 1 : 0;
    // Cells with x² + y² < 25: 9 in the centre row, 9 in each row at ±1 and ±2, 7 in each at ±3
    // and 5 in each at ±4, 69 in all.
    EXPECT_EQ (touched, 69) << "the cells strictly inside radius 5";

    // X follows the note, (66 − 36) / 60 = 0.5 going by the edge cases further down; Y follows the
    // velocity, 127 / 127 = 1.
    EXPECT_FLOAT_EQ (processor.lastSeedX.load(), 0.5f);
    EXPECT_FLOAT_EQ (processor.lastSeedY.load(), 1.0f);
    EXPECT_EQ (processor.seedCounter.load(), 1);
}

TEST_F (BlockProcessing, SeedAmountSetsRadiusAndStrength)
{
    // Radius 2 + 6a and strength 0.35 + 0.5a, which at the default 0.5 give the 5 and 0.6 used
    // above.
    const struct { float amount; int radius; float strength; } cases[] = { { 0.0f, 2, 0.35f }, { 1.0f, 8, 0.85f } };

    for (const auto& c : cases)
    {
        clearField();
        set ("brimAmount", c.amount);
        noteOn (66, 64); // column 64, row round(95 × 64 / 127) = 48
        process (16);

        EXPECT_FLOAT_EQ (v (64, 48), c.strength) << c.amount;
        EXPECT_GT (v (64 + c.radius - 1, 48), 0.0f) << c.amount;
        // The last cell inside the radius is still positive, and the rim itself is 0.
        EXPECT_EQ (v (64 + c.radius, 48), 0.0f) << c.amount;
    }
}

TEST_F (BlockProcessing, NotesBeyondTheRangeSeedAtTheEdgesAndWrap)
{
    // Notes up to 36 pin at 0, and from 96 at 1; in between, note 51 gives 15 / 60 = 0.25.
    const std::pair<int, float> cases[] = { { 0, 0.0f }, { 36, 0.0f }, { 51, 0.25f }, { 96, 1.0f }, { 127, 1.0f } };
    for (const auto& [note, x] : cases)
    {
        noteOn (note, 100);
        process (16);
        EXPECT_FLOAT_EQ (processor.lastSeedX.load(), x) << note;
    }

    clearField();
    noteOn (96, 127); // the rightmost column: the disc continues on the left edge
    process (16);
    // The disc centred on column 127 wraps onto columns 0 and 2.
    EXPECT_GT (v (127, 95), 0.0f);
    EXPECT_GT (v (0, 95), 0.0f);
    EXPECT_GT (v (2, 95), 0.0f);
}

TEST_F (BlockProcessing, IgnoresVelocityZeroAndEverythingButNoteOns)
{
    clearField();
    // A note-on with velocity 0 counts as a note-off; neither it, the note-off nor the controller
    // seeds.
    noteOn (60, 0);
    midi.addEvent (juce::MidiMessage::noteOff (1, 60), 0);
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 7, 100), 0);
    process (16);

    EXPECT_EQ (processor.seedCounter.load(), 0);
    EXPECT_TRUE (std::all_of (processor.field.v.begin(), processor.field.v.end(), [] (float x) { return x == 0.0f; }));
}

TEST_F (BlockProcessing, DropsIncomingMidiWhetherOrNotItSeeds)
{
    for (const float seeding : { 1.0f, 0.0f })
    {
        set ("brimEnable", seeding);
        const int seedsBefore = processor.seedCounter.load();
        noteOn (60, 100);
        const juce::uint8 sysex[] = { 0x7d, 1, 2, 3, 4, 5, 6, 7, 8, 9 };
        // A sysex message at sample 3 has to be dropped along with the note.
        midi.addEvent (juce::MidiMessage::createSysExMessage (sysex, static_cast<int> (sizeof (sysex))), 3);
        process (64);

        EXPECT_TRUE (midi.isEmpty()) << "seeding " << seeding;
        EXPECT_EQ (processor.seedCounter.load() - seedsBefore, seeding > 0.5f ? 1 : 0);
    }
}

// Under bypass the audio must come out bit for bit, despite −12 dB of gain and a 1.5 peak the clip
// would otherwise bend, while the envelope, seeding, the scan (one tick in 1024 samples) and
// controller output still run.
TEST_F (BlockProcessing, BypassPassesAudioButKeepsTheFieldAlive)
{
    countTicksWithAScan();
    set ("bypass", 1.0f);
    set ("outputGain", -12.0f);
    set ("envSense", 4.0f);
    set ("midiOutEnable", 1.0f);
    set ("mo12en", 1.0f);
    noteOn (60, 100);

    juce::AudioBuffer<float> buffer (2, 1024);
    for (int i = 0; i < 1024; ++i)
        for (int ch = 0; ch < 2; ++ch)
            buffer.setSample (ch, i, (ch == 0 ? 1.5f : -0.3f) * std::sin (0.01f * static_cast<float> (i)));
    const juce::AudioBuffer<float> input (buffer);
    processor.processBlock (buffer, midi);

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 1024; ++i)
            ASSERT_EQ (buffer.getSample (ch, i), input.getSample (ch, i));

    EXPECT_GT (engine.envelopeState(), 0.0f);
    EXPECT_EQ (processor.seedCounter.load(), 1);
    EXPECT_EQ (ticksSoFar(), 1);
    EXPECT_EQ (midi.getNumEvents(), 1) << "the envelope's controller still leaves";
    // The first target's smoothed modulation stays at 0 through the bypassed block.
    EXPECT_EQ (engine.smoothedModulation()[0], 0.0f);
}

TEST_F (BlockProcessing, TakesTheHostTempoWhenThePlayHeadHasOne)
{
    TempoPlayHead playHead;
    processor.setPlayHead (&playHead);

    playHead.bpm = 93.5;
    process (16);
    EXPECT_EQ (engine.hostBpm(), 93.5);

    // A missing, NaN or infinite tempo, or no position at all, keeps the last valid tempo.
    for (const auto missing : { juce::Optional<double> {}, juce::Optional<double> (std::nan ("")),
                                juce::Optional<double> (std::numeric_limits<double>::infinity()) })
    {
        playHead.bpm = missing;
        process (16);
        EXPECT_EQ (engine.hostBpm(), 93.5);
    }

    playHead.hasPosition = false;
    process (16);
    EXPECT_EQ (engine.hostBpm(), 93.5);
    // The play head lives on this stack, so the processor must not keep pointing at it.
    processor.setPlayHead (nullptr);
}

TEST_F (BlockProcessing, RequestsRunInOrderCaptureBeforeClearReseedBeforeCapture)
{
    processor.requestSnapshotCapture (0);
    // Both requests land in one block: the clear runs after the capture, so the slot ends up
    // empty.
    processor.requestSnapshotClear (0);
    process (16);
    EXPECT_FALSE (processor.field.snapshotPresent[0].load());

    // The reseed is requested before the captures, so the capture sees the reseeded field; asking
    // twice still yields one capture.
    processor.requestReseed();
    const auto seed = engine.requestedSeed().load();
    processor.requestSnapshotCapture (1);
    processor.requestSnapshotCapture (1);
    process (16);

    // An independent FieldSim reseeded with the same seed gives the grid the captured slot must
    // hold.
    FieldSim reseeded;
    reseeded.reseed (seed);
    EXPECT_TRUE (processor.field.snapshotPresent[1].load());
    EXPECT_EQ (processor.field.snapshotV[1], reseeded.v);
    EXPECT_EQ (processor.field.snapshotU[1], reseeded.u);
    EXPECT_FALSE (engine.captureRequested()[1].load()) << "taken once";
}

TEST_F (BlockProcessing, RestoredSnapshotsArriveWithTheNextFreeBlock)
{
    // 12288 cells is 128 columns × 96 rows; the shorter U for slot 1 makes that slot invalid.
    const std::vector<float> quarter (12288, 0.25f), half (12288, 0.5f), shorter (100, 0.5f);
    engine.handOverLoadedSnapshots ({ quarter, shorter }, { half, half });

    {
        // While this lock is held, the block must not wait for it: it leaves the snapshots untaken
        // and the loaded flag set.
        const juce::SpinLock::ScopedLockType loaderBusy (engine.loadedSnapshotLock());
        process (16);
        EXPECT_FALSE (processor.field.snapshotPresent[0].load());
        EXPECT_TRUE (engine.snapshotsLoaded().load()) << "waits for the next block";
    }

    process (16);
    EXPECT_FALSE (engine.snapshotsLoaded().load());
    EXPECT_TRUE (processor.field.snapshotPresent[0].load());
    EXPECT_EQ (processor.field.snapshotU[0], quarter);
    EXPECT_EQ (processor.field.snapshotV[0], half);
    EXPECT_FALSE (processor.field.snapshotPresent[1].load()) << "U and V of different lengths are ignored";
}

// A loader on another thread hands over snapshots again and again while blocks take them: every
// installed slot is one whole hand-over, never a mix of two.
TEST_F (BlockProcessing, SnapshotHandOverNeverMixesTwoLoads)
{
    std::atomic<bool> done { false };
    std::thread loader ([this, &done]
    {
        for (int load = 0; ! done.load(); ++load)
        {
            // Every value of one hand-over is load % 7, so a mix of two loads would show as
            // unequal values.
            const std::vector<float> grid (12288, static_cast<float> (load % 7));
            engine.handOverLoadedSnapshots ({ grid, grid }, { grid, grid });
        }
    });

    for (int block = 0; block < 400; ++block)
    {
        process (32);
        const auto& u0 = processor.field.snapshotU[0];
        const auto& v1 = processor.field.snapshotV[1];
        ASSERT_TRUE (std::all_of (u0.begin(), u0.end(), [&] (float x) { return x == u0.front(); })) << block;
        // V of slot 1 is compared with U of slot 0, since both come from the same hand-over.
        ASSERT_TRUE (std::all_of (v1.begin(), v1.end(), [&] (float x) { return x == u0.front(); })) << block;
    }

    done = true;
    loader.join();
}

TEST_F (BlockProcessing, SmoothsModulationOncePerProcessedBlock)
{
    engine.modulationSums()[ModulationTarget::filterCutoff] = 1.0f;
    engine.modulationSums()[ModulationTarget::pan] = -2.0f;
    process (16);
    // Each block moves a quarter of the way to the sum: 0.25 after one block, then 0.25 + 0.25 ×
    // 0.75 = 0.4375.
    EXPECT_FLOAT_EQ (engine.smoothedModulation()[ModulationTarget::filterCutoff], 0.25f);
    EXPECT_FLOAT_EQ (engine.smoothedModulation()[ModulationTarget::pan], -0.5f);
    process (16);
    EXPECT_FLOAT_EQ (engine.smoothedModulation()[ModulationTarget::filterCutoff], 0.4375f);
}

// A modulation sum between two of a parameter's steps moves the setting between them: the sum is
// added to the default's normalised value and mapped back through the range, never snapped to the
// step that host and knob values keep to. Expected values worked out from each range's formula.
struct ModulatedSettingCase
{
    const char* id;
    int target;
    double expected;
    double tolerance;
};

// For example, pan runs −1..1 with default 0 at normalised 0.5, and 0.5123457 maps back to
// 0.0246914.
const ModulatedSettingCase modulatedSettingCases[] = {
    { "filtCutoff", ModulationTarget::filterCutoff, 1645.1463, 0.02 },
    { "grainSize", ModulationTarget::grainSize, 62.43558, 0.002 },
    { "shiftHz", ModulationTarget::freqShift, 12.3457, 0.001 },
    { "delayFeedback", ModulationTarget::delayFeedback, 0.3617284, 1.0e-5 },
    { "reverbSize", ModulationTarget::reverbSize, 0.5123457, 1.0e-5 },
    { "stereoWidth", ModulationTarget::width, 1.0246914, 1.0e-5 },
    { "stereoPan", ModulationTarget::pan, 0.0246914, 1.0e-5 },
};

TEST_F (BlockProcessing, ModulatedSettingsMoveBetweenTheParametersSteps)
{
    for (const auto& c : modulatedSettingCases)
    {
        engine.smoothedModulation()[static_cast<size_t> (c.target)] = 0.0123457f;
        const auto& parameter = *processor.parameters.getParameter (c.id);
        EXPECT_NEAR (engine.modulatedPlainValue (parameter, c.target), c.expected, c.tolerance) << c.id;
    }
}

TEST_F (BlockProcessing, OutputGainScalesThenTheClipBends)
{
    const struct { float gainDb; float in; float out; } cases[] = {
        { 0.0f, 0.5f, 0.5f },
        { -6.0f, 0.8f, 0.40095f },
        { 6.0f, 0.75f, 1.45932f }, // 1.49645 after the gain, bent by the clip
        { -24.0f, 1.0f, 0.0630957f },
    };

    for (const auto& c : cases)
    {
        set ("outputGain", c.gainDb);
        const auto out = process (32, c.in);
        // The last sample of channel 0 and the first of channel 1 both have to match.
        EXPECT_NEAR (out.getSample (0, 31), c.out, 1.0e-4f) << c.gainDb;
        EXPECT_NEAR (out.getSample (1, 0), c.out, 1.0e-4f) << c.gainDb;
    }
}

TEST_F (BlockProcessing, NonFiniteInputLeavesAsSilenceAndLeavesNothingBehind)
{
    for (const float hostile : { nan, infinity, -infinity })
    {
        juce::AudioBuffer<float> buffer (2, 64);
        juce::FloatVectorOperations::fill (buffer.getWritePointer (0), 0.25f, 64);
        juce::FloatVectorOperations::fill (buffer.getWritePointer (1), 0.25f, 64);
        buffer.setSample (0, 5, hostile);
        processor.processBlock (buffer, midi);

        // Only the non-finite sample becomes 0; its neighbour and the next block keep 0.25, so no
        // state carried the bad value on.
        EXPECT_EQ (buffer.getSample (0, 5), 0.0f);
        EXPECT_EQ (buffer.getSample (0, 6), 0.25f);
        EXPECT_EQ (process (64, 0.25f).getSample (0, 5), 0.25f) << "the next block is untouched";
    }
}

TEST_F (BlockProcessing, MixBlendsTheDryCopyIntoTheProcessedBlock)
{
    // The expected value is mix × 0.8 + (1 − mix) × 0.2, e.g. 0.35 at 0.25; 0.999 still leaves the
    // processed 0.8 unchanged.
    const struct { float mix; float expected; } cases[] = { { 1.0f, 0.8f }, { 0.999f, 0.8f }, { 0.0f, 0.2f }, { 0.25f, 0.35f } };

    for (const auto& c : cases)
    {
        set ("mix", c.mix);
        juce::AudioBuffer<float> buffer (2, 8);
        process (8, 0.2f); // the dry copy holds 0.2
        juce::FloatVectorOperations::fill (buffer.getWritePointer (0), 0.8f, 8);
        juce::FloatVectorOperations::fill (buffer.getWritePointer (1), 0.8f, 8);
        // Two channels, six samples: sample 6 lies beyond the dry copy.
        engine.mixDry (buffer, 2, 6);

        EXPECT_FLOAT_EQ (buffer.getSample (0, 0), c.expected) << c.mix;
        EXPECT_FLOAT_EQ (buffer.getSample (1, 5), c.expected) << c.mix;
        EXPECT_FLOAT_EQ (buffer.getSample (1, 6), 0.8f) << "beyond the dry copy the block stays processed";
    }
}

TEST_F (BlockProcessing, LevelMatchingFollowsTheInputUnlessEitherSideIsSilent)
{
    // The factor moves a tenth of the way from 1 towards the input/output ratio, which is held at
    // 8: ratio 2 gives 1.1, and 500 gives 1 + 0.1 × 7.
    const struct { float inputRms; float outputLevel; float factor; } cases[] = {
        { 0.5f, 0.25f, 1.1f },          // ratio 2
        { 0.5f, 0.001f, 1.0f + 0.7f },  // ratio 500, limited to 8
        { 0.00005f, 0.25f, 1.0f },      // input nearly silent: kept
        { 0.5f, 0.0f, 1.0f },           // output silent: kept
    };

    for (const auto& c : cases)
    {
        engine.autoGainFactor() = 1.0f;
        juce::AudioBuffer<float> buffer (2, 16);
        juce::FloatVectorOperations::fill (buffer.getWritePointer (0), c.outputLevel, 16);
        juce::FloatVectorOperations::fill (buffer.getWritePointer (1), c.outputLevel, 16);
        engine.matchLevel (buffer, 2, c.inputRms);

        EXPECT_FLOAT_EQ (engine.autoGainFactor(), c.factor) << c.inputRms << " / " << c.outputLevel;
        // The block is scaled by the new factor.
        EXPECT_FLOAT_EQ (buffer.getSample (1, 3), c.outputLevel * c.factor);
    }
}

TEST_F (BlockProcessing, ABlockLongerThanPreparedIsProcessedWhole)
{
    set ("outputGain", -6.0f);
    set ("mix", 0.5f);
    const auto out = process (2048, 0.8f);
    // The same −6 dB result as at mix 1 in the output gain test, so with every stage off mix 0.5
    // changes nothing; the last sample shows the whole 2048-sample block, four times the prepared
    // size, went through.
    EXPECT_NEAR (out.getSample (0, 0), 0.40095f, 1.0e-5f);
    EXPECT_NEAR (out.getSample (1, 2047), 0.40095f, 1.0e-5f);
}

struct ControllerCase
{
    const char* name;
    bool highRes;
    int controller;
    float value;
    std::vector<std::pair<int, int>> sent; // (controller, value) in order
};

TEST_F (BlockProcessing, SendsSourceValuesAsSevenOrFourteenBitControllers)
{
    const ControllerCase cases[] = {
        { "7-bit half", false, 20, 0.5f, { { 20, 64 } } },
        { "7-bit full", false, 20, 1.0f, { { 20, 127 } } },
        { "7-bit below", false, 20, -0.2f, { { 20, 0 } } },
        { "7-bit above", false, 20, 1.3f, { { 20, 127 } } },
        { "7-bit NaN", false, 20, nan, { { 20, 127 } } },
        { "14-bit half", true, 20, 0.5f, { { 20, 64 }, { 52, 0 } } },
        { "14-bit full", true, 20, 1.0f, { { 20, 127 }, { 52, 127 } } },
        { "14-bit cc 95", true, 95, 1.0f, { { 95, 127 }, { 127, 127 } } },
        { "14-bit cc 100", true, 100, 0.5f, { { 100, 64 } } },
    };

    for (const auto& c : cases)
    {
        engine.lastSentCC().fill (-1);
        set ("mo3en", 1.0f);
        set ("mo3cc", static_cast<float> (c.controller));
        juce::MidiBuffer out;
        engine.sendSourceCC (out, c.highRes, 10, 3, c.value);

        std::vector<std::pair<int, int>> sent;
        for (const auto event : out)
        {
            const auto message = event.getMessage();
            EXPECT_EQ (event.samplePosition, 0) << c.name;
            // 0xB9 is a control change on MIDI channel 10, the channel passed in.
            EXPECT_EQ (event.data[0], 0xb9) << c.name;
            sent.emplace_back (message.getControllerNumber(), message.getControllerValue());
        }
        EXPECT_EQ (sent, c.sent) << c.name;

        juce::MidiBuffer again;
        engine.sendSourceCC (again, c.highRes, 10, 3, c.value);
        // lastSentCC remembers each value sent, and it is cleared to −1 before every case.
        EXPECT_TRUE (again.isEmpty()) << c.name << ": an unchanged value is not sent twice";
    }
}

TEST_F (BlockProcessing, SendsEnabledSourcesOncePerBlockInSourceOrder)
{
    set ("envSense", 16.0f);
    set ("mo12en", 1.0f);
    set ("mo0en", 1.0f);
    set ("midiOutChan", 1.0f);

    process (64, 0.5f);
    EXPECT_TRUE (midi.isEmpty()) << "nothing while MIDI out is off";
    EXPECT_EQ (engine.lastSentCC()[12], -1);

    set ("midiOutEnable", 1.0f);
    process (64, 0.5f);
    ASSERT_EQ (midi.getNumEvents(), 2);
    std::vector<int> controllers;
    for (const auto event : midi)
        controllers.push_back (event.getMessage().getControllerNumber());
    // Source 0's controller 20 goes first, then the envelope's 32.
    EXPECT_EQ (controllers, (std::vector<int> { 20, 32 }));

    midi.clear();
    process (64, 0.0f); // the envelope falls; the probe holds still between ticks
    // Only values that changed are sent, so just the envelope's controller goes out.
    ASSERT_EQ (midi.getNumEvents(), 1);
    EXPECT_EQ (midi.begin().operator*().getMessage().getControllerNumber(), 32);
}
} // namespace
