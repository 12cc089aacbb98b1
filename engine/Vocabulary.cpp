/*
 * Builds the display names for each choice list, new on every call. Each list's positions line up
 * with the header's index constants and pair tables.
 */
#include "engine/Vocabulary.h"

juce::StringArray getTargetNames()
{
    // Fourteen names, one per ModulationTarget value in the same order, so index 13, "Morph", is
    // ModulationTarget::morph.
    return { "None",        "Filter Cutoff", "Filter Reso", "Filter Morph", "Grain Size",
             "Grain Mix",   "Reverb Size",   "Reverb Mix",  "Delay Fbk",    "Pan",
             "Width",       "Volume",        "Freq Shift",  "Morph" };
}

juce::StringArray getSourceNames()
{
    return { "Probe 1", "Probe 2", "Probe 3", "Probe 4", "Edge 1",    "Edge 2",  "Edge 3",
             "Edge 4",  "Scan 1",  "Scan 2",  "Scan 3",  "Proximity", "Envelope" };
}

juce::StringArray getEdgeLinkNames()
{
    return { "Off", "P1-P2", "P1-P3", "P1-P4", "P2-P3", "P2-P4", "P3-P4" };
}

juce::StringArray getEdgeReadNames()
{
    return { "Average", "Contrast", "Flow" };
}

juce::StringArray getScanPairNames()
{
    return { "Off", "S1-S2", "S1-S3", "S2-S3" };
}

juce::StringArray getDivisionNames()
{
    return { "1/1", "1/2", "1/4.", "1/4", "1/8.", "1/8", "1/16", "1/16T" };
}
