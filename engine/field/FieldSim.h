#pragma once

#include "engine/field/FieldStep.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

// The Gray–Scott reaction–diffusion field: a torus of cells holding two concentrations, U and V.
// V is what every reader sees; U is the partner that only the model uses. Cell (x, y) sits at
// index y × width + x.
//
// Everything here runs on the audio thread; other threads read only the snapshotPresent flags.
struct FieldSim
{
    static constexpr int defaultWidth = 128;
    static constexpr int defaultHeight = 96;
    static constexpr int numSnapshotSlots = 2; // slot 0 = A, slot 1 = B

    FieldSim();

    // Resets the field and scatters 16 square blobs of V, placed by an MT19937 seeded with `seed`.
    void reseed (std::uint32_t seed);

    // Advances the model by `iterations` time steps; nothing when iterations < 1.
    void step (int iterations);

    // The grids and rates as one model step reads and writes them: from u and v into nextU and nextV.
    FieldStepGrids stepGrids() noexcept;

    // Sets the field to the blend of snapshot A (t = 0) and B (t = 1) when both are present and
    // match the grid.
    void applyMorph (float t);

    // Bilinear, wrapped read of V at normalised coordinates (0..1 across and down).
    float sample (float x, float y) const;

    void captureSnapshot (int slot);
    void clearSnapshot (int slot);
    void setSnapshot (int slot, const std::vector<float>& srcU, const std::vector<float>& srcV);

    // As setSnapshot, but trades arrays with the caller instead of copying them, so that nothing is
    // allocated whatever their length; the caller gets the slot's previous arrays back.
    void exchangeSnapshot (int slot, std::vector<float>& srcU, std::vector<float>& srcV) noexcept;

    int width = defaultWidth;
    int height = defaultHeight;
    std::vector<float> u;
    std::vector<float> v;
    std::vector<float> nextU;
    std::vector<float> nextV;
    float feedRate = 0.0545f;
    float killRate = 0.062f;
    float diffusionU = 0.16f;
    float diffusionV = 0.08f;
    std::array<std::vector<float>, numSnapshotSlots> snapshotU;
    std::array<std::vector<float>, numSnapshotSlots> snapshotV;
    std::array<std::atomic<bool>, numSnapshotSlots> snapshotPresent { { false, false } };

private:
    void computeNextStep();
};
