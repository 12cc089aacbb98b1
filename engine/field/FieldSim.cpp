/*
 * Holds a two-grid field (u and v, width × height cells, row by row) that stepField advances, plus
 * snapshot slots of both grids. Each step writes nextU and nextV from u and v and then swaps the
 * pairs, so u and v always hold the latest step. Reseeding starts from u = 1, v = 0 and stamps
 * square blobs; morphing overwrites both grids with a blend of slots 0 and 1; sampling reads v
 * only. Each writer that fills a slot copies its grids before it sets the slot's present flag.
 */
#include "engine/field/FieldSim.h"

#include "engine/Numeric.h"
#include "engine/field/FieldStep.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <utility>

namespace
{
constexpr int blobsPerReseed = 16;
constexpr int minBlobHalfWidth = 2;
constexpr int maxBlobHalfWidth = 5;
constexpr float blobV = 0.5f;
constexpr float blobU = 0.25f;
constexpr float maxSampleCoordinate = 0.99999f;

// One of n consecutive integers starting at lo, by multiply and reject: the result depends only on
// the generator's outputs, never on a library's choice of algorithm.
int drawUniform (std::mt19937& generator, int lo, int n)
{
    const auto range = static_cast<std::uint64_t> (n);
    // Threshold is 2^32 mod n; for n = 3 it is 1. Rejecting products whose low 32 bits fall below
    // it gives each result in 0..n-1, taken from the high 32 bits, the same number of accepted
    // outputs.
    const auto threshold = static_cast<std::uint32_t> ((std::uint64_t { 1 } << 32) % range);

    for (;;)
    {
        const auto product = static_cast<std::uint64_t> (static_cast<std::uint32_t> (generator())) * range;

        if (static_cast<std::uint32_t> (product) >= threshold)
            return lo + static_cast<int> (product >> 32);
    }
}
} // namespace

FieldSim::FieldSim()
{
    const auto cells = static_cast<size_t> (width * height);
    // The next grids match the live ones in size, since every step writes a full grid into them
    // and then swaps.
    u.assign (cells, 1.0f);
    v.assign (cells, 0.0f);
    nextU.assign (cells, 1.0f);
    nextV.assign (cells, 0.0f);

    for (int slot = 0; slot < numSnapshotSlots; ++slot)
    {
        // Zeroed, but not marked present, so applyMorph ignores them until a slot is filled.
        snapshotU[static_cast<size_t> (slot)].assign (cells, 0.0f);
        snapshotV[static_cast<size_t> (slot)].assign (cells, 0.0f);
    }

    // A fixed seed, so every new field starts from the same pattern.
    reseed (1);
}

void FieldSim::reseed (std::uint32_t seed)
{
    std::fill (u.begin(), u.end(), 1.0f);
    std::fill (v.begin(), v.end(), 0.0f);

    std::mt19937 generator (seed);

    for (int blob = 0; blob < blobsPerReseed; ++blob)
    {
        const int cx = drawUniform (generator, 0, width);
        const int cy = drawUniform (generator, 0, height);
        // A half-width from 2 to 5, so each blob covers 5 × 5 to 11 × 11 cells.
        const int r = drawUniform (generator, minBlobHalfWidth, maxBlobHalfWidth - minBlobHalfWidth + 1);

        for (int dy = -r; dy <= r; ++dy)
        {
            for (int dx = -r; dx <= r; ++dx)
            {
                // Indices are wrapped, so a blob stamped across an edge continues on the opposite
                // side.
                const auto cell = static_cast<size_t> (wrap (cy + dy, height) * width + wrap (cx + dx, width));
                v[cell] = blobV;
                u[cell] = blobU;
            }
        }
    }
}

void FieldSim::step (int iterations)
{
    for (int i = 0; i < iterations; ++i)
    {
        computeNextStep();
        // Swapping exchanges the buffers without copying; the old grid left in nextU is
        // overwritten by the next step.
        std::swap (u, nextU);
        std::swap (v, nextV);
    }
}

// Fills nextU and nextV from u and v. Both updates read the grids of before the step.
void FieldSim::computeNextStep()
{
    stepField (stepGrids());
}

FieldStepGrids FieldSim::stepGrids() noexcept
{
    return { u.data(), v.data(), nextU.data(), nextV.data(), width, height, feedRate, killRate, diffusionU, diffusionV };
}

void FieldSim::applyMorph (float t)
{
    if (! snapshotPresent[0].load() || ! snapshotPresent[1].load())
        return;

    t = clampUnit (t);

    const auto cells = v.size();
    const auto matchesGrid = [cells] (const std::vector<float>& grid) { return grid.size() == cells; };

    // Loaded snapshots may have any size, as long as U and V match, so a slot whose size differs
    // from the grid leaves the field unchanged.
    if (cells == 0 || ! std::all_of (snapshotU.begin(), snapshotU.end(), matchesGrid)
        || ! std::all_of (snapshotV.begin(), snapshotV.end(), matchesGrid))
        return;

    for (size_t i = 0; i < cells; ++i)
    {
        // Linear blend: with t = 0.25, a cell at 0.2 in slot 0 and 0.6 in slot 1 becomes 0.3.
        u[i] = snapshotU[0][i] + (snapshotU[1][i] - snapshotU[0][i]) * t;
        v[i] = snapshotV[0][i] + (snapshotV[1][i] - snapshotV[0][i]) * t;
    }
}

float FieldSim::sample (float x, float y) const
{
    if (width <= 0 || height <= 0)
        return 0.0f;

    const auto clampCoordinate = [] (float a) { return clamp (a, 0.0f, maxSampleCoordinate); };

    // Grid coordinates in which cell (i, j) has its centre at (i, j).
    const float fx = static_cast<float> (width) * clampCoordinate (x) - 0.5f;
    // The clamp keeps fy below height - 0.5, so y0 is at most height - 1.
    const float fy = static_cast<float> (height) * clampCoordinate (y) - 0.5f;
    const int x0 = static_cast<int> (std::floor (fx));
    const int y0 = static_cast<int> (std::floor (fy));

    const int xa = wrap (x0, width);
    const int xb = (x0 + 1) % width;
    const int ya = wrap (y0, height);
    // fy is at least -0.5, so y0 is at least -1 and y0 + 1 is never negative; at the far edge y0 +
    // 1 equals height and wraps to 0. With a height of 4 and y = 0.1, fy = -0.1 and y0 = -1, so
    // the blend mixes row 3 and row 0 with ty = 0.9.
    const int yb = (y0 + 1) % height;
    const float tx = fx - static_cast<float> (x0);
    const float ty = fy - static_cast<float> (y0);

    const auto at = [this] (int column, int row) { return v[static_cast<size_t> (row * width + column)]; };

    const float top = at (xa, ya) + (at (xb, ya) - at (xa, ya)) * tx;
    const float bottom = at (xa, yb) + (at (xb, yb) - at (xa, yb)) * tx;
    return top + (bottom - top) * ty;
}

void FieldSim::captureSnapshot (int slot)
{
    const auto s = static_cast<size_t> (slot);
    snapshotU[s].assign (u.begin(), u.end());
    snapshotV[s].assign (v.begin(), v.end());
    snapshotPresent[s].store (true);
}

void FieldSim::clearSnapshot (int slot)
{
    snapshotPresent[static_cast<size_t> (slot)].store (false);
}

void FieldSim::setSnapshot (int slot, const std::vector<float>& srcU, const std::vector<float>& srcV)
{
    // Empty or mismatched input leaves the slot and its flag as they were.
    if (srcU.empty() || srcU.size() != srcV.size())
        return;

    const auto s = static_cast<size_t> (slot);
    snapshotU[s].assign (srcU.begin(), srcU.end());
    snapshotV[s].assign (srcV.begin(), srcV.end());
    snapshotPresent[s].store (true);
}

void FieldSim::exchangeSnapshot (int slot, std::vector<float>& srcU, std::vector<float>& srcV) noexcept
{
    if (srcU.empty() || srcU.size() != srcV.size())
        return;

    const auto s = static_cast<size_t> (slot);
    // The caller's vectors come back holding the slot's previous grids.
    snapshotU[s].swap (srcU);
    snapshotV[s].swap (srcV);
    snapshotPresent[s].store (true);
}
