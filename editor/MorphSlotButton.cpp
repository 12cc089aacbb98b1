#include "editor/MorphSlotButton.h"

#include "editor/Palette.h"

#include <algorithm>

namespace
{
constexpr float cornerSize = 4.0f;
constexpr float dotDiameter = 5.0f;
} // namespace

MorphSlotButton::MorphSlotButton()
    : juce::Button (juce::String())
{
}

MorphSlotButton::~MorphSlotButton() = default;

// Only the press of a clear is intercepted: with the framework's press handling skipped the
// button never shows as down, so the release that follows fires no click.
void MorphSlotButton::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown() || e.mods.isAltDown())
    {
        if (onClear)
            onClear();

        return;
    }

    juce::Button::mouseDown (e);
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
