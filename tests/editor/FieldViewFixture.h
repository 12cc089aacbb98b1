#pragma once

#include "EditorTestSupport.h"
#include "../ProcessorTestAccess.h"

#include "editor/FieldView.h"
#include "editor/Palette.h"
#include "engine/ParameterLayout.h"

#include <cmath>

// A field view of 200 × 150 over a fresh processor, with helpers to set what it shows.
class FieldViewFixture : public ::testing::Test
{
protected:
    static constexpr float viewWidth = 200.0f;
    static constexpr float viewHeight = 150.0f;

    FieldViewFixture() { view.setBounds (0, 0, static_cast<int> (viewWidth), static_cast<int> (viewHeight)); }

    void setPlain (const juce::String& id, float value) { processor.setParameterValue (id, value); }

    // Places probe k at a pixel position of the view.
    void placeProbe (int k, juce::Point<float> pixel)
    {
        setPlain (indexedParameterId ("p", k, "x"), pixel.x / viewWidth);
        setPlain (indexedParameterId ("p", k, "y"), pixel.y / viewHeight);
    }

    // Places the four probes in the corners, out of the way of everything else.
    void parkProbes()
    {
        const juce::Point<float> corners[] = { { 12.0f, 12.0f }, { 188.0f, 12.0f }, { 12.0f, 138.0f }, { 188.0f, 138.0f } };

        for (int k = 0; k < numProbes; ++k)
            placeProbe (k, corners[k]);
    }

    juce::Point<float> probeParameters (int k)
    {
        return { processor.parameters.getRawParameterValue (indexedParameterId ("p", k, "x"))->load(),
                 processor.parameters.getRawParameterValue (indexedParameterId ("p", k, "y"))->load() };
    }

    static juce::Point<float> toPixels (juce::Point<float> normalised)
    {
        return { normalised.x * viewWidth, normalised.y * viewHeight };
    }

    // The colour of the pixel that holds a point of the view.
    static juce::Colour pixelAt (const juce::Image& image, juce::Point<float> pixel)
    {
        return image.getPixelAt (static_cast<int> (std::floor (pixel.x)), static_cast<int> (std::floor (pixel.y)));
    }

    static bool isBackground (juce::Colour pixel)
    {
        return EditorTest::colourDistance (pixel, Palette::fieldDark) <= 3;
    }

    OndrilAudioProcessor processor;
    ProcessorTestAccess access { processor };
    FieldView view { processor };
};
