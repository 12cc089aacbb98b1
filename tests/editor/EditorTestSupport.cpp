/*
 * Implements the test helpers: painting a component into an image, comparing colours channel by
 * channel, saving PNGs, and sending synthesised mouse events straight to a component's callbacks
 * rather than through the desktop. A stroke is one press, then one drag per later point, then a
 * release. Each drag and the release carry the press point as the mouse-down position.
 */
#include "EditorTestSupport.h"

#include <cstdlib>

namespace EditorTest
{
juce::Image render (juce::Component& component, float scale)
{
    // The image size is the logical size times the scale, rounded: a 200 × 150 component at 1.5
    // gives 300 × 225.
    const auto width = juce::roundToInt (static_cast<float> (component.getWidth()) * scale);
    const auto height = juce::roundToInt (static_cast<float> (component.getHeight()) * scale);
    // Cleared to transparent, so anything the component leaves unpainted keeps alpha 0.
    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (scale));
    component.paintEntireComponent (g, true);
    return image;
}

void saveScreenshot (const juce::Image& image, const juce::String& name)
{
    const juce::File directory (ONDRIL_SCREENSHOT_DIR);
    ASSERT_TRUE (directory.createDirectory().wasOk());

    const auto file = directory.getChildFile (name + ".png");
    // Deleted first because a FileOutputStream opened on an existing file writes after its old
    // contents.
    file.deleteFile();
    juce::FileOutputStream stream (file);
    ASSERT_TRUE (stream.openedOk());
    ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, stream));
}

int colourDistance (juce::Colour a, juce::Colour b)
{
    // Takes the largest of the four channel gaps, alpha included: opaque (10, 20, 30) against
    // opaque (12, 25, 30) gives 5.
    return std::max ({ std::abs (a.getRed() - b.getRed()),
                       std::abs (a.getGreen() - b.getGreen()),
                       std::abs (a.getBlue() - b.getBlue()),
                       std::abs (a.getAlpha() - b.getAlpha()) });
}

::testing::AssertionResult coloursMatch (juce::Colour actual, juce::Colour expected, int tolerance)
{
    if (colourDistance (actual, expected) <= tolerance)
        return ::testing::AssertionSuccess();

    return ::testing::AssertionFailure() << "colour " << actual.toDisplayString (true)
                                         << " instead of " << expected.toDisplayString (true);
}

juce::Colour over (juce::Colour bottom, juce::Colour top)
{
    return bottom.overlaidWith (top);
}

namespace
{
juce::MouseEvent mouseEvent (juce::Component& component, juce::Point<float> position,
                             juce::Point<float> downPosition, juce::ModifierKeys mods, bool dragged)
{
    const auto now = juce::Time::getCurrentTime();
    // The component is both the event and the originating component; the event and mouse-down
    // times are the same moment, with a click count of 1.
    return { juce::Desktop::getInstance().getMainMouseSource(), position, mods,
             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
             juce::MouseInputSource::defaultTiltY, &component, &component, now, downPosition, now, 1, dragged };
}
} // namespace

void press (juce::Component& component, juce::Point<float> position, juce::ModifierKeys mods)
{
    component.mouseDown (mouseEvent (component, position, position, mods, false));
}

void dragTo (juce::Component& component, juce::Point<float> from, juce::Point<float> to, juce::ModifierKeys mods)
{
    component.mouseDrag (mouseEvent (component, to, from, mods, true));
}

void release (juce::Component& component, juce::Point<float> from, juce::Point<float> at, juce::ModifierKeys mods)
{
    // The release counts as dragged only when it lands away from the press point.
    component.mouseUp (mouseEvent (component, at, from, mods, from != at));
}

void stroke (juce::Component& component, const std::vector<juce::Point<float>>& points, juce::ModifierKeys mods)
{
    const auto start = points.front();
    press (component, start, mods);

    // The first point is the press alone; each later point becomes one drag.
    for (auto point = std::next (points.begin()); point != points.end(); ++point)
        dragTo (component, start, *point, mods);

    release (component, start, points.back(), mods);
}
} // namespace EditorTest
