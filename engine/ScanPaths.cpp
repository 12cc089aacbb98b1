#include "engine/ScanPaths.h"

#include "engine/Numeric.h"
#include "engine/OndrilAudioProcessor.h"

#include <cmath>
#include <thread>

namespace
{
constexpr float minimumLength = 0.000001f;

int clampPathIndex (int index)
{
    return clamp (index, 0, numScans - 1);
}
} // namespace

int resamplePath (const ScanPath& path, ResampledPath& out)
{
    const auto n = path.size();

    if (n < 2)
        return 0;

    // Arc length from the first point to each point.
    std::vector<float> lengths (n, 0.0f);

    for (size_t i = 1; i < n; ++i)
    {
        const float dx = path[i].x - path[i - 1].x;
        const float dy = path[i].y - path[i - 1].y;
        lengths[i] = lengths[i - 1] + std::sqrt (dx * dx + dy * dy);
    }

    const float total = lengths[n - 1];

    if (total <= minimumLength)
        return 0;

    // One walk along the path; the segment only moves forward.
    size_t s = 0;

    for (int k = 0; k < resampledPathPoints; ++k)
    {
        const float d = static_cast<float> (k) * total / static_cast<float> (resampledPathPoints - 1);

        while (s < n - 2 && lengths[s + 1] < d)
            ++s;

        const float segmentLength = lengths[s + 1] - lengths[s];
        const float f = segmentLength > minimumLength ? (d - lengths[s]) / segmentLength : 0.0f;
        const auto& from = path[s];
        const auto& to = path[s + 1];
        out[static_cast<size_t> (k)] = { from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f };
    }

    return resampledPathPoints;
}

void OndrilAudioProcessor::setScanPath (int index, const ScanPath& points)
{
    index = clampPathIndex (index);
    const juce::ScopedLock lock (scanPathLock);
    auto& path = rawScanPaths[static_cast<size_t> (index)];

    if (&path != &points)
        path = points;

    resampleScanPath (index);
}

void OndrilAudioProcessor::clearScanPath (int index)
{
    index = clampPathIndex (index);
    const juce::ScopedLock lock (scanPathLock);
    rawScanPaths[static_cast<size_t> (index)].clear();
    resampleScanPath (index);
}

void OndrilAudioProcessor::clearAllScanPaths()
{
    for (int i = 0; i < numScans; ++i)
        clearScanPath (i);
}

// Writers are serialised by scanPathLock. The buffer written is the one the audio thread is not
// reading: normally the inactive one at once; when a tick that loaded the index before the last
// switch is still reading it, the writer waits the few operations until that tick lets go. The
// audio thread itself never waits.
void OndrilAudioProcessor::resampleScanPath (int index)
{
    index = clampPathIndex (index);
    const juce::ScopedLock lock (scanPathLock);
    const auto path = static_cast<size_t> (index);
    const int buffer = 1 - activePathBuffer[path].load();

    while (pathBufferInUse[path].load() == buffer)
        std::this_thread::yield();

    const auto b = static_cast<size_t> (buffer);
    resampledCounts[path][b].store (resamplePath (rawScanPaths[path], resampledPaths[path][b]));
    activePathBuffer[path].exchange (buffer);
}

// The counts are atomics, so this needs no part in the readers' protocol: it reads one count of
// a complete publication, the current one or one just replaced.
bool OndrilAudioProcessor::hasScanPath (int index) const noexcept
{
    const auto path = static_cast<size_t> (clampPathIndex (index));
    return resampledCounts[path][static_cast<size_t> (activePathBuffer[path].load())].load() >= 2;
}

// Marks the buffer before trusting it: if the active index changed between the load and the mark,
// a writer may already have chosen that buffer, so the read starts again from the new index. Each
// repeat needs a complete republication in between, so this ends after a pass or two.
int OndrilAudioProcessor::beginReadingPath (int index) noexcept
{
    const auto path = static_cast<size_t> (index);

    for (;;)
    {
        const int buffer = activePathBuffer[path].load();
        pathBufferInUse[path].store (buffer);

        if (activePathBuffer[path].load() == buffer)
            return buffer;
    }
}

void OndrilAudioProcessor::endReadingPath (int index) noexcept
{
    pathBufferInUse[static_cast<size_t> (index)].store (noPathBuffer);
}
