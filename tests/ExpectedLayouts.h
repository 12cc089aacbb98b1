#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

namespace expected
{
// Bus layouts a host may offer, and whether the plug-in takes them: mono or stereo, with the
// input equal to the output.
struct BusLayoutCase
{
    const char* name;
    juce::AudioChannelSet input;
    juce::AudioChannelSet output;
    bool supported;

    juce::AudioProcessor::BusesLayout layout() const
    {
        juce::AudioProcessor::BusesLayout result;
        result.inputBuses.add (input);
        result.outputBuses.add (output);
        return result;
    }
};

inline std::array<BusLayoutCase, 8> busLayoutCases()
{
    using Set = juce::AudioChannelSet;
    return { {
        { "mono to mono", Set::mono(), Set::mono(), true },
        { "stereo to stereo", Set::stereo(), Set::stereo(), true },
        { "stereo to mono", Set::stereo(), Set::mono(), false },
        { "mono to stereo", Set::mono(), Set::stereo(), false },
        { "no input, stereo out", Set::disabled(), Set::stereo(), false },
        { "nothing at all", Set::disabled(), Set::disabled(), false },
        { "5.1 to 5.1", Set::create5point1(), Set::create5point1(), false },
        { "LCR to LCR", Set::createLCR(), Set::createLCR(), false },
    } };
}
} // namespace expected
