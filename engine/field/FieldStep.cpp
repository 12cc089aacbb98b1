#include "engine/field/FieldStep.h"

#include "engine/field/ScalarFieldStep.h"

namespace
{
struct CpuFeatures
{
    bool avx2 = false;
    bool avx512 = false;
};

// Counts a feature only when the operating system saves its registers too.
CpuFeatures detectCpuFeatures() noexcept
{
    CpuFeatures features;
#if (defined(__GNUC__) || defined(__clang__)) && (defined(__x86_64__) || defined(__i386__))
    __builtin_cpu_init(); // this may run before the runtime's own initialisers
    features.avx2 = __builtin_cpu_supports ("avx2") != 0;
    features.avx512 = __builtin_cpu_supports ("avx512f") != 0;
#endif
    return features;
}

// Decided once, while the library loads, so that no step ever waits on a first-use guard.
const CpuFeatures cpu = detectCpuFeatures();
} // namespace

bool cpuRunsAvx2() noexcept
{
    return cpu.avx2;
}

bool cpuRunsAvx512() noexcept
{
    return cpu.avx512;
}

void stepField (const FieldStepGrids& grids) noexcept
{
    if (cpu.avx512 && stepFieldAvx512 (grids))
        return;

    if (cpu.avx2 && stepFieldAvx2 (grids))
        return;

    if (stepFieldSse2 (grids))
        return;

    ScalarFieldStep::step (grids);
}
