#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <vector>

// A path over the field in normalised coordinates (x across, y down, 0..1 on the visible field),
// its points in the order of travel.
using ScanPath = std::vector<juce::Point<float>>;

// The form of a path the audio thread reads: points spaced evenly along the path's length.
constexpr int resampledPathPoints = 96;
using ResampledPath = std::array<juce::Point<float>, resampledPathPoints>;

// Writes `path` resampled to 96 points evenly spaced along its length into `out` and returns the
// number of points written: 96, or 0 when the path has fewer than two points or no length.
int resamplePath (const ScanPath& path, ResampledPath& out);
