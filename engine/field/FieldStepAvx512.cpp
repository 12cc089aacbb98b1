// Built with AVX-512F enabled; contraction is off, so no product is ever fused into a sum.
// As with the AVX2 file, only code that runs after the check for the instructions may live here.
#include "engine/field/FieldStep.h"

#if defined(__AVX512F__)
#include "engine/field/FieldStepKernel.h"

// GCC 12's own AVX-512 intrinsics start their results from an undefined vector and then warn
// about it.
#if defined(__GNUC__) && ! defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include <immintrin.h>

namespace
{
struct Avx512Lanes
{
    using Vector = __m512;
    static constexpr int size = 16;

    static Vector load (const float* p) noexcept { return _mm512_loadu_ps (p); }
    static void store (float* p, Vector a) noexcept { _mm512_storeu_ps (p, a); }
    static Vector broadcast (float a) noexcept { return _mm512_set1_ps (a); }
    static Vector add (Vector a, Vector b) noexcept { return _mm512_add_ps (a, b); }
    static Vector sub (Vector a, Vector b) noexcept { return _mm512_sub_ps (a, b); }
    static Vector mul (Vector a, Vector b) noexcept { return _mm512_mul_ps (a, b); }
    static Vector min (Vector a, Vector b) noexcept { return _mm512_min_ps (a, b); } // a < b ? a : b
    static Vector max (Vector a, Vector b) noexcept { return _mm512_max_ps (a, b); } // a > b ? a : b

    // { last[15], first[0 .. 14] }; index 16 + i picks lane i of the second operand.
    static Vector withLastOf (Vector first, Vector last) noexcept
    {
        const __m512i lanes = _mm512_setr_epi32 (31, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14);
        return _mm512_permutex2var_ps (first, lanes, last);
    }

    // { last[1 .. 15], first[0] }
    static Vector withFirstOf (Vector last, Vector first) noexcept
    {
        const __m512i lanes = _mm512_setr_epi32 (1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
        return _mm512_permutex2var_ps (last, lanes, first);
    }
};
} // namespace

bool stepFieldAvx512 (const FieldStepGrids& grids) noexcept
{
    return FieldStepKernel<Avx512Lanes>::stepIfSuited (grids);
}
#else
bool stepFieldAvx512 (const FieldStepGrids&) noexcept
{
    return false;
}
#endif
