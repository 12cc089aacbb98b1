#pragma once

#include <cstddef>
#include <vector>

// Reading a ring of recorded samples behind its write position, as the delay line and the grains do.

// A position behind the write position, wrapped into 0 .. length. A position a hair below 0 can
// round up to the full length when wrapped, so that case wraps once more.
inline float wrapRingPosition (float position, float length) noexcept
{
    while (position < 0.0f)
        position += length;

    if (position >= length)
        position -= length;

    return position;
}

// The ring at a fractional position in 0 .. its length, interpolated linearly towards the next
// entry (the first one after the last).
inline float readRingAt (const std::vector<float>& ring, float position) noexcept
{
    const int length = static_cast<int> (ring.size());
    const int j = static_cast<int> (position);
    const int j1 = j + 1 == length ? 0 : j + 1;
    const float f = position - static_cast<float> (j);
    const float a = ring[static_cast<size_t> (j)];
    return a + (ring[static_cast<size_t> (j1)] - a) * f;
}
