#include "engine/EdgeCurve.h"
#include "engine/Numeric.h"
#include "engine/OndrilAudioProcessor.h"

#include <cmath>

namespace
{
constexpr float sourceGain = 2.2f; // probes, scans and the edge average read V × 2.2
constexpr float probeSmoothingCoefficient = 0.35f;
constexpr float contrastGain = 3.0f;
constexpr float flowGain = 10.0f;
constexpr float curvePointWeight = 0.0625f; // 1 / 16, the mean over an edge's curve points

// sums[target] += depth × value for the targets 1..13; any other target adds nothing.
template <typename Sums>
void addModulation (Sums& sums, int target, float depth, float value)
{
    if (target >= 1 && target < ModulationTarget::count)
        sums[static_cast<size_t> (target)] += depth * value;
}

enum EdgeRead : int
{
    average = 0,
    contrast = 1
    // any other value: flow
};
} // namespace

void OndrilAudioProcessor::runModulationTick()
{
    advanceField();

    ModulationSums sums {};
    readProbes (sums);
    readEdges (sums);
    readScans (sums);
    readProximity (sums);
    addModulation (sums, choiceOf (params.envTarget), valueOf (params.envDepth), envelopeState);

    for (size_t k = 0; k < sums.size(); ++k)
        modulationSums[k].store (sums[k]);

    publishDisplayGrid();
}

// Morph sets the field to the snapshots' blend; otherwise the model takes 1 to 6 steps.
void OndrilAudioProcessor::advanceField()
{
    if (isOn (params.morphEnable))
    {
        field.applyMorph (clampUnit (valueOf (params.morph) + modulationSums[ModulationTarget::morph].load()));
        return;
    }

    field.feedRate = valueOf (params.feed);
    field.killRate = valueOf (params.kill);
    field.step (static_cast<int> (std::round (valueOf (params.flow) * 5.0f)) + 1);
}

juce::Point<float> OndrilAudioProcessor::probePosition (int probe) const noexcept
{
    const auto& p = params.probes[static_cast<size_t> (probe)];
    return { valueOf (p.x), valueOf (p.y) };
}

void OndrilAudioProcessor::readProbes (ModulationSums& sums)
{
    for (size_t i = 0; i < numProbes; ++i)
    {
        const auto position = probePosition (static_cast<int> (i));
        const float value = clampUnit (sourceGain * field.sample (position.x, position.y));
        auto& smoothed = probeSmoothing[i];
        smoothed += (value - smoothed) * probeSmoothingCoefficient;
        probeOutputs[i].store (smoothed);

        const auto& probe = params.probes[i];
        addModulation (sums, choiceOf (probe.target), valueOf (probe.depth), smoothed);
    }
}

void OndrilAudioProcessor::readEdges (ModulationSums& sums)
{
    for (size_t g = 0; g < numEdges; ++g)
    {
        const auto& edge = params.edges[g];
        const int link = choiceOf (edge.link);

        // Unlinked: no value, and the history waits for the next tick in which the edge is linked.
        if (! choosesPair (edgeProbePairs, link))
        {
            edgeOutputs[g].store (0.0f);
            continue;
        }

        const float value = readEdge (static_cast<int> (g), link);
        edgeOutputs[g].store (value);
        addModulation (sums, choiceOf (edge.target), valueOf (edge.depth), value);
    }
}

// Samples the field at 16 points of the quadratic Bézier curve between the edge's two probes,
// bowed sideways by its bend, and reads them as the edge's read mode says.
float OndrilAudioProcessor::readEdge (int edge, int link)
{
    const auto& edgeParameters = params.edges[static_cast<size_t> (edge)];
    const auto pair = edgeProbePairs[static_cast<size_t> (link)];
    const auto curve = makeEdgeCurve (probePosition (pair.first), probePosition (pair.second), valueOf (edgeParameters.bend));

    auto& history = edgeHistory[static_cast<size_t> (edge)];
    float sum = 0.0f;
    float change = 0.0f;
    float high = -1e9f;
    float low = 1e9f;

    for (size_t j = 0; j < history.size(); ++j)
    {
        const auto point = curve.pointAt (static_cast<float> (j) / static_cast<float> (history.size() - 1));
        const float s = field.sample (point.x, point.y);

        const float previous = history[j];
        history[j] = s;
        sum += s;
        change += std::abs (s - previous);
        high = std::max (high, s);
        low = std::min (low, s);
    }

    switch (choiceOf (edgeParameters.read))
    {
        case EdgeRead::average: return clampUnit (sum * curvePointWeight * sourceGain);
        case EdgeRead::contrast: return clampUnit ((high - low) * contrastGain);
        default: return clampUnit (change * curvePointWeight * flowGain);
    }
}

void OndrilAudioProcessor::readScans (ModulationSums& sums)
{
    for (size_t h = 0; h < numScans; ++h)
    {
        const auto& scan = params.scans[h];
        const int buffer = beginReadingPath (static_cast<int> (h));
        const auto& path = resampledPaths[h][static_cast<size_t> (buffer)];
        const int n = resampledCounts[h][static_cast<size_t> (buffer)];

        // Inactive: no value, and the head and its phase wait where they are.
        if (n < 2)
        {
            endReadingPath (static_cast<int> (h));
            scanOutputs[h].store (0.0f);
            continue;
        }

        float rate = valueOf (scan.rate);

        if (isOn (scan.sync))
        {
            const auto division = static_cast<size_t> (clamp (choiceOf (scan.division), 0, 7));
            rate = static_cast<float> (hostBpm / (static_cast<double> (beatsPerDivision[division]) * 60.0));
        }

        const double phase = scanPhase[h] + static_cast<double> (rate) / ticksPerSecond;
        scanPhase[h] = phase - std::floor (phase);

        // A tempo too large for a float gives no usable phase; the scan starts again from its start.
        if (! std::isfinite (scanPhase[h]))
            scanPhase[h] = 0.0;

        // There and back: the first half of a cycle runs from the first point to the last.
        const float p = static_cast<float> (scanPhase[h]);
        const float triangle = p < 0.5f ? 2.0f * p : 2.0f - 2.0f * p;
        const float position = static_cast<float> (n - 1) * triangle;
        const int i0 = clamp (static_cast<int> (position), 0, n - 1);
        const int i1 = std::min (i0 + 1, n - 1);
        const float f = position - static_cast<float> (i0);
        const auto& from = path[static_cast<size_t> (i0)];
        const auto& to = path[static_cast<size_t> (i1)];
        const juce::Point<float> head { from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f };
        endReadingPath (static_cast<int> (h));

        const float value = clampUnit (sourceGain * field.sample (head.x, head.y));
        scanOutputs[h].store (value);
        scanHeadX[h].store (head.x);
        scanHeadY[h].store (head.y);
        addModulation (sums, choiceOf (scan.target), valueOf (scan.depth), value);
    }
}

// How close the two scan heads of the chosen pair are: 1 on the same point, 0 at the range or
// further apart.
void OndrilAudioProcessor::readProximity (ModulationSums& sums)
{
    const int pair = choiceOf (params.proxPair);

    if (choosesPair (proxScanPairs, pair))
    {
        const auto scans = proxScanPairs[static_cast<size_t> (pair)];

        if (hasScanPath (scans.first) && hasScanPath (scans.second))
        {
            const auto f = static_cast<size_t> (scans.first);
            const auto s = static_cast<size_t> (scans.second);
            const float dy = scanHeadY[f].load() - scanHeadY[s].load();
            const float dx = scanHeadX[f].load() - scanHeadX[s].load();
            const float distance = std::sqrt (dy * dy + dx * dx);
            const float value = clampUnit (1.0f - distance / std::max (valueOf (params.proxRange), 0.01f));
            proximityOutput.store (value);
            addModulation (sums, choiceOf (params.proxTarget), valueOf (params.proxDepth), value);
            return;
        }
    }

    proximityOutput.store (0.0f);
}

// Tried once: while the editor is copying, this tick skips the publication.
void OndrilAudioProcessor::publishDisplayGrid()
{
    const juce::SpinLock::ScopedTryLockType lock (displayLock);

    if (! lock.isLocked())
        return;

    if (displayGrid.size() == field.v.size())
        std::copy (field.v.begin(), field.v.end(), displayGrid.begin());

    displayWidth = field.width;
    displayHeight = field.height;
}

void OndrilAudioProcessor::copyDisplayGrid (std::vector<float>& out, int& width, int& height)
{
    const juce::SpinLock::ScopedLockType lock (displayLock);
    width = displayWidth;
    height = displayHeight;

    if (out.size() != displayGrid.size())
        out.resize (displayGrid.size());

    std::copy (displayGrid.begin(), displayGrid.end(), out.begin());
}
