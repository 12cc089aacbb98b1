#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The look of the content's controls: the framework's default look, except for combo boxes, the
// buttons of a slider and toggles without a caption.
//
// A combo box keeps a narrow arrow at its right edge and gives the rest to its text, in a font
// sized so that its longest item fits; where even the smallest font is too wide, the text is
// squeezed sideways, within a limit that keeps it readable. Its placeholder is drawn in its own
// text colour, faded. A slider's − and + buttons take the button colours set on the slider, and
// their outline from its text box. A toggle without a caption is its tick box alone, drawn whole in
// the middle of the toggle, where the framework's drawing, made to leave room for a caption, puts
// it at the left and cuts it off in a toggle narrower than the box and its margin.
class ContentLook final : public juce::LookAndFeel_V4
{
public:
    // A combo box's font lies between these heights (a box too low for the smallest takes the
    // framework's 0.85 of its height), and its text is squeezed sideways to no less than 0.8 of its
    // width; anything wider still the framework cuts with an ellipsis.
    static constexpr float minimumComboFontHeight = 12.0f;
    static constexpr float largestComboFontHeight = 14.0f;
    static constexpr float minimumHorizontalScale = 0.8f;

    // The opacity of a placeholder in the box's text colour.
    static constexpr float placeholderAlpha = 0.65f;

    void drawComboBox (juce::Graphics& g, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                       int buttonW, int buttonH, juce::ComboBox& box) override;
    juce::Font getComboBoxFont (juce::ComboBox& box) override;
    juce::Label* createComboBoxTextBox (juce::ComboBox& box) override;
    void positionComboBoxText (juce::ComboBox& box, juce::Label& label) override;
    void drawComboBoxTextWhenNothingSelected (juce::Graphics& g, juce::ComboBox& box, juce::Label& label) override;

    juce::Button* createSliderButton (juce::Slider& slider, bool isIncrement) override;

    void drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool shouldDrawButtonAsHighlighted,
                           bool shouldDrawButtonAsDown) override;
};
