/*
 * Checks the engine's fixed vocabulary: the name lists behind each choice parameter, the probe and
 * scan pair tables that the link and pair choices index, and the beat lengths of the tempo
 * divisions. The first test compares each list with its expected entries in choice order and ties
 * the target and source lists to their enum counts. The second rebuilds each link and pair name
 * from its table entry. The third turns divisions into milliseconds and cycle rates at 120 BPM.
 */
#include "engine/Vocabulary.h"

#include <gtest/gtest.h>

namespace
{
// Pairs a list as the engine builds it with the entries expected in choice order; name labels a
// failing comparison.
struct ChoiceList
{
    const char* name;
    juce::StringArray actual;
    juce::StringArray expected;
};

TEST (Vocabulary, ChoiceListsHoldTheirEntriesInChoiceOrder)
{
    const ChoiceList lists[] = {
        { "targets",
          getTargetNames(),
          { "None", "Filter Cutoff", "Filter Reso", "Filter Morph", "Grain Size", "Grain Mix", "Reverb Size",
            "Reverb Mix", "Delay Fbk", "Pan", "Width", "Volume", "Freq Shift", "Morph" } },
        { "sources",
          getSourceNames(),
          { "Probe 1", "Probe 2", "Probe 3", "Probe 4", "Edge 1", "Edge 2", "Edge 3", "Edge 4", "Scan 1", "Scan 2",
            "Scan 3", "Proximity", "Envelope" } },
        { "edge links", getEdgeLinkNames(), { "Off", "P1-P2", "P1-P3", "P1-P4", "P2-P3", "P2-P4", "P3-P4" } },
        { "edge reads", getEdgeReadNames(), { "Average", "Contrast", "Flow" } },
        { "scan pairs", getScanPairNames(), { "Off", "S1-S2", "S1-S3", "S2-S3" } },
        { "divisions", getDivisionNames(), { "1/1", "1/2", "1/4.", "1/4", "1/8.", "1/8", "1/16", "1/16T" } },
    };

    for (const auto& list : lists)
        EXPECT_EQ (list.actual, list.expected) << list.name;

    // The sizes must equal the enum counts so that indexing a list by an enum value, as below,
    // reaches the matching entry.
    EXPECT_EQ (getTargetNames().size(), ModulationTarget::count);
    EXPECT_EQ (getSourceNames().size(), ModulationSource::count);
    EXPECT_EQ (getTargetNames()[ModulationTarget::morph], "Morph");
    EXPECT_EQ (getSourceNames()[ModulationSource::proximity], "Proximity");
    EXPECT_EQ (getSourceNames()[ModulationSource::firstScan], "Scan 1");
}

// The pair tables agree with the names the user picks from.
TEST (Vocabulary, PairTablesJoinTheNamedProbesAndScans)
{
    const auto linkNames = getEdgeLinkNames();
    // Index 0 is the Off entry, which names no pair, so the loop starts at 1. Pairs hold
    // zero-based indices and names count from 1: entry 2, pair {0, 2}, reads P1-P3.
    for (int link = 1; link < linkNames.size(); ++link)
    {
        const auto pair = edgeProbePairs[static_cast<size_t> (link)];
        EXPECT_EQ (linkNames[link], "P" + juce::String (pair.first + 1) + "-P" + juce::String (pair.second + 1));
    }

    const auto pairNames = getScanPairNames();
    for (int value = 1; value < pairNames.size(); ++value)
    {
        const auto pair = proxScanPairs[static_cast<size_t> (value)];
        EXPECT_EQ (pairNames[value], "S" + juce::String (pair.first + 1) + "-S" + juce::String (pair.second + 1));
    }

    // Each table also has an entry at index 0 for Off, so its size equals the name count.
    EXPECT_EQ (edgeProbePairs.size(), static_cast<size_t> (linkNames.size()));
    EXPECT_EQ (proxScanPairs.size(), static_cast<size_t> (pairNames.size()));
}

TEST (Vocabulary, DivisionLengthsAtOneHundredTwentyBeatsPerMinute)
{
    // A division of b beats lasts b × 60000 / 120 ms, 500 ms per beat; the 1/1 entry of 4 beats
    // gives 2000 ms and the dotted quarter of 1.5 beats gives 750 ms.
    const auto milliseconds = [] (int division) { return beatsPerDivision[static_cast<size_t> (division)] * 60000.0 / 120.0; };

    EXPECT_DOUBLE_EQ (milliseconds (0), 2000.0);
    EXPECT_DOUBLE_EQ (milliseconds (2), 750.0);
    EXPECT_DOUBLE_EQ (milliseconds (3), 500.0);
    EXPECT_NEAR (milliseconds (7), 83.333, 0.001);
    // The triplet sixteenth is a sixth of a beat, stored as a float, so it is compared with the
    // same float literal.
    EXPECT_EQ (beatsPerDivision[7], 0.16666667f);

    // A quarter note of 1 beat at 120 BPM: 120 / (1 × 60) gives 2 cycles per second.
    const double syncedQuarterCyclesPerSecond = 120.0 / (beatsPerDivision[3] * 60.0);
    EXPECT_DOUBLE_EQ (syncedQuarterCyclesPerSecond, 2.0);
}
} // namespace
