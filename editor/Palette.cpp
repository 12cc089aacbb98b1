/*
 * Defines the palette helpers: an alpha setter that clamps first, the bold default font, stylers
 * that colour a control through its colour IDs and then add it to its owner, and the maps from
 * probe or scan index to colour. The two public label set-ups share one file-local helper and
 * differ only in justification, colour and font height.
 */
#include "editor/Palette.h"

#include "engine/Numeric.h"

namespace Palette
{
juce::Colour translucent (juce::Colour colour, float alpha) noexcept
{
    return colour.withAlpha (clamp (alpha, 0.0f, 1.0f));
}

juce::Font boldFont (float height)
{
    // Uses the font constructor that takes a typeface name, a height and style flags.
    return juce::Font (juce::Font::getDefaultSansSerifFontName(), height, juce::Font::bold);
}

void setupTabButton (juce::Component& owner, juce::TextButton& button, const juce::String& text)
{
    button.setButtonText (text);
    button.setColour (juce::TextButton::buttonColourId, panel);
    button.setColour (juce::TextButton::textColourOffId, brown);
    owner.addAndMakeVisible (button);
}

void styleComboBox (juce::Component& owner, juce::ComboBox& box)
{
    box.setColour (juce::ComboBox::backgroundColourId, panel);
    box.setColour (juce::ComboBox::textColourId, ink);
    box.setColour (juce::ComboBox::outlineColourId, outline);
    box.setColour (juce::ComboBox::arrowColourId, brown);
    owner.addAndMakeVisible (box);
}

void setupKnob (juce::Component& owner, juce::Slider& slider, juce::Colour fill)
{
    // Vertical drags turn the knob. With no text box and a zero size for it, only the rotary arc
    // is drawn.
    slider.setSliderStyle (juce::Slider::RotaryVerticalDrag);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    slider.setColour (juce::Slider::rotarySliderFillColourId, fill);
    slider.setColour (juce::Slider::rotarySliderOutlineColourId, sand);
    slider.setColour (juce::Slider::thumbColourId, knobThumb);
    owner.addAndMakeVisible (slider);
}

namespace
{
void setupLabel (juce::Component& owner, juce::Label& label, const juce::String& text,
                 juce::Justification justification, juce::Colour colour, float fontHeight)
{
    // With dontSendNotification, setting the text fires no label listeners.
    label.setText (text, juce::dontSendNotification);
    label.setJustificationType (justification);
    label.setColour (juce::Label::textColourId, colour);
    label.setFont (boldFont (fontHeight));
    owner.addAndMakeVisible (label);
}
} // namespace

void setupSmallLabel (juce::Component& owner, juce::Label& label, const juce::String& text, juce::Colour colour)
{
    // Small labels are centred at 11 points, while section headers are left-aligned, brown and 12
    // points.
    setupLabel (owner, label, text, juce::Justification::centred, colour, 11.0f);
}

void setupSectionHeader (juce::Component& owner, juce::Label& label, const juce::String& text)
{
    setupLabel (owner, label, text, juce::Justification::centredLeft, brown, 12.0f);
}
} // namespace Palette

juce::Colour probeColour (int index) noexcept
{
    switch (index)
    {
        case 0:  return Palette::red;
        case 1:  return Palette::amber;
        case 2:  return Palette::sage;
        default: return Palette::teal;
    }
}

juce::Colour scanColour (int index) noexcept
{
    // For example, -3 takes this branch and gives teal, 1 gives amber, and 2 or 7 give sage.
    if (index <= 0)
        return Palette::teal;

    return index == 1 ? Palette::amber : Palette::sage;
}
