#pragma once

#include <juce_core/juce_core.h>

#include <array>

// The fixed vocabulary shared by the parameter layout, the engine and the editor. Every choice
// parameter stores a position in one of these lists, so their order is part of the saved state.

// The fourteen modulation targets; the index is a target parameter's choice value and the index
// into the per-target modulation arrays.
namespace ModulationTarget
{
enum : int
{
    none,
    filterCutoff,
    filterReso,
    filterMorph,
    grainSize,
    grainMix,
    reverbSize,
    reverbMix,
    delayFeedback,
    pan,
    width,
    volume,
    freqShift,
    morph
};

constexpr int count = 14;
} // namespace ModulationTarget

constexpr int numProbes = 4;
constexpr int numEdges = 4;
constexpr int numScans = 3;

// The thirteen modulation sources; the index is that of the MIDI-out parameters "mo<k>en" and
// "mo<k>cc", of the control-change sender and of the editor's MIDI rows.
namespace ModulationSource
{
constexpr int firstProbe = 0;
constexpr int firstEdge = 4;
constexpr int firstScan = 8;
constexpr int proximity = 11;
constexpr int envelope = 12;
constexpr int count = 13;
} // namespace ModulationSource

juce::StringArray getTargetNames();
juce::StringArray getSourceNames();
juce::StringArray getEdgeLinkNames();
juce::StringArray getEdgeReadNames();
juce::StringArray getScanPairNames();
juce::StringArray getDivisionNames();

// Two 0-based indices joined by a choice value.
struct IndexPair
{
    int first;
    int second;
};

// The two probes an edge joins, by edge link value. Value 0 ("Off") joins nothing; callers read
// only the values `choosesPair` accepts.
inline constexpr std::array<IndexPair, 7> edgeProbePairs { {
    { -1, -1 }, { 0, 1 }, { 0, 2 }, { 0, 3 }, { 1, 2 }, { 1, 3 }, { 2, 3 } } };

// The two scans the proximity source measures, by pair value. Value 0 ("Off") measures nothing;
// callers read only the values `choosesPair` accepts.
inline constexpr std::array<IndexPair, 4> proxScanPairs { {
    { -1, -1 }, { 0, 1 }, { 0, 2 }, { 1, 2 } } };

// Whether a choice value picks one of the table's pairs: any entry but the first ("Off").
template <size_t size>
constexpr bool choosesPair (const std::array<IndexPair, size>&, int value) noexcept
{
    return value >= 1 && value < static_cast<int> (size);
}

// Length of each note division in beats (one beat = a quarter note), by division index.
// Callers clamp the index to 0..7 first.
inline constexpr std::array<float, 8> beatsPerDivision {
    4.0f, 2.0f, 1.5f, 1.0f, 0.75f, 0.5f, 0.25f, 1.0f / 6.0f };
