#pragma once

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

// Helpers for rendering editor components headless and driving them with synthesised mouse events.
namespace EditorTest
{
// The component and its children painted into a fresh ARGB image, `scale` physical pixels per
// logical pixel.
juce::Image render (juce::Component& component, float scale = 1.0f);

// Writes `image` as <build tree>/screenshots/<name>.png for a person to look at.
void saveScreenshot (const juce::Image& image, const juce::String& name);

// Passes when every channel of `actual` is within `tolerance` of `expected`.
::testing::AssertionResult coloursMatch (juce::Colour actual, juce::Colour expected, int tolerance = 2);

// The largest per-channel difference between two colours.
int colourDistance (juce::Colour a, juce::Colour b);

// `top` drawn over an opaque `bottom`.
juce::Colour over (juce::Colour bottom, juce::Colour top);

inline const juce::ModifierKeys leftButton { juce::ModifierKeys::leftButtonModifier };
inline const juce::ModifierKeys rightButton { juce::ModifierKeys::rightButtonModifier };
inline const juce::ModifierKeys altLeftButton { juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::altModifier };

// One press, drag and release, delivered straight to the component's mouse callbacks.
void press (juce::Component& component, juce::Point<float> position, juce::ModifierKeys mods = leftButton);
void dragTo (juce::Component& component, juce::Point<float> from, juce::Point<float> to, juce::ModifierKeys mods = leftButton);
void release (juce::Component& component, juce::Point<float> from, juce::Point<float> at, juce::ModifierKeys mods = leftButton);

// Press at the first point, drag through the rest, release at the last.
void stroke (juce::Component& component, const std::vector<juce::Point<float>>& points, juce::ModifierKeys mods = leftButton);
} // namespace EditorTest
