/*
 * Tests of the patch randomiser, run through a fixture that rolls randomizePatch with a seeded
 * juce::Random and four lock flags and then reads parameter plain values and the raw scan paths.
 * Which parameters a lock must keep is worked out from parameter IDs by groupOf, apart from the
 * randomiser's own lists, and the uncovered group must come back at its defaults after every roll.
 * Tests that compare against an earlier state first call disturbEverything, so that a value left
 * at its default cannot pass by chance. One test replays the same seed by hand to pin down the
 * order of draws.
 */
#include "ProcessorTestAccess.h"

#include "engine/ParameterLayout.h"
#include "engine/PatchValues.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>

namespace
{
using ScanPaths = std::array<ScanPath, numScans>;

// What the locks cover, told from the IDs alone: a slip in the randomiser's own lists shows here.
enum class Group
{
    field,
    routing,
    morph,
    effects,
    // Parameters that no lock covers; every roll must leave them at their defaults.
    uncovered
};

// A member of an indexed family: the prefix, then the index's digits ("p0x", "mo12cc").
bool isIndexed (const juce::String& id, const char* prefix)
{
    // id[length] is the first character after the prefix. For "p0x" with "p" that is '0', so the
    // ID matches. For "proxPair" it is 'r', so the ID does not match. For "mo12cc" with "mo" it is
    // '1', so the ID matches.
    const auto length = static_cast<int> (std::strlen (prefix));
    return id.startsWith (prefix) && juce::CharacterFunctions::isDigit (id[length]);
}

// The checks run in order, and the first match decides the group. Any ID that no rule names falls
// through to effects, and the size test then shows the count drift.
Group groupOf (const juce::String& id)
{
    const juce::StringArray field { "feed", "kill", "flow" };
    const juce::StringArray morph { "morphEnable", "morph" };
    const juce::StringArray uncovered { "mix", "outputGain", "autoGain", "bypass", "brimEnable", "brimAmount",
                                        "midiOutEnable", "midiOutHighRes", "midiOutChan" };

    if (field.contains (id))
        return Group::field;
    if (morph.contains (id))
        return Group::morph;
    if (uncovered.contains (id) || isIndexed (id, "mo"))
        return Group::uncovered;
    // Routing is the indexed "p", "e" and "s" families plus the IDs that start with "prox" and
    // "env".
    if (isIndexed (id, "p") || isIndexed (id, "e") || isIndexed (id, "s") || id.startsWith ("prox") || id.startsWith ("env"))
        return Group::routing;
    return Group::effects;
}

struct Locks
{
    bool field, routing, effects, morph;

    // Returns false for Group::uncovered whatever the flags are, because no lock keeps those
    // parameters.
    bool covers (Group group) const
    {
        return (group == Group::field && field) || (group == Group::routing && routing)
               || (group == Group::effects && effects) || (group == Group::morph && morph);
    }
};

constexpr Locks noLocks { false, false, false, false };

class Randomiser : public ::testing::Test
{
protected:
    // A fresh source per roll, so the same seed always gives the same draws; the hand replay in
    // DrawsInTheDocumentedOrder relies on this.
    void roll (int seed, Locks locks)
    {
        juce::Random random (seed);
        engine.randomizePatch (random, locks.field, locks.routing, locks.effects, locks.morph);
    }

    // Every parameter off its default and drawn paths on scans 1 and 2; scan 3 stays empty.
    void disturbEverything()
    {
        // Moves each normalised value to the far side of its default: a default of 0.2 becomes 0.9
        // and a default of 0.7 becomes 0.1. The new value can never equal the default, so a later
        // match with the default shows the roll reset it.
        for (auto* p : ranged())
            p->setValueNotifyingHost (p->getDefaultValue() < 0.5f ? 0.9f : 0.1f);

        processor.setScanPath (0, { { 0.1f, 0.2f }, { 0.3f, 0.4f }, { 0.5f, 0.6f } });
        processor.setScanPath (1, { { 0.9f, 0.9f }, { 0.2f, 0.7f } });
        // Cleared so that the reseed checks see only what the roll itself requested.
        engine.reseedRequested() = false;
    }

    // In the processor's parameter order, the same order the locks test uses to index its `before`
    // values.
    std::vector<juce::RangedAudioParameter*> ranged()
    {
        std::vector<juce::RangedAudioParameter*> all;
        for (auto* p : processor.getParameters())
            all.push_back (dynamic_cast<juce::RangedAudioParameter*> (p));
        return all;
    }

    float plain (const juce::String& id)
    {
        const auto* p = processor.parameters.getParameter (id);
        // The plain value, so targets and switches compare as whole numbers written as floats.
        return p->convertFrom0to1 (p->getValue());
    }

    ScanPaths rawPaths()
    {
        // A copy taken under the lock the processor guards the paths with.
        const juce::ScopedLock lock (processor.scanPathLock);
        return processor.rawScanPaths;
    }

    void expectUncoveredAtDefaults (const std::string& context)
    {
        for (const auto* p : ranged())
            if (groupOf (p->getParameterID()) == Group::uncovered)
            {
                EXPECT_EQ (p->getValue(), p->getDefaultValue()) << context << ": " << p->getParameterID();
            }
    }

    OndrilAudioProcessor processor;
    ProcessorTestAccess engine { processor };
};

TEST_F (Randomiser, GroupsOfTheLayoutHaveTheSizesTheLocksCover)
{
    std::map<Group, int> sizes;
    for (const auto* p : ranged())
        ++sizes[groupOf (p->getParameterID())];

    // The five groups add up to 123 parameters, every one in the layout.
    EXPECT_EQ (sizes[Group::field], 3);
    EXPECT_EQ (sizes[Group::routing], 60);
    EXPECT_EQ (sizes[Group::morph], 2);
    EXPECT_EQ (sizes[Group::effects], 23);
    EXPECT_EQ (sizes[Group::uncovered], 35);
}

TEST_F (Randomiser, LocksKeepTheirValuesAndPathsAndEverythingUncoveredEndsAtItsDefault)
{
    const struct
    {
        const char* name;
        Locks locks;
    } cases[] = {
        { "all four", { true, true, true, true } },
        { "field", { true, false, false, false } },
        { "routing", { false, true, false, false } },
        { "effects", { false, false, true, false } },
        { "morph", { false, false, false, true } },
    };

    // Each lock alone and all four together, three seeds for each.
    for (const auto& c : cases)
        for (int seed = 1; seed <= 3; ++seed)
        {
            disturbEverything();
            std::vector<float> before;
            for (const auto* p : ranged())
                before.push_back (p->convertFrom0to1 (p->getValue()));
            const auto pathsBefore = rawPaths();

            roll (seed, c.locks);

            const auto all = ranged();
            for (size_t i = 0; i < all.size(); ++i)
            {
                const auto& p = *all[i];
                if (c.locks.covers (groupOf (p.getParameterID())))
                {
                    // The tolerance is half the parameter's interval, because a stored value snaps
                    // to its step.
                    EXPECT_NEAR (p.convertFrom0to1 (p.getValue()), before[i], snapTolerance (p)) << c.name << ": " << p.getParameterID();
                }
            }

            expectUncoveredAtDefaults (c.name);
            // A reseed is requested exactly when the field lock is off.
            EXPECT_EQ (engine.reseedRequested().load(), ! c.locks.field) << c.name;
            // Paths are compared only when routing is locked; otherwise the roll draws a new path
            // for scan 1.
            if (c.locks.routing)
            {
                EXPECT_EQ (rawPaths(), pathsBefore) << c.name;
            }
        }
}

TEST_F (Randomiser, WithoutLocksLeavesTheDocumentedPatchAndRequestsAReseed)
{
    // After an unlocked roll, scan 1 holds a path of one of these lengths; the bounds test sees
    // the same three.
    const std::set<size_t> randomPathSizes { 29, 45, 26 };

    const auto expectDocumentedEndState = [&] (const std::string& context)
    {
        EXPECT_EQ (plain ("filterEnable"), 1.0f) << context;
        EXPECT_EQ (randomPathSizes.count (rawPaths()[0].size()), 1u) << context;
        EXPECT_TRUE (processor.hasScanPath (0)) << context;
        EXPECT_EQ (plain ("p0target"), static_cast<float> (ModulationTarget::filterCutoff)) << context;
        // 0.0005 allows for the depth's snapping around the drawn range of 0.3 to 0.7.
        EXPECT_GE (plain ("p0depth"), 0.3f - 0.0005f) << context;
        EXPECT_LE (plain ("p0depth"), 0.7f + 0.0005f) << context;
        for (int i = 0; i < numEdges; ++i)
            EXPECT_EQ (plain (indexedParameterId ("e", i, "conn")), 0.0f) << context << " edge " << i;
        EXPECT_EQ (plain ("proxPair"), 0.0f) << context;
        EXPECT_EQ (plain ("envTarget"), 0.0f) << context;
        EXPECT_EQ (plain ("morphEnable"), 0.0f) << context;
        EXPECT_EQ (plain ("morph"), 0.0f) << context;
        EXPECT_TRUE (engine.reseedRequested().load()) << context;
        expectUncoveredAtDefaults (context);
    };

    for (int seed = 1; seed <= 20; ++seed)
    {
        disturbEverything();
        roll (seed, noLocks);
        expectDocumentedEndState ("seed " + std::to_string (seed));
    }

    disturbEverything();
    // The overload without a source must reach the same end state.
    processor.randomizePatch (false, false, false, false);
    expectDocumentedEndState ("the clock-seeded source");
}

// The walk and the wide ellipses reach past the margin; their stored points must not.
TEST_F (Randomiser, FieldRatesAndPathPointsStayInBoundsOverManyRolls)
{
    std::set<size_t> shapesSeen;
    int pointsOnTheMargin = 0;

    for (int seed = 1; seed <= 300; ++seed)
    {
        roll (seed, noLocks);
        const auto context = "seed " + std::to_string (seed);

        EXPECT_GE (plain ("feed"), 0.01f) << context;
        EXPECT_LE (plain ("feed"), 0.09f) << context;
        EXPECT_GE (plain ("kill"), 0.045f) << context;
        EXPECT_LE (plain ("kill"), 0.07f) << context;

        for (const auto& path : rawPaths())
        {
            if (! path.empty())
                shapesSeen.insert (path.size());

            for (const auto& point : path)
                for (const float coordinate : { point.x, point.y })
                {
                    // The stored points are clamped to between 0.08 and 0.92.
                    EXPECT_GE (coordinate, 0.08f) << context;
                    EXPECT_LE (coordinate, 0.92f) << context;
                    // Counting exact hits on the margin shows that the clamp really acts, rather
                    // than the points simply never reaching it.
                    pointsOnTheMargin += coordinate == 0.08f || coordinate == 0.92f ? 1 : 0;
                }
        }
    }

    // Over 300 seeds, every one of the three path lengths turns up.
    EXPECT_EQ (shapesSeen, (std::set<size_t> { 26, 29, 45 }));
    EXPECT_GT (pointsOnTheMargin, 0);
}

// An effect section as a reroll chooses it: its switch, its chance, how many values it draws when
// chosen and the targets it adds to the pool.
struct SectionDraws
{
    const char* enableId;
    float chance;
    // Values drawn once the section is chosen. They are not checked here; the replay only skips
    // past them.
    int draws;
    std::vector<int> targets;
};

// The same seed replayed by hand: the pattern row and its jitter, the flow, the filter, the
// section choices with the draws each chosen section takes, then the probes' positions and the
// routing of probes 1 and 2 (the pool's filter targets come in the order cutoff, morph, resonance).
TEST_F (Randomiser, DrawsInTheDocumentedOrder)
{
    using namespace ModulationTarget;
    // Listed in the order the randomiser tests them, which fixes the order of the draws.
    const SectionDraws sections[] = { { "grainEnable", 0.35f, 4, { grainSize, grainMix } },
                                      { "shiftEnable", 0.35f, 2, { freqShift } },
                                      { "spaceEnable", 0.6f, 5, { reverbSize, reverbMix, delayFeedback } },
                                      { "stereoEnable", 0.6f, 2, { pan, width } } };

    for (int seed = 1; seed <= 20; ++seed)
    {
        roll (seed, noLocks);
        juce::Random replay (seed);
        const auto uniform = [&replay] (float lo, float hi) { return lo + (hi - lo) * replay.nextFloat(); };
        const auto expectPlain = [&] (const juce::String& id, float expected)
        {
            EXPECT_NEAR (plain (id), expected, snapTolerance (*processor.parameters.getParameter (id))) << "seed " << seed << ": " << id;
        };

        // The first draw chooses one of six field patterns.
        const auto& pattern = fieldPatterns[static_cast<size_t> (replay.nextInt (6))];
        // Jitter, then clamp. For example, a pattern feed of 0.089 plus a jitter of 0.0015 gives
        // 0.0905, which is stored as 0.09.
        expectPlain ("feed", juce::jlimit (0.01f, 0.09f, pattern.feedRate + uniform (-0.0015f, 0.0015f)));
        expectPlain ("kill", juce::jlimit (0.045f, 0.07f, pattern.killRate + uniform (-0.001f, 0.001f)));
        expectPlain ("flow", uniform (0.25f, 0.65f));
        expectPlain ("filtCutoff", uniform (300.0f, 6000.0f));
        expectPlain ("filtReso", uniform (0.05f, 0.5f));
        expectPlain ("filtMorph", uniform (0.0f, 1.0f));

        // The pool starts with the three filter targets in this order and grows as sections are
        // chosen.
        std::vector<int> pool { filterCutoff, filterMorph, filterReso };
        int sectionDraws = 0;
        for (const auto& section : sections)
        {
            // One draw per section. For example, a grain draw of 0.2 is below 0.35, so grains
            // switch on and add 4 draws and two targets.
            const bool chosen = replay.nextFloat() < section.chance;
            expectPlain (section.enableId, chosen ? 1.0f : 0.0f);
            if (chosen)
            {
                sectionDraws += section.draws;
                pool.insert (pool.end(), section.targets.begin(), section.targets.end());
            }
        }
        // Volume always closes the pool, whatever sections were chosen.
        pool.push_back (volume);

        for (int i = 0; i < sectionDraws; ++i)
            replay.nextFloat();

        // Two draws per probe, x first and then y.
        for (int i = 0; i < numProbes; ++i)
        {
            expectPlain (indexedParameterId ("p", i, "x"), uniform (0.12f, 0.88f));
            expectPlain (indexedParameterId ("p", i, "y"), uniform (0.12f, 0.88f));
        }

        expectPlain ("p0depth", uniform (0.3f, 0.7f));
        // An index into the pool. With no section chosen the pool holds four entries, so nextInt
        // (4) returning 3 routes probe 1 to volume.
        expectPlain ("p1target", static_cast<float> (pool[static_cast<size_t> (replay.nextInt (static_cast<int> (pool.size())))]));
        expectPlain ("p1depth", uniform (-0.6f, 0.6f));
    }
}

TEST_F (Randomiser, LockedRoutingKeepsAnEmptyThirdScanEmpty)
{
    // This leaves scan 3 empty; a locked routing group must not draw a path onto it.
    disturbEverything();
    const auto paths = rawPaths();
    ASSERT_TRUE (paths[2].empty());

    for (int seed = 1; seed <= 20; ++seed)
    {
        roll (seed, { false, true, false, false });
        EXPECT_EQ (rawPaths(), paths) << "seed " << seed;
        EXPECT_FALSE (processor.hasScanPath (2)) << "seed " << seed;
    }
}

// The pool follows this call's section choices, so a probe or scan may be routed to a grain
// target while the kept switch leaves the grains off.
TEST_F (Randomiser, TargetsComeFromThisRollsSectionsEvenWhenTheEffectsAreKept)
{
    const std::set<float> grainTargets { static_cast<float> (ModulationTarget::grainSize), static_cast<float> (ModulationTarget::grainMix) };
    const char* routedTargets[] = { "p1target", "p2target", "p3target", "s0target", "s1target", "s2target" };
    bool routedToKeptOffGrains = false;

    // Stops at the first seed that routes to a grain target. With effects locked, grainEnable
    // keeps its default of 0, as the assertion checks.
    for (int seed = 1; seed <= 100 && ! routedToKeptOffGrains; ++seed)
    {
        roll (seed, { false, false, true, false });
        ASSERT_EQ (plain ("grainEnable"), 0.0f);
        routedToKeptOffGrains = std::any_of (std::begin (routedTargets), std::end (routedTargets),
                                             [&] (const char* id) { return grainTargets.count (plain (id)) > 0; });
    }

    EXPECT_TRUE (routedToKeptOffGrains);
}

TEST_F (Randomiser, SnapshotSlotsSurviveEveryReroll)
{
    auto& field = processor.field;
    // Slot 0 takes the current field and slot 1 takes constant arrays. Both must keep their
    // contents and present flags through an unlocked roll and a fully locked roll alike.
    field.captureSnapshot (0);
    field.setSnapshot (1, std::vector<float> (field.u.size(), 0.25f), std::vector<float> (field.v.size(), 0.5f));
    const auto u = field.snapshotU;
    const auto v = field.snapshotV;

    for (const auto& locks : { noLocks, Locks { true, true, true, true } })
    {
        roll (7, locks);
        EXPECT_EQ (field.snapshotU, u);
        EXPECT_EQ (field.snapshotV, v);
        EXPECT_TRUE (field.snapshotPresent[0].load());
        EXPECT_TRUE (field.snapshotPresent[1].load());
    }
}
} // namespace
