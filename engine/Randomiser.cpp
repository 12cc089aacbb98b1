/*
 * Rerolls the patch. Values under a set lock are read first in plain units, every parameter goes
 * back to its default and every scan path is cleared, a Reroll object then draws new values, and
 * the kept values and paths are written back last. Reroll takes every random number from one
 * juce::Random in a fixed sequence, so the same source state reproduces the same patch. All writes
 * go through setParameterValue and setScanPath, so the host is notified of each change. Parameters
 * no draw touches, such as the edges, morph, mix and output gain, end at their defaults unless a
 * lock keeps them.
 */
#include "engine/Numeric.h"
#include "engine/OndrilAudioProcessor.h"
#include "engine/ParameterLayout.h"
#include "engine/PatchValues.h"

#include <cmath>
#include <initializer_list>

namespace
{
constexpr float twoPi = 6.2831855f;

using ScanPaths = std::array<ScanPath, numScans>;

// The parameters each lock keeps, in order.
juce::StringArray fieldGroup()
{
    // The same three values drawField writes.
    return { "feed", "kill", "flow" };
}

juce::StringArray routingGroup()
{
    juce::StringArray ids;

    // Expands families index by index: "p0x", "p0y", "p0target", "p0depth", then "p1x", and so on.
    const auto addFamily = [&ids] (const char* prefix, int count, std::initializer_list<const char*> suffixes)
    {
        for (int i = 0; i < count; ++i)
            for (const auto* suffix : suffixes)
                ids.add (indexedParameterId (prefix, i, suffix));
    };

    // Edge parameters are kept here even though Reroll never draws them; unlocked, they simply
    // stay at their defaults.
    addFamily ("p", numProbes, { "x", "y", "target", "depth" });
    addFamily ("e", numEdges, { "conn", "read", "bend", "target", "depth" });
    addFamily ("s", numScans, { "rate", "target", "depth", "sync", "div" });
    ids.addArray ({ "proxPair", "proxRange", "proxTarget", "proxDepth" });
    ids.addArray ({ "envSense", "envAttack", "envRelease", "envTarget", "envDepth" });
    return ids;
}

juce::StringArray morphGroup()
{
    return { "morphEnable", "morph" };
}

// Includes delaySync and delayDiv, which Reroll never draws, alongside every switch and value the
// section draws write.
juce::StringArray effectsGroup()
{
    return { "filterEnable", "filtCutoff", "filtReso", "filtMorph",
             "grainEnable", "grainSize", "grainDensity", "grainSpread", "grainMix",
             "shiftEnable", "shiftHz", "shiftMix",
             "spaceEnable", "delayTime", "delaySync", "delayDiv", "delayFeedback", "delayMix", "reverbSize", "reverbMix",
             "stereoEnable", "stereoWidth", "stereoPan" };
}

// The four groups share no IDs, so no kept value is written back twice.
juce::StringArray lockedIds (bool lockField, bool lockRouting, bool lockEffects, bool lockMorph)
{
    juce::StringArray ids;
    const auto keepIds = [&ids] (const juce::StringArray& group) { ids.addArray (group); };

    if (lockField)
        keepIds (fieldGroup());
    if (lockRouting)
        keepIds (routingGroup());
    if (lockMorph)
        keepIds (morphGroup());
    if (lockEffects)
        keepIds (effectsGroup());

    return ids;
}

// The parameter's current value in its own units; 0 when no parameter has the ID.
float readPlainValue (juce::AudioProcessorValueTreeState& parameters, const juce::String& id)
{
    // Converted through the parameter's own range so that the write-back through
    // setParameterValue, which takes units, lands on the same value; a missing ID yields 0 here
    // and is ignored on write-back.
    if (const auto* parameter = parameters.getParameter (id))
        return parameter->getNormalisableRange().convertFrom0to1 (parameter->getValue());

    return 0.0f;
}

std::vector<ParameterValue> readPlainValues (juce::AudioProcessorValueTreeState& parameters, const juce::StringArray& ids)
{
    std::vector<ParameterValue> values;
    values.reserve (static_cast<size_t> (ids.size()));

    for (const auto& id : ids)
        values.push_back ({ id, readPlainValue (parameters, id) });

    return values;
}

ScanPaths copyRawScanPaths (OndrilAudioProcessor& processor)
{
    // Copied under scanPathLock, the lock every reader of the raw paths off the audio thread
    // takes, so a concurrent edit cannot tear the copy.
    const juce::ScopedLock lock (processor.scanPathLock);
    return processor.rawScanPaths;
}

void restoreScanPaths (OndrilAudioProcessor& processor, const ScanPaths& paths)
{
    for (int i = 0; i < numScans; ++i)
    {
        const auto& path = paths[static_cast<size_t> (i)];

        // An empty kept path is cleared rather than set with no points.
        if (path.empty())
            processor.clearScanPath (i);
        else
            processor.setScanPath (i, path);
    }
}

float clampToField (float v)
{
    // Keeps generated points 0.08 inside each edge of the unit field; an ellipse centred at 0.7
    // with radius 0.32 would reach 1.02 and is flattened to 0.92 there.
    return clamp (v, 0.08f, 0.92f);
}

juce::Point<float> fieldPoint (float x, float y)
{
    return { clampToField (x), clampToField (y) };
}

// r (0..1) mapped onto lo..hi.
float scale (float r, float lo, float hi)
{
    // For example r = 0.25 on 300..6000 gives 300 + 5700 × 0.25 = 1725.
    return lo + (hi - lo) * r;
}

float switchValue (bool on)
{
    return on ? 1.0f : 0.0f;
}

// The sections of the effect chain a reroll switches on.
struct Sections
{
    // Decided once per reroll; it also decides which targets the pool offers.
    bool grain, shift, space, stereo;
};

struct UniformDraw
{
    const char* id;
    float lo, hi;
};

// The draws of one reroll, in the order its random source supplies them. Every value is drawn
// before its parameter is looked up, so the sequence of draws never depends on the layout.
class Reroll
{
public:
    // Holds references only, so the processor and the random source must outlive the Reroll.
    Reroll (OndrilAudioProcessor& p, juce::Random& r) : processor (p), random (r) {}

    void drawField()
    {
        // nextInt(6) picks one of the six patterns uniformly; feed then moves by up to ±0.0015 and
        // kill by up to ±0.001 before clamping, so Drift's kill of 0.045 can draw 0.044 and is
        // lifted back to 0.045.
        const auto& pattern = fieldPatterns[static_cast<size_t> (random.nextInt (static_cast<int> (fieldPatterns.size())))];
        set ("feed", clamp (pattern.feedRate + uniform (-0.0015f, 0.0015f), 0.01f, 0.09f));
        set ("kill", clamp (pattern.killRate + uniform (-0.001f, 0.001f), 0.045f, 0.07f));
        set ("flow", uniform (0.25f, 0.65f));
    }

    void drawChainAndRouting()
    {
        // The filter is always switched on and fully drawn, and its three draws come before the
        // section choices.
        drawSection ("filterEnable", true, { { "filtCutoff", 300.0f, 6000.0f }, { "filtReso", 0.05f, 0.5f }, { "filtMorph", 0.0f, 1.0f } });

        // All four coin flips happen before any section's values are drawn.
        const auto sections = chooseSections();
        drawSection ("grainEnable", sections.grain,
                     { { "grainSize", 20.0f, 120.0f }, { "grainDensity", 0.3f, 0.8f }, { "grainSpread", 0.2f, 0.7f }, { "grainMix", 0.2f, 0.6f } });
        drawSection ("shiftEnable", sections.shift, { { "shiftHz", -200.0f, 200.0f }, { "shiftMix", 0.3f, 0.8f } });
        drawSection ("spaceEnable", sections.space,
                     { { "delayTime", 120.0f, 500.0f }, { "delayFeedback", 0.2f, 0.6f }, { "delayMix", 0.15f, 0.4f },
                       { "reverbSize", 0.4f, 0.8f }, { "reverbMix", 0.15f, 0.4f } });
        drawSection ("stereoEnable", sections.stereo, { { "stereoWidth", 0.8f, 1.6f }, { "stereoPan", -0.3f, 0.3f } });

        buildTargetPool (sections);
        drawProbes();
        drawScans();
    }

private:
    float uniform (float lo, float hi) { return scale (random.nextFloat(), lo, hi); }
    // True with probability p, since nextFloat is uniform in 0..1.
    bool chance (float p) { return random.nextFloat() < p; }

    float pickTarget()
    {
        // Uniform over the pool; the result is a float because set takes plain values, and a
        // choice's plain value is its index.
        return static_cast<float> (targetPool[static_cast<size_t> (random.nextInt (static_cast<int> (targetPool.size())))]);
    }

    void set (const juce::String& id, float plainValue) { processor.setParameterValue (id, plainValue); }

    Sections chooseSections()
    {
        Sections sections {};
        sections.grain = chance (0.35f);
        sections.shift = chance (0.35f);
        sections.space = chance (0.6f);
        sections.stereo = chance (0.6f);
        return sections;
    }

    // A section that is not chosen keeps the defaults of everything but its switch.
    void drawSection (const char* enableId, bool chosen, std::initializer_list<UniformDraw> draws)
    {
        set (enableId, switchValue (chosen));

        // An unchosen section consumes no draws, so every later draw shifts depending on which
        // sections were chosen.
        if (chosen)
            for (const auto& draw : draws)
                set (draw.id, uniform (draw.lo, draw.hi));
    }

    // Filter targets in the order cutoff, morph, resonance; "None" and "Morph" are never picked.
    void buildTargetPool (const Sections& sections)
    {
        using namespace ModulationTarget;
        // The pool always holds the three filter targets and ends with volume; with grain and
        // space chosen it holds 3 + 2 + 3 + 1 = 9 targets, and each pickTarget draws an index
        // below that size.
        targetPool = { filterCutoff, filterMorph, filterReso };

        if (sections.grain)
            targetPool.insert (targetPool.end(), { grainSize, grainMix });
        if (sections.shift)
            targetPool.push_back (freqShift);
        if (sections.space)
            targetPool.insert (targetPool.end(), { reverbSize, reverbMix, delayFeedback });
        if (sections.stereo)
            targetPool.insert (targetPool.end(), { pan, width });

        targetPool.push_back (volume);
    }

    void drawProbes()
    {
        for (int i = 0; i < numProbes; ++i)
        {
            // Every probe is moved, routed or not; target choice 0 and depth 0 leave it inactive
            // unless routeProbe below overwrites them.
            set (indexedParameterId ("p", i, "x"), uniform (0.12f, 0.88f));
            set (indexedParameterId ("p", i, "y"), uniform (0.12f, 0.88f));
            set (indexedParameterId ("p", i, "target"), 0.0f);
            set (indexedParameterId ("p", i, "depth"), 0.0f);
        }

        // Probe 1 always drives cutoff with a positive depth; probe 2 is always routed, and
        // pickTarget runs as an argument, so its draw comes before routeProbe's depth draw.
        routeProbe (0, static_cast<float> (ModulationTarget::filterCutoff), 0.3f, 0.7f);
        routeProbe (1, pickTarget(), -0.6f, 0.6f);

        // The remaining probes are routed independently, each with an even chance.
        for (int i = 2; i < numProbes; ++i)
            if (chance (0.5f))
                routeProbe (i, pickTarget(), -0.5f, 0.5f);
    }

    void routeProbe (int probe, float target, float depthLo, float depthHi)
    {
        set (indexedParameterId ("p", probe, "target"), target);
        set (indexedParameterId ("p", probe, "depth"), uniform (depthLo, depthHi));
    }

    // Scan 1 always gets a path; scans 2 and 3 each by chance.
    void drawScans()
    {
        // For scan 1 the || short-circuits, so it consumes no chance draw; scans 2 and 3 both get
        // paths in 0.6 × 0.6 = 0.36 of rerolls.
        for (int i = 0; i < numScans; ++i)
            if (i == 0 || chance (0.6f))
                drawScan (i);
    }

    void drawScan (int i)
    {
        // The path is drawn and stored before sync, target and depth; rate and division are never
        // drawn and stay at their defaults.
        processor.setScanPath (i, makeRandomScanPath());
        set (indexedParameterId ("s", i, "sync"), switchValue (chance (0.5f)));
        set (indexedParameterId ("s", i, "target"), pickTarget());
        set (indexedParameterId ("s", i, "depth"), uniform (-0.6f, 0.6f));
    }

    ScanPath makeRandomScanPath()
    {
        // All three shape inputs are drawn before the switch, so every shape consumes r1..r3 first
        // and then draws its own extra values.
        const int shape = random.nextInt (3);
        const float r1 = random.nextFloat();
        const float r2 = random.nextFloat();
        const float r3 = random.nextFloat();

        switch (shape)
        {
            case 0: return ellipsePath (r1, r2, r3);
            case 1: return lissajousPath (r1, r2, r3);
            default: return randomWalkPath (r1, r2, r3);
        }
    }

    // Closed: the last point falls on the first.
    ScanPath ellipsePath (float r1, float r2, float r3)
    {
        const float centreX = scale (r1, 0.3f, 0.7f);
        const float centreY = scale (r2, 0.3f, 0.7f);
        const float radiusX = scale (r3, 0.12f, 0.32f);
        const float radiusY = uniform (0.12f, 0.32f);
        const float phase = uniform (0.0f, twoPi);

        ScanPath path;
        // 29 points for 28 segments; i = 28 gives an angle of 2π + phase, the same point as i = 0.
        for (int i = 0; i <= 28; ++i)
        {
            const float a = static_cast<float> (i) * twoPi / 28.0f + phase;
            path.push_back (fieldPoint (centreX + radiusX * std::cos (a), centreY + radiusY * std::sin (a)));
        }
        return path;
    }

    // Closed: the last point falls on the first.
    ScanPath lissajousPath (float r1, float r2, float r3)
    {
        const float centreX = scale (r1, 0.35f, 0.65f);
        const float centreY = scale (r2, 0.35f, 0.65f);
        const float amplitudeX = scale (r3, 0.2f, 0.38f);
        const float amplitudeY = uniform (0.2f, 0.38f);
        // Whole frequencies 1..3 bring both sines back to their start at t = 2π, which is why the
        // point at i = 44 closes the curve.
        const auto frequencyX = static_cast<float> (random.nextInt (3) + 1);
        const auto frequencyY = static_cast<float> (random.nextInt (3) + 1);
        // Only the x sine is phase-shifted, by up to about half a turn.
        const float phase = uniform (0.0f, 3.14f);

        ScanPath path;
        for (int i = 0; i <= 44; ++i)
        {
            const float t = static_cast<float> (i) * twoPi / 44.0f;
            path.push_back (fieldPoint (centreX + amplitudeX * std::sin (frequencyX * t + phase),
                                        centreY + amplitudeY * std::sin (frequencyY * t)));
        }
        return path;
    }

    // The walker may leave the field; only the points it stores are kept inside. Its last step is
    // drawn but stores nothing.
    ScanPath randomWalkPath (float r1, float r2, float r3)
    {
        // The walk starts inside 0.25..0.75, with r3 setting its initial heading anywhere on the
        // full turn.
        float x = scale (r1, 0.25f, 0.75f);
        float y = scale (r2, 0.25f, 0.75f);
        float heading = twoPi * r3;

        ScanPath path;
        for (int i = 0; i < 26; ++i)
        {
            path.push_back (fieldPoint (x, y));
            // Each step turns by up to ±0.55 rad and moves 0.05, so the 26 stored points cover at
            // most 25 × 0.05 = 1.25 of travel before clamping.
            heading += uniform (-0.55f, 0.55f);
            x += 0.05f * std::cos (heading);
            y += 0.05f * std::sin (heading);
        }
        return path;
    }

    OndrilAudioProcessor& processor;
    juce::Random& random;
    std::vector<int> targetPool;
};
} // namespace

void OndrilAudioProcessor::randomizePatch (bool lockField, bool lockRouting, bool lockEffects, bool lockMorph)
{
    // A new juce::Random on each call, so successive rerolls differ; the overload below takes any
    // source, so a seeded one repeats a patch.
    juce::Random random;
    randomizePatch (random, lockField, lockRouting, lockEffects, lockMorph);
}

// Every parameter is reset and drawn anew; the locked ones are then written back, so the host sees
// a locked parameter pass through its default (and perhaps a drawn value) on the way.
void OndrilAudioProcessor::randomizePatch (juce::Random& random, bool lockField, bool lockRouting, bool lockEffects, bool lockMorph)
{
    // Locked values and paths are captured before the reset below; read afterwards, they would
    // only return defaults.
    const auto kept = readPlainValues (parameters, lockedIds (lockField, lockRouting, lockEffects, lockMorph));
    // Without a routing lock nothing is copied and the empty array is never used.
    const auto keptPaths = lockRouting ? copyRawScanPaths (*this) : ScanPaths {};

    resetParametersToDefaults();
    clearAllScanPaths();

    Reroll reroll { *this, random };
    reroll.drawField();

    // Only a request: the next block reseeds the field, and a field lock skips it so the running
    // pattern continues.
    if (! lockField)
        requestReseed();

    // Draws run in full whatever the locks, so the draw sequence never depends on them; locked
    // results are overwritten below.
    reroll.drawChainAndRouting();

    // Overwrites any drawn value for a locked ID, including the scan sync, target and depth
    // drawScan just set.
    for (const auto& [id, value] : kept)
        setParameterValue (id, value);

    // Replaces the paths drawScans generated, clearing any scan whose kept path was empty.
    if (lockRouting)
        restoreScanPaths (*this, keptPaths);
}
