#pragma once

// One time step of the field's model, from the grids u and v into nextU and nextV, in the forms the
// processor can choose between. Every form gives bit-identical results: the same 32-bit float
// operations, grouped the same way, for every cell.
struct FieldStepGrids
{
    const float* u;
    const float* v;
    float* nextU;
    float* nextV;
    int width;
    int height;
    float feedRate;
    float killRate;
    float diffusionU;
    float diffusionV;
};

// The fastest form this CPU runs for this grid.
void stepField (const FieldStepGrids& grids) noexcept;

// The vector forms, 4, 8 and 16 cells at a time. Each returns false, having written nothing, when
// the build or the grid's width does not suit it; the AVX forms do not check the CPU.
bool stepFieldSse2 (const FieldStepGrids& grids) noexcept;
bool stepFieldAvx2 (const FieldStepGrids& grids) noexcept;
bool stepFieldAvx512 (const FieldStepGrids& grids) noexcept;

// Whether this CPU and its operating system run AVX2 or AVX-512F code.
bool cpuRunsAvx2() noexcept;
bool cpuRunsAvx512() noexcept;
