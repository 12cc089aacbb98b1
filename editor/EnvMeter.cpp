/*
 * Draws a rounded panel with a red bar whose length follows the processor's envelope level,
 * clamped to 0..1. A timer polls that atomic level and repaints at a fixed interval.
 */
#include "editor/EnvMeter.h"

#include "editor/Palette.h"
#include "engine/Numeric.h"
#include "engine/OndrilAudioProcessor.h"

#include <algorithm>

namespace
{
constexpr float cornerSize = 3.0f;
}

EnvMeter::EnvMeter (OndrilAudioProcessor& processorToShow)
    : processor (processorToShow)
{
    startTimer (refreshIntervalMs);
}

EnvMeter::~EnvMeter() = default;

void EnvMeter::paint (juce::Graphics& g)
{
    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());

    g.setColour (Palette::panel);
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, cornerSize);

    const auto level = clamp (processor.envelopeLevel.load(), 0.0f, 1.0f);
    g.setColour (Palette::red);
    // The bar is inset by one pixel on each side, so a 100-pixel-wide meter at level 0.5 fills 49
    // pixels.
    g.fillRoundedRectangle (1.0f, 1.0f, std::max (0.0f, w - 2.0f) * level, std::max (0.0f, h - 2.0f), cornerSize);

    g.setColour (Palette::outline);
    g.drawRoundedRectangle (0.5f, 0.5f, std::max (0.0f, w - 1.0f), std::max (0.0f, h - 1.0f), cornerSize, 1.0f);
}

void EnvMeter::timerCallback()
{
    repaint();
}
