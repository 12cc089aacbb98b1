/*
 * Points each field of EngineParameters at the raw atomic value the parameter store holds for one
 * ID. This happens once, in the constructor, so the audio thread later reads a parameter with a
 * single relaxed load. Fixed parameters are resolved from literal IDs. Each probe, edge and scan
 * builds its IDs from a prefix, its index and a suffix. The store must already hold every
 * parameter of the layout when this runs.
 */
#include "engine/EngineParameters.h"

#include "engine/ParameterLayout.h"

namespace
{
// The store's value for an ID that the layout defines; a missing one is a programming error.
EngineParameters::Value resolve (juce::AudioProcessorValueTreeState& store, const juce::String& id)
{
    // A null result means the ID is not in the store. Only debug builds stop here; the pointer is
    // returned in either case.
    const auto* value = store.getRawParameterValue (id);
    jassert (value != nullptr);
    return value;
}
} // namespace

// The IDs must match the layout's spelling, and some differ from the field names: delayDivision
// resolves "delayDiv", and each edge's link resolves "conn".
EngineParameters::EngineParameters (juce::AudioProcessorValueTreeState& store)
    : feed (resolve (store, "feed")),
      kill (resolve (store, "kill")),
      flow (resolve (store, "flow")),
      morphEnable (resolve (store, "morphEnable")),
      morph (resolve (store, "morph")),
      proxPair (resolve (store, "proxPair")),
      proxRange (resolve (store, "proxRange")),
      proxTarget (resolve (store, "proxTarget")),
      proxDepth (resolve (store, "proxDepth")),
      envSense (resolve (store, "envSense")),
      envAttack (resolve (store, "envAttack")),
      envRelease (resolve (store, "envRelease")),
      envTarget (resolve (store, "envTarget")),
      envDepth (resolve (store, "envDepth")),
      brimEnable (resolve (store, "brimEnable")),
      brimAmount (resolve (store, "brimAmount")),
      filterEnable (resolve (store, "filterEnable")),
      grainEnable (resolve (store, "grainEnable")),
      shiftEnable (resolve (store, "shiftEnable")),
      spaceEnable (resolve (store, "spaceEnable")),
      stereoEnable (resolve (store, "stereoEnable")),
      grainDensity (resolve (store, "grainDensity")),
      grainSpread (resolve (store, "grainSpread")),
      shiftMix (resolve (store, "shiftMix")),
      delayTime (resolve (store, "delayTime")),
      delaySync (resolve (store, "delaySync")),
      delayDivision (resolve (store, "delayDiv")),
      delayMix (resolve (store, "delayMix")),
      mix (resolve (store, "mix")),
      outputGain (resolve (store, "outputGain")),
      autoGain (resolve (store, "autoGain")),
      bypass (resolve (store, "bypass"))
{
    // Builds an indexed ID with indexedParameterId and resolves it, so the loops below read as
    // lists of suffixes.
    const auto member = [&store] (const char* prefix, int index, const char* suffix)
    { return resolve (store, indexedParameterId (prefix, index, suffix)); };

    // The braces fill each struct by position. Probe takes x, y, target, depth; Edge takes link,
    // read, bend, target, depth; Scan takes rate, target, depth, sync, division. Swapping two
    // suffixes would bind the wrong value with no error.
    for (int i = 0; i < numProbes; ++i)
        probes[static_cast<size_t> (i)] = { member ("p", i, "x"), member ("p", i, "y"),
                                            member ("p", i, "target"), member ("p", i, "depth") };

    for (int i = 0; i < numEdges; ++i)
        edges[static_cast<size_t> (i)] = { member ("e", i, "conn"), member ("e", i, "read"), member ("e", i, "bend"),
                                           member ("e", i, "target"), member ("e", i, "depth") };

    for (int i = 0; i < numScans; ++i)
        scans[static_cast<size_t> (i)] = { member ("s", i, "rate"), member ("s", i, "target"), member ("s", i, "depth"),
                                           member ("s", i, "sync"), member ("s", i, "div") };
}
