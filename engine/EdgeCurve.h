#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cmath>

// The quadratic Bézier curve an edge follows between its two probes, in field units (0..1 across
// the field), as the modulation tick reads it and the field view draws it.
struct EdgeCurve
{
    juce::Point<float> start;
    juce::Point<float> control;
    juce::Point<float> end;

    // The point at t, from the start (0) to the end (1).
    juce::Point<float> pointAt (float t) const noexcept
    {
        const float u = 1.0f - t;
        return { u * u * start.x + 2.0f * u * t * control.x + t * t * end.x,
                 u * u * start.y + 2.0f * u * t * control.y + t * t * end.y };
    }
};

// The curve from a to b bowed sideways by the bend: at bend ±1 the control point lies 0.5 from the
// midpoint, at right angles to the edge.
inline EdgeCurve makeEdgeCurve (juce::Point<float> a, juce::Point<float> b, float bend) noexcept
{
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    const float inverseLength = 1.0f / (std::sqrt (dx * dx + dy * dy) + 0.00001f);
    const juce::Point<float> control { (a.x + b.x) * 0.5f + -dy * inverseLength * bend * 0.5f,
                                       (a.y + b.y) * 0.5f + dx * inverseLength * bend * 0.5f };
    return { a, control, b };
}
