#include "editor/MorphSlotButton.h"

#include "editor/Palette.h"

#include <algorithm>

namespace
{
constexpr float cornerSize = 4.0f;
constexpr float dotDiameter = 5.0f;
} // namespace

// Taking the focus on a press would show the button pressed while the mouse button is down (the
// framework's buttons draw the mouse state when they gain focus), and a release then clicks.
MorphSlotButton::MorphSlotButton()
    : juce::Button (juce::String())
{
    setMouseClickGrabsKeyboardFocus (false);
}

MorphSlotButton::~MorphSlotButton() = default;

// A clearing press keeps the whole gesture from the framework's handling: whatever else shows the
// button pressed in the meantime, its drags and release never click it.
void MorphSlotButton::mouseDown (const juce::MouseEvent& e)
{
    clearing = e.mods.isRightButtonDown() || e.mods.isAltDown();

    if (! clearing)
    {
        juce::Button::mouseDown (e);
        return;
    }

    if (onClear)
        onClear();
}

void MorphSlotButton::mouseDrag (const juce::MouseEvent& e)
{
    if (! clearing)
        juce::Button::mouseDrag (e);
}

void MorphSlotButton::mouseUp (const juce::MouseEvent& e)
{
    if (! clearing)
    {
        juce::Button::mouseUp (e);
        return;
    }

    clearing = false;
    setState (isMouseOver() ? buttonOver : buttonNormal);
}

void MorphSlotButton::clicked()
{
    if (onCapture)
        onCapture();
}

void MorphSlotButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const auto bounds = getLocalBounds().toFloat();
    const juce::Rectangle<float> body (1.0f, 1.0f, std::max (0.0f, bounds.getWidth() - 2.0f),
                                       std::max (0.0f, bounds.getHeight() - 2.0f));

    g.setColour (bodyColour (highlighted, down));
    g.fillRoundedRectangle (body, cornerSize);

    if (hasSnapshot)
    {
        g.setColour (Palette::sage.withAlpha (0.9f));
        g.drawRoundedRectangle (body, cornerSize, 1.4f);
    }
    else
    {
        g.setColour (Palette::outline);
        g.drawRoundedRectangle (body, cornerSize, 1.0f);
    }

    g.setColour (hasSnapshot ? Palette::ink : Palette::brown);
    g.setFont (Palette::boldFont (13.0f));
    g.drawText (getButtonText(), bounds, juce::Justification::centred, true);

    paintStatusDot (g, body);
}

juce::Colour MorphSlotButton::bodyColour (bool highlighted, bool down) const
{
    if (down)
        return Palette::panel.brighter (0.25f);

    return highlighted ? Palette::panel.brighter (0.12f) : Palette::panel;
}

void MorphSlotButton::paintStatusDot (juce::Graphics& g, juce::Rectangle<float> body) const
{
    const juce::Rectangle<float> dot (body.getRight() - 7.0f, 3.0f, dotDiameter, dotDiameter);

    if (hasSnapshot)
    {
        g.setColour (Palette::sage);
        g.fillEllipse (dot);
    }
    else
    {
        g.setColour (Palette::brown.withAlpha (0.55f));
        g.drawEllipse (dot, 1.0f);
    }
}
