#include "engine/OndrilAudioProcessor.h"
#include "engine/ParameterLayout.h"

#include "TestSignals.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

// Every thread a host and an editor bring, on one processor at once: the audio thread, the host's
// state thread and the message thread, each for a bounded time. Run under ThreadSanitizer this is
// the race detector's workload; in any build it checks that every state saved meanwhile is whole
// and that the last one survives a round trip.
namespace
{
constexpr double sampleRate = 48000.0;
constexpr int maximumBlockSize = 512;
constexpr auto stressTime = std::chrono::milliseconds (2500);
constexpr int minimumRounds = 20; // per thread, however slow the build
constexpr int gridCells = FieldSim::defaultWidth * FieldSim::defaultHeight;
constexpr int gridBase64Length = (gridCells * 4 + 2) / 3 * 4; // 65,536 characters

juce::MemoryBlock saveState (OndrilAudioProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}

void restoreState (OndrilAudioProcessor& processor, const juce::MemoryBlock& block)
{
    processor.setStateInformation (block.getData(), static_cast<int> (block.getSize()));
}

void processOneBlock (OndrilAudioProcessor& processor, int samples, juce::Random& random, juce::MidiBuffer& midi)
{
    juce::AudioBuffer<float> buffer (2, samples);
    testSignals::fillWithNoise (buffer, random, 0.4f);
    processor.processBlock (buffer, midi);
}

// A state as the writer must leave it even mid-edit: every parameter, three path texts whose
// points are all whole, and each filled slot as two whole grids.
void expectWholeState (const juce::MemoryBlock& block)
{
    const auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), static_cast<int> (block.getSize()));
    ASSERT_NE (xml, nullptr);
    ASSERT_EQ (xml->getNumChildElements(), 125);

    const auto* paths = xml->getChildByName ("scanPaths");
    ASSERT_NE (paths, nullptr);
    ASSERT_EQ (paths->getNumAttributes(), numScans);
    for (int i = 0; i < numScans; ++i)
        for (const auto& point : juce::StringArray::fromTokens (paths->getAttributeValue (i), ";", {}))
            ASSERT_EQ (juce::StringArray::fromTokens (point, ",", {}).size(), 2) << paths->getAttributeValue (i);

    const auto* morph = xml->getChildByName ("morph");
    ASSERT_NE (morph, nullptr);
    for (int i = 0; i < morph->getNumAttributes(); ++i)
        ASSERT_EQ (morph->getAttributeValue (i).length(), gridBase64Length) << morph->getAttributeName (i);
}

// Runs each job on a thread of its own, each round after round until the time is up and every
// job has run its minimum number of rounds.
class Stress
{
public:
    void add (std::function<void (int round)> job) { jobs.push_back (std::move (job)); }

    // Returns the number of rounds each job ran.
    std::vector<int> run()
    {
        const auto end = std::chrono::steady_clock::now() + stressTime;
        std::vector<int> rounds (jobs.size());
        std::vector<std::thread> threads;

        for (size_t i = 0; i < jobs.size(); ++i)
            threads.emplace_back ([&job = jobs[i], &count = rounds[i], end]
            {
                for (; count < minimumRounds || std::chrono::steady_clock::now() < end; ++count)
                    job (count);
            });

        for (auto& thread : threads)
            thread.join();

        return rounds;
    }

private:
    std::vector<std::function<void (int)>> jobs;
};

class ConcurrencyStress : public ::testing::Test
{
protected:
    void SetUp() override { processor.prepareToPlay (sampleRate, maximumBlockSize); }

    // Odd block sizes, a note every few blocks, a capture every other block and now and then a clear.
    void audioRound (int round)
    {
        juce::MidiBuffer midi;
        if (round % 3 == 0)
            midi.addEvent (juce::MidiMessage::noteOn (1, 36 + round % 60, static_cast<juce::uint8> (1 + round % 127)), 0);

        processOneBlock (processor, 1 + (round * 37) % maximumBlockSize, audioNoise, midi);

        if (round % 2 == 0)
            processor.requestSnapshotCapture ((round / 2) % 2);
        if (round % 11 == 0)
            processor.requestSnapshotClear ((round / 11) % 2);
    }

    // Saves and checks what it saved; every third round also restores it or an earlier one.
    // Restores stay fewer than saves: each hands snapshots to the audio thread and so orders all
    // that came before it, which would hide from the race detector a save racing the audio thread.
    void hostRound (int round)
    {
        auto block = saveState (processor);
        expectWholeState (block);

        if (round % 3 != 0)
            return;

        restoreState (processor, round % 2 == 0 ? block : previousState);
        previousState = std::move (block);
    }

    // What an editor does: presets, rerolls, drawing and clearing paths, dragging probes, and
    // copying the display grid for painting.
    void messageRound (int round)
    {
        switch (round % 6)
        {
            case 0: processor.loadFactoryPreset (round % processor.getNumFactoryPresets()); break;
            case 1: processor.randomizePatch (round % 4 == 1, false, round % 3 == 0, false); break;
            case 2: drawPath (round); break;
            case 3: processor.clearScanPath (round % numScans); break;
            default: moveProbe (round); break;
        }

        std::vector<float> grid;
        int width = 0, height = 0;
        processor.copyDisplayGrid (grid, width, height);
        EXPECT_EQ (grid.size(), static_cast<size_t> (width * height));
    }

    void drawPath (int round)
    {
        ScanPath stroke;
        for (int i = 0; i < 2 + round % 30; ++i)
            stroke.push_back ({ 0.5f + 0.4f * std::sin (0.2f * static_cast<float> (i + round)), 0.03f * static_cast<float> (i) });
        processor.setScanPath (round % numScans, stroke);
        processor.hasScanPath (round % numScans); // as the field view asks while painting
    }

    void moveProbe (int round)
    {
        const auto probe = round % numProbes;
        const auto position = static_cast<float> (round % 101) / 100.0f;
        processor.setParameterValue (indexedParameterId ("p", probe, "x"), position);
        processor.setParameterValue (indexedParameterId ("p", probe, "y"), 1.0f - position);
    }

    OndrilAudioProcessor processor;
    juce::Random audioNoise { 3 };
    juce::MemoryBlock previousState { saveState (processor) };
};

TEST_F (ConcurrencyStress, AudioHostAndMessageThreadsAtOnceLoseNothing)
{
    Stress stress;
    stress.add ([this] (int round) { audioRound (round); });
    stress.add ([this] (int round) { hostRound (round); });
    stress.add ([this] (int round) { messageRound (round); });
    const auto rounds = stress.run();
    RecordProperty ("audioBlocks", rounds[0]);
    RecordProperty ("hostSaves", rounds[1]);
    RecordProperty ("messageRounds", rounds[2]);

    // The last block takes what is still pending: requests and restored snapshots.
    juce::MidiBuffer midi;
    processOneBlock (processor, 64, audioNoise, midi);
    const auto saved = saveState (processor);

    OndrilAudioProcessor fresh;
    fresh.prepareToPlay (sampleRate, maximumBlockSize);
    restoreState (fresh, saved);
    processOneBlock (fresh, 64, audioNoise, midi);

    for (int i = 0; i < processor.getParameters().size(); ++i)
        EXPECT_EQ (fresh.getParameters()[i]->getValue(), processor.getParameters()[i]->getValue()) << i;

    for (int i = 0; i < numScans; ++i)
        EXPECT_EQ (fresh.scanPathToText (i), processor.scanPathToText (i)) << i;

    for (size_t slot = 0; slot < FieldSim::numSnapshotSlots; ++slot)
    {
        ASSERT_EQ (fresh.field.snapshotPresent[slot].load(), processor.field.snapshotPresent[slot].load()) << slot;
        if (processor.field.snapshotPresent[slot].load())
        {
            EXPECT_EQ (fresh.field.snapshotU[slot], processor.field.snapshotU[slot]) << slot;
            EXPECT_EQ (fresh.field.snapshotV[slot], processor.field.snapshotV[slot]) << slot;
        }
    }

    EXPECT_EQ (saveState (fresh), saved) << "saved again, the state is byte for byte the same";
}
} // namespace
