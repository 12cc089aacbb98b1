#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// A snapshot slot of the morph row: a plain click asks for the current field to be captured into
// the slot, a right-click or Alt-click asks for the slot to be cleared. Momentary; the outline,
// letter and status dot show whether the slot holds a snapshot. A click gives it no keyboard focus.
class MorphSlotButton final : public juce::Button
{
public:
    MorphSlotButton();
    ~MorphSlotButton() override;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

    std::function<void()> onCapture;
    std::function<void()> onClear;
    bool hasSnapshot = false;

protected:
    using juce::Button::clicked;
    void clicked() override;
    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

private:
    // From a clearing press to its release: the gesture is the clear and nothing else.
    bool clearing = false;

    juce::Colour bodyColour (bool highlighted, bool down) const;
    void paintStatusDot (juce::Graphics& g, juce::Rectangle<float> body) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MorphSlotButton)
};
