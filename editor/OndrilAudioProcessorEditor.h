#pragma once

#include "editor/OndrilContent.h"

#include <juce_audio_processors/juce_audio_processors.h>

class OndrilAudioProcessor;

// The window the host embeds: a thin frame that holds the content at its logical size and scales
// it, as a whole, to the window's width.
class OndrilAudioProcessorEditor final : public juce::AudioProcessorEditor
{
public:
    static constexpr int minimumWidth = 690;
    static constexpr int minimumHeight = 450;
    static constexpr int maximumWidth = 1380;
    static constexpr int maximumHeight = 900;

    explicit OndrilAudioProcessorEditor (OndrilAudioProcessor& processorToEdit);
    ~OndrilAudioProcessorEditor() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    const OndrilContent& getContent() const noexcept { return content; }
    OndrilContent& getContent() noexcept { return content; }

private:
    OndrilContent content;
    juce::TooltipWindow tooltipWindow;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OndrilAudioProcessorEditor)
};
