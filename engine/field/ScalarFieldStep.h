#pragma once

#include "engine/Numeric.h"
#include "engine/field/FieldStep.h"

// The model step written cell by cell, exactly as the formula reads: the reference that the vector
// forms must match bit for bit, and the form used for grids too narrow for them.
namespace ScalarFieldStep
{
// Nine-point Laplacian around column x of `row`: 0.05 on the four diagonal neighbours, 0.2 on the
// four side neighbours, -1 on the centre.
inline float laplacian (const float* above, const float* row, const float* below, int xl, int x, int xr) noexcept
{
    return 0.05f * (above[xr] + above[xl] + below[xl] + below[xr])
           + 0.2f * (row[xr] + row[xl] + above[x] + below[x])
           - row[x];
}

inline void step (const FieldStepGrids& g) noexcept
{
    // Held in locals: the compiler cannot tell that the stores below never change them.
    const float diffusionU = g.diffusionU;
    const float diffusionV = g.diffusionV;
    const float feedRate = g.feedRate;
    const float killRate = g.killRate;
    const auto rowStart = [&g] (int row) { return row * g.width; };

    for (int y = 0; y < g.height; ++y)
    {
        const int above = (y - 1 + g.height) % g.height;
        const int below = (y + 1) % g.height;

        const float* uAbove = g.u + rowStart (above);
        const float* uRow = g.u + rowStart (y);
        const float* uBelow = g.u + rowStart (below);
        const float* vAbove = g.v + rowStart (above);
        const float* vRow = g.v + rowStart (y);
        const float* vBelow = g.v + rowStart (below);
        float* nextURow = g.nextU + rowStart (y);
        float* nextVRow = g.nextV + rowStart (y);

        for (int x = 0; x < g.width; ++x)
        {
            const int xl = (x - 1 + g.width) % g.width;
            const int xr = (x + 1) % g.width;
            const float cu = uRow[x];
            const float cv = vRow[x];
            const float reaction = cu * cv * cv;

            nextURow[x] = clampUnit (((diffusionU * laplacian (uAbove, uRow, uBelow, xl, x, xr)) - reaction)
                                     + (1.0f - cu) * feedRate + cu);
            nextVRow[x] = clampUnit (((diffusionV * laplacian (vAbove, vRow, vBelow, xl, x, xr)) + reaction)
                                     - (killRate + feedRate) * cv + cv);
        }
    }
}
} // namespace ScalarFieldStep
