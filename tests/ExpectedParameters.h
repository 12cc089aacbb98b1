/*
 * Lists 123 host parameters as literal rows of a constexpr std::array, each with an id, a display
 * name, a Kind and a plain-value range, step, skew and default. normalisedDefault turns a row's
 * default into the 0-to-1 value the host sees. Because the array's size is fixed at 123, a 124th
 * row fails to compile, while a shorter list would leave trailing rows value-initialised with null
 * id and name. Row order is host order, so moving or inserting a row shifts the index of every row
 * after it.
 */
#pragma once

// The parameters the host sees, in host order, with their identity, kind, range and default,
// written out literally so that a slip in the layout code cannot hide behind the same slip here.

#include <array>
#include <cmath>

namespace expected
{
enum class Kind
{
    // A continuous range stepped by interval and possibly skewed; every row whose skew is not 1 is
    // of this kind, such as the filter cutoff at 0.25.
    floating,
    // A switch: every boolean row runs 0 to 1 in steps of 1 with no skew, and its default is 0 or
    // 1.
    boolean,
    // An index into a list of entries, so end is the count less 1: the target choices end at 13
    // for 14 entries and the edge links at 6 for 7.
    choice,
    // Whole numbers in a plain range with step 1, such as the MIDI channel from 1 to 16 and each
    // CC number from 0 to 127.
    integer
};

// A choice runs from 0 to its number of entries minus 1; a switch from 0 to 1.
struct Parameter
{
    // Identifier in the layout, different in every row. The numbered families join a prefix, an
    // index and a suffix, as in p0x, e2bend or mo11cc.
    const char* id;
    // Name shown to the user, counting from 1 where the id counts from 0: p0x is Probe 1 X and
    // mo4en is Edge 1 MIDI Out.
    const char* name;
    Kind kind;
    // start and end bound the plain value. In every row end is above start, so normalisedDefault
    // never divides by zero.
    float start;
    float end;
    // Step between plain values; normalisedDefault ignores it and maps the default exactly as
    // written.
    float interval;
    // Exponent applied to the linear proportion, where 1 means no skew. Values below 1 give more
    // of the 0-to-1 range to the low end: 0.25 for the cutoff, 0.4 for delay time and 0.5 for
    // grain size, scan rates and the envelope controls.
    float skew;
    // Default in plain units, not normalised; normalisedDefault converts it.
    float defaultValue;
};

// After the field controls come the families: four probes (x, y, target, depth), four edges (link,
// read, bend, target, depth), the filter, granular, shift and space sections, and three scans
// (rate, target, depth, sync, division). Proximity, envelope, stereo and MIDI out follow; the mo0
// to mo12 pairs belong, by their names, to probes 1 to 4, edges 1 to 4, scans 1 to 3, proximity
// and envelope. Mix, output gain, auto gain and bypass close the list.
inline constexpr std::array<Parameter, 123> parameters { {
    { "feed", "Feed", Kind::floating, 0.01f, 0.09f, 0.0001f, 1.0f, 0.0545f },
    { "kill", "Kill", Kind::floating, 0.045f, 0.07f, 0.0001f, 1.0f, 0.062f },
    { "flow", "Flow", Kind::floating, 0.0f, 1.0f, 0.001f, 1.0f, 0.4f },
    { "morphEnable", "Morph", Kind::boolean, 0.0f, 1.0f, 1.0f, 1.0f, 0.0f },
    { "morph", "Morph Amount", Kind::floating, 0.0f, 1.0f, 0.001f, 1.0f, 0.0f },
    { "p0x", "Probe 1 X", Kind::floating, 0.0f, 1.0f, 0.0001f, 1.0f, 0.3f },
    { "p0y", "Probe 1 Y", Kind::floating, 0.0f, 1.0f, 0.0001f, 1.0f, 0.34f },
    { "p0target", "Probe 1 Target", Kind::choice, 0.0f, 13.0f, 1.0f, 1.0f, 1.0f },
    { "p0depth", "Probe 1 Depth", Kind::floating, -1.0f, 1.0f, 0.001f, 1.0f, 0.6f },
    { "p1x", "Probe 2 X", Kind::floating, 0.0f, 1.0f, 0.0001f, 1.0f, 0.66f },
    { "p1y", "Probe 2 Y", Kind::floating, 0.0f, 1.0f, 0.0001f, 1.0f, 0.4f },
    { "p1target", "Probe 2 Target", Kind::choice, 0.0f, 13.0f, 1.0f, 1.0f, 3.0f },
    { "p1depth", "Probe 2 Depth", Kind::floating, -1.0f, 1.0f, 0.001f, 1.0f, 0.4f },
    { "p2x", "Probe 3 X", Kind::floating, 0.0f, 1.0f, 0.0001f, 1.0f, 0.4f },
    { "p2y", "Probe 3 Y", Kind::floating, 0.0f, 1.0f, 0.0001f, 1.0f, 0.7f },
    { "p2target", "Probe 3 Target", Kind::choice, 0.0f, 13.0f, 1.0f, 1.0f, 0.0f },
    { "p2depth", "Probe 3 Depth", Kind::floating, -1.0f, 1.0f, 0.001f, 1.0f, 0.0f },
    { "p3x", "Probe 4 X", Kind::floating, 0.0f, 1.0f, 0.0001f, 1.0f, 0.7f },
    { "p3y", "Probe 4 Y", Kind::floating, 0.0f, 1.0f, 0.0001f, 1.0f, 0.66f },
    { "p3target", "Probe 4 Target", Kind::choice, 0.0f, 13.0f, 1.0f, 1.0f, 0.0f },
    { "p3depth", "Probe 4 Depth", Kind::floating, -1.0f, 1.0f, 0.001f, 1.0f, 0.0f },
    { "e0conn", "Edge 1 Link", Kind::choice, 0.0f, 6.0f, 1.0f, 1.0f, 0.0f },
    { "e0read", "Edge 1 Read", Kind::choice, 0.0f, 2.0f, 1.0f, 1.0f, 0.0f },
    { "e0bend", "Edge 1 Bend", Kind::floating, -1.0f, 1.0f, 0.001f, 1.0f, 0.0f },
    { "e0target", "Edge 1 Target", Kind::choice, 0.0f, 13.0f, 1.0f, 1.0f, 0.0f },
    { "e0depth", "Edge 1 Depth", Kind::floating, -1.0f, 1.0f, 0.001f, 1.0f, 0.5f },
    { "e1conn", "Edge 2 Link", Kind::choice, 0.0f, 6.0f, 1.0f, 1.0f, 0.0f },
    { "e1read", "Edge 2 Read", Kind::choice, 0.0f, 2.0f, 1.0f, 1.0f, 0.0f },
    { "e1bend", "Edge 2 Bend", Kind::floating, -1.0f, 1.0f, 0.001f, 1.0f, 0.0f },
    { "e1target", "Edge 2 Target", Kind::choice, 0.0f, 13.0f, 1.0f, 1.0f, 0.0f },
    { "e1depth", "Edge 2 Depth", Kind::floating, -1.0f, 1.0f, 0.001f, 1.0f, 0.5f },
    { "e2conn", "Edge 3 Link", Kind::choice, 0.0f, 6.0f, 1.0f, 1.0f, 0.0f },
    { "e2read", "Edge 3 Read", Kind::choice, 0.0f, 2.0f, 1.0f, 1.0f, 0.0f },
    { "e2bend", "Edge 3 Bend", Kind::floating, -1.0f, 1.0f, 0.001f, 1.0f, 0.0f },
    { "e2target", "Edge 3 Target", Kind::choice, 0.0f, 13.0f, 1.0f, 1.0f, 0.0f },
    { "e2depth", "Edge 3 Depth", Kind::floating, -1.0f, 1.0f, 0.001f, 1.0f, 0.5f },
    { "e3conn", "Edge 4 Link", Kind::choice, 0.0f, 6.0f, 1.0f, 1.0f, 0.0f },
    { "e3read", "Edge 4 Read", Kind::choice, 0.0f, 2.0f, 1.0f, 1.0f, 0.0f },
    { "e3bend", "Edge 4 Bend", Kind::floating, -1.0f, 1.0f, 0.001f, 1.0f, 0.0f },
    { "e3target", "Edge 4 Target", Kind::choice, 0.0f, 13.0f, 1.0f, 1.0f, 0.0f },
    { "e3depth", "Edge 4 Depth", Kind::floating, -1.0f, 1.0f, 0.001f, 1.0f, 0.5f },
    { "filterEnable", "Filter Enable", Kind::boolean, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f },
    { "filtCutoff", "Filter Cutoff", Kind::floating, 20.0f, 20000.0f, 1.0f, 0.25f, 1500.0f },
    { "filtReso", "Filter Resonance", Kind::floating, 0.0f, 1.0f, 0.001f, 1.0f, 0.15f },
    { "filtMorph", "Filter Morph", Kind::floating, 0.0f, 1.0f, 0.001f, 1.0f, 0.0f },
    { "grainEnable", "Granular Enable", Kind::boolean, 0.0f, 1.0f, 1.0f, 1.0f, 0.0f },
    { "grainSize", "Grain Size", Kind::floating, 10.0f, 200.0f, 0.1f, 0.5f, 60.0f },
    { "grainDensity", "Grain Density", Kind::floating, 0.0f, 1.0f, 0.001f, 1.0f, 0.5f },
    { "grainSpread", "Grain Spread", Kind::floating, 0.0f, 1.0f, 0.001f, 1.0f, 0.3f },
    { "grainMix", "Grain Mix", Kind::floating, 0.0f, 1.0f, 0.001f, 1.0f, 0.0f },
    { "shiftEnable", "Shift Enable", Kind::boolean, 0.0f, 1.0f, 1.0f, 1.0f, 0.0f },
    { "shiftHz", "Shift", Kind::floating, -500.0f, 500.0f, 0.1f, 1.0f, 0.0f },
    { "shiftMix", "Shift Mix", Kind::floating, 0.0f, 1.0f, 0.001f, 1.0f, 1.0f },
    { "spaceEnable", "Space Enable", Kind::boolean, 0.0f, 1.0f, 1.0f, 1.0f, 0.0f },
    { "delayTime", "Delay Time", Kind::floating, 1.0f, 1000.0f, 0.1f, 0.4f, 350.0f },
    { "delaySync", "Delay Sync", Kind::boolean, 0.0f, 1.0f, 1.0f, 1.0f, 0.0f },
    { "delayDiv", "Delay Division", Kind::choice, 0.0f, 7.0f, 1.0f, 1.0f, 3.0f },
    { "delayFeedback", "Delay Feedback", Kind::floating, 0.0f, 0.95f, 0.001f, 1.0f, 0.35f },
    { "delayMix", "Delay Mix", Kind::floating, 0.0f, 1.0f, 0.001f, 1.0f, 0.25f },
    { "reverbSize", "Reverb Size", Kind::floating, 0.0f, 1.0f, 0.001f, 1.0f, 0.5f },
    { "reverbMix", "Reverb Mix", Kind::floating, 0.0f, 1.0f, 0.001f, 1.0f, 0.25f },
    { "s0rate", "Scan 1 Rate", Kind::floating, 0.005f, 1.0f, 0.0001f, 0.5f, 0.18f },
    { "s0target", "Scan 1 Target", Kind::choice, 0.0f, 13.0f, 1.0f, 1.0f, 0.0f },
    { "s0depth", "Scan 1 Depth", Kind::floating, -1.0f, 1.0f, 0.001f, 1.0f, 0.5f },
    { "s0sync", "Scan 1 Sync", Kind::boolean, 0.0f, 1.0f, 1.0f, 1.0f, 0.0f },
    { "s0div", "Scan 1 Division", Kind::choice, 0.0f, 7.0f, 1.0f, 1.0f, 3.0f },
    { "s1rate", "Scan 2 Rate", Kind::floating, 0.005f, 1.0f, 0.0001f, 0.5f, 0.12f },
    { "s1target", "Scan 2 Target", Kind::choice, 0.0f, 13.0f, 1.0f, 1.0f, 0.0f },
    { "s1depth", "Scan 2 Depth", Kind::floating, -1.0f, 1.0f, 0.001f, 1.0f, 0.5f },
    { "s1sync", "Scan 2 Sync", Kind::boolean, 0.0f, 1.0f, 1.0f, 1.0f, 0.0f },
    { "s1div", "Scan 2 Division", Kind::choice, 0.0f, 7.0f, 1.0f, 1.0f, 3.0f },
    { "s2rate", "Scan 3 Rate", Kind::floating, 0.005f, 1.0f, 0.0001f, 0.5f, 0.28f },
    { "s2target", "Scan 3 Target", Kind::choice, 0.0f, 13.0f, 1.0f, 1.0f, 0.0f },
    { "s2depth", "Scan 3 Depth", Kind::floating, -1.0f, 1.0f, 0.001f, 1.0f, 0.5f },
    { "s2sync", "Scan 3 Sync", Kind::boolean, 0.0f, 1.0f, 1.0f, 1.0f, 0.0f },
    { "s2div", "Scan 3 Division", Kind::choice, 0.0f, 7.0f, 1.0f, 1.0f, 3.0f },
    { "proxPair", "Proximity Pair", Kind::choice, 0.0f, 3.0f, 1.0f, 1.0f, 0.0f },
    { "proxRange", "Proximity Range", Kind::floating, 0.05f, 1.0f, 0.001f, 1.0f, 0.4f },
    { "proxTarget", "Proximity Target", Kind::choice, 0.0f, 13.0f, 1.0f, 1.0f, 0.0f },
    { "proxDepth", "Proximity Depth", Kind::floating, -1.0f, 1.0f, 0.001f, 1.0f, 0.5f },
    { "envSense", "Env Sensitivity", Kind::floating, 0.5f, 16.0f, 0.01f, 0.5f, 2.0f },
    { "envAttack", "Env Attack", Kind::floating, 1.0f, 200.0f, 0.1f, 0.5f, 10.0f },
    { "envRelease", "Env Release", Kind::floating, 10.0f, 1000.0f, 0.1f, 0.5f, 150.0f },
    { "envTarget", "Env Target", Kind::choice, 0.0f, 13.0f, 1.0f, 1.0f, 0.0f },
    { "envDepth", "Env Depth", Kind::floating, -1.0f, 1.0f, 0.001f, 1.0f, 0.5f },
    { "brimEnable", "Brimlow Enable", Kind::boolean, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f },
    { "brimAmount", "Brimlow Amount", Kind::floating, 0.0f, 1.0f, 0.001f, 1.0f, 0.5f },
    { "stereoEnable", "Stereo Enable", Kind::boolean, 0.0f, 1.0f, 1.0f, 1.0f, 0.0f },
    { "stereoWidth", "Stereo Width", Kind::floating, 0.0f, 2.0f, 0.001f, 1.0f, 1.0f },
    { "stereoPan", "Stereo Pan", Kind::floating, -1.0f, 1.0f, 0.001f, 1.0f, 0.0f },
    { "midiOutEnable", "MIDI Out", Kind::boolean, 0.0f, 1.0f, 1.0f, 1.0f, 0.0f },
    { "midiOutHighRes", "MIDI Out 14-bit", Kind::boolean, 0.0f, 1.0f, 1.0f, 1.0f, 0.0f },
    { "midiOutChan", "MIDI Out Channel", Kind::integer, 1.0f, 16.0f, 1.0f, 1.0f, 1.0f },
    { "mo0en", "Probe 1 MIDI Out", Kind::boolean, 0.0f, 1.0f, 1.0f, 1.0f, 0.0f },
    { "mo0cc", "Probe 1 CC", Kind::integer, 0.0f, 127.0f, 1.0f, 1.0f, 20.0f },
    { "mo1en", "Probe 2 MIDI Out", Kind::boolean, 0.0f, 1.0f, 1.0f, 1.0f, 0.0f },
    { "mo1cc", "Probe 2 CC", Kind::integer, 0.0f, 127.0f, 1.0f, 1.0f, 21.0f },
    { "mo2en", "Probe 3 MIDI Out", Kind::boolean, 0.0f, 1.0f, 1.0f, 1.0f, 0.0f },
    { "mo2cc", "Probe 3 CC", Kind::integer, 0.0f, 127.0f, 1.0f, 1.0f, 22.0f },
    { "mo3en", "Probe 4 MIDI Out", Kind::boolean, 0.0f, 1.0f, 1.0f, 1.0f, 0.0f },
    { "mo3cc", "Probe 4 CC", Kind::integer, 0.0f, 127.0f, 1.0f, 1.0f, 23.0f },
    { "mo4en", "Edge 1 MIDI Out", Kind::boolean, 0.0f, 1.0f, 1.0f, 1.0f, 0.0f },
    { "mo4cc", "Edge 1 CC", Kind::integer, 0.0f, 127.0f, 1.0f, 1.0f, 24.0f },
    { "mo5en", "Edge 2 MIDI Out", Kind::boolean, 0.0f, 1.0f, 1.0f, 1.0f, 0.0f },
    { "mo5cc", "Edge 2 CC", Kind::integer, 0.0f, 127.0f, 1.0f, 1.0f, 25.0f },
    { "mo6en", "Edge 3 MIDI Out", Kind::boolean, 0.0f, 1.0f, 1.0f, 1.0f, 0.0f },
    { "mo6cc", "Edge 3 CC", Kind::integer, 0.0f, 127.0f, 1.0f, 1.0f, 26.0f },
    { "mo7en", "Edge 4 MIDI Out", Kind::boolean, 0.0f, 1.0f, 1.0f, 1.0f, 0.0f },
    { "mo7cc", "Edge 4 CC", Kind::integer, 0.0f, 127.0f, 1.0f, 1.0f, 27.0f },
    { "mo8en", "Scan 1 MIDI Out", Kind::boolean, 0.0f, 1.0f, 1.0f, 1.0f, 0.0f },
    { "mo8cc", "Scan 1 CC", Kind::integer, 0.0f, 127.0f, 1.0f, 1.0f, 28.0f },
    { "mo9en", "Scan 2 MIDI Out", Kind::boolean, 0.0f, 1.0f, 1.0f, 1.0f, 0.0f },
    { "mo9cc", "Scan 2 CC", Kind::integer, 0.0f, 127.0f, 1.0f, 1.0f, 29.0f },
    { "mo10en", "Scan 3 MIDI Out", Kind::boolean, 0.0f, 1.0f, 1.0f, 1.0f, 0.0f },
    { "mo10cc", "Scan 3 CC", Kind::integer, 0.0f, 127.0f, 1.0f, 1.0f, 30.0f },
    { "mo11en", "Proximity MIDI Out", Kind::boolean, 0.0f, 1.0f, 1.0f, 1.0f, 0.0f },
    { "mo11cc", "Proximity CC", Kind::integer, 0.0f, 127.0f, 1.0f, 1.0f, 31.0f },
    { "mo12en", "Envelope MIDI Out", Kind::boolean, 0.0f, 1.0f, 1.0f, 1.0f, 0.0f },
    { "mo12cc", "Envelope CC", Kind::integer, 0.0f, 127.0f, 1.0f, 1.0f, 32.0f },
    { "mix", "Mix", Kind::floating, 0.0f, 1.0f, 0.001f, 1.0f, 1.0f },
    { "outputGain", "Output Gain", Kind::floating, -24.0f, 24.0f, 0.1f, 1.0f, 0.0f },
    { "autoGain", "Auto Gain", Kind::boolean, 0.0f, 1.0f, 1.0f, 1.0f, 0.0f },
    { "bypass", "Bypass", Kind::boolean, 0.0f, 1.0f, 1.0f, 1.0f, 0.0f },
} };

// The normalised default the host should see: the framework's range mapping with its skew.
inline double normalisedDefault (const Parameter& p)
{
    // Does the subtraction and division in double from the float fields. The default 1,500 Hz
    // cutoff on 20 to 20,000 gives 1,480 / 19,980 ≈ 0.0741, and a depth of 0.6 on −1 to 1 gives
    // 0.8.
    const double proportion = (static_cast<double> (p.defaultValue) - p.start) / (static_cast<double> (p.end) - p.start);
    // Skew 1 takes the proportion as it is; any other skew raises it to that power, turning the
    // cutoff's 0.0741 into 0.0741^0.25 ≈ 0.522.
    return p.skew == 1.0f ? proportion : std::pow (proportion, static_cast<double> (p.skew));
}
} // namespace expected
