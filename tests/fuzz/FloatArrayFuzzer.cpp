#include "FuzzSupport.h"

#include <cmath>

// Any text as a saved float array: the result is empty or finite values, three bytes of base64
// text per four characters at most.
extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    juce::String text;
    if (! fuzzSupport::textFromBytes (data, size, text))
        return 0;

    const auto values = OndrilAudioProcessor::decodeFloatArray (text);
    fuzzSupport::require (values.size() * sizeof (float) <= static_cast<std::size_t> (text.length()) / 4 * 3,
                          "no more values than the text holds");

    for (const float value : values)
        fuzzSupport::require (std::isfinite (value), "finite values only");

    return 0;
}
