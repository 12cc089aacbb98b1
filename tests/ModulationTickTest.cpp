/*
 * Drives the processor's modulation tick directly through ProcessorTestAccess, one tick at a time
 * on the test thread, and checks each stage it runs. These stages are: stepping or morphing the
 * field; smoothed probes reading V; edges reading along a bent curve between two probes; scan
 * heads moving along their paths; proximity between two heads; the per-target modulation sums; and
 * publication of the display grid. The fixture sets parameters through the processor and reads
 * results from its atomics. holdField pins the field by enabling morph with both snapshots equal,
 * so every source sees a known V. Expected values are worked out independently, field reads
 * through a separate FieldSim.
 */
#include "ProcessorTestAccess.h"

#include "engine/ParameterLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <future>
#include <string>
#include <vector>

namespace
{
using Point = juce::Point<float>;

// Grid dimensions, used to turn cell coordinates into the unit positions probes and scans use, for
// example (column + 0.5) / W for a cell centre.
constexpr int W = FieldSim::defaultWidth;
constexpr int H = FieldSim::defaultHeight;
constexpr size_t cells = static_cast<size_t> (W * H);

// Row-major index: cell (3, 2) is 2 × W + 3.
size_t cell (int x, int y)
{
    return static_cast<size_t> (y * W + x);
}

// V rising across and down the field, linear in both directions between the cell centres, so a
// bilinear read anywhere inside is linear in the position too.
std::vector<float> gradientField()
{
    // 0.002 per column and 0.001 per row. For example, cell (10, 20) holds 0.02 + 0.02 = 0.04.
    std::vector<float> v (cells);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            v[cell (x, y)] = 0.002f * static_cast<float> (x) + 0.001f * static_cast<float> (y);
    return v;
}

// Reads a grid the way the field does, apart from the processor.
float sampleOf (const std::vector<float>& v, Point p)
{
    // A fresh FieldSim with only V replaced, so the read uses the field's own sampling at a unit
    // position.
    FieldSim reference;
    reference.v = v;
    return reference.sample (p.x, p.y);
}

// Sources clamp their outputs to 0 .. 1, and expected values are clamped the same way.
float clampUnit (float a)
{
    return std::clamp (a, 0.0f, 1.0f);
}

// The largest distance of any value of a grid from the expected one.
float maxDeviation (const std::vector<float>& grid, float expected)
{
    // Starting at 0 means an empty grid reports no deviation.
    float deviation = 0.0f;
    for (float value : grid)
        deviation = std::max (deviation, std::abs (value - expected));
    return deviation;
}

class ModulationTick : public ::testing::Test
{
protected:
    // Indexed ids are built by indexedParameterId. For example, ("s", 0, "rate") is the "s0rate"
    // read back in the scan tests.
    void set (const juce::String& id, float value) { processor.setParameterValue (id, value); }
    void set (const char* prefix, int index, const char* suffix, float value)
    {
        set (indexedParameterId (prefix, index, suffix), value);
    }

    // Reads the value the parameter actually holds. Expected values are built from this rather
    // than from what was set.
    float parameter (const juce::String& id) { return processor.parameters.getRawParameterValue (id)->load(); }
    float parameter (const char* prefix, int index, const char* suffix)
    {
        return parameter (indexedParameterId (prefix, index, suffix));
    }

    Point probeAt (int probe) { return { parameter ("p", probe, "x"), parameter ("p", probe, "y") }; }
    void placeProbe (int probe, Point p)
    {
        set ("p", probe, "x", p.x);
        set ("p", probe, "y", p.y);
    }

    // Runs the tick synchronously, with no audio processed in between.
    void tick (int count = 1)
    {
        for (int i = 0; i < count; ++i)
            engine.runModulationTick();
    }

    // The accumulated modulation for one target index, as the last tick left it.
    float sum (int target) { return engine.modulationSums()[static_cast<size_t> (target)].load(); }

    // Holds the field at V: with morph on and both slots holding the same grids, every tick sets
    // the field to them.
    void holdField (const std::vector<float>& v)
    {
        // U is fixed at 0.5. Only V matters to the readers checked here.
        const std::vector<float> u (v.size(), 0.5f);
        processor.field.setSnapshot (0, u, v);
        processor.field.setSnapshot (1, u, v);
        set ("morphEnable", 1.0f);
    }

    void holdConstantField (float v) { holdField (std::vector<float> (cells, v)); }

    // Sends every source to no target, so that a test routes only what it looks at.
    void routeNothing()
    {
        for (int i = 0; i < numProbes; ++i)
            set ("p", i, "target", ModulationTarget::none);
        for (int i = 0; i < numEdges; ++i)
            set ("e", i, "target", ModulationTarget::none);
        for (int i = 0; i < numScans; ++i)
            set ("s", i, "target", ModulationTarget::none);
        set ("proxTarget", ModulationTarget::none);
        set ("envTarget", ModulationTarget::none);
    }

    // probePair is the link number: 0 unlinks. 1 to 6 join probes (0,1), (0,2), (0,3), (1,2),
    // (1,3) and (2,3), as EachLinkReadsTheCurveBetweenItsTwoProbes spells out.
    void link (int edge, int probePair, int readMode, float bend = 0.0f)
    {
        set ("e", edge, "conn", static_cast<float> (probePair));
        set ("e", edge, "read", static_cast<float> (readMode));
        set ("e", edge, "bend", bend);
    }

    void unlinkAllEdges()
    {
        for (int g = 0; g < numEdges; ++g)
            set ("e", g, "conn", 0.0f);
    }

    // A scan that runs at a fixed rate, unsynced, from phase 0.
    void runScan (int scan, const ScanPath& path, float rate)
    {
        processor.setScanPath (scan, path);
        set ("s", scan, "sync", 0.0f);
        set ("s", scan, "rate", rate);
        // The phase is written only after the path is set, so the scan starts from 0.
        engine.scanPhase()[static_cast<size_t> (scan)] = 0.0;
    }

    // A scan whose head stands still at the given phase: synced to a host tempo of 0.
    void parkScan (int scan, const ScanPath& path, double phase)
    {
        processor.setScanPath (scan, path);
        set ("s", scan, "sync", 1.0f);
        // A tempo of 0 gives a phase step of 0 (see SyncedScansRunAtTheHostTempo), so the head
        // stays at the given phase tick after tick.
        engine.hostBpm() = 0.0;
        engine.scanPhase()[static_cast<size_t> (scan)] = phase;
    }

    Point head (int scan)
    {
        const auto h = static_cast<size_t> (scan);
        // The head position as the tick publishes it in the processor's atomics.
        return { processor.scanHeadX[h].load(), processor.scanHeadY[h].load() };
    }

    OndrilAudioProcessor processor;
    ProcessorTestAccess engine { processor };
};

void expectPointNear (Point actual, Point expected, float within, const std::string& context)
{
    EXPECT_NEAR (actual.x, expected.x, within) << context;
    EXPECT_NEAR (actual.y, expected.y, within) << context;
}

//==============================================================================
using ModulationTickField = ModulationTick;

TEST_F (ModulationTickField, FlowSetsHowManyStepsEachTickTakes)
{
    set ("feed", 0.037f);
    set ("kill", 0.0605f);

    // flow × 5, halves rounded away from zero, plus one.
    const std::pair<float, int> cases[] = { { 0.0f, 1 }, { 0.1f, 2 }, { 0.29f, 2 }, { 0.31f, 3 },
                                            { 0.5f, 4 }, { 1.0f, 6 } };

    // Worked through: flow 0.29 gives 1.45, rounded to 1, so 2 steps; 0.31 gives 1.55, rounded to
    // 2, so 3; 0.5 gives 2.5, rounded away from zero to 3, so 4.
    for (const auto& [flow, steps] : cases)
    {
        set ("flow", flow);
        // The reference starts from the current field on each pass, so each case compares exactly
        // one tick. The grids must be bit-equal, so the tick must step with the same rates and
        // count.
        FieldSim reference;
        reference.u = processor.field.u;
        reference.v = processor.field.v;
        reference.feedRate = parameter ("feed");
        reference.killRate = parameter ("kill");
        reference.step (steps);

        tick();

        // The tick copies the feed and kill parameters into the field before stepping.
        EXPECT_EQ (processor.field.feedRate, parameter ("feed")) << flow;
        EXPECT_EQ (processor.field.killRate, parameter ("kill")) << flow;
        EXPECT_EQ (processor.field.v, reference.v) << "flow " << flow << " should take " << steps << " steps";
        EXPECT_EQ (processor.field.u, reference.u) << "flow " << flow << " should take " << steps << " steps";
    }
}

// Snapshot A holds U 0.9 and V 0.1, B holds U 0.3 and V 0.7; the envelope, held at 1, feeds the
// "Morph" sum with its depth, which the next tick adds to the morph amount.
TEST_F (ModulationTickField, MorphBlendsTheSnapshotsAtTheAmountPlusThePreviousMorphSum)
{
    processor.field.setSnapshot (0, std::vector<float> (cells, 0.9f), std::vector<float> (cells, 0.1f));
    processor.field.setSnapshot (1, std::vector<float> (cells, 0.3f), std::vector<float> (cells, 0.7f));
    set ("morphEnable", 1.0f);
    set ("envTarget", ModulationTarget::morph);
    engine.envelopeState() = 1.0f;
    // Recorded before feed changes. The last check shows that with morph on, the tick neither
    // steps the field nor copies the new rate.
    const float feedBefore = processor.field.feedRate;
    set ("feed", 0.02f);

    struct Case
    {
        float morph, envDepth, secondBlend;
    };

    // Worked through for the first case: the first tick blends at 0.2, giving V = 0.1 + 0.6 × 0.2
    // = 0.22, while the envelope adds 0.3 × 1 to the Morph sum. The second tick blends at 0.2 +
    // 0.3 = 0.5, giving V = 0.4. 0.9 + 0.5 is held at 1, and 0.1 − 0.6 at 0.
    const Case cases[] = {
        { 0.2f, 0.3f, 0.5f },  { 0.25f, 0.0f, 0.25f }, { 0.9f, 0.5f, 1.0f }, // clamped at B
        { 0.1f, -0.6f, 0.0f }, // clamped at A
    };

    for (const auto& c : cases)
    {
        const auto context = "morph " + std::to_string (c.morph) + ", Morph sum " + std::to_string (c.envDepth);
        // Cleared so that the first tick blends at the morph amount alone.
        engine.modulationSums()[ModulationTarget::morph] = 0.0f;
        set ("morph", c.morph);
        set ("envDepth", c.envDepth);

        tick();
        EXPECT_LT (maxDeviation (processor.field.v, 0.1f + 0.6f * c.morph), 1.0e-6f) << context << ", first tick";
        EXPECT_LT (maxDeviation (processor.field.u, 0.9f - 0.6f * c.morph), 1.0e-6f) << context << ", first tick";
        EXPECT_NEAR (sum (ModulationTarget::morph), c.envDepth, 1.0e-6f) << context;

        tick();
        EXPECT_LT (maxDeviation (processor.field.v, 0.1f + 0.6f * c.secondBlend), 1.0e-6f) << context << ", second tick";
        EXPECT_LT (maxDeviation (processor.field.u, 0.9f - 0.6f * c.secondBlend), 1.0e-6f) << context << ", second tick";
    }

    EXPECT_EQ (processor.field.feedRate, feedBefore) << "morph leaves the rates alone";
}

TEST_F (ModulationTickField, MorphWithASnapshotMissingHoldsTheFieldWhileProbesReadIt)
{
    set ("morphEnable", 1.0f);
    set ("morph", 0.5f);
    const std::vector<float> stored (cells, 0.8f);
    placeProbe (0, { 85.5f / W, 38.5f / H }); // the middle of one of the seeded blobs
    const auto probe = probeAt (0);

    for (const auto& [presentA, presentB] : { std::pair { false, false }, std::pair { true, false }, std::pair { false, true } })
    {
        const auto context = std::string ("A ") + (presentA ? "present" : "missing") + ", B " + (presentB ? "present" : "missing");
        // Both slots are filled, then the missing ones cleared, so each case starts from a known
        // pair rather than the previous case's.
        processor.field.setSnapshot (0, stored, stored);
        processor.field.setSnapshot (1, stored, stored);
        if (! presentA)
            processor.field.clearSnapshot (0);
        if (! presentB)
            processor.field.clearSnapshot (1);

        engine.probeSmoothing().fill (0.0f);
        const auto u = processor.field.u;
        const auto v = processor.field.v;
        // Worked out before ticking. The field must stay unchanged, so this value holds for all
        // three ticks.
        const float probeValue = clampUnit (2.2f * sampleOf (v, probe));
        ASSERT_GT (probeValue, 0.0f) << "probe 1 should sit over a seeded blob";

        tick (3);

        EXPECT_EQ (processor.field.u, u) << context;
        EXPECT_EQ (processor.field.v, v) << context;
        // Three ticks from 0 reach 1 − 0.65³ = 0.725125 of the target value.
        EXPECT_NEAR (processor.probeOutputs[0].load(), probeValue * (1.0f - std::pow (0.65f, 3.0f)), 1.0e-6f) << context;
    }
}

//==============================================================================
using ModulationTickProbes = ModulationTick;

// From 0, each tick closes 35 % of the gap to clamp(2.2 × V).
TEST_F (ModulationTickProbes, OutputClosesThirtyFivePercentOfTheGapEachTick)
{
    // Pairs of V and the settled output: 2.2 × 0.25 = 0.55, while 2.2 × 0.6 = 1.32 is held at 1.
    const std::pair<float, float> cases[] = { { 0.25f, 0.55f }, { 0.6f, 1.0f }, { 0.0f, 0.0f } };

    for (const auto& [v, settled] : cases)
    {
        holdConstantField (v);
        engine.probeSmoothing().fill (0.0f);

        for (int m = 1; m <= 12; ++m)
        {
            tick();
            // For example, 0.35 × settled after one tick and 0.5775 × settled after two.
            const double expected = settled * (1.0 - std::pow (0.65, m));

            for (size_t i = 0; i < numProbes; ++i)
                EXPECT_NEAR (processor.probeOutputs[i].load(), expected, 1.0e-6)
                    << "V " << v << ", probe " << i + 1 << " after " << m << " ticks";
        }
    }
}

// Each probe sits over its own 3 × 3 block of V in an otherwise empty field.
TEST_F (ModulationTickProbes, EachProbeReadsTheFieldUnderItsOwnPosition)
{
    struct Block
    {
        int column, row;
        float v;
    };

    // Each probe sits on a block's centre cell, and the 3 × 3 block covers every neighbour a
    // bilinear read touches, so it reads the block's value exactly. The last probe reads 2.2 ×
    // 0.45 = 0.99, just under the clamp.
    const Block blocks[numProbes] = { { 20, 70, 0.1f }, { 100, 10, 0.2f }, { 64, 48, 0.3f }, { 5, 85, 0.45f } };
    std::vector<float> v (cells, 0.0f);

    for (size_t i = 0; i < numProbes; ++i)
    {
        const auto& b = blocks[i];
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                v[cell (b.column + dx, b.row + dy)] = b.v;

        placeProbe (static_cast<int> (i),
                    { (static_cast<float> (b.column) + 0.5f) / W, (static_cast<float> (b.row) + 0.5f) / H });
    }

    holdField (v);
    tick();

    for (size_t i = 0; i < numProbes; ++i)
        EXPECT_NEAR (processor.probeOutputs[i].load(), 0.35f * clampUnit (2.2f * blocks[i].v), 1.0e-6f) << "probe " << i + 1;
}

//==============================================================================
using ModulationTickEdges = ModulationTick;

namespace EdgeRead
{
// The values of an edge's "read" parameter.
constexpr int average = 0, contrast = 1, flow = 2;
}

TEST_F (ModulationTickEdges, UnlinkedEdgeOutputsZeroAndKeepsItsHistory)
{
    holdConstantField (0.5f);
    routeNothing();
    unlinkAllEdges();
    set ("e1target", ModulationTarget::filterReso);
    set ("e1depth", 1.0f);
    // A history of 0.123 and a stale output of 0.9 show that an unlinked edge overwrites only its
    // output.
    engine.edgeHistory()[1].fill (0.123f);
    processor.edgeOutputs[1] = 0.9f;

    tick();

    EXPECT_EQ (processor.edgeOutputs[1].load(), 0.0f);
    for (float s : engine.edgeHistory()[1])
        EXPECT_EQ (s, 0.123f);
    // routeNothing leaves this edge as the only source on the target, so its zero output leaves
    // the sum at 0.
    EXPECT_EQ (sum (ModulationTarget::filterReso), 0.0f);
}

// On a linear field the 16 evenly spread points of a straight edge average to the value at its
// midpoint, and the contrast is that between its ends. Each link is tried on another edge.
TEST_F (ModulationTickEdges, EachLinkReadsTheCurveBetweenItsTwoProbes)
{
    const auto v = gradientField();
    holdField (v);

    const Point probes[numProbes] = { { 0.1f, 0.2f }, { 0.3f, 0.7f }, { 0.6f, 0.4f }, { 0.85f, 0.9f } };
    for (int i = 0; i < numProbes; ++i)
        placeProbe (i, probes[i]);

    struct Case
    {
        int link, first, second;
    };

    const Case cases[] = { { 1, 0, 1 }, { 2, 0, 2 }, { 3, 0, 3 }, { 4, 1, 2 }, { 5, 1, 3 }, { 6, 2, 3 } };

    for (const auto& c : cases)
    {
        // Link n goes on edge (n − 1) % numEdges, so each link is also tried on more than one
        // edge.
        const int edge = (c.link - 1) % numEdges;
        const auto context = "link " + std::to_string (c.link) + " on edge " + std::to_string (edge + 1);
        const auto a = probeAt (c.first);
        const auto b = probeAt (c.second);
        // Unlinking every edge first means only the edge under test reads the field.
        unlinkAllEdges();

        link (edge, c.link, EdgeRead::average);
        tick();
        EXPECT_NEAR (processor.edgeOutputs[static_cast<size_t> (edge)].load(),
                     clampUnit (2.2f * sampleOf (v, (a + b) * 0.5f)), 1.0e-5f)
            << context << ", average";

        link (edge, c.link, EdgeRead::contrast);
        tick();
        // Contrast scales the difference between the two ends by 3.
        EXPECT_NEAR (processor.edgeOutputs[static_cast<size_t> (edge)].load(),
                     clampUnit (3.0f * std::abs (sampleOf (v, b) - sampleOf (v, a))), 1.0e-5f)
            << context << ", contrast";
    }
}

TEST_F (ModulationTickEdges, ProbesOnOnePointReadThatPointSixteenTimes)
{
    const auto v = gradientField();
    holdField (v);
    placeProbe (0, { 0.3f, 0.4f });
    placeProbe (1, { 0.3f, 0.4f });
    const float there = sampleOf (v, probeAt (0));

    const std::pair<int, float> cases[] = { { EdgeRead::average, clampUnit (2.2f * there) }, { EdgeRead::contrast, 0.0f } };

    for (const auto& [read, expected] : cases)
    {
        // A bend of 0.8 shows that an edge of zero length stays on its point whatever its bend.
        link (0, 1, read, 0.8f);
        tick();
        EXPECT_NEAR (processor.edgeOutputs[0].load(), expected, 1.0e-5f) << "read mode " << read;
    }
}

// V lies only in the rows below y = 0.62 and the columns left of x = 0.31. An edge from A to B
// with a positive bend bows to the right of its direction as the field is drawn (y down): a
// rightward edge along y = 0.5 down into the rows, a downward edge along x = 0.5 left into the
// columns. Bowed the other way, or straight, neither reaches them.
TEST_F (ModulationTickEdges, PositiveBendBowsTheCurveToTheRightOfItsDirection)
{
    std::vector<float> v (cells, 0.0f);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            if (y >= 60 || x < 40)
                v[cell (x, y)] = 0.4f;
    holdField (v);

    struct Case
    {
        Point a, b;
        float bend;
        bool readsV;
    };

    const Point left { 0.45f, 0.5f }, right { 0.95f, 0.5f }, top { 0.5f, 0.1f }, bottom { 0.5f, 0.5f };
    const Case cases[] = {
        { left, right, 0.0f, false }, { left, right, 1.0f, true },  { left, right, -1.0f, false },
        { right, left, 1.0f, false }, { right, left, -1.0f, true }, { top, bottom, 0.0f, false },
        { top, bottom, 1.0f, true },  { top, bottom, -1.0f, false }, { bottom, top, 1.0f, false },
        { bottom, top, -1.0f, true },
    };

    for (const auto& c : cases)
    {
        placeProbe (0, c.a);
        placeProbe (1, c.b);
        // Link 1 joins probes 0 and 1.
        link (0, 1, EdgeRead::average, c.bend);
        tick();

        const float value = processor.edgeOutputs[0].load();
        const auto context = "from " + c.a.toString() + " to " + c.b.toString() + " with bend " + juce::String (c.bend);
        if (c.readsV)
        {
            // Only some of the 16 points reach V, so the average lies between 0 and 2.2 × 0.4 =
            // 0.88. The threshold of 0.1 separates that from no reach at all.
            EXPECT_GT (value, 0.1f) << context;
        }
        else
        {
            // Exactly zero: no sample point lies where a bilinear read picks up any V.
            EXPECT_EQ (value, 0.0f) << context;
        }
    }
}

// "Flow" compares with the samples of the last tick in which the edge was linked.
TEST_F (ModulationTickEdges, FlowMeasuresChangeSinceTheEdgeWasLastLinked)
{
    holdConstantField (0.5f);
    unlinkAllEdges();
    // Link 6 joins probes 2 and 3.
    link (2, 6, EdgeRead::flow);

    tick();
    // A change of 0.5 × 10 exceeds 1 and is held at 1.
    EXPECT_NEAR (processor.edgeOutputs[2].load(), 1.0f, 1.0e-6f) << "first link, against a history of zeros";

    tick();
    EXPECT_NEAR (processor.edgeOutputs[2].load(), 0.0f, 1.0e-6f) << "field unchanged";

    // While unlinked, the edge keeps its history, so relinking compares 0.46 with the 0.5 recorded
    // last time it was linked.
    set ("e2conn", 0.0f);
    holdConstantField (0.46f);
    tick();
    EXPECT_EQ (processor.edgeOutputs[2].load(), 0.0f) << "unlinked";

    set ("e2conn", 6.0f);
    tick();
    EXPECT_NEAR (processor.edgeOutputs[2].load(), 0.4f, 1.0e-5f) << "0.04 of change since the last linked tick, × 10";
}

//==============================================================================
using ModulationTickScans = ModulationTick;

const ScanPath diagonal { { 0.1f, 0.2f }, { 0.7f, 0.8f } };

Point alongDiagonal (float fraction)
{
    return diagonal[0] + (diagonal[1] - diagonal[0]) * fraction;
}

// At 0.25 cycles per second, a tick of a sixtieth of a second advances the phase by 0.25 / 60 =
// 1/240. The output is 2.2 × 0.25 = 0.55.
TEST_F (ModulationTickScans, QuarterCyclePerSecondReachesTheEndInTwoSecondsAndReturnsInFour)
{
    holdConstantField (0.25f);
    runScan (0, diagonal, 0.25f);
    ASSERT_NEAR (parameter ("s0rate"), 0.25f, 1.0e-6f);

    tick();
    EXPECT_NEAR (engine.scanPhase()[0], 1.0 / 240.0, 1.0e-8);
    EXPECT_NEAR (processor.scanOutputs[0].load(), 0.55f, 1.0e-6f);

    // After 60 ticks the phase is 0.25, the head halfway out. After 120 it is 0.5, at the end.
    // After 180 it is 0.75, halfway back. After 240 it is 1, back at the start.
    const std::pair<int, float> stops[] = { { 60, 0.5f }, { 120, 1.0f }, { 180, 0.5f }, { 240, 0.0f } };
    int ticks = 1;

    for (const auto& [at, fraction] : stops)
    {
        // Advances by the difference from the running count, so the ticks accumulate across stops.
        tick (at - ticks);
        ticks = at;
        expectPointNear (head (0), alongDiagonal (fraction), 1.0e-5f, "after " + std::to_string (at) + " ticks");
    }
}

// Phase steps of one tick (a sixtieth of a second) for each division at a given tempo.
TEST_F (ModulationTickScans, SyncedScansRunAtTheHostTempo)
{
    struct Case
    {
        double bpm;
        int division;
        double step;
    };

    // Step = beats per second / beats per cycle / 60. For example, 90 bpm at "1/4" gives 1.5 / 1 /
    // 60.
    const Case cases[] = {
        { 120.0, 0, 0.5 / 60.0 },         // "1/1": four beats
        { 120.0, 1, 1.0 / 60.0 },         // "1/2"
        { 120.0, 2, (4.0 / 3.0) / 60.0 }, // "1/4.": a beat and a half
        { 120.0, 3, 2.0 / 60.0 },         // "1/4": one beat
        { 120.0, 4, (8.0 / 3.0) / 60.0 }, // "1/8."
        { 120.0, 5, 4.0 / 60.0 },         // "1/8"
        { 120.0, 6, 8.0 / 60.0 },         // "1/16"
        { 120.0, 7, 0.2 },                // "1/16T": a sixth of a beat, 12 cycles per second
        { 90.0, 3, 1.5 / 60.0 },
        { 0.0, 3, 0.0 },                  // a stopped host stops the scan
        { -120.0, 3, 1.0 - 2.0 / 60.0 },  // and a negative tempo runs it backwards
    };

    holdConstantField (0.25f);

    for (int h = 0; h < numScans; ++h)
    {
        processor.setScanPath (h, diagonal);
        set ("s", h, "sync", 1.0f);
        // A rate that would show in the phase if the tick wrongly used it while synced.
        set ("s", h, "rate", 0.5f); // not used while synced
    }

    for (const auto& c : cases)
    {
        engine.hostBpm() = c.bpm;

        for (int h = 0; h < numScans; ++h)
        {
            set ("s", h, "div", static_cast<float> (c.division));
            // Reset for each case, so the phase after one tick equals the step.
            engine.scanPhase()[static_cast<size_t> (h)] = 0.0;
        }

        tick();

        for (size_t h = 0; h < numScans; ++h)
            EXPECT_NEAR (engine.scanPhase()[h], c.step, 1.0e-7)
                << c.bpm << " bpm, division " << c.division << ", scan " << h + 1;
    }
}

// Heads parked at a phase: the first half of a cycle runs from the first point to the last, the
// second half back. The scan reads V under its head.
TEST_F (ModulationTickScans, HeadGoesThereAndBackAndReadsTheFieldUnderIt)
{
    const auto v = gradientField();
    holdField (v);

    // Below phase 0.5 the fraction is 2 × phase; above it, 2 × (1 − phase). For example, 0.9 gives
    // 0.2.
    const std::pair<double, float> cases[] = { { 0.0, 0.0f },  { 0.125, 0.25f }, { 0.25, 0.5f },
                                               { 0.5, 1.0f },  { 0.75, 0.5f },   { 0.9, 0.2f } };

    for (const auto& [phase, fraction] : cases)
    {
        const auto context = "phase " + std::to_string (phase);
        parkScan (1, diagonal, phase);
        tick();

        const auto expected = alongDiagonal (fraction);
        expectPointNear (head (1), expected, 1.0e-5f, context);
        EXPECT_NEAR (processor.scanOutputs[1].load(), clampUnit (2.2f * sampleOf (v, expected)), 1.0e-5f) << context;
    }

    ResampledPath published {};
    // The published path has resampledPathPoints points. Exact equality with its last point shows
    // that the head moves along that resampled path.
    ASSERT_EQ (engine.readPublishedPath (1, published), resampledPathPoints);
    parkScan (1, diagonal, 0.5);
    tick();
    EXPECT_TRUE (head (1) == published.back()) << "at phase 0.5 the head sits on the last point, not at "
                                                << head (1).toString();
}

TEST_F (ModulationTickScans, InactiveScanOutputsZeroAndWaitsWhereItWas)
{
    holdConstantField (0.25f);
    routeNothing();
    set ("s2target", ModulationTarget::filterReso);
    set ("s2depth", 1.0f);
    runScan (2, diagonal, 0.25f);

    tick (10);
    ASSERT_NEAR (processor.scanOutputs[2].load(), 0.55f, 1.0e-6f);
    ASSERT_NEAR (sum (ModulationTarget::filterReso), 0.55f, 1.0e-6f);
    // Ten ticks at 1/240 leave the phase at 10/240.
    const double phase = engine.scanPhase()[2];
    const auto where = head (2);

    // With no path the scan is inactive: output and sum drop to 0 while phase and head stay
    // frozen.
    processor.clearScanPath (2);
    tick (5);
    EXPECT_EQ (processor.scanOutputs[2].load(), 0.0f);
    EXPECT_EQ (sum (ModulationTarget::filterReso), 0.0f);
    EXPECT_EQ (engine.scanPhase()[2], phase);
    EXPECT_TRUE (head (2) == where) << head (2).toString() << " instead of " << where.toString();

    processor.setScanPath (2, diagonal);
    tick();
    EXPECT_NEAR (engine.scanPhase()[2], phase + 1.0 / 240.0, 1.0e-8) << "resumes where it stopped";
    EXPECT_NEAR (processor.scanOutputs[2].load(), 0.55f, 1.0e-6f);
}

//==============================================================================
using ModulationTickProximity = ModulationTick;

// Each scan runs along a horizontal line at its own height, its head parked at the line's start,
// so the heads stand straight above one another. Range 0.4.
TEST_F (ModulationTickProximity, OneWhenTheHeadsMeetFallingToZeroAtTheRange)
{
    holdConstantField (0.25f);
    routeNothing();
    set ("proxRange", 0.4f);
    set ("proxTarget", ModulationTarget::filterMorph);
    set ("proxDepth", -0.5f);

    struct Case
    {
        int pair;
        std::array<float, numScans> heights;
        int cleared; // a scan whose path is cleared, or -1
        float expected;
    };

    // Heads stand straight above one another, so their distance is the height difference, and the
    // output falls linearly: pair 1 (scans 0 and 1) is 0.1 apart, giving 1 − 0.1 / 0.4 = 0.75.
    // Pair 2 is scans 0 and 2, pair 3 scans 1 and 2. A cleared scan in the pair gives 0.
    const Case cases[] = {
        { 1, { 0.2f, 0.3f, 0.6f }, -1, 0.75f },
        { 2, { 0.2f, 0.3f, 0.6f }, -1, 0.0f }, // exactly the range apart
        { 3, { 0.2f, 0.3f, 0.6f }, -1, 0.25f },
        { 3, { 0.2f, 0.3f, 0.9f }, -1, 0.0f }, // beyond the range
        { 2, { 0.2f, 0.3f, 0.2f }, -1, 1.0f }, // on the same point
        { 1, { 0.2f, 0.2f, 0.6f }, 1, 0.0f },
        { 1, { 0.2f, 0.2f, 0.6f }, 0, 0.0f },
        { 2, { 0.2f, 0.3f, 0.2f }, 2, 0.0f },
        { 0, { 0.2f, 0.2f, 0.2f }, -1, 0.0f }, // "Off"
    };

    for (const auto& c : cases)
    {
        const auto context = "pair " + std::to_string (c.pair) + ", scan " + std::to_string (c.cleared + 1) + " cleared";

        for (int h = 0; h < numScans; ++h)
        {
            const float y = c.heights[static_cast<size_t> (h)];
            // Parked at phase 0, each head stays at its line's start, x = 0.1.
            parkScan (h, { { 0.1f, y }, { 0.9f, y } }, 0.0);
        }

        if (c.cleared >= 0)
            processor.clearScanPath (c.cleared);

        set ("proxPair", static_cast<float> (c.pair));
        tick();

        EXPECT_NEAR (processor.proximityOutput.load(), c.expected, 1.0e-6f) << context;
        EXPECT_NEAR (sum (ModulationTarget::filterMorph), -0.5f * c.expected, 1.0e-6f) << context;
    }
}

//==============================================================================
using ModulationTickSums = ModulationTick;

// Over V = 0.5 with their smoothing already at 1, every probe outputs 1.
TEST_F (ModulationTickSums, ProbesOnOneTargetAddUpWithoutLimit)
{
    holdConstantField (0.5f);
    routeNothing();

    for (int i = 0; i < numProbes; ++i)
        set ("p", i, "target", ModulationTarget::filterCutoff);

    // Sums are not clamped. For example, 1 + 1 − 1 + 0.5 = 1.5, and four depths of 1 give 4.
    const std::pair<std::array<float, numProbes>, float> cases[] = {
        { { 1.0f, 1.0f, 1.0f, 1.0f }, 4.0f },
        { { 1.0f, 1.0f, -1.0f, 0.5f }, 1.5f },
        { { -1.0f, -1.0f, -1.0f, -1.0f }, -4.0f },
        { { 0.25f, 0.0f, 0.0f, 0.0f }, 0.25f },
    };

    for (const auto& [depths, expected] : cases)
    {
        for (int i = 0; i < numProbes; ++i)
            set ("p", i, "depth", depths[static_cast<size_t> (i)]);

        // Refilled before each tick: with smoothing at 1 and a target of 1, every probe outputs
        // exactly 1.
        engine.probeSmoothing().fill (1.0f);
        tick();
        EXPECT_NEAR (sum (ModulationTarget::filterCutoff), expected, 1.0e-6f)
            << depths[0] << ", " << depths[1] << ", " << depths[2] << ", " << depths[3];
    }
}

// On V = 0.5 every source but the envelope gives 1; the envelope is held at 0.5.
TEST_F (ModulationTickSums, EverySourceAddsItsDepthTimesItsValueToItsOwnTarget)
{
    holdConstantField (0.5f);
    routeNothing();
    engine.probeSmoothing().fill (1.0f);
    engine.envelopeState() = 0.5f;
    // Edge 3 joins probes 0 and 1 on V = 0.5, giving clamp(1.1) = 1. Scans 0 and 1 run the same
    // path at the same rate from phase 0, so their heads coincide and proximity pair 1 gives 1.
    link (3, 1, EdgeRead::average);
    set ("proxPair", 1.0f);
    for (int h = 0; h < 2; ++h)
        runScan (h, diagonal, 0.5f);

    struct Route
    {
        juce::String target, depth;
        int to;
        float amount, value;
    };

    const Route routes[] = {
        { "p0target", "p0depth", ModulationTarget::volume, 0.5f, 1.0f },
        { "e3target", "e3depth", ModulationTarget::volume, 0.25f, 1.0f },
        { "s1target", "s1depth", ModulationTarget::volume, -0.2f, 1.0f },
        { "proxTarget", "proxDepth", ModulationTarget::volume, 0.1f, 1.0f },
        { "envTarget", "envDepth", ModulationTarget::volume, 0.4f, 0.5f },
        { "p2target", "p2depth", ModulationTarget::pan, -0.3f, 1.0f },
        { "s0target", "s0depth", ModulationTarget::none, 1.0f, 1.0f },
        { "e0target", "e0depth", ModulationTarget::freqShift, 1.0f, 0.0f }, // edge 1 is not linked
    };

    std::array<float, ModulationTarget::count> expected {};
    // Every route is set before any expectation is summed. Targeting none contributes nothing.
    // Volume expects 0.5 + 0.25 − 0.2 + 0.1 + 0.4 × 0.5 = 0.85.
    for (const auto& r : routes)
    {
        set (r.target, static_cast<float> (r.to));
        set (r.depth, r.amount);
    }
    for (const auto& r : routes)
        if (r.to != ModulationTarget::none)
            expected[static_cast<size_t> (r.to)] += r.amount * r.value;

    tick();

    for (int k = 0; k < ModulationTarget::count; ++k)
        EXPECT_NEAR (sum (k), expected[static_cast<size_t> (k)], 1.0e-6f) << getTargetNames()[k];
}

//==============================================================================
using ModulationTickDisplay = ModulationTick;

TEST_F (ModulationTickDisplay, TickSkipsThePublicationWhileTheGridIsBeingCopied)
{
    const auto before = engine.displayGrid();

    // The test thread holds the display lock. The tick must still finish on another thread within
    // two seconds, skipping the copy instead of waiting.
    engine.displayLock().enter();
    auto heldTick = std::async (std::launch::async, [this] { tick(); });
    const bool finished = heldTick.wait_for (std::chrono::seconds (2)) == std::future_status::ready;
    // Released before get(), so that a tick that did wait can finish and be joined instead of
    // hanging the test.
    engine.displayLock().exit();
    heldTick.get();

    ASSERT_TRUE (finished) << "the tick waited for the display lock";
    ASSERT_NE (processor.field.v, before) << "the field should have moved on";
    EXPECT_EQ (engine.displayGrid(), before);

    // With the lock free, the next tick publishes the current grid and its size.
    tick();
    EXPECT_EQ (engine.displayGrid(), processor.field.v);
    EXPECT_EQ (engine.displayWidth(), W);
    EXPECT_EQ (engine.displayHeight(), H);
}

TEST_F (ModulationTickDisplay, CopyGivesTheGridAndItsSizeResizingOnlyWhenNeeded)
{
    tick();

    // Empty, too small, exact and too large buffers all end up equal to the display grid, so the
    // copy resizes any buffer of the wrong size. Only the exactly sized one keeps its storage.
    for (size_t size : { size_t { 0 }, size_t { 5 }, cells, size_t { 20000 } })
    {
        std::vector<float> out (size, -1.0f);
        const auto* storage = out.data();
        int width = 0, height = 0;
        processor.copyDisplayGrid (out, width, height);

        EXPECT_EQ (width, W) << size;
        EXPECT_EQ (height, H) << size;
        EXPECT_EQ (out, engine.displayGrid()) << size;
        if (size == cells)
        {
            EXPECT_EQ (out.data(), storage) << "a grid of the right size is reused";
        }
    }
}
} // namespace
