/*
 * Holds the fuzz targets' one shared processor along with their input and property helpers. The
 * processor lives in a function-local static, so it is built and prepared on the first call to
 * liveProcessor and kept for the whole run.
 */
#include "FuzzSupport.h"

#include <cstdio>
#include <cstdlib>

namespace fuzzSupport
{
namespace
{
// Members are destroyed in reverse order: the processor before the framework it needs.
struct LiveProcessor
{
    // Prepared once at the shared sample rate and block size.
    LiveProcessor() { processor.prepareToPlay (sampleRate, blockSize); }

    juce::ScopedJuceInitialiser_GUI framework;
    OndrilAudioProcessor processor;
};
} // namespace

OndrilAudioProcessor& liveProcessor()
{
    static LiveProcessor live;
    return live.processor;
}

bool textFromBytes (const std::uint8_t* data, std::size_t size, juce::String& text)
{
    const auto* bytes = reinterpret_cast<const char*> (data);
    const auto length = static_cast<int> (size);

    // Invalid UTF-8 returns false and leaves text unchanged.
    if (! juce::CharPointer_UTF8::isValidString (bytes, length))
        return false;

    text = juce::String::fromUTF8 (bytes, length);
    return true;
}

void require (bool condition, const char* what)
{
    if (condition)
        return;

    std::fprintf (stderr, "Property failed: %s\n", what);
    std::abort();
}
} // namespace fuzzSupport
