/*
 * Builds the plug-in's parameter list in one fixed order: field, probes, edges, effects, scans,
 * proximity and envelope, seeding and stereo, MIDI output, then output. Each section function
 * appends to one LayoutBuilder, which creates a framework parameter per entry and owns it through
 * a base-class pointer until release moves the whole list into the framework's layout type.
 * Indexed families build their IDs through indexedParameterId with 0-based indices, while their
 * display names count from 1, so the ID "p0x" pairs with the name "Probe 1 X". The randomiser
 * looks parameters up by these same ID strings.
 */
#include "engine/ParameterLayout.h"

#include "engine/OndrilAudioProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

// No separator is inserted and the index is not offset, so index 0 of the probe family gives "p0x"
// even though its display name says "Probe 1"; the randomiser calls this too, so both sides build
// identical strings.
juce::String indexedParameterId (juce::StringRef prefix, int index, juce::StringRef suffix)
{
    return juce::String (prefix) + juce::String (index) + juce::String (suffix);
}

namespace
{
// Indexed by probe; with numProbes initialisers, a smaller numProbes would not compile and a
// larger one would leave the extra entries at zero.
constexpr std::array<float, numProbes> probeXDefaults { 0.3f, 0.66f, 0.4f, 0.7f };
constexpr std::array<float, numProbes> probeYDefaults { 0.34f, 0.4f, 0.7f, 0.66f };
// ModulationTarget values double as choice indices into getTargetNames, so probe 1 starts on
// cutoff, probe 2 on morph, and the other two on none, matching their zero depths.
constexpr std::array<int, numProbes> probeTargetDefaults { ModulationTarget::filterCutoff,
                                                           ModulationTarget::filterMorph,
                                                           ModulationTarget::none,
                                                           ModulationTarget::none };
constexpr std::array<float, numProbes> probeDepthDefaults { 0.6f, 0.4f, 0.0f, 0.0f };
// One default rate per scan, each inside the 0.005..1 range the rate parameter is given below.
constexpr std::array<float, numScans> scanRateDefaults { 0.18f, 0.12f, 0.28f };

constexpr int defaultDivision = 3; // "1/4"

// Appends parameters in the order the host will see them. Every parameter carries version hint 1
// and the framework's default attributes.
class LayoutBuilder
{
public:
    // A skew below 1 gives the lower end of the range more of the normalised travel; a skew of 1
    // is linear.
    void addFloat (const juce::String& id, const juce::String& name, float start, float end,
                   float interval, float skew, float defaultValue)
    {
        add<juce::AudioParameterFloat> (id, name,
                                        juce::NormalisableRange<float> (start, end, interval, skew),
                                        defaultValue);
    }

    void addBool (const juce::String& id, const juce::String& name, bool defaultValue)
    {
        add<juce::AudioParameterBool> (id, name, defaultValue);
    }

    void addChoice (const juce::String& id, const juce::String& name,
                    const juce::StringArray& choices, int defaultIndex)
    {
        add<juce::AudioParameterChoice> (id, name, choices, defaultIndex);
    }

    void addInt (const juce::String& id, const juce::String& name, int minimum, int maximum,
                 int defaultValue)
    {
        add<juce::AudioParameterInt> (id, name, minimum, maximum, defaultValue);
    }

    // A "-1..1, step 0.001" value: depths, bends and the pan.
    void addBipolar (const juce::String& id, const juce::String& name, float defaultValue)
    {
        addFloat (id, name, -1.0f, 1.0f, 0.001f, 1.0f, defaultValue);
    }

    // A "0..1, step 0.001" amount.
    void addUnit (const juce::String& id, const juce::String& name, float defaultValue)
    {
        addFloat (id, name, 0.0f, 1.0f, 0.001f, 1.0f, defaultValue);
    }

    // After the move the builder's pointers are all null, so every section must be added before
    // this is called.
    juce::AudioProcessorValueTreeState::ParameterLayout release()
    {
        return { std::make_move_iterator (parameters.begin()),
                 std::make_move_iterator (parameters.end()) };
    }

private:
    template <typename Parameter, typename... Args>
    void add (const juce::String& id, const juce::String& name, Args&&... args)
    {
        // Args are forwarded untouched, so a choice list, a NormalisableRange or an int pair
        // reaches whichever constructor the Parameter type has.
        parameters.push_back (std::make_unique<Parameter> (juce::ParameterID { id, 1 }, name,
                                                           std::forward<Args> (args)...));
    }

    std::vector<std::unique_ptr<juce::RangedAudioParameter>> parameters;
};

// The names of one member of an indexed family: "p" + i + "x" and "Probe " + (i + 1) + " X".
struct FamilyMember
{
    juce::String id;
    juce::String name;
};

// front already carries the 1-based number, or for MIDI outputs the source name, so index only
// reaches the ID.
FamilyMember familyMember (const char* prefix, const juce::String& front, int index,
                           const char* idSuffix, const char* nameSuffix)
{
    return { indexedParameterId (prefix, index, idSuffix), front + nameSuffix };
}

void addFieldSection (LayoutBuilder& layout)
{
    // Feed and kill use the same bounds the randomiser clamps to, and their defaults equal the
    // "Coral" field pattern.
    layout.addFloat ("feed", "Feed", 0.01f, 0.09f, 0.0001f, 1.0f, 0.0545f);
    layout.addFloat ("kill", "Kill", 0.045f, 0.07f, 0.0001f, 1.0f, 0.062f);
    layout.addUnit ("flow", "Flow", 0.4f);
    // The morph switch and amount are the two IDs the randomiser's morph lock keeps.
    layout.addBool ("morphEnable", "Morph", false);
    layout.addUnit ("morph", "Morph Amount", 0.0f);
}

void addProbes (LayoutBuilder& layout)
{
    for (int i = 0; i < numProbes; ++i)
    {
        // The lambda captures front and i by reference, so it is only used within this iteration.
        const auto front = "Probe " + juce::String (i + 1);
        const auto member = [&] (const char* idSuffix, const char* nameSuffix)
        { return familyMember ("p", front, i, idSuffix, nameSuffix); };
        const auto index = static_cast<size_t> (i);

        const auto x = member ("x", " X");
        // Positions step by 0.0001, ten times finer than the 0.001 of the unit amounts.
        layout.addFloat (x.id, x.name, 0.0f, 1.0f, 0.0001f, 1.0f, probeXDefaults[index]);
        const auto y = member ("y", " Y");
        layout.addFloat (y.id, y.name, 0.0f, 1.0f, 0.0001f, 1.0f, probeYDefaults[index]);
        const auto target = member ("target", " Target");
        layout.addChoice (target.id, target.name, getTargetNames(), probeTargetDefaults[index]);
        const auto depth = member ("depth", " Depth");
        layout.addBipolar (depth.id, depth.name, probeDepthDefaults[index]);
    }
}

void addEdges (LayoutBuilder& layout)
{
    for (int i = 0; i < numEdges; ++i)
    {
        const auto front = "Edge " + juce::String (i + 1);
        const auto member = [&] (const char* idSuffix, const char* nameSuffix)
        { return familyMember ("e", front, i, idSuffix, nameSuffix); };

        // Both edge choice lists start on their first entry, and every edge starts unrouted with
        // no bend and depth 0.5.
        const auto link = member ("conn", " Link");
        layout.addChoice (link.id, link.name, getEdgeLinkNames(), 0);
        const auto read = member ("read", " Read");
        layout.addChoice (read.id, read.name, getEdgeReadNames(), 0);
        const auto bend = member ("bend", " Bend");
        layout.addBipolar (bend.id, bend.name, 0.0f);
        const auto target = member ("target", " Target");
        layout.addChoice (target.id, target.name, getTargetNames(), ModulationTarget::none);
        const auto depth = member ("depth", " Depth");
        layout.addBipolar (depth.id, depth.name, 0.5f);
    }
}

void addEffects (LayoutBuilder& layout)
{
    layout.addBool ("filterEnable", "Filter Enable", true);
    // Skew 0.25 puts most of the travel into low frequencies: the normalised midpoint 0.5 maps to
    // 20 + 19980 × 0.5^4 ≈ 1269 Hz, so the 1500 Hz default sits a little above the middle.
    layout.addFloat ("filtCutoff", "Filter Cutoff", 20.0f, 20000.0f, 1.0f, 0.25f, 1500.0f);
    layout.addUnit ("filtReso", "Filter Resonance", 0.15f);
    layout.addUnit ("filtMorph", "Filter Morph", 0.0f);

    layout.addBool ("grainEnable", "Granular Enable", false);
    // With skew 0.5, normalised 0.5 gives 10 + 190 × 0.25 = 57.5 ms, close to the 60 ms default.
    layout.addFloat ("grainSize", "Grain Size", 10.0f, 200.0f, 0.1f, 0.5f, 60.0f);
    layout.addUnit ("grainDensity", "Grain Density", 0.5f);
    layout.addUnit ("grainSpread", "Grain Spread", 0.3f);
    layout.addUnit ("grainMix", "Grain Mix", 0.0f);

    layout.addBool ("shiftEnable", "Shift Enable", false);
    // Linear and symmetric, so the default 0 Hz sits exactly at the normalised midpoint.
    layout.addFloat ("shiftHz", "Shift", -500.0f, 500.0f, 0.1f, 1.0f, 0.0f);
    layout.addUnit ("shiftMix", "Shift Mix", 1.0f);

    layout.addBool ("spaceEnable", "Space Enable", false);
    // Skew 0.4 over 1..1000 ms spreads the short delay times over more of the travel.
    layout.addFloat ("delayTime", "Delay Time", 1.0f, 1000.0f, 0.1f, 0.4f, 350.0f);
    layout.addBool ("delaySync", "Delay Sync", false);
    layout.addChoice ("delayDiv", "Delay Division", getDivisionNames(), defaultDivision);
    layout.addFloat ("delayFeedback", "Delay Feedback", 0.0f, 0.95f, 0.001f, 1.0f, 0.35f);
    layout.addUnit ("delayMix", "Delay Mix", 0.25f);
    layout.addUnit ("reverbSize", "Reverb Size", 0.5f);
    layout.addUnit ("reverbMix", "Reverb Mix", 0.25f);
}

void addScans (LayoutBuilder& layout)
{
    for (int i = 0; i < numScans; ++i)
    {
        const auto front = "Scan " + juce::String (i + 1);
        const auto member = [&] (const char* idSuffix, const char* nameSuffix)
        { return familyMember ("s", front, i, idSuffix, nameSuffix); };

        const auto rate = member ("rate", " Rate");
        // Skew 0.5 again favours slow rates: normalised 0.5 gives 0.005 + 0.995 × 0.25 ≈ 0.254.
        layout.addFloat (rate.id, rate.name, 0.005f, 1.0f, 0.0001f, 0.5f,
                         scanRateDefaults[static_cast<size_t> (i)]);
        const auto target = member ("target", " Target");
        layout.addChoice (target.id, target.name, getTargetNames(), ModulationTarget::none);
        const auto depth = member ("depth", " Depth");
        layout.addBipolar (depth.id, depth.name, 0.5f);
        const auto sync = member ("sync", " Sync");
        layout.addBool (sync.id, sync.name, false);
        const auto division = member ("div", " Division");
        // Each scan has its own sync switch and division, defaulting to the same division as the
        // delay.
        layout.addChoice (division.id, division.name, getDivisionNames(), defaultDivision);
    }
}

void addProximityAndEnvelope (LayoutBuilder& layout)
{
    // Chooses from getScanPairNames, starting on the first pair.
    layout.addChoice ("proxPair", "Proximity Pair", getScanPairNames(), 0);
    layout.addFloat ("proxRange", "Proximity Range", 0.05f, 1.0f, 0.001f, 1.0f, 0.4f);
    layout.addChoice ("proxTarget", "Proximity Target", getTargetNames(), ModulationTarget::none);
    layout.addBipolar ("proxDepth", "Proximity Depth", 0.5f);

    // All three envelope ranges use skew 0.5, so their low ends get the finer control.
    layout.addFloat ("envSense", "Env Sensitivity", 0.5f, 16.0f, 0.01f, 0.5f, 2.0f);
    layout.addFloat ("envAttack", "Env Attack", 1.0f, 200.0f, 0.1f, 0.5f, 10.0f);
    layout.addFloat ("envRelease", "Env Release", 10.0f, 1000.0f, 0.1f, 0.5f, 150.0f);
    layout.addChoice ("envTarget", "Env Target", getTargetNames(), ModulationTarget::none);
    layout.addBipolar ("envDepth", "Env Depth", 0.5f);
}

void addSeedingAndStereo (LayoutBuilder& layout)
{
    // On by default at half amount, unlike the other effect sections, which start off apart from
    // the filter.
    layout.addBool ("brimEnable", "Brimlow Enable", true);
    layout.addUnit ("brimAmount", "Brimlow Amount", 0.5f);

    layout.addBool ("stereoEnable", "Stereo Enable", false);
    // Width runs 0..2 with 1 as its default, the midpoint of the linear range.
    layout.addFloat ("stereoWidth", "Stereo Width", 0.0f, 2.0f, 0.001f, 1.0f, 1.0f);
    layout.addBipolar ("stereoPan", "Stereo Pan", 0.0f);
}

void addMidiOut (LayoutBuilder& layout)
{
    layout.addBool ("midiOutEnable", "MIDI Out", false);
    layout.addBool ("midiOutHighRes", "MIDI Out 14-bit", false);
    // Channel is an integer 1..16 starting on channel 1.
    layout.addInt ("midiOutChan", "MIDI Out Channel", 1, 16, 1);

    // The source name becomes the front of each display name, giving "<source> MIDI Out" and
    // "<source> CC", while the IDs use the index: "mo0en", "mo0cc" and so on.
    const auto sourceNames = getSourceNames();

    for (int k = 0; k < ModulationSource::count; ++k)
    {
        const auto member = [&] (const char* idSuffix, const char* nameSuffix)
        { return familyMember ("mo", sourceNames[k], k, idSuffix, nameSuffix); };

        const auto enable = member ("en", " MIDI Out");
        layout.addBool (enable.id, enable.name, false);
        const auto controller = member ("cc", " CC");
        // The controller table runs 20..32 in order, so source k defaults to controller 20 + k.
        layout.addInt (controller.id, controller.name, 0, 127,
                       defaultControllerNumbers[static_cast<size_t> (k)]);
    }
}

void addOutput (LayoutBuilder& layout)
{
    layout.addUnit ("mix", "Mix", 1.0f);
    // Linear −24..24, so the 0 default is the normalised midpoint.
    layout.addFloat ("outputGain", "Output Gain", -24.0f, 24.0f, 0.1f, 1.0f, 0.0f);
    layout.addBool ("autoGain", "Auto Gain", false);
    layout.addBool ("bypass", "Bypass", false);
}
} // namespace

// Parameters are appended in call order, so inserting one in an earlier section shifts the
// position of every later parameter.
juce::AudioProcessorValueTreeState::ParameterLayout OndrilAudioProcessor::createParameterLayout()
{
    LayoutBuilder layout;
    addFieldSection (layout);
    addProbes (layout);
    addEdges (layout);
    addEffects (layout);
    addScans (layout);
    addProximityAndEnvelope (layout);
    addSeedingAndStereo (layout);
    addMidiOut (layout);
    addOutput (layout);
    return layout.release();
}
