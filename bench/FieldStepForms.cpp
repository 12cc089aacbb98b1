/*
 * Builds the table of the four step forms the timings compare, and steps a field with any one of
 * them. Each form is wrapped in a plain function, so the table holds uniform function pointers.
 */
#include "bench/FieldStepForms.h"

#include "engine/field/ScalarFieldStep.h"

#include <utility>

namespace
{
void scalarStep (const FieldStepGrids& grids) { ScalarFieldStep::step (grids); }
void sse2Step (const FieldStepGrids& grids) { stepFieldSse2 (grids); }
void avx2Step (const FieldStepGrids& grids) { stepFieldAvx2 (grids); }
void avx512Step (const FieldStepGrids& grids) { stepFieldAvx512 (grids); }
} // namespace

std::array<FieldStepForm, 4> fieldStepForms()
{
    FieldSim field;
    // The grids of a throwaway field are only passed to each vector form to fill its runsHere
    // flag. The && skips calling a form whenever its CPU check fails.
    const auto grids = field.stepGrids();
    return { { { "scalar reference", scalarStep, true },
               { "SSE2", sse2Step, stepFieldSse2 (grids) },
               { "AVX2", avx2Step, cpuRunsAvx2() && stepFieldAvx2 (grids) },
               { "AVX-512", avx512Step, cpuRunsAvx512() && stepFieldAvx512 (grids) } } };
}

void stepFieldWith (FieldSim& field, const FieldStepForm& form)
{
    form.step (field.stepGrids());
    std::swap (field.u, field.nextU);
    std::swap (field.v, field.nextV);
}
