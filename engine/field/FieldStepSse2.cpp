/*
 * Gives the field step its four-lane SSE2 form. Sse2Lanes wraps the SSE intrinsics in the
 * interface FieldStepKernel expects, and stepFieldSse2 hands the grids to that kernel, which
 * declines any width that is not a multiple of 4 and at least 8. Builds without SSE2 get a stub
 * that returns false, so stepField falls back to the scalar step.
 */
#include "engine/field/FieldStep.h"

#if defined(__SSE2__) || defined(_M_X64)
#include "engine/field/FieldStepKernel.h"

#include <emmintrin.h>

namespace
{
struct Sse2Lanes
{
    using Vector = __m128;
    static constexpr int size = 4;

    static Vector load (const float* p) noexcept { return _mm_loadu_ps (p); }
    static void store (float* p, Vector a) noexcept { _mm_storeu_ps (p, a); }
    static Vector broadcast (float a) noexcept { return _mm_set1_ps (a); }
    static Vector add (Vector a, Vector b) noexcept { return _mm_add_ps (a, b); }
    static Vector sub (Vector a, Vector b) noexcept { return _mm_sub_ps (a, b); }
    static Vector mul (Vector a, Vector b) noexcept { return _mm_mul_ps (a, b); }
    static Vector min (Vector a, Vector b) noexcept { return _mm_min_ps (a, b); } // a < b ? a : b
    static Vector max (Vector a, Vector b) noexcept { return _mm_max_ps (a, b); } // a > b ? a : b

    // { last[3], first[0], first[1], first[2] }
    static Vector withLastOf (Vector first, Vector last) noexcept
    {
        const Vector ends = _mm_shuffle_ps (last, first, _MM_SHUFFLE (0, 0, 3, 3)); // last3 last3 first0 first0
        // Takes ends[0] and ends[2], then first[1] and first[2]. With first = {a,b,c,d} and last =
        // {e,f,g,h}, the result is {h,a,b,c}.
        return _mm_shuffle_ps (ends, first, _MM_SHUFFLE (2, 1, 2, 0));
    }

    // { last[1], last[2], last[3], first[0] }
    static Vector withFirstOf (Vector last, Vector first) noexcept
    {
        const Vector ends = _mm_shuffle_ps (last, first, _MM_SHUFFLE (0, 0, 3, 3)); // last3 last3 first0 first0
        return _mm_shuffle_ps (last, ends, _MM_SHUFFLE (2, 0, 2, 1));
    }
};
} // namespace

bool stepFieldSse2 (const FieldStepGrids& grids) noexcept
{
    return FieldStepKernel<Sse2Lanes>::stepIfSuited (grids);
}
#else
bool stepFieldSse2 (const FieldStepGrids&) noexcept
{
    return false;
}
#endif
