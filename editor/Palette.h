#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The editor's colours. Every entry is opaque; translucent, lighter or darker shades are derived
// where they are drawn.
namespace Palette
{
inline const juce::Colour sage { 0xff7c8a5a };
inline const juce::Colour sand { 0xffc8b59a };
inline const juce::Colour panel { 0xffe1d4be };
inline const juce::Colour background { 0xffbeb095 };
inline const juce::Colour panelLight { 0xffe8dbc4 };
inline const juce::Colour fieldDark { 0xff211c18 };
inline const juce::Colour cream { 0xfff3e9d6 };
inline const juce::Colour ink { 0xff3d2e22 };
inline const juce::Colour outline { 0xffb89a87 };
inline const juce::Colour teal { 0xff4e8e7e };
inline const juce::Colour brown { 0xff6b5240 };
inline const juce::Colour amber { 0xffd4a04b };
// The same value as ink, kept separate so that the knobs can change on their own.
inline const juce::Colour knobThumb { 0xff3d2e22 };
inline const juce::Colour red { 0xffa14848 };

// `colour` with its alpha replaced by `alpha`, which is clamped to 0..1 first (a NaN gives 1).
juce::Colour translucent (juce::Colour colour, float alpha) noexcept;

// The default sans-serif typeface, bold, at `height`.
juce::Font boldFont (float height);

// Control set-ups of the editor's content. Each styles the control through its colour IDs (the
// framework's default look draws it) and ends by adding it to `owner` and making it visible.
void setupTabButton (juce::Component& owner, juce::TextButton& button, const juce::String& text);
void styleComboBox (juce::Component& owner, juce::ComboBox& box);
void setupKnob (juce::Component& owner, juce::Slider& slider, juce::Colour fill);
void setupSmallLabel (juce::Component& owner, juce::Label& label, const juce::String& text, juce::Colour colour);
void setupSectionHeader (juce::Component& owner, juce::Label& label, const juce::String& text);
} // namespace Palette

// Probe k's colour: red, amber, sage, and teal for 3 and for every index outside 0..2.
juce::Colour probeColour (int index) noexcept;

// Scan k's colour: teal, amber, sage; indices outside 0..2 give the nearest scan's colour.
juce::Colour scanColour (int index) noexcept;
