#include "FuzzSupport.h"

#include <cmath>

// Any text as a scan path's saved form: the path read holds finite points only, and written out
// and read again it stays the same path.
extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    juce::String text;
    if (! fuzzSupport::textFromBytes (data, size, text))
        return 0;

    auto& processor = fuzzSupport::liveProcessor();
    processor.setScanPathFromText (0, text);

    ScanPath read;
    {
        const juce::ScopedLock lock (processor.scanPathLock);
        read = processor.rawScanPaths[0];
    }

    for (const auto& point : read)
        fuzzSupport::require (std::isfinite (point.x) && std::isfinite (point.y), "finite points only");

    const auto written = processor.scanPathToText (0);
    processor.setScanPathFromText (0, written);
    fuzzSupport::require (processor.scanPathToText (0) == written, "the written form reads back as itself");
    return 0;
}
