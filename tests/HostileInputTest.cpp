/*
 * Feeds two identically configured processors the same audio, except that one first receives
 * something hostile (non-finite samples, huge samples, an oversized block, or a saved state
 * holding non-finite values) and the other a harmless version of it. SetUp configures each
 * processor with setUpEverything, then prepares it. After the hostile event, listenToNoise plays
 * two seconds of seeded noise into both. After every block it checks that the hostile output is
 * finite and within ±2, and that every published meter, modulation sum and MIDI event is in range.
 * Where the hostile values should count as silence or be left out, it also requires both outputs
 * to match bit for bit.
 */
#include "ProcessorTestAccess.h"
#include "TestSignals.h"

#include "engine/ParameterLayout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace
{
constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float infinity = std::numeric_limits<float>::infinity();
// listenToNoise derives its block count from these: 2 × 48000 / 512 = 187.5, truncated to 187
// blocks.
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

// Every stage on, every source routed to a target and sent out as a 14-bit controller, a path
// on every scan and proximity between the first two: everything that keeps state is in play.
void setUpEverything (OndrilAudioProcessor& processor)
{
    // Switches parameters on by setting them to 1.0, including both MIDI-out options, so the
    // controller events that expectPublishedValuesInRange inspects are actually sent.
    for (const auto* id : { "grainEnable", "shiftEnable", "spaceEnable", "stereoEnable", "autoGain",
                            "midiOutEnable", "midiOutHighRes" })
        processor.setParameterValue (id, 1.0f);

    processor.setParameterValue ("grainMix", 0.5f);
    processor.setParameterValue ("shiftHz", 40.0f);
    processor.setParameterValue ("proxPair", 1.0f);
    processor.setParameterValue ("proxTarget", 11.0f);
    processor.setParameterValue ("envTarget", 8.0f);

    // Probe targets count up from 1, edge targets from 5 and scan targets from 9, so the sources
    // spread over many targets.
    for (int i = 0; i < numProbes; ++i)
        processor.setParameterValue (indexedParameterId ("p", i, "target"), static_cast<float> (1 + i));

    for (int i = 0; i < numEdges; ++i)
    {
        processor.setParameterValue (indexedParameterId ("e", i, "conn"), static_cast<float> (1 + i));
        // i % 3 cycles the edge read mode through 0, 1 and 2.
        processor.setParameterValue (indexedParameterId ("e", i, "read"), static_cast<float> (i % 3));
        processor.setParameterValue (indexedParameterId ("e", i, "target"), static_cast<float> (5 + i));
    }

    for (int i = 0; i < numScans; ++i)
    {
        processor.setParameterValue (indexedParameterId ("s", i, "target"), static_cast<float> (9 + i));
        // Each scan's path starts 0.3 lower than the previous one (y = 0.2, 0.5, 0.8, …) and all
        // end at (0.8, 0.5).
        processor.setScanPath (i, { { 0.2f, 0.2f + 0.3f * static_cast<float> (i) }, { 0.8f, 0.5f } });
    }

    for (int k = 0; k < ModulationSource::count; ++k)
        processor.setParameterValue (indexedParameterId ("mo", k, "en"), 1.0f);
}

// Builds one stereo block of uniform noise in ±0.3. Two generators with the same seed give
// identical blocks, which is how both processors receive the same input.
juce::AudioBuffer<float> noiseBlock (juce::Random& random)
{
    juce::AudioBuffer<float> buffer (2, blockSize);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < blockSize; ++i)
            buffer.setSample (ch, i, 0.3f * (2.0f * random.nextFloat() - 1.0f));
    return buffer;
}

// Two identical patches: one meets the hostile input, the other the same input made harmless.
// Afterwards both hear the same noise, and whatever they publish must stay usable.
class HostileInput : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (auto* processor : { &hostile, &reference })
        {
            setUpEverything (*processor);
            processor->prepareToPlay (sampleRate, blockSize);
        }
    }

    // Clearing first means the MIDI buffer holds only the events of the block just processed when
    // it is checked.
    static void process (OndrilAudioProcessor& processor, juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
    {
        midi.clear();
        processor.processBlock (buffer, midi);
    }

    // Two seconds of the same noise into both; checks every block of the hostile one.
    void listenToNoise (bool expectIdentical)
    {
        // A fresh pair seeded alike on every call, so each call replays the same noise into both
        // processors.
        juce::Random hostileNoise (11), referenceNoise (11);

        for (int block = 0; block < static_cast<int> (2.0 * sampleRate / blockSize); ++block)
        {
            auto out = noiseBlock (hostileNoise);
            auto expected = noiseBlock (referenceNoise);
            process (hostile, out, hostileMidi);
            process (reference, expected, referenceMidi);

            // Only the hostile processor's output and published values are checked. The reference
            // serves solely for the bitwise comparison.
            expectUsableOutput (out, block);
            expectPublishedValuesInRange (block);

            // std::equal compares exact floats, so any state still differing between the two
            // processors, however slightly, fails here.
            if (expectIdentical)
            {
                for (int ch = 0; ch < 2; ++ch)
                    ASSERT_TRUE (std::equal (out.getReadPointer (ch), out.getReadPointer (ch) + blockSize, expected.getReadPointer (ch)))
                        << "block " << block;
            }
        }
    }

    // The bound of 2 leaves headroom over the ±0.3 noise. A NaN fails std::isfinite, and the
    // ASSERT stops at the first bad sample. A block of -1 marks the hostile block itself.
    void expectUsableOutput (const juce::AudioBuffer<float>& out, int block)
    {
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < out.getNumSamples(); ++i)
                ASSERT_TRUE (std::isfinite (out.getSample (ch, i)) && std::abs (out.getSample (ch, i)) <= 2.0f)
                    << "block " << block;
    }

    void expectPublishedValuesInRange (int block)
    {
        // A NaN fails both comparisons, so this also rejects non-finite values.
        const auto inUnitRange = [] (float x) { return x >= 0.0f && x <= 1.0f; };
        ASSERT_TRUE (inUnitRange (hostile.envelopeLevel.load())) << block;
        ASSERT_TRUE (inUnitRange (hostile.proximityOutput.load())) << block;
        // Only the first four entries of the probe and edge output arrays are checked.
        for (const auto* outputs : { &hostile.probeOutputs[0], &hostile.edgeOutputs[0] })
            for (int i = 0; i < 4; ++i)
                ASSERT_TRUE (inUnitRange (outputs[i].load())) << block;
        for (const auto& output : hostile.scanOutputs)
            ASSERT_TRUE (inUnitRange (output.load())) << block;
        // Sums are only required to be finite: several sources on one target add up without a
        // limit.
        for (const auto& sum : ProcessorTestAccess (hostile).modulationSums())
            ASSERT_TRUE (std::isfinite (sum.load())) << block;
        // Each event must be a controller whose value fits 7 bits.
        for (const auto event : hostileMidi)
            ASSERT_TRUE (event.getMessage().isController() && event.getMessage().getControllerValue() <= 127) << block;
    }

    OndrilAudioProcessor hostile, reference;
    juce::MidiBuffer hostileMidi, referenceMidi;
};

TEST_F (HostileInput, NonFiniteSamplesCountAsSilence)
{
    // The fixture is set up once per test, so each pass starts from whatever state the previous
    // pass left, in both processors alike.
    for (const float sample : { nan, infinity, -infinity })
    {
        juce::Random random (5);
        auto block = noiseBlock (random);
        auto harmless = block;
        // By i % 2 these land in channels 0, 1 and 1: the first sample, one early in the block and
        // the last.
        for (const int i : { 0, 17, 511 })
        {
            block.setSample (i % 2, i, sample);
            harmless.setSample (i % 2, i, 0.0f);
        }

        process (hostile, block, hostileMidi);
        process (reference, harmless, referenceMidi);
        expectUsableOutput (block, -1);
        // True: after a block whose non-finite samples were treated as zeros, the two processors
        // must stay indistinguishable.
        listenToNoise (true);
    }
}

TEST_F (HostileInput, HugeFiniteSamplesAreProcessedAndStayBounded)
{
    // These values are processed as they are, so the two processors may differ afterwards. Only
    // boundedness and ranges are checked.
    for (const float sample : { 1.0e30f, -1.0e30f, std::numeric_limits<float>::max() })
    {
        juce::Random random (5);
        auto block = noiseBlock (random);
        // Fifty samples from index 100 on channel 0 take the huge value.
        juce::FloatVectorOperations::fill (block.getWritePointer (0) + 100, sample, 50);
        process (hostile, block, hostileMidi);
        // The hostile block itself must come out within ±2, even with inputs near the float
        // maximum.
        expectUsableOutput (block, -1);
        listenToNoise (false);
    }
}

// More samples than the host announced. (Through the VST3 wrapper such a block overruns the
// wrapper's own buffers before it reaches the plug-in, so the engine takes it directly here.) The
// tail beyond the dry copy stays bounded too.
TEST_F (HostileInput, ABlockOfTwiceThePreparedMaximumWithHostileSamplesStaysBounded)
{
    juce::Random random (5);
    juce::AudioBuffer<float> block (2, 2 * blockSize);
    testSignals::fillWithNoise (block, random, 0.3f);
    // Positions 600 onwards lie beyond the prepared 512 samples. 1.0e-40 is below the smallest
    // normal float, so it is a subnormal.
    for (const auto& [i, sample] : { std::pair { 3, nan }, { 600, infinity }, { 700, 1.0e30f }, { 1000, -1.0e30f }, { 1023, 1.0e-40f } })
        block.setSample (i % 2, i, sample);

    process (hostile, block, hostileMidi);
    expectUsableOutput (block, -1);
    listenToNoise (false);
}

// Round-trips a processor's saved state through XML so a test can edit its attributes. The
// callback receives the parsed element, and the result is re-encoded with copyXmlToBinary, the
// counterpart of getXmlFromBinary.
juce::MemoryBlock stateWith (OndrilAudioProcessor& processor, const std::function<void (juce::XmlElement&)>& edit)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), static_cast<int> (block.getSize()));
    edit (*xml);
    juce::MemoryBlock edited;
    juce::AudioProcessor::copyXmlToBinary (*xml, edited);
    return edited;
}

juce::String base64OfFloats (const std::vector<float>& values)
{
    return juce::Base64::toBase64 (values.data(), values.size() * sizeof (float)); // little-endian machine
}

// A state with non-finite path coordinates and snapshot values, restored over captured
// snapshots, then morphed on and off: it acts as the same state without the broken values.
TEST_F (HostileInput, NonFiniteValuesInASavedStateAreLeftOut)
{
    for (auto* processor : { &hostile, &reference })
    {
        // Both processors get the same capture requests, so their snapshots can only differ
        // through what is restored later.
        processor->requestSnapshotCapture (0);
        processor->requestSnapshotCapture (1);
    }
    listenToNoise (true);

    // A grid of 0.5 everywhere except for a NaN and an infinity.
    std::vector<float> grid (128 * 96, 0.5f);
    grid[100] = nan;
    grid[200] = infinity;
    const auto hostileState = stateWith (hostile, [&] (juce::XmlElement& xml)
    {
        // Points are separated by ';' and coordinates by ','. Dropping every point with a
        // non-finite coordinate leaves "0.2,0.2;0.8,0.5", the path the reference gets.
        xml.getChildByName ("scanPaths")->setAttribute ("s0", "nan,0.5;0.2,0.2;0.3,inf;0.8,0.5;-inf,1");
        xml.getChildByName ("morph")->setAttribute ("u1", base64OfFloats (grid));
        xml.getChildByName ("morph")->setAttribute ("v1", base64OfFloats (grid));
    });
    // The reference has the grid attributes removed outright. A snapshot grid holding any
    // non-finite value must therefore be left out whole, not merely have its broken cells
    // replaced.
    const auto harmlessState = stateWith (reference, [] (juce::XmlElement& xml)
    {
        xml.getChildByName ("scanPaths")->setAttribute ("s0", "0.2,0.2;0.8,0.5");
        xml.getChildByName ("morph")->removeAttribute ("u1");
        xml.getChildByName ("morph")->removeAttribute ("v1");
    });
    hostile.setStateInformation (hostileState.getData(), static_cast<int> (hostileState.getSize()));
    reference.setStateInformation (harmlessState.getData(), static_cast<int> (harmlessState.getSize()));

    // The outputs must match both with morph blending the snapshots and after it is switched off
    // again.
    for (const float morphOn : { 1.0f, 0.0f })
    {
        hostile.setParameterValue ("morphEnable", morphOn);
        reference.setParameterValue ("morphEnable", morphOn);
        listenToNoise (true);
    }
}
} // namespace
