#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class OndrilAudioProcessor;

// Horizontal bar showing the input envelope the engine follows, refreshed every 41 ms.
class EnvMeter final : public juce::Component,
                       public juce::Timer
{
public:
    static constexpr int refreshIntervalMs = 41;

    explicit EnvMeter (OndrilAudioProcessor& processorToShow);
    ~EnvMeter() override;

    void paint (juce::Graphics& g) override;
    void timerCallback() override;

private:
    OndrilAudioProcessor& processor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EnvMeter)
};
