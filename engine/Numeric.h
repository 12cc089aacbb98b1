#pragma once

// clamp (a, lo, hi): lo when a < lo, otherwise the smaller of a and hi. Written so that a NaN
// leaves as hi rather than passing through, which keeps every clamped value usable as an index or
// a coefficient whatever reached it.
template <typename T>
constexpr T clamp (T a, T lo, T hi) noexcept
{
    return a < lo ? lo : (a < hi ? a : hi);
}

constexpr float clampUnit (float a) noexcept
{
    return clamp (a, 0.0f, 1.0f);
}

// True modulo on the field's torus: -1 wraps to n - 1 and n wraps to 0.
constexpr int wrap (int a, int n) noexcept
{
    return ((a % n) + n) % n;
}
