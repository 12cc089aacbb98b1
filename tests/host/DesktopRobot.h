#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// Reads the screen and moves the mouse through the window system itself, so that a window is
// seen and driven as a user sees and drives it: the events enter at the top, pass the window
// system and reach whichever window is under the pointer, the embedded windows of a hosted
// plug-in included. Coordinates are desktop pixels; the caller keeps one screen pixel per logical
// pixel. Message thread only.
class DesktopRobot
{
public:
    DesktopRobot();
    ~DesktopRobot();

    // Whether there is a desktop to read and drive: on X11 a display with the XTEST extension.
    bool isAvailable() const noexcept;

    // The pixels the screen shows in `area`, opaque, as the window system composed them.
    juce::Image capture (juce::Rectangle<int> area) const;

    enum class MouseButton
    {
        left,
        right
    };

    void moveTo (juce::Point<int> position) const;
    void pressButton (MouseButton button) const;
    void releaseButton (MouseButton button) const;

    // The left Alt key, held from press to release, as a modifier of the mouse events in between.
    void pressAltKey() const;
    void releaseAltKey() const;

private:
    struct Native;
    std::unique_ptr<Native> native;

    JUCE_DECLARE_NON_COPYABLE (DesktopRobot)
};
