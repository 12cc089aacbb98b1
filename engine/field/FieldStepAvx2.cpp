// Built with AVX2 enabled (and nothing more: no FMA, so no product is ever fused into a sum). Only
// code that runs after the check for AVX2 may live here: anything shared with other files, such
// as the standard library's inline functions, could be emitted here with AVX2 instructions and be
// picked by the linker for every caller.
#include "engine/field/FieldStep.h"

#if defined(__AVX2__)
#include "engine/field/FieldStepKernel.h"

#include <immintrin.h>

namespace
{
struct Avx2Lanes
{
    using Vector = __m256;
    static constexpr int size = 8;

    static Vector load (const float* p) noexcept { return _mm256_loadu_ps (p); }
    static void store (float* p, Vector a) noexcept { _mm256_storeu_ps (p, a); }
    static Vector broadcast (float a) noexcept { return _mm256_set1_ps (a); }
    static Vector add (Vector a, Vector b) noexcept { return _mm256_add_ps (a, b); }
    static Vector sub (Vector a, Vector b) noexcept { return _mm256_sub_ps (a, b); }
    static Vector mul (Vector a, Vector b) noexcept { return _mm256_mul_ps (a, b); }
    static Vector min (Vector a, Vector b) noexcept { return _mm256_min_ps (a, b); } // a < b ? a : b
    static Vector max (Vector a, Vector b) noexcept { return _mm256_max_ps (a, b); } // a > b ? a : b

    // { last[7], first[0 .. 6] }
    static Vector withLastOf (Vector first, Vector last) noexcept
    {
        const __m256i rotateRight = _mm256_setr_epi32 (7, 0, 1, 2, 3, 4, 5, 6);
        return _mm256_blend_ps (_mm256_permutevar8x32_ps (first, rotateRight),
                                _mm256_permutevar8x32_ps (last, rotateRight), 0x01);
    }

    // { last[1 .. 7], first[0] }
    static Vector withFirstOf (Vector last, Vector first) noexcept
    {
        const __m256i rotateLeft = _mm256_setr_epi32 (1, 2, 3, 4, 5, 6, 7, 0);
        return _mm256_blend_ps (_mm256_permutevar8x32_ps (last, rotateLeft),
                                _mm256_permutevar8x32_ps (first, rotateLeft), 0x80);
    }
};
} // namespace

bool stepFieldAvx2 (const FieldStepGrids& grids) noexcept
{
    return FieldStepKernel<Avx2Lanes>::stepIfSuited (grids);
}
#else
bool stepFieldAvx2 (const FieldStepGrids&) noexcept
{
    return false;
}
#endif
