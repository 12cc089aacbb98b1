#include "editor/ContentLook.h"

#include <algorithm>
#include <cmath>

namespace
{
// The arrow's zone at a box's right edge: an 8-pixel chevron with 2 pixels to its left and 4 to its
// right.
constexpr int arrowZoneWidth = 14;
constexpr float arrowLeftGap = 2.0f;
constexpr float arrowRightGap = 4.0f;
constexpr float arrowHalfHeight = 2.0f;
constexpr float arrowThickness = 1.5f;
constexpr float cornerSize = 3.0f;

// The framework's own ratio of a box's font to its height, which keeps the text clear of the
// outline.
constexpr float fontToBoxHeight = 0.85f;

const juce::BorderSize<int> textBorder { 1, 3, 1, 1 };

// The framework's tick box: 1.1 times its caption's font, which is 0.75 of the toggle's height but
// no more than 15; its outline is a 1-pixel line centred on the box's edge.
constexpr float largestToggleFont = 15.0f;
constexpr float toggleFontToHeight = 0.75f;
constexpr float tickBoxToFont = 1.1f;
constexpr float tickBoxOutline = 1.0f;

juce::Rectangle<int> labelBounds (const juce::ComboBox& box)
{
    return { 1, 1, box.getWidth() - 1 - arrowZoneWidth, box.getHeight() - 2 };
}

juce::Font plainFont (float height)
{
    return juce::Font (juce::Font::getDefaultSansSerifFontName(), height, juce::Font::plain);
}

// The width of the line the framework lays the text out in before fitting it to its space.
float naturalWidth (const juce::Font& font, const juce::String& text)
{
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (font, text.trim(), 0.0f, 0.0f);
    return glyphs.getBoundingBox (0, -1, true).getWidth();
}

// The widest of the box's items and of its placeholder.
float widestText (juce::ComboBox& box, const juce::Font& font)
{
    auto widest = naturalWidth (font, box.getTextWhenNothingSelected());

    for (int i = 0; i < box.getNumItems(); ++i)
        widest = std::max (widest, naturalWidth (font, box.getItemText (i)));

    return widest;
}
} // namespace

void ContentLook::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int, juce::ComboBox& box)
{
    const auto bounds = juce::Rectangle<int> (width, height).toFloat();
    g.setColour (box.findColour (juce::ComboBox::backgroundColourId));
    g.fillRoundedRectangle (bounds, cornerSize);
    g.setColour (box.findColour (juce::ComboBox::outlineColourId));
    g.drawRoundedRectangle (bounds.reduced (0.5f), cornerSize, 1.0f);

    const auto arrow = bounds.withLeft (bounds.getRight() - static_cast<float> (arrowZoneWidth))
                           .withTrimmedLeft (arrowLeftGap)
                           .withTrimmedRight (arrowRightGap);
    juce::Path chevron;
    chevron.startNewSubPath (arrow.getX(), arrow.getCentreY() - arrowHalfHeight);
    chevron.lineTo (arrow.getCentreX(), arrow.getCentreY() + arrowHalfHeight);
    chevron.lineTo (arrow.getRight(), arrow.getCentreY() - arrowHalfHeight);

    g.setColour (box.findColour (juce::ComboBox::arrowColourId).withAlpha (box.isEnabled() ? 0.9f : 0.2f));
    g.strokePath (chevron, juce::PathStrokeType (arrowThickness));
}

// The largest whole-pixel font, up to the box's limit, in which every item fits unsqueezed, but no
// smaller than the minimum: below it the label squeezes the text instead.
juce::Font ContentLook::getComboBoxFont (juce::ComboBox& box)
{
    const auto largest = std::min (largestComboFontHeight, static_cast<float> (box.getHeight()) * fontToBoxHeight);
    const auto widest = widestText (box, plainFont (largest));
    const auto space = static_cast<float> (textBorder.subtractedFrom (labelBounds (box)).getWidth());

    if (widest <= space)
        return plainFont (largest);

    const auto fitting = std::floor (largest * space / widest);
    return plainFont (std::min (largest, std::max (minimumComboFontHeight, fitting)));
}

juce::Label* ContentLook::createComboBoxTextBox (juce::ComboBox& box)
{
    auto* label = LookAndFeel_V4::createComboBoxTextBox (box);
    label->setBorderSize (textBorder);
    label->setMinimumHorizontalScale (minimumHorizontalScale);
    return label;
}

void ContentLook::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    label.setBounds (labelBounds (box));
    label.setFont (getComboBoxFont (box));
}

// Drawn where the label draws a selected item, in the box's coordinates.
void ContentLook::drawComboBoxTextWhenNothingSelected (juce::Graphics& g, juce::ComboBox& box, juce::Label& label)
{
    g.setColour (box.findColour (juce::ComboBox::textColourId).withMultipliedAlpha (placeholderAlpha));
    g.setFont (getLabelFont (label));
    g.drawFittedText (box.getTextWhenNothingSelected(), label.getBorderSize().subtractedFrom (label.getBounds()),
                      label.getJustificationType(), 1, label.getMinimumHorizontalScale());
}

// The default look outlines a text button in the combo-box outline colour.
juce::Button* ContentLook::createSliderButton (juce::Slider& slider, bool isIncrement)
{
    auto* button = LookAndFeel_V4::createSliderButton (slider, isIncrement);

    for (const auto id : { juce::TextButton::buttonColourId, juce::TextButton::textColourOffId })
        if (slider.isColourSpecified (id))
            button->setColour (id, slider.findColour (id));

    if (slider.isColourSpecified (juce::Slider::textBoxOutlineColourId))
        button->setColour (juce::ComboBox::outlineColourId, slider.findColour (juce::Slider::textBoxOutlineColourId));

    return button;
}

// The framework's box, as large as it draws it for a toggle of this height but never larger than
// the toggle can show whole, centred in the toggle.
void ContentLook::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool shouldDrawButtonAsHighlighted,
                                    bool shouldDrawButtonAsDown)
{
    if (button.getButtonText().isNotEmpty())
    {
        LookAndFeel_V4::drawToggleButton (g, button, shouldDrawButtonAsHighlighted, shouldDrawButtonAsDown);
        return;
    }

    const auto bounds = button.getLocalBounds().toFloat();
    const auto frameworkSide = std::min (largestToggleFont, bounds.getHeight() * toggleFontToHeight) * tickBoxToFont;
    const auto side = std::min (frameworkSide, std::min (bounds.getWidth(), bounds.getHeight()) - tickBoxOutline);
    const auto box = bounds.withSizeKeepingCentre (side, side);

    drawTickBox (g, button, box.getX(), box.getY(), box.getWidth(), box.getHeight(), button.getToggleState(),
                 button.isEnabled(), shouldDrawButtonAsHighlighted, shouldDrawButtonAsDown);
}
