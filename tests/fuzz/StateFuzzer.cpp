#include "FuzzSupport.h"

#include <cmath>

// Any bytes as a saved state on a live processor, then a block and a save: the block's output
// stays finite and bounded, and what is saved reads back as a state.
extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    auto& processor = fuzzSupport::liveProcessor();
    processor.setStateInformation (data, static_cast<int> (size));

    juce::AudioBuffer<float> buffer (2, fuzzSupport::blockSize);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < fuzzSupport::blockSize; ++i)
            buffer.setSample (ch, i, 0.5f * std::sin (0.05f * static_cast<float> (i + ch)));

    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, static_cast<juce::uint8> (100)), 0);
    processor.processBlock (buffer, midi);

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < fuzzSupport::blockSize; ++i)
            fuzzSupport::require (std::abs (buffer.getSample (ch, i)) <= 2.0f, "output finite and within [-2, 2]");

    juce::MemoryBlock saved;
    processor.getStateInformation (saved);
    fuzzSupport::require (juce::AudioProcessor::getXmlFromBinary (saved.getData(), static_cast<int> (saved.getSize())) != nullptr,
                          "the saved state reads back");
    return 0;
}
